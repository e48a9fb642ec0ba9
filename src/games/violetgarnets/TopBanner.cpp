/*
 * Lays out the screen background and the banner strip from sizes in design units, each multiplied
 * by UI_SCALE_FACTOR. build() makes the pieces from back to front and keeps the two animated
 * clips, the logo and diamond_. reset() and play() then drive those clips and skip one that isn't
 * there, so a missing picture costs that picture and not the whole banner.
 */
#include "games/violetgarnets/TopBanner.h"

#include <utility>

#include "asset/GameSymbol.h"
#include "common/SizeConfig.h"
#include "games/handbuilt/HandBuiltBannerArt.h"
#include "games/violetgarnets/Assets.h"

namespace velloran::violetgarnets {

namespace {

constexpr double kBackgroundTileStep = 147;
constexpr double kBannerTileStep = 127;
constexpr double kDiamondOffset = 118;

}  // namespace

TopBanner::TopBanner(std::shared_ptr<pf::display::DisplayObjectContainer> background,
                     std::shared_ptr<SlotMachineSignals> signals)
    : HandBuiltTopBanner({{Assets::TOP_BANNER_ASSET_NAME, Assets::TopBannerAsset}}, std::move(background),
                         std::move(signals)) {}

void TopBanner::build() {
    const double s = SizeConfig::UI_SCALE_FACTOR;
    const double longSide = SizeConfig::getLongSide();
    const double shortSide = SizeConfig::getShortSide();
    const double h = SizeConfig::TOP_BAR_HEIGHT * s;
    const std::string bundle = Assets::TOP_BANNER_ASSET_NAME;
    // Takes step in design units and scales it here, while below is already in screen units:
    // shortSide for the background, the scaled bar height for the banner. Each grid point gets its
    // own tile object.
    const auto tiles = [&](const char* name, const std::shared_ptr<pf::display::DisplayObjectContainer>& into,
                           double step, double below) {
        for (const HandBuiltBannerArt::Point& at :
             HandBuiltBannerArt::tileGrid(step * s, step * s, below, longSide)) {
            if (std::shared_ptr<Asset> tile = still(name, bundle, into)) {
                tile->scale(s);
                tile->add(at.x, at.y);
            }
        }
    };
    if (backgroundContainer) {
        tiles(Assets::BACKGROUND_TILE, backgroundContainer, kBackgroundTileStep, shortSide);
        if (std::shared_ptr<Asset> gradient = still(Assets::GRADIENT, bundle, backgroundContainer)) {
            HandBuiltBannerArt::stretch(*gradient, longSide, shortSide);
            gradient->add(0, 0);
        }
    }
    tiles(Assets::TOPBANNER_TILE, self(), kBannerTileStep, h);

    const double logoX = longSide / 2;
    double logoY = h / 2;
    logo = animated(Assets::LOGO, bundle, self());
    if (logo) {
        logo->scale(s);
        const double logoHeight = logo->sprite() ? logo->sprite()->height() : 0;
        // Centres the logo by its top edge: with h = 100 and a logo 60 high, logoY is 50 - 30 =
        // 20. Without a sprite the height counts as 0 and logoY stays at h / 2. The diamond below
        // reuses this value, so the logo has to be measured first.
        logoY = h / 2 - logoHeight / 2;
        logo->add(logoX, logoY, "idle");
    }
    diamond_ = animated(Assets::DIAMOND, bundle, self());
    if (diamond_) {
        diamond_->scale(s);
        diamond_->add(logoX - kDiamondOffset * s, logoY, "idle");
    }
    finish(SizeConfig::GAME_WIDTH, h);
}

void TopBanner::reset() {
    if (diamond_) {
        diamond_->play("idle");
    }
}

void TopBanner::play(const std::string& label, int32_t playTimes) {
    // The return keeps "welcome" away from the diamond even when there is no logo.
    if (label == "welcome") {
        if (logo) {
            logo->playChild("welcome", "logo", playTimes, playTimes);
        }
        return;
    }
    if (diamond_) {
        diamond_->playChild(label, "clip", playTimes, playTimes);
    }
}

}  // namespace velloran::violetgarnets
