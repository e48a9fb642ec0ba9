/*
 * Computes how large the reels are drawn and where they sit between the bars. The constructor
 * takes the texture scale from the screen's sides, and updateConfig() repeats the fit for the game
 * area, with its height as the short side.
 */
#include "games/common/reels/ReelConfig.h"

#include "common/SizeConfig.h"

namespace velloran {

ReelConfig::Fit ReelConfig::fit(double shortSide, double longSide, double orgWidth, double orgHeight) {
    const double h = shortSide - SizeConfig::TOP_BAR_AREA * shortSide -
                     SizeConfig::BOTTOM_BAR_AREA * shortSide - 4 * SizeConfig::UI_SCALE_FACTOR;
    const double w = longSide - 30 * SizeConfig::UI_SCALE_FACTOR;
    // Compares shapes to find the limiting side: art of 1000 by 500 in a room of 900 by 500 has
    // 1.8 against 2, so the width limits and the reels become 900 by 450.
    if (w / h > orgWidth / orgHeight) {
        return {.reelWidth = orgWidth / orgHeight * h, .reelHeight = h, .availableHeight = h};
    }
    return {.reelWidth = w, .reelHeight = w * orgHeight / orgWidth, .availableHeight = h};
}

ReelConfig::ReelConfig(double orgWidth, double orgHeight) : orgWidth_(orgWidth), orgHeight_(orgHeight) {
    const Fit screen = fit(SizeConfig::getShortSide(), SizeConfig::getLongSide(), orgWidth_, orgHeight_);
    textureScale_ = screen.reelHeight / orgHeight_;
    // Has to follow the texture scale, which y_ is computed from.
    updateConfig();
}

void ReelConfig::updateConfig() {
    const double gameWidth = SizeConfig::GAME_WIDTH;
    const double gameHeight = SizeConfig::GAME_HEIGHT;
    const Fit area = fit(gameHeight, gameWidth, orgWidth_, orgHeight_);
    reelWidth_ = area.reelWidth;
    reelHeight_ = area.reelHeight;
    scale_ = reelHeight_ / orgHeight_;
    x_ = gameWidth / 2 - reelWidth_ / 2;
    // The bottom edge keeps the height of the texture-scale fit, not the new reel height.
    y_ = gameHeight - SizeConfig::BOTTOM_BAR_AREA * gameHeight - textureScale_ * orgHeight_ -
         (area.availableHeight - reelHeight_) / 2;
}

int32_t ReelConfig::getReelXPos() const {
    return static_cast<int32_t>(x_);
}

int32_t ReelConfig::getReelYPos() const {
    return static_cast<int32_t>(y_);
}

}  // namespace velloran
