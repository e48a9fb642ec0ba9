#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pf::core {
template <class... Args>
class Signal;
}
namespace pf::core {
class ManualClock;
}
namespace pf::display {
class Stage;
}

namespace velloran {
class AssetBundleLoader;
class AssetBundleLoaders;
class EmbeddedAsset;
class StringFileAssetDataMap;
}  // namespace velloran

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

// Every page: the pages of each `*Pages.cpp` file, which registers them with a `GalleryPageSet` at
// namespace scope, in the order of the files' names, each file's pages in its own order.
const std::vector<GalleryPage>& galleryPages();

// Registers a file's pages when the gallery starts:
//   const GalleryPageSet kPages{"StorePages", storePages};
// The name orders the sets in `galleryPages()`; names are unique.
class GalleryPageSet {
public:
    GalleryPageSet(std::string name, std::vector<GalleryPage> (*pages)());
};

// An embedded bundle, loaded (the frame clock pumped until its loader completes) and kept.
struct LoadedBundle {
    std::shared_ptr<pf::core::Signal<>> loaded;
    std::shared_ptr<AssetBundleLoader> loader;
};
LoadedBundle loadEmbedded(const char* key, const EmbeddedAsset& data,
                          std::vector<std::shared_ptr<void>>& keep,
                          std::shared_ptr<StringFileAssetDataMap> files = nullptr);

// What every screen page needs (DialogPages.cpp): the stage as the app's stage, the theme, the UI
// asset factory, the pop-up manager on the stage, the balance-display factory and the manual clock
// as the runtime clock. Undone when the page is dropped. Returns the loaders of the theme and of the
// UI bundle the factory draws from.
std::shared_ptr<AssetBundleLoaders> setUpUi(pf::display::Stage& stage,
                                            std::vector<std::shared_ptr<void>>& keep,
                                            const std::shared_ptr<pf::core::ManualClock>& clock);
// A page heading and a line under it.
void caption(pf::display::Stage& stage, const std::string& title, const std::string& subtitle);
// Moves the runtime clock and the frame clock by ms in frames of 10 ms, as the loop does.
void advance(pf::core::ManualClock& clock, int ms);

// Loads the theme bundle and sets the theme up at UI scale 1, as the boot step does.
void setUpTheme(std::vector<std::shared_ptr<void>>& keep);

}  // namespace velloran::gallery
