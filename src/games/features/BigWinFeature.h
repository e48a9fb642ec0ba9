#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "games/features/NeutralFeature.h"

namespace velloran {

// Announces big and mega wins: it notes each spin's win factor when the spin is reported and, once
// the reels have stopped, sends megaWinTrigger or bigWinTrigger with the win in coins and holds the
// win display for the celebration. Every game defined by data has one.
class BigWinFeature : public NeutralFeature {
public:
    static constexpr int32_t DEFAULT_BIG_WIN_THRESHOLD = 50;
    static constexpr int32_t DEFAULT_MEGA_WIN_THRESHOLD = 200;
    // Seconds of the win-display hold: the celebration's length plus one.
    static constexpr double BIG_WIN_DELAY = 6 + 1;
    static constexpr double MEGA_WIN_DELAY = 8 + 1;

    explicit BigWinFeature(int32_t bigWinThreshold = DEFAULT_BIG_WIN_THRESHOLD,
                           int32_t megaWinThreshold = DEFAULT_MEGA_WIN_THRESHOLD)
        : bigWinThreshold_(bigWinThreshold), megaWinThreshold_(megaWinThreshold) {}

    bool dispatchGameResult(const std::string& gameName, double winFactor, double bet) override;
    double postSpinActions() override;

    int32_t bigWinThreshold() const { return bigWinThreshold_; }
    int32_t megaWinThreshold() const { return megaWinThreshold_; }

private:
    int32_t bigWinThreshold_;
    int32_t megaWinThreshold_;
    // Unset until the first report; NaN compares false with both thresholds.
    double winFactor_ = std::numeric_limits<double>::quiet_NaN();
    double bet_ = 0;
};

}  // namespace velloran
