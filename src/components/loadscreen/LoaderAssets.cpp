/*
 * Loads the load-screen bundle and keeps the animation built from it in one static slot shared by
 * the whole app. loadAssets starts the load; its completion signal leads, once the app is active,
 * to building the symbol and dispatching loadCompleteSignal. The placing, stopping and hiding
 * operations then work on the slot and return early while it is empty or has no sprite.
 */
#include "components/loadscreen/LoaderAssets.h"

#include "asset/AssetBundle.h"
#include "asset/AssetBundleLoader.h"
#include "asset/GameSymbol.h"
#include "common/SizeConfig.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Sprite.h"
#include "platform/runtime/Runtime.h"

namespace velloran {

LoaderAssets::LoaderAssets() = default;

LoaderAssets::~LoaderAssets() {
    connections_.disconnectAll();
}

void LoaderAssets::loadAssets() {
    std::vector<std::shared_ptr<AssetBundle>> bundles{
        std::make_shared<AssetBundle>(LOAD_SCREEN_ASSET_NAME, LoaderAsset)};
    loader_ =
        std::make_shared<AssetBundleLoader>(std::move(bundles), SizeConfig::UI_SCALE_FACTOR, bundleLoaded_);
    // Connected before loadAssets() starts the loader, so a completion signalled during that call
    // is heard too.
    connections_ += bundleLoaded_.addOnce([this] {
        // This wait is kept in connections_ as well, so the destructor drops a pending build whose
        // lambda still holds this.
        connections_ += pf::runtime::Runtime::instance().runWhenActive([this] {
            // The old animation leaves its parent before the slot lets go of it.
            if (loaderAsset_) stopAndRemove();
            loaderAsset_ = loader_->createGameSymbol(LOADER, LOAD_SCREEN_ASSET_NAME);
            loadCompleteSignal.dispatch();
        });
    });
    loader_->loadAssets();
}

void LoaderAssets::addAndPlay(const std::shared_ptr<pf::display::DisplayObjectContainer>& parent, double x,
                              double y, double scale) {
    if (!loaderAsset_ || !loaderAsset_->sprite()) return;
    loaderAsset_->scale(scale);
    // Out of its old place first (stopped, not disposed: it plays again here).
    loaderAsset_->pause();
    loaderAsset_->Asset::remove();
    loaderAsset_->addToParent(x, y, parent);
    loaderAsset_->playChild("play", "mc", 0, 0);
}

void LoaderAssets::addAndPlayCentered(const std::shared_ptr<pf::display::DisplayObjectContainer>& parent) {
    if (!loaderAsset_ || !loaderAsset_->sprite()) return;
    const auto bounds = loaderAsset_->sprite()->bounds();
    // Half the screen minus half the animation: a long side of 1024 and a width of 100 give x =
    // 512 - 50 = 462.
    addAndPlay(parent, SizeConfig::getLongSide() / 2.0 - bounds.width / 2,
               SizeConfig::getShortSide() / 2.0 - bounds.height / 2, SizeConfig::UI_SCALE_FACTOR);
}

void LoaderAssets::stopAndRemove() {
    if (!loaderAsset_ || !loaderAsset_->sprite()) return;
    loaderAsset_->sprite()->setVisible(true);
    loaderAsset_->pause();  // off the animation clock, stopped
    loaderAsset_->scale(1);
    loaderAsset_->Asset::remove();
}

void LoaderAssets::setVisibility(bool visible) {
    if (loaderAsset_ && loaderAsset_->sprite()) loaderAsset_->sprite()->setVisible(visible);
}

std::shared_ptr<GameSymbol> LoaderAssets::getLoaderAsset() {
    return loaderAsset_;
}

void LoaderAssets::destroyLoaderAsset() {
    if (loaderAsset_) loaderAsset_->destroy();
    loaderAsset_.reset();
}

}  // namespace velloran
