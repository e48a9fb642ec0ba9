#pragma once

namespace velloran {

// Reference sizes in units of the 1024 x 768 reference space.
struct AssetSizes {
    // The bottom bar's spin button, times the UI scale.
    static constexpr double SPIN_BUTTON_HEIGHT = 163;
    // The other bottom-bar buttons (times the UI scale) and an action dialog's button (times the
    // dialog scale).
    static constexpr double BOTTOM_BAR_BUTTON_HEIGHT = 86;
    // The close style's touch area is three times this, unscaled.
    static constexpr double CLOSE_BUTTON_SIZE = 30.7;
};

}  // namespace velloran
