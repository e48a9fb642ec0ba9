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

const std::vector<GalleryPage>& galleryPages();

// The pages of the dialogs and the balance display (DialogPages.cpp).
std::vector<GalleryPage> dialogPages();
// The social-network and version-check dialogs (OutsidePages.cpp).
std::vector<GalleryPage> outsidePages();
// The pages of the application shell (ShellPages.cpp).
std::vector<GalleryPage> shellPages();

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
// as the runtime clock. Undone when the page is dropped.
void setUpUi(pf::display::Stage& stage, std::vector<std::shared_ptr<void>>& keep,
             const std::shared_ptr<pf::core::ManualClock>& clock);
// A page heading and a line under it.
void caption(pf::display::Stage& stage, const std::string& title, const std::string& subtitle);
// Moves the runtime clock and the frame clock by ms in frames of 10 ms, as the loop does.
void advance(pf::core::ManualClock& clock, int ms);

// The pages of the game screen's bars (HubPages.cpp).
std::vector<GalleryPage> hubPages();

// Loads the theme bundle and sets the theme up at UI scale 1, as the boot step does.
void setUpTheme(std::vector<std::shared_ptr<void>>& keep);

// The pages of the bottom bar (BottomBarPages.cpp).
std::vector<GalleryPage> bottomBarPages();
// The pages of the coin store, its dialogs and alerts (StorePages.cpp).
std::vector<GalleryPage> storePages();

// The pages of the game selector, the download dialog and a failed download (SelectorPages.cpp).
std::vector<GalleryPage> selectorPages();

// The pages of the celebrations, the welcome and rating dialogs and the settings and profile tabs
// (CelebrationPages.cpp).
std::vector<GalleryPage> celebrationPages();

}  // namespace velloran::gallery
