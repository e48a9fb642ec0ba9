#pragma once

#include <cstdint>
#include <string>

namespace velloran {

// Layout constants of the 1024 x 768 reference space in which every UI size is given, and the
// screen metrics measured once at start (and the stage size again when the display engine
// starts). Sizes in the UI are reference units times UI_SCALE_FACTOR. Class-level state.
class SizeConfig {
public:
    static constexpr int32_t UI_REF_WIDTH = 1024;
    static constexpr int32_t UI_REF_HEIGHT = 768;
    static constexpr double UI_REF_ASPECT_RATIO = 1.3333333333333333;
    // Cap of the short side of the game area, in pixels.
    static constexpr int32_t UI_MAX_HEIGHT = 1536;
    // Cap of the scale at which bundle pictures become textures.
    static constexpr double MAX_TEXTURE_SCALE = 2;
    static constexpr int32_t LOAD_PIC_WIDTH = 1024;
    static constexpr int32_t LOAD_PIC_HEIGHT = 500;

    // Long side / short side of the full screen.
    inline static double ASPECT_RATIO = UI_REF_ASPECT_RATIO;
    inline static double SCREEN_SIZE_INCHES = 0;
    inline static double DPI = 0;
    // The long side of the full screen in pixels; scaled with the short side when that is capped.
    inline static int32_t GAME_WIDTH = UI_REF_WIDTH;
    inline static int32_t STAGE_WIDTH = UI_REF_WIDTH;
    // The short side of the full screen in pixels, at most UI_MAX_HEIGHT.
    inline static int32_t GAME_HEIGHT = UI_REF_HEIGHT;
    inline static int32_t STAGE_HEIGHT = UI_REF_HEIGHT;
    inline static double SCALE = 1;
    // Short side of the game area / 768.
    inline static double UI_SCALE_FACTOR = 1;
    inline static double DIALOG_SCALE_FACTOR = 1;
    // An Orientation text.
    inline static std::string ORIENTATION = "HORIZONTAL";
    // In reference units.
    inline static int32_t TOP_BAR_HEIGHT = 130;
    inline static double TOP_BAR_AREA = 130.0 / 768;
    // The aspect ratio is at least 1.5.
    inline static bool WIDESCREEN = false;
    // In reference units: 159 on a wide screen, else 169.
    inline static int32_t BOTTOM_BAR_HEIGHT = 169;
    inline static double BOTTOM_BAR_AREA = 169.0 / 768;

    // Sets every metric from the full screen's size in pixels and its DPI.
    static void measureScreen(int32_t fullWidth, int32_t fullHeight, double dpi);
    // Sets STAGE_WIDTH, STAGE_HEIGHT and ORIENTATION from the display engine's stage.
    static void setStageSize(int32_t stageWidth, int32_t stageHeight);

    static int32_t getLongSide();
    static int32_t getShortSide();

    // Tests only: the metrics of a 1024 x 768 screen.
    static void resetForTests();
};

// The two orientation texts.
class Orientation {
public:
    static constexpr const char* HORIZONTAL = "HORIZONTAL";
    static constexpr const char* VERTICAL = "VERTICAL";
};

}  // namespace velloran
