#pragma once

#include <memory>
#include <vector>

#include "GalleryPages.h"

namespace velloran::gallery {

// The sample three- and five-reel games as their engines show them: at rest, mid-spin and showing a
// win with its pay line.
void threeReelsPage(pf::display::Stage& stage, const GalleryPaths& paths,
                    std::vector<std::shared_ptr<void>>& keep);
void fiveReelsPage(pf::display::Stage& stage, const GalleryPaths& paths,
                   std::vector<std::shared_ptr<void>>& keep);

// The sample downloadable games, read from their definitions, with their reels at rest.
void downloadedGamesPage(pf::display::Stage& stage, const GalleryPaths& paths,
                         std::vector<std::shared_ptr<void>>& keep);

// The five-reel sample with its win lights behind the symbols of a winning line.
void winLightsPage(pf::display::Stage& stage, const GalleryPaths& paths,
                   std::vector<std::shared_ptr<void>>& keep);

}  // namespace velloran::gallery
