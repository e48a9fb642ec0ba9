#pragma once

#include <vector>

#include "GalleryPages.h"

namespace velloran::gallery {

// The built-in title OldSchoolMultiStep: its reel symbols and reels (at rest and showing wins), its
// top banner, and its pay table, all from its embedded bundles.
std::vector<GalleryPage> osMultiStepPages();

}  // namespace velloran::gallery
