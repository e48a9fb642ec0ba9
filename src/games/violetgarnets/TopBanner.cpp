#include "games/violetgarnets/TopBanner.h"

#include <cmath>
#include <utility>

#include "asset/AssetBundle.h"
#include "asset/AssetBundleLoader.h"
#include "asset/EmbeddedAsset.h"
#include "asset/GameSymbol.h"
#include "common/SizeConfig.h"
#include "games/common/SlotMachineSignals.h"
#include "games/handbuilt/HandBuiltBannerArt.h"
#include "games/violetgarnets/Assets.h"
#include "platform/runtime/Runtime.h"

namespace velloran::violetgarnets {

namespace {

constexpr double kBackgroundTileStep = 147;
constexpr double kBannerTileStep = 127;
constexpr double kDiamondOffset = 118;

}  // namespace

TopBanner::TopBanner(std::shared_ptr<pf::display::DisplayObjectContainer> backgroundContainer,
                     std::shared_ptr<SlotMachineSignals> signals)
    : backgroundContainer_(std::move(backgroundContainer)), signals_(std::move(signals)) {
    std::vector<std::shared_ptr<AssetBundle>> bundles = {
        std::make_shared<AssetBundle>(Assets::TOP_BANNER_ASSET_NAME, EmbeddedAsset(Assets::TopBannerAsset))};
    loader_ = std::make_shared<AssetBundleLoader>(std::move(bundles), SizeConfig::UI_SCALE_FACTOR, loaded_);
    connections_ += loaded_.add([this] {
        connections_ += pf::runtime::Runtime::instance().runWhenActive([this] {
            if (!destroyed_ && !built_) {
                build();
            }
        });
    });
    loader_->loadAssets();
}

TopBanner::~TopBanner() {
    connections_.disconnectAll();
}

void TopBanner::build() {
    built_ = true;
    const double s = SizeConfig::UI_SCALE_FACTOR;
    const double longSide = SizeConfig::getLongSide();
    const double shortSide = SizeConfig::getShortSide();
    const double h = SizeConfig::TOP_BAR_HEIGHT * s;
    const auto self = std::static_pointer_cast<pf::display::DisplayObjectContainer>(shared_from_this());
    const char* bundle = Assets::TOP_BANNER_ASSET_NAME;
    const auto still = [&](const char* name,
                           const std::shared_ptr<pf::display::DisplayObjectContainer>& into) {
        std::shared_ptr<Asset> asset = loader_->createAsset(name, bundle, into);
        if (asset) {
            assets_.push_back(asset);
        }
        return asset;
    };
    const auto tiles = [&](const char* name, const std::shared_ptr<pf::display::DisplayObjectContainer>& into,
                           double step, double below, double across) {
        for (const HandBuiltBannerArt::Point& at :
             HandBuiltBannerArt::tileGrid(step * s, step * s, below, across)) {
            if (std::shared_ptr<Asset> tile = still(name, into)) {
                tile->scale(s);
                tile->add(at.x, at.y);
            }
        }
    };
    if (backgroundContainer_) {
        tiles(Assets::BACKGROUND_TILE, backgroundContainer_, kBackgroundTileStep, shortSide, longSide);
        if (std::shared_ptr<Asset> gradient = still(Assets::GRADIENT, backgroundContainer_)) {
            HandBuiltBannerArt::stretch(*gradient, longSide, shortSide);
            gradient->add(0, 0);
        }
    }
    tiles(Assets::TOPBANNER_TILE, self, kBannerTileStep, h, longSide);

    logo_ = loader_->createGameSymbol(Assets::LOGO, bundle, self);
    double logoX = longSide / 2;
    double logoY = h / 2;
    if (logo_) {
        assets_.push_back(logo_);
        logo_->scale(s);
        const double logoHeight = logo_->sprite() ? logo_->sprite()->height() : 0;
        logoY = h / 2 - logoHeight / 2;
        logo_->add(logoX, logoY, "idle");
    }
    diamond_ = loader_->createGameSymbol(Assets::DIAMOND, bundle, self);
    if (diamond_) {
        assets_.push_back(diamond_);
        diamond_->scale(s);
        diamond_->add(logoX - kDiamondOffset * s, logoY, "idle");
    }
    setClipRect(pf::display::Rectangle{0, 0, static_cast<double>(SizeConfig::GAME_WIDTH), h});
    if (signals_) {
        signals_->topBannerLoaded.dispatch(
            std::static_pointer_cast<ITopBanner>(std::static_pointer_cast<TopBanner>(shared_from_this())));
    }
}

void TopBanner::reset() {
    if (diamond_) {
        diamond_->play("idle");
    }
}

void TopBanner::play(const std::string& label, int32_t playTimes) {
    if (label == "welcome") {
        if (logo_) {
            logo_->playChild("welcome", "logo", playTimes, playTimes);
        }
        return;
    }
    if (diamond_) {
        diamond_->playChild(label, "clip", playTimes, playTimes);
    }
}

void TopBanner::destroy() {
    if (destroyed_) {
        return;
    }
    destroyed_ = true;
    connections_.disconnectAll();
    removeChildren();
    for (const std::shared_ptr<Asset>& asset : assets_) {
        asset->destroy();
    }
    assets_.clear();
    logo_.reset();
    diamond_.reset();
    if (loader_) {
        loader_->destroy();
        loader_.reset();
    }
    backgroundContainer_.reset();
    signals_.reset();
}

}  // namespace velloran::violetgarnets
