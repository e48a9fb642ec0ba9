#pragma once

#include <memory>
#include <vector>

#include "GalleryPages.h"

namespace velloran::gallery {

// The sample dragon_vault with its progressive jackpot on the top banner: the amount at rest, and
// after a jackpot spin with the clip's win layers lit in turn.
void jackpotPage(pf::display::Stage& stage, const GalleryPaths& paths,
                 std::vector<std::shared_ptr<void>>& keep);

// The wild mystery symbols of dragon_vault swinging their pointers to a drawn multiplier and to
// the jackpot mark, and coral_tide's mystery win running its teaser in the message bar.
void mysteryPage(pf::display::Stage& stage, const GalleryPaths& paths,
                 std::vector<std::shared_ptr<void>>& keep);

}  // namespace velloran::gallery
