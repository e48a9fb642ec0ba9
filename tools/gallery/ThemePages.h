#pragma once

#include <vector>

#include "GalleryPages.h"

namespace velloran::gallery {

// The theme's pages: fonts and text styles, button looks in their states, containers.
std::vector<GalleryPage> themePages();

}  // namespace velloran::gallery
