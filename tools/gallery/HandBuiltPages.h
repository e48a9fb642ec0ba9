#pragma once

#include <vector>

#include "GalleryPages.h"

namespace velloran::gallery {

// The hand-built titles VioletGarnets, NobleHues and GreyJasper: each pay table over its embedded
// picture, priced at two bets.
std::vector<GalleryPage> handBuiltPages();

}  // namespace velloran::gallery
