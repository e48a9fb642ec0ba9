#pragma once

namespace velloran {

// The labels every top banner knows. Win bands bring labels of their own (WinAction::action).
struct TopBannerLabels {
    // Played endlessly when the game is shown.
    static constexpr const char* WELCOME = "welcome";
    // The state a clip takes when it is placed.
    static constexpr const char* IDLE = "idle";
    static constexpr const char* WIN = "win";
    // The smallest band, also the band of a win that no configured band holds.
    static constexpr const char* WIN_SMALL = "winSmall";
    static constexpr const char* WIN_MEDIUM = "winMedium";
    static constexpr const char* WIN_BIG = "winBig";
    // While it is the last band shown, "welcome" is ignored.
    static constexpr const char* JACKPOT = "jackpot";
    // The resting state that reset plays.
    static constexpr const char* NORMAL = "normal";
};

}  // namespace velloran
