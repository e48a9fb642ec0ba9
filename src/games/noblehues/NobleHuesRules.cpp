/*
 * Draws, evaluates and grades a spin of three reels from one constant set of tables.
 * evaluateOutcome() draws a weighted stop for each reel, getLine() turns the stops into symbol
 * indices, and the first rule of the pay table that pays gives the win factor. winBand() maps such
 * a factor to the way the win is presented. The tables are built on the first call of definition()
 * and shared by all instances; an instance itself holds nothing but its random source.
 */
#include "games/noblehues/NobleHuesRules.h"

#include "games/handbuilt/StopDraw.h"

namespace velloran {

namespace {

NobleHuesRules::Tables makeTables() {
    using R = NobleHuesRules;
    using T = WinBand::Test;
    NobleHuesRules::Tables t;
    // 30 weights per reel, summing to 630, shifted by one.
    t.reelWeights = {{
        {12, 17, 30, 14, 30, 14, 15, 14, 45, 10, 45, 14, 30, 10, 30,
         14, 15, 14, 15, 10, 40, 14, 30, 17, 13, 17, 45, 14, 25, 17},
        {5,  14, 20, 14, 50, 16, 15, 17, 90, 14, 30, 14, 20, 14, 15,
         14, 5,  16, 15, 17, 30, 14, 50, 14, 20, 14, 15, 14, 30, 14},
        {16, 50, 14, 25, 14, 12, 10, 40, 10, 40, 14, 20, 16, 16, 16,
         40, 14, 20, 14, 50, 14, 19, 14, 40, 14, 9,  14, 25, 16, 14},
    }};
    // The strips are written one higher (symbol indices, 7 the blank) and lowered to strip values.
    const std::array<std::vector<int32_t>, 3> held = {{
        {7, 8, 7, 3, 7, 4, 7, 2, 7, 5, 7, 6, 7, 1, 7, 3, 7, 8, 7, 2, 7, 6, 7, 4, 7, 8, 7, 5, 7, 6},
        {7, 1, 7, 3, 7, 6, 7, 9, 7, 5, 7, 4, 7, 3, 7, 2, 7, 1, 7, 9, 7, 4, 7, 6, 7, 3, 7, 2, 7, 4},
        {8, 7, 5, 7, 3, 7, 2, 7, 6, 7, 4, 7, 1, 7, 8, 7, 6, 7, 3, 7, 5, 7, 2, 7, 4, 7, 2, 7, 3, 7},
    }};
    // Each value drops by one here and getLine() adds the one back: stop 1 of the first reel is
    // written as 8, stored as 7 and read as symbol index 8, the doubling wild. Changing one side
    // alone would make each symbol pay as its neighbour.
    for (std::size_t r = 0; r < 3; ++r) {
        for (int32_t value : held[r]) {
            t.reelLayouts[r].push_back(value - 1);
        }
    }
    const auto line = [](int32_t symbol, double factor) {
        return NobleHuesPayLine(symbol, 3, R::DOUBLE, R::TRIPLE, factor);
    };
    // The order decides the pay, since evaluateLine() ends its search at the first rule that pays.
    // Three red bars also fit ANYBAR and ANYRED, so REDBAR has to stand before both to pay 10 and
    // not 2 or 1.
    t.payoutTable = {
        line(R::WILD, 100),    line(R::REDSEVEN, 20), line(R::WHITESEVEN, 15), line(R::BLUESEVEN, 12),
        line(R::ANYSEVEN, 10), line(R::REDBAR, 10),   line(R::WHITEBAR, 7),    line(R::BLUEBAR, 5),
        line(R::ANYBAR, 2),    line(R::ANYRED, 1),    line(R::ANYWHITE, 1),    line(R::ANYBLUE, 1),
    };
    t.noWin = {.name = "no win", .winAmountTime = 1, .doneAfter = 0.35};
    // The jackpot (three wilds, exactly 100) is tried before band 3, which takes every other f >= 15.
    t.winBands = {
        {.name = "1",
         .test = T::AtMost,
         .bound = 5,
         .winAmountTime = 0.6,
         .sound = "playWinSound1",
         .doneAfter = 1,
         .blinkInterval = 0.5,
         .logoLabel = "winSmall",
         .bannerLabel = "win",
         .bannerTimes = 1},
        {.name = "2",
         .test = T::Below,
         .bound = 15,
         .winAmountTime = 1.1,
         .sound = "playWinSound2",
         .doneAfter = 1.5,
         .blinkInterval = 0.5,
         .logoLabel = "winSmall",
         .bannerLabel = "win",
         .bannerTimes = 1},
        {.name = "jackpot",
         .test = T::Equal,
         .bound = 100,
         .winAmountTime = 21,
         .sound = "playJackpotSound",
         .doneAfter = 0.35,
         .blinkInterval = 0.1,
         .logoLabel = "jackpot",
         .logoChild = "logo",
         .logoTimes = 9,
         .bannerLabel = "jackpot",
         .bannerTimes = 11,
         .jackpot = true},
        {.name = "3",
         .test = T::AtLeast,
         .bound = 15,
         .winAmountTime = 3.8,
         .sound = "playWinSound3",
         .doneAfter = 4.1,
         .blinkInterval = 0.2,
         .logoLabel = "winMedium",
         .bannerLabel = "win",
         .bannerTimes = 1},
    };
    return t;
}

}  // namespace

const NobleHuesRules::Tables& NobleHuesRules::definition() {
    static const Tables tables = makeTables();
    return tables;
}

NobleHuesRules::NobleHuesRules(pf::core::Random& random) : random_(random) {}

// reelIndex runs from 0 to 2. DRAW_RANGE goes with the sum of each reel's weights, so changed
// weights must still add up to 630.
int32_t NobleHuesRules::getWeightedStop(std::size_t reelIndex) {
    return StopDraw::draw(definition().reelWeights[reelIndex], DRAW_RANGE, random_);
}

// The stops index the strips directly and so must lie within 0 to 29.
std::array<int32_t, 3> NobleHuesRules::getLine(const std::array<int32_t, 3>& reelStops) const {
    std::array<int32_t, 3> line{};
    for (std::size_t r = 0; r < 3; ++r) {
        line[r] = definition().reelLayouts[r][static_cast<std::size_t>(reelStops[r])] + 1;
    }
    return line;
}

NobleHuesLineResult NobleHuesRules::evaluateLine(std::span<const int32_t> line) {
    for (const NobleHuesPayLine& rule : definition().payoutTable) {
        const NobleHuesLineResult result = rule.evaluateLine(line);
        if (result.winFactor > 0) {
            return result;
        }
    }
    return {};
}

NobleHuesLineResult NobleHuesRules::evaluateStops(const std::array<int32_t, 3>& reelStops) const {
    const std::array<int32_t, 3> line = getLine(reelStops);
    return evaluateLine(line);
}

HandBuiltOutcome NobleHuesRules::evaluateOutcome() {
    HandBuiltOutcome outcome;
    // The reels are drawn in order, so the same sequence of random numbers gives the same stops
    // only as long as this order is kept.
    for (std::size_t r = 0; r < 3; ++r) {
        outcome.reelStops[r] = getWeightedStop(r);
    }
    outcome.winFactor = evaluateStops(outcome.reelStops).winFactor;
    return outcome;
}

// A factor of 5 belongs to band 1, 12 to band 2, 20 to band 3 and 100 to the jackpot.
const WinBand& NobleHuesRules::winBand(double winFactor) {
    return WinBand::find(definition().noWin, definition().winBands, winFactor);
}

}  // namespace velloran
