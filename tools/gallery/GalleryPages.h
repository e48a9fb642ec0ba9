#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pf::display {
class Stage;
}

namespace velloran::gallery {

// Where a page finds what the build generated.
struct GalleryPaths {
    std::string resources;  // embedded bundles
    std::string content;    // the content server's tree (icons, override bundles)
};

// One page of the gallery: it fills the stage with what it shows. Pages may keep objects alive
// until the page is drawn; they hand them back through `keep`.
struct GalleryPage {
    std::string name;
    std::string title;
    std::function<void(pf::display::Stage& stage, const GalleryPaths& paths,
                       std::vector<std::shared_ptr<void>>& keep)>
        build;
};

const std::vector<GalleryPage>& galleryPages();

}  // namespace velloran::gallery
