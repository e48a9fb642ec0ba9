/*
 * Turns random draws and a title's tables into a finished spin. evaluateOutcome draws three stops,
 * maps them to symbols, looks for the first paying rule and then draws the gate; a losing spin
 * that passes it goes through weighStops for new stops while its win factor stays 0. The order and
 * number of draws are part of the behaviour, so a draw added or moved changes the result of a
 * scripted spin.
 */
#include "games/handbuilt/DoubleWildRules.h"

#include <algorithm>
#include <tuple>

#include "common/Util.h"
#include "games/common/reels/Symbol.h"
#include "games/handbuilt/StopDraw.h"

namespace velloran {

// Both arguments are held by reference, so they must outlive this object.
DoubleWildRules::DoubleWildRules(const DoubleWildTables& tables, pf::core::Random& random)
    : tables_(tables), random_(random) {}

int32_t DoubleWildRules::getWeightedStop(std::size_t reelIndex) {
    return StopDraw::draw(tables_.reelWeights[reelIndex], tables_.drawRange, random_);
}

std::array<int32_t, 3> DoubleWildRules::getLine(const std::array<int32_t, 3>& reelStops) const {
    std::array<int32_t, 3> line{};
    for (std::size_t r = 0; r < 3; ++r) {
        // A strip value of 4 is symbol 5. Stops are not checked here, so each must lie within its
        // strip.
        line[r] = tables_.reelLayouts[r][static_cast<std::size_t>(reelStops[r])] + 1;
    }
    return line;
}

LineResult DoubleWildRules::evaluateLine(std::span<const int32_t> line) const {
    // Every rule needs one real match, so a rule none of whose symbols is on the line is passed
    // over without evaluating it (the pay is the same; a long run of spins is much quicker).
    int32_t onLine = 0;
    for (const int32_t index : line.first(std::min<std::size_t>(3, line.size()))) {
        onLine |= Symbol::getBitMask(index);
    }
    LineResult result;
    result.winningPositions.reserve(3);
    for (const DoubleWildAnyPayLine& rule : tables_.payoutTable) {
        if ((rule.symbol() & onLine) == 0) {
            continue;
        }
        rule.evaluateLine(line, result);
        if (result.winFactor > 0) {
            return result;
        }
    }
    // Clears whatever the last rule tried may have written, so a losing line reports no positions.
    result.reset();
    return result;
}

LineResult DoubleWildRules::evaluateStops(const std::array<int32_t, 3>& reelStops) const {
    const std::array<int32_t, 3> line = getLine(reelStops);
    return evaluateLine(line);
}

HandBuiltOutcome DoubleWildRules::evaluateOutcome() {
    HandBuiltOutcome outcome;
    for (std::size_t r = 0; r < 3; ++r) {
        outcome.reelStops[r] = getWeightedStop(r);
    }
    LineResult result = evaluateStops(outcome.reelStops);
    outcome.winFactor = result.winFactor;
    outcome.winningPositions = std::move(result.winningPositions);
    // The gate is drawn on every spin, so a win and a loss use up the same draws.
    const double n = Util::randomNumber(random_, 0, 9);
    // With a nearMissChance of 3, the draws 0, 1 and 2 pass the gate and 3 to 9 do not.
    if (outcome.winFactor == 0 && n < tables_.nearMissChance) {
        // Every combination is a losing line under the title's rules: the pay stays 0.
        std::tie(outcome.reelStops, outcome.nearMissCombination) = weighStops(outcome.reelStops);
    }
    return outcome;
}

int32_t DoubleWildRules::drawFrom(const std::vector<int32_t>& symbols) {
    // A list of one uses up no draw, which shortens the sequence a scripted source must supply.
    // The list must not be empty.
    if (symbols.size() == 1) {
        return symbols.front();
    }
    const double at = Util::randomNumber(random_, 0, static_cast<double>(symbols.size()) - 1);
    return symbols[static_cast<std::size_t>(at)];
}

std::pair<std::array<int32_t, 3>, int32_t> DoubleWildRules::weighStops(const std::array<int32_t, 3>& drawn) {
    // The symbols are drawn before the combination is known, so the draws made do not depend on
    // which of them it uses. Separate statements keep their order fixed.
    const int32_t barA = drawFrom(tables_.nearMissBars);
    const int32_t barB = drawFrom(tables_.nearMissBars);
    const int32_t sevenA = drawFrom(tables_.nearMissSevens);
    const int32_t sevenB = drawFrom(tables_.nearMissSevens);
    const auto& combinations = tables_.nearMissCombinations;
    const auto r = static_cast<int64_t>(
        Util::randomNumber(random_, 0, static_cast<double>(combinationsTotal(combinations))));
    // An empty table would answer -1 here, so a title that lets spins through the gate needs at
    // least one combination.
    const int32_t picked = pickCombination(combinations, r);
    const NearMissCombination& combination = combinations[static_cast<std::size_t>(picked)];

    std::array<int32_t, 3> stops = drawn;
    for (std::size_t reel = 0; reel < 3; ++reel) {
        int32_t symbol = 0;
        switch (combination.reels[reel]) {
            case NearMissPick::BarA:
                symbol = barA;
                break;
            case NearMissPick::BarB:
                symbol = barB;
                break;
            case NearMissPick::SevenA:
                symbol = sevenA;
                break;
            case NearMissPick::SevenB:
                symbol = sevenB;
                break;
            case NearMissPick::Wild:
                symbol = tables_.wild;
                break;
            case NearMissPick::Blank:
                symbol = tables_.blank;
                break;
        }
        const auto& strip = tables_.reelLayouts[reel];
        // The strip holds index - 1, so symbol 5 is sought as 4; if 4 stands at positions 7 and
        // 12, the stop becomes 7.
        const auto at = std::find(strip.begin(), strip.end(), symbol - 1);
        if (at != strip.end()) {
            stops[reel] = static_cast<int32_t>(at - strip.begin());
        }
    }
    return {stops, picked};
}

int32_t DoubleWildRules::pickCombination(std::span<const NearMissCombination> combinations, int64_t r) {
    int64_t total = 0;
    for (std::size_t i = 0; i < combinations.size(); ++i) {
        total += combinations[i].weight;
        // With weights 2, 3 and 5, r from 0 to 2 gives index 0, 3 to 5 gives 1 and 6 to 10 gives
        // 2.
        if (total >= r) {
            return static_cast<int32_t>(i);
        }
    }
    return combinations.empty() ? -1 : static_cast<int32_t>(combinations.size() - 1);
}

int64_t DoubleWildRules::combinationsTotal(std::span<const NearMissCombination> combinations) {
    int64_t total = 0;
    for (const NearMissCombination& c : combinations) {
        total += c.weight;
    }
    return total;
}

const WinBand& DoubleWildRules::winBand(double winFactor) const {
    return WinBand::find(tables_.noWin, tables_.winBands, winFactor);
}

}  // namespace velloran
