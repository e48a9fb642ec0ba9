#pragma once

#include <memory>
#include <vector>

#include "GalleryPages.h"

namespace velloran::gallery {

// A three-reel game's top banner over its background: at rest, and during its light animations.
std::vector<GalleryPage> topBannerPages();

}  // namespace velloran::gallery
