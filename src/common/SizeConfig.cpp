/*
 * Derives the shared layout metrics from the physical screen size, independent of how the device
 * is held: the game area always takes the long side as its width. Measuring also overwrites the
 * stage size and orientation, so the display engine's stage size has to be set afterwards.
 */
#include "common/SizeConfig.h"

#include <algorithm>
#include <cmath>

namespace velloran {

void SizeConfig::measureScreen(int32_t fullWidth, int32_t fullHeight, double dpi) {
    // A window not yet sized reports 0; count it as one pixel so that every ratio stays finite.
    const int32_t longSide = std::max({fullWidth, fullHeight, 1});
    const int32_t shortSide = std::max(std::min(fullWidth, fullHeight), 1);
    ASPECT_RATIO = static_cast<double>(longSide) / shortSide;
    DPI = dpi;
    SCREEN_SIZE_INCHES = std::hypot(static_cast<double>(fullWidth), static_cast<double>(fullHeight)) / dpi;

    int32_t gameWidth = longSide;
    int32_t gameHeight = shortSide;
    if (shortSide > UI_MAX_HEIGHT) {
        gameHeight = UI_MAX_HEIGHT;
        // Keeps the aspect ratio under the cap: 3840 x 2160 becomes 2730 x 1536, the width cut to
        // a whole pixel, and UI_SCALE_FACTOR is then 2.
        gameWidth = static_cast<int32_t>(ASPECT_RATIO * UI_MAX_HEIGHT);
    }
    GAME_WIDTH = STAGE_WIDTH = gameWidth;
    GAME_HEIGHT = STAGE_HEIGHT = gameHeight;
    SCALE = 1;
    UI_SCALE_FACTOR = static_cast<double>(gameHeight) / UI_REF_HEIGHT;
    DIALOG_SCALE_FACTOR = UI_SCALE_FACTOR;
    // Uses the sizes as passed in, since GAME_WIDTH is never below GAME_HEIGHT; a square screen
    // counts as vertical.
    ORIENTATION = fullWidth > fullHeight ? Orientation::HORIZONTAL : Orientation::VERTICAL;
    TOP_BAR_HEIGHT = 130;
    TOP_BAR_AREA = 130.0 / UI_REF_HEIGHT;
    WIDESCREEN = ASPECT_RATIO >= 1.5;
    BOTTOM_BAR_HEIGHT = WIDESCREEN ? 159 : 169;
    BOTTOM_BAR_AREA = static_cast<double>(BOTTOM_BAR_HEIGHT) / UI_REF_HEIGHT;
}

// Leaves the game area and the scale factors as measured.
void SizeConfig::setStageSize(int32_t stageWidth, int32_t stageHeight) {
    STAGE_WIDTH = stageWidth;
    STAGE_HEIGHT = stageHeight;
    ORIENTATION = stageWidth > stageHeight ? Orientation::HORIZONTAL : Orientation::VERTICAL;
}

int32_t SizeConfig::getLongSide() {
    return std::max(GAME_WIDTH, GAME_HEIGHT);
}

int32_t SizeConfig::getShortSide() {
    return std::min(GAME_WIDTH, GAME_HEIGHT);
}

void SizeConfig::resetForTests() {
    // The reference size gives scale 1, ratio 4/3 and the 169-unit bottom bar; its 1280-pixel
    // diagonal at 132 DPI is about 9.7 inches.
    measureScreen(UI_REF_WIDTH, UI_REF_HEIGHT, 132);
}

}  // namespace velloran
