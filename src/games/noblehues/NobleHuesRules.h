#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "games/common/paylines/NobleHuesPayLine.h"
#include "games/handbuilt/HandBuiltOutcome.h"
#include "games/handbuilt/WinBand.h"

namespace pf::core {
class Random;
}

namespace velloran {

// The spin rules of NobleHues ("noble_hues"): three colours of sevens and bars on three strips of
// 30, a doubling and a tripling wild, twelve NobleHues lines, no near miss and five win bands.
// The tables are built once and shared; an instance draws from the random source it is given:
// the three stops, reels 1, 2, 3, and nothing else. No positions are recorded for a win (the
// reels view shows all three centre cells).
class NobleHuesRules {
public:
    static constexpr const char* GAME_ID = "noble_hues";

    // Symbol masks, by symbol index 1 to 9 (strip value + 1). The colour in four names is not the
    // picture's: WHITESEVEN shows blue, BLUESEVEN green, WHITEBAR blue, BLUEBAR green.
    static constexpr int32_t REDSEVEN = 1;
    static constexpr int32_t WHITESEVEN = 2;
    static constexpr int32_t BLUESEVEN = 4;
    static constexpr int32_t REDBAR = 8;
    static constexpr int32_t WHITEBAR = 16;
    static constexpr int32_t BLUEBAR = 32;
    static constexpr int32_t BLANK = 64;
    static constexpr int32_t DOUBLE = 128;
    static constexpr int32_t TRIPLE = 256;
    static constexpr int32_t ANYSEVEN = REDSEVEN | WHITESEVEN | BLUESEVEN;
    static constexpr int32_t ANYBAR = REDBAR | WHITEBAR | BLUEBAR;
    static constexpr int32_t ANYRED = REDSEVEN | REDBAR;
    static constexpr int32_t ANYWHITE = WHITESEVEN | WHITEBAR;
    static constexpr int32_t ANYBLUE = BLUESEVEN | BLUEBAR;
    static constexpr int32_t WILD = DOUBLE | TRIPLE;

    static constexpr int32_t DRAW_RANGE = 630;
    static constexpr double DANCE_DISTANCE = 15;
    static constexpr double DANCE_LEG_DURATION = 0.5;

    struct Tables {
        std::array<std::vector<int32_t>, 3> reelWeights;  // shifted by one: see StopDraw
        std::array<std::vector<int32_t>, 3> reelLayouts;  // strip values (as held, lowered by 1)
        std::vector<NobleHuesPayLine> payoutTable;
        WinBand noWin;
        std::vector<WinBand> winBands;  // tried in order for f > 0
    };
    static const Tables& definition();

    explicit NobleHuesRules(pf::core::Random& random);

    int32_t getWeightedStop(std::size_t reelIndex);
    std::array<int32_t, 3> getLine(const std::array<int32_t, 3>& reelStops) const;
    // The first rule that pays the line; {winFactor 0} when none does.
    static NobleHuesLineResult evaluateLine(std::span<const int32_t> line);
    NobleHuesLineResult evaluateStops(const std::array<int32_t, 3>& reelStops) const;
    // A whole spin: the three stops and the pay.
    HandBuiltOutcome evaluateOutcome();

    static const WinBand& winBand(double winFactor);

private:
    pf::core::Random& random_;
};

}  // namespace velloran
