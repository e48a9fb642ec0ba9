#pragma once

#include <memory>
#include <vector>

#include "GalleryPages.h"

namespace velloran::gallery {

// The particle effects of the game screen, the coin-up shower and the coin explosion, each at a
// few moments after its start.
void particleEffectsPage(pf::display::Stage& stage, const GalleryPaths& paths,
                         std::vector<std::shared_ptr<void>>& keep);

// The reel area's and the stage's touch areas, tinted to show where they lie, with the GO BACK
// button of the stage area.
void touchAreasPage(pf::display::Stage& stage, const GalleryPaths& paths,
                    std::vector<std::shared_ptr<void>>& keep);

}  // namespace velloran::gallery
