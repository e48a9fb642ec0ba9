#pragma once

#include <memory>
#include <vector>

#include "GalleryPages.h"

namespace velloran::gallery {

// The sample downloadable games with their spin features on screen: a respin announced, free
// spins counting down, and a reel nudged.
void respinPage(pf::display::Stage& stage, const GalleryPaths& paths,
                std::vector<std::shared_ptr<void>>& keep);
void freespinPage(pf::display::Stage& stage, const GalleryPaths& paths,
                  std::vector<std::shared_ptr<void>>& keep);
void nudgePage(pf::display::Stage& stage, const GalleryPaths& paths,
               std::vector<std::shared_ptr<void>>& keep);

}  // namespace velloran::gallery
