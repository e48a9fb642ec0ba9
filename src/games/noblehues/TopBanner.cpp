/*
 * Lays out the banner and runs its animation. The constructor only names the two picture bundles;
 * build() makes the tiles, gradients, animation, side pictures and logo, and fits them to the
 * screen. play() shows and runs the animation, and reset() hides it again. Each part is tested
 * before use, so a picture that could not be made is skipped and the others still appear.
 */
#include "games/noblehues/TopBanner.h"

#include <utility>

#include "asset/GameSymbol.h"
#include "common/SizeConfig.h"
#include "games/handbuilt/HandBuiltBannerArt.h"
#include "games/noblehues/Assets.h"
#include "platform/display/Sprite.h"

namespace velloran::noblehues {

namespace {

constexpr double kTileStep = 512;
// The y values and the logo's bottom margin are for a scale of 1. build() multiplies them by
// UI_SCALE_FACTOR, so at a scale of 2 the side pictures are placed at -108.
constexpr double kMiddleY = -120;
constexpr double kSideY = -54;
constexpr double kLeftOverlap = 0.27;
constexpr double kRightAt = 0.73;
constexpr double kAnimationY = 19;
constexpr double kLogoBottom = 26;

}  // namespace

TopBanner::TopBanner(std::shared_ptr<pf::display::DisplayObjectContainer> background,
                     std::shared_ptr<SlotMachineSignals> signals)
    : HandBuiltTopBanner({{Assets::TOP_BANNER_ASSET_NAME1, Assets::TopBannerAsset1},
                          {Assets::TOP_BANNER_ASSET_NAME2, Assets::TopBannerAsset2}},
                         std::move(background), std::move(signals)) {}

void TopBanner::build() {
    const double s = SizeConfig::UI_SCALE_FACTOR;
    const double longSide = SizeConfig::getLongSide();
    const double h = SizeConfig::TOP_BAR_HEIGHT * s;
    const double gameWidth = SizeConfig::GAME_WIDTH;
    const std::string pictures = Assets::TOP_BANNER_ASSET_NAME1;
    const std::string backgrounds = Assets::TOP_BANNER_ASSET_NAME2;
    const auto me = self();

    // One row of tiles: the grid below a height of 1 has the row y = 0 only.
    for (const HandBuiltBannerArt::Point& at :
         HandBuiltBannerArt::tileGrid(kTileStep * s, kTileStep * s, 1, longSide)) {
        if (std::shared_ptr<Asset> tile = still(Assets::BACKGROUND_TILE, backgrounds, me)) {
            tile->scale(s);
            tile->add(at.x, at.y);
        }
    }
    if (std::shared_ptr<Asset> gradient = still(Assets::GRADIENT, backgrounds, me)) {
        HandBuiltBannerArt::stretch(*gradient, longSide, h);
        gradient->add(0, 0);
    }
    if (backgroundContainer) {
        if (std::shared_ptr<Asset> gradient = still(Assets::GRADIENT, backgrounds, backgroundContainer)) {
            HandBuiltBannerArt::stretch(*gradient, longSide, SizeConfig::GAME_HEIGHT);
            gradient->add(0, 0);
        }
    }
    animation_ = animated(Assets::TOP_BANNER_ANIMATION, pictures, me);
    if (animation_ && animation_->sprite()) {
        // The two axes are scaled apart, so the proportions of the picture are not kept: a game
        // width of 1321.6 gives a horizontal scale of 1321.6 / 660.8 = 2, whatever the vertical
        // one is.
        animation_->sprite()->setScaleX(gameWidth / TOP_ANIMATION_WIDTH);
        animation_->sprite()->setScaleY(h / TOP_ANIMATION_HEIGHT);
        animation_->add(0, kAnimationY * s, "win");
        animation_->sprite()->setVisible(false);
    }
    // The three pictures keep the fractions of their places (they are placed on the sprite, not
    // through add, which drops them).
    const auto scaled = [&](const char* name) {
        std::shared_ptr<Asset> asset = still(name, pictures, me);
        if (asset) {
            asset->scale(s);
        }
        return asset;
    };
    // A missing picture counts as 0 wide, so the places of the others can still be worked out.
    const auto widthOf = [](const std::shared_ptr<Asset>& asset) {
        return asset && asset->sprite() ? asset->sprite()->width() : 0.0;
    };
    // All three are made before any is placed, because sidesOf() needs the left and the middle
    // width together.
    middle_ = scaled(Assets::TOP_BANNER_MIDDLE);
    left_ = scaled(Assets::TOP_BANNER_LEFT);
    right_ = scaled(Assets::TOP_BANNER_RIGHT);
    const HandBuiltBannerArt::Sides sides =
        HandBuiltBannerArt::sidesOf(gameWidth, widthOf(left_), widthOf(middle_), kLeftOverlap, kRightAt);
    const auto place = [](const std::shared_ptr<Asset>& asset, double x, double y) {
        if (asset && asset->sprite()) {
            asset->add(0, 0);
            // This comes after add(), so that the exact place replaces the 0, 0 given there.
            asset->sprite()->setPosition(x, y);
        }
    };
    place(left_, sides.left, kSideY * s);
    place(right_, sides.right, kSideY * s);
    place(middle_, sides.middle, kMiddleY * s);

    logo = animated(Assets::LOGO, pictures, me);
    if (logo) {
        logo->scale(s);
        // The height is needed because y is counted up from the banner's bottom: at a scale of 1,
        // with a banner 120 high and a logo 80 high, y is 120 - 26 - 80 = 14, which leaves 26
        // below the logo.
        const double logoHeight = logo->sprite() ? logo->sprite()->height() : 0;
        logo->add(longSide / 2, h - kLogoBottom * s - logoHeight, "idle");
    }
    finish(gameWidth, h);
}

// Leaves the logo alone, and does nothing while there is no animation.
void TopBanner::reset() {
    if (animation_ && animation_->sprite()) {
        animation_->sprite()->setVisible(false);
    }
}

void TopBanner::play(const std::string& label, int32_t playTimes) {
    if (animation_ && animation_->sprite()) {
        animation_->sprite()->setVisible(true);
        // "welcome" runs the light once whatever playTimes says, while the logo further down does
        // take playTimes. Any other label passes its count on, so "win" with 3 asks for 3.
        if (label == "welcome") {
            animation_->playChild("welcome", "light", 1, 1);
        } else {
            animation_->playChild(label, "light", playTimes, playTimes);
        }
    }
    if (label == "welcome" && logo) {
        logo->playChild("welcome", "logo", playTimes, playTimes);
    }
}

}  // namespace velloran::noblehues
