/*
 * Fills in the tables that make the shared double-wild rules into this game: weights, strips,
 * payouts, near misses and win bands. They are built on first use and handed to the base class by
 * each instance. The reels on screen read their strips from the same tables, so what is shown and
 * what is evaluated cannot drift apart.
 */
#include "games/greyjasper/GreyJasperRules.h"

namespace velloran {

namespace {

DoubleWildTables makeTables() {
    using R = GreyJasperRules;
    using P = NearMissPick;
    using T = WinBand::Test;
    // Three numberings meet here: a strip value, the symbol index one above it, and the mask,
    // which is 1 shifted left by the strip value. Strip value 5 is index 6 and mask 32, the
    // cherry.
    DoubleWildTables t;
    // 30 weights per reel, summing to 600, shifted by one.
    t.reelWeights = {{
        {6,  20, 24, 20, 8,  20, 28, 20, 20, 20, 36, 20, 8,  20, 20,
         20, 6,  20, 28, 20, 24, 20, 36, 20, 28, 20, 20, 20, 8,  20},
        {6,  20, 8,  20, 48, 20, 24, 20, 20, 20, 6,  20, 48, 20, 6,
         20, 20, 20, 8,  20, 24, 20, 48, 20, 6,  20, 8,  20, 20, 20},
        {20, 24, 20, 36, 20, 20, 20, 20, 20, 16, 20, 24, 20, 20, 20,
         6,  20, 20, 20, 36, 20, 16, 20, 20, 20, 20, 20, 16, 20, 6},
    }};
    // The strips: a blank (6) and a picture in turn.
    t.reelLayouts = {{
        {6, 0, 6, 2, 6, 5, 6, 4, 6, 3, 6, 1, 6, 5, 6, 3, 6, 0, 6, 4, 6, 2, 6, 1, 6, 4, 6, 3, 6, 5},
        {6, 1, 6, 5, 6, 4, 6, 2, 6, 3, 6, 0, 6, 4, 6, 1, 6, 3, 6, 5, 6, 2, 6, 4, 6, 0, 6, 5, 6, 3},
        {0, 6, 3, 6, 1, 6, 5, 6, 4, 6, 2, 6, 3, 6, 5, 6, 0, 6, 4, 6, 1, 6, 2, 6, 4, 6, 5, 6, 2, 6},
    }};
    // Equal to the sum of each reel's weights, so raising one weight means lowering another on
    // that reel. A weight of 6 is 6 / 600, one draw in a hundred.
    t.drawRange = R::DRAW_RANGE;
    const int32_t wild = R::DOUBLE_D;
    // Each row is a symbol mask, the count needed, the wild's mask and the factor paid, from
    // highest to lowest. ANYBAR is 4 | 8 | 16 = 28, so it also covers three equal bars; their own,
    // higher rows stand before it, as three cherries stand before two and one.
    t.payoutTable = {
        {R::DOUBLE_D, 3, wild, 800}, {R::SEVEN, 3, wild, 80},  {R::THREEBAR, 3, wild, 40},
        {R::TWOBAR, 3, wild, 25},    {R::ONEBAR, 3, wild, 10}, {R::CHERRY, 3, wild, 10},
        {R::ANYBAR, 3, wild, 5},     {R::CHERRY, 2, wild, 5},  {R::CHERRY, 1, wild, 2},
    };
    t.nearMissChance = 3;
    t.nearMissBars = {3, 4, 5};  // THREEBAR, TWOBAR, ONEBAR
    t.nearMissSevens = {2};      // the one SEVEN: nothing to draw
    // wild and blank are symbol indexes like the near miss lists, not masks: the blank is 7 here,
    // while its mask is 64.
    t.wild = 1;
    t.blank = 7;
    // The weights add up to 1,000,000, so the first row has a share of 30 in 100. Each row holds
    // exactly one blank, which keeps it short of the three symbols that the bar and seven rules
    // ask for.
    t.nearMissCombinations = {
        {300000, {P::BarA, P::BarB, P::Blank}},     {200000, {P::BarA, P::Blank, P::BarB}},
        {100000, {P::SevenA, P::Blank, P::SevenB}}, {100000, {P::SevenA, P::SevenB, P::Blank}},
        {100000, {P::Wild, P::BarB, P::Blank}},     {50000, {P::BarB, P::Wild, P::Blank}},
        {75000, {P::Wild, P::SevenA, P::Blank}},    {75000, {P::SevenA, P::Wild, P::Blank}},
    };
    t.noWin = {.name = "no win", .winAmountTime = 1, .doneAfter = 0.35};
    // The bounds must rise, because the tests overlap: a factor of 5 is below all four. Taken in
    // order, 5 falls in "1", 10 in "2", 25 in "3", 80 in "4" and 800 in the jackpot, whose AtLeast
    // leaves no factor without a band.
    t.winBands = {
        {.name = "1",
         .test = T::Below,
         .bound = 10,
         .winAmountTime = 0.5,
         .sound = "playSmallWinSound",
         .doneAfter = 0.9,
         .blinkInterval = 0.5,
         .logoLabel = "winSmall",
         .bannerLabel = "winSmall",
         .bannerTimes = 1},
        {.name = "2",
         .test = T::Below,
         .bound = 25,
         .winAmountTime = 1,
         .sound = "playMediumWinSound",
         .doneAfter = 1.4,
         .blinkInterval = 0.5,
         .logoLabel = "winSmall",
         .bannerLabel = "winMedium",
         .bannerTimes = 1},
        {.name = "3",
         .test = T::Below,
         .bound = 80,
         .winAmountTime = 2.5,
         .sound = "playBigWinSound",
         .doneAfter = 2.9,
         .blinkInterval = 0.3,
         .logoLabel = "winMedium",
         .bannerLabel = "winMedium",
         .bannerTimes = 1},
        {.name = "4",
         .test = T::Below,
         .bound = 800,
         .winAmountTime = 4.9,
         .sound = "playBigWin2Sound",
         .doneAfter = 5.5,
         .blinkInterval = 0.2,
         .logoLabel = "winMedium",
         .bannerLabel = "winBig",
         .bannerTimes = 2},
        {.name = "jackpot",
         .test = T::AtLeast,
         .bound = 800,
         .winAmountTime = 25,
         .sound = "playKnackSound",
         .doneAfter = 0.35,
         .blinkInterval = 0.1,
         .logoLabel = "jackpot",
         .logoChild = "logo",
         .logoTimes = 14,
         .bannerLabel = "winBig",
         .bannerTimes = 12,
         .jackpot = true},
    };
    return t;
}

}  // namespace

const DoubleWildTables& GreyJasperRules::definition() {
    static const DoubleWildTables tables = makeTables();
    return tables;
}

}  // namespace velloran
