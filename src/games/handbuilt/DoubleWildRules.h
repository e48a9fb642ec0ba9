#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "games/common/paylines/DoubleWildAnyPayLine.h"
#include "games/common/paylines/LineResult.h"
#include "games/handbuilt/HandBuiltOutcome.h"
#include "games/handbuilt/WinBand.h"

namespace pf::core {
class Random;
}

namespace velloran {

// What a reel of a near-miss combination shows: one of the two drawn bars, one of the two drawn
// sevens, the wild or the blank.
enum class NearMissPick { BarA, BarB, SevenA, SevenB, Wild, Blank };

struct NearMissCombination {
    int32_t weight = 0;
    std::array<NearMissPick, 3> reels{};
};

// The tables of a hand-built title whose rules are double-wild lines (VioletGarnets, GreyJasper).
// Symbols are named by index (1 up); the strips hold index - 1.
struct DoubleWildTables {
    std::array<std::vector<int32_t>, 3> reelWeights;  // shifted by one: see StopDraw
    std::array<std::vector<int32_t>, 3> reelLayouts;  // strip values
    int32_t drawRange = 0;                            // every weight table sums to it
    std::vector<DoubleWildAnyPayLine> payoutTable;    // in evaluation order
    int32_t nearMissChance = 0;                       // a losing spin is weighed when n < it, n in 0..9
    std::vector<int32_t> nearMissBars;                // symbol indices bar A and bar B are drawn from
    std::vector<int32_t> nearMissSevens;              // the same for the sevens
    int32_t wild = 0;                                 // symbol index
    int32_t blank = 0;                                // symbol index
    std::vector<NearMissCombination> nearMissCombinations;
    WinBand noWin;
    std::vector<WinBand> winBands;  // tried in order for f > 0
};

// The spin rules of a double-wild title, with no display, sound or clock: the stop draw, the
// centre line's pay (the first rule of the table that pays; rules are never summed), the near miss
// of a losing spin and the band of a win. Every draw comes from the random source given, in the
// order the title makes them, so a test can script a spin draw by draw:
//   the three stops (reels 1, 2, 3), the near-miss gate n (every spin), and on a weighed spin
//   bar A, bar B, seven A, seven B (a seven only where there are several to draw from), then the
//   combination draw.
class DoubleWildRules {
public:
    DoubleWildRules(const DoubleWildTables& tables, pf::core::Random& random);

    const DoubleWildTables& tables() const { return tables_; }

    // One stop of the reel, drawn from its weights.
    int32_t getWeightedStop(std::size_t reelIndex);
    // The symbol indices on the centre line of these stops.
    std::array<int32_t, 3> getLine(const std::array<int32_t, 3>& reelStops) const;
    // The first rule that pays the line, with its positions; {winFactor 0} when none does.
    LineResult evaluateLine(std::span<const int32_t> line) const;
    LineResult evaluateStops(const std::array<int32_t, 3>& reelStops) const;

    // A whole spin: the draw, the pay and, for a losing spin behind the gate, the near miss.
    HandBuiltOutcome evaluateOutcome();

    // The near miss: draws the bars, the sevens and the combination, and answers the stops that
    // show it (each reel on the first position of its strip that holds the symbol; a reel whose
    // strip lacks the symbol keeps its stop from `drawn`) and the combination's index.
    std::pair<std::array<int32_t, 3>, int32_t> weighStops(const std::array<int32_t, 3>& drawn);

    // The combination of draw r (0 to the weights' total, both included): the first whose running
    // total reaches r.
    static int32_t pickCombination(std::span<const NearMissCombination> combinations, int64_t r);
    static int64_t combinationsTotal(std::span<const NearMissCombination> combinations);

    const WinBand& winBand(double winFactor) const;

private:
    int32_t drawFrom(const std::vector<int32_t>& symbols);

    const DoubleWildTables& tables_;
    pf::core::Random& random_;
};

}  // namespace velloran
