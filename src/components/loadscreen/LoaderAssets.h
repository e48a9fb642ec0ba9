#pragma once

#include <memory>

#include "asset/EmbeddedAsset.h"
#include "platform/core/Connection.h"
#include "platform/core/Signal.h"

namespace pf::display {
class DisplayObjectContainer;
}

namespace velloran {

class AssetBundleLoader;
class GameSymbol;

// The one busy animation of the app, an armature of the embedded load-screen bundle, which the
// load screen, the game loader's overlay, the game selector and the coin store put into their own
// containers while they wait. There is one, so it has one parent at a time: putting it somewhere
// takes it out of where it was. Before its bundle has loaded, every operation does nothing.
//
// Each instance loads the bundle once (loadAssets) and announces the animation on its
// loadCompleteSignal; the animation itself is shared by the whole app.
class LoaderAssets {
public:
    static constexpr const char* LOAD_SCREEN_ASSET_NAME = "LOAD_SCREEN_ASSET_NAME";
    static constexpr const char* LOADER = "EXPORT/LOADING/loader";
    inline static const EmbeddedAsset LoaderAsset{"bundles/load_screen.vlb"};

    LoaderAssets();
    ~LoaderAssets();
    LoaderAssets(const LoaderAssets&) = delete;
    LoaderAssets& operator=(const LoaderAssets&) = delete;

    // Parses the bundle at the UI scale; once parsed and the app is in the foreground, builds the
    // shared animation (replacing one built before) and dispatches loadCompleteSignal.
    void loadAssets();
    pf::core::Signal<> loadCompleteSignal;

    // Scales the animation, moves it into parent at (x, y) and plays it without end.
    static void addAndPlay(const std::shared_ptr<pf::display::DisplayObjectContainer>& parent, double x,
                           double y, double scale = 1);
    // addAndPlay in the middle of the screen at the UI scale.
    static void addAndPlayCentered(const std::shared_ptr<pf::display::DisplayObjectContainer>& parent);
    // Shows it, stops it, resets its scale and takes it out of wherever it is.
    static void stopAndRemove();
    static void setVisibility(bool visible);
    // The shared animation, or null before it is loaded.
    static std::shared_ptr<GameSymbol> getLoaderAsset();

    // Destroys the shared animation (at the end of the run, before the graphics go; tests).
    static void destroyLoaderAsset();

private:
    pf::core::Signal<> bundleLoaded_;
    std::shared_ptr<AssetBundleLoader> loader_;
    pf::core::ConnectionSet connections_;

    inline static std::shared_ptr<GameSymbol> loaderAsset_;
};

}  // namespace velloran
