/*
 * Loads the banner's bundles and builds the banner when they are ready. The constructor ties
 * loaded_ to a wait for the foreground and then starts the loader; the wait runs the subclass's
 * build, which can make its pictures through still and animated and close with finish. Those two
 * record what they make in assets_, and destroy works through that list before it lets go of the
 * loader, the background and the signals.
 */
#include "games/handbuilt/HandBuiltTopBanner.h"

#include <utility>

#include "asset/AssetBundle.h"
#include "asset/AssetBundleLoader.h"
#include "asset/EmbeddedAsset.h"
#include "asset/GameSymbol.h"
#include "common/SizeConfig.h"
#include "games/common/SlotMachineSignals.h"
#include "platform/runtime/Runtime.h"

namespace velloran {

HandBuiltTopBanner::HandBuiltTopBanner(const std::vector<Bundle>& bundles,
                                       std::shared_ptr<pf::display::DisplayObjectContainer> background,
                                       std::shared_ptr<SlotMachineSignals> signals)
    : backgroundContainer(std::move(background)), signals_(std::move(signals)) {
    std::vector<std::shared_ptr<AssetBundle>> made;
    for (const Bundle& bundle : bundles) {
        made.push_back(std::make_shared<AssetBundle>(bundle.name, EmbeddedAsset(bundle.data)));
    }
    loader_ = std::make_shared<AssetBundleLoader>(std::move(made), SizeConfig::UI_SCALE_FACTOR, loaded_);
    connections_ += loaded_.add([this] {
        // This connection is kept as well, so a wait still pending when the banner goes is cut
        // off. The two flags limit the build to one run and keep it out of a destroyed banner.
        connections_ += pf::runtime::Runtime::instance().runWhenActive([this] {
            if (!destroyed_ && !built_) {
                built_ = true;
                build();
            }
        });
    });
    // Started last, so the listener is in place before loaded_ can fire.
    loader_->loadAssets();
}

HandBuiltTopBanner::~HandBuiltTopBanner() {
    // The callbacks hold a bare this, so they are cut here even if destroy was never called.
    connections_.disconnectAll();
}

std::shared_ptr<pf::display::DisplayObjectContainer> HandBuiltTopBanner::self() {
    // shared_from_this needs a shared_ptr that already owns the banner, so this cannot be used in
    // the constructor.
    return std::static_pointer_cast<pf::display::DisplayObjectContainer>(shared_from_this());
}

std::shared_ptr<Asset> HandBuiltTopBanner::still(
    const std::string& name, const std::string& bundle,
    const std::shared_ptr<pf::display::DisplayObjectContainer>& into) {
    std::shared_ptr<Asset> asset = loader_->createAsset(name, bundle, into);
    // A null asset is handed back but not listed, so destroy can call each entry without a check.
    if (asset) {
        assets_.push_back(asset);
    }
    return asset;
}

std::shared_ptr<GameSymbol> HandBuiltTopBanner::animated(
    const std::string& name, const std::string& bundle,
    const std::shared_ptr<pf::display::DisplayObjectContainer>& into) {
    std::shared_ptr<GameSymbol> symbol = loader_->createGameSymbol(name, bundle, into);
    if (symbol) {
        assets_.push_back(symbol);
    }
    return symbol;
}

void HandBuiltTopBanner::finish(double clipWidth, double clipHeight) {
    setClipRect(pf::display::Rectangle{0, 0, clipWidth, clipHeight});
    if (signals_) {
        signals_->topBannerLoaded.dispatch(std::static_pointer_cast<ITopBanner>(
            std::static_pointer_cast<HandBuiltTopBanner>(shared_from_this())));
    }
}

void HandBuiltTopBanner::destroy() {
    if (destroyed_) {
        return;
    }
    destroyed_ = true;
    cancelPending();
    removeChildren();
    connections_.disconnectAll();
    for (const std::shared_ptr<Asset>& asset : assets_) {
        asset->destroy();
    }
    assets_.clear();
    logo.reset();
    if (loader_) {
        loader_->destroy();
        loader_.reset();
    }
    backgroundContainer.reset();
    signals_.reset();
}

}  // namespace velloran
