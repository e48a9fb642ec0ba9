/*
 * Supplies the numbers that the shared double-wild rules run on: strips, weights, pays, near
 * misses and win bands. makeTables() fills them in once, and definition() hands the same constant
 * tables to each rules object. Two ways of naming a symbol meet here: payoutTable uses bit masks,
 * while the near-miss fields, wild and blank use indexes from 1 to 9.
 */
#include "games/violetgarnets/VioletGarnetsRules.h"

namespace velloran {

namespace {

DoubleWildTables makeTables() {
    using R = VioletGarnetsRules;
    using P = NearMissPick;
    using T = WinBand::Test;
    DoubleWildTables t;
    // reel1Weights, reel2Weights, reel3Weights: 36 each, summing to 700, shifted by one (the two
    // weights of 5 of reel 1 are its gems at positions 16 and 0).
    t.reelWeights = {{
        {20, 30, 20, 23, 19, 22, 20, 16, 19, 15, 19, 20, 20, 28, 19, 5,  19, 25,
         19, 13, 20, 28, 19, 20, 20, 28, 20, 20, 19, 15, 19, 22, 20, 15, 19, 5},
        {10, 20, 25, 20, 20, 19, 13, 20, 12, 19, 35, 19, 35, 20, 10, 19, 15, 19,
         20, 19, 12, 20, 33, 19, 10, 20, 35, 20, 15, 19, 25, 19, 10, 20, 15, 19},
        {5,  20, 20, 20, 30, 19, 17, 20, 30, 19, 14, 19, 30, 20, 15, 19, 5,  19,
         30, 19, 30, 20, 30, 19, 13, 20, 17, 20, 20, 19, 15, 19, 16, 20, 13, 19},
    }};
    // reel1Layout, reel2Layout, reel3Layout: a picture and a blank (8) in turn.
    t.reelLayouts = {{
        {0, 8, 4, 8, 3, 8, 6, 8, 7, 8, 1, 8, 2, 8, 5, 8, 0, 8,
         3, 8, 7, 8, 4, 8, 6, 8, 5, 8, 2, 8, 1, 8, 6, 8, 7, 8},
        {8, 1, 8, 3, 8, 2, 8, 4, 8, 7, 8, 6, 8, 5, 8, 0, 8, 4,
         8, 2, 8, 7, 8, 6, 8, 1, 8, 5, 8, 4, 8, 3, 8, 0, 8, 4},
        {8, 0, 8, 2, 8, 5, 8, 4, 8, 6, 8, 3, 8, 7, 8, 1, 8, 0,
         8, 5, 8, 6, 8, 7, 8, 3, 8, 4, 8, 2, 8, 1, 8, 4, 8, 3},
    }};
    // Has to equal the weight total of each reel, so change weights in pairs that cancel out. By
    // weight, the gems take 5 + 5 = 10 of 700 on reel 1, 20 on reel 2 and 10 on reel 3.
    t.drawRange = R::DRAW_RANGE;
    const int32_t wild = R::VIOLET_GARNET;
    // Rows run from the highest pay to the lowest, with exact symbols ahead of the groups that
    // cover them: three VIOLET_SEVEN (2) also fit ANY_SEVEN (2 | 4 | 8 = 14), yet pay 200 rather
    // than 20.
    t.payoutTable = {
        {R::VIOLET_GARNET, 3, wild, 2000}, {R::VIOLET_SEVEN, 3, wild, 200}, {R::BLACK_SEVEN, 3, wild, 100},
        {R::BLUE_SEVEN, 3, wild, 40},      {R::ANY_SEVEN, 3, wild, 20},     {R::THREEBAR, 3, wild, 20},
        {R::TWOBAR, 3, wild, 15},          {R::ONEBAR, 3, wild, 10},        {R::CHERRY, 3, wild, 10},
        {R::ANYBAR, 3, wild, 5},           {R::CHERRY, 2, wild, 5},         {R::CHERRY, 1, wild, 2},
    };
    t.nearMissChance = 5;
    // Indexes, not masks: index n has the mask 1 << (n - 1), so 5 stands for THREEBAR = 16.
    t.nearMissBars = {5, 6, 7};    // THREEBAR, TWOBAR, ONEBAR
    t.nearMissSevens = {2, 3, 4};  // VIOLET_SEVEN, BLACK_SEVEN, BLUE_SEVEN
    t.wild = 1;
    // The strip value 8 plus one; the mask of the same symbol is BLANK = 256.
    t.blank = 9;
    // The leading numbers add up to 1,000,000, so the first row has a 30% share and the two rows
    // of bars and a blank have half together. Keep the total when changing one.
    t.nearMissCombinations = {
        {300000, {P::BarA, P::BarB, P::Blank}},     {200000, {P::BarA, P::Blank, P::BarB}},
        {100000, {P::SevenA, P::Blank, P::SevenB}}, {100000, {P::SevenA, P::SevenB, P::Blank}},
        {100000, {P::Wild, P::BarB, P::Blank}},     {50000, {P::BarB, P::Wild, P::Blank}},
        {75000, {P::Wild, P::SevenA, P::Blank}},    {75000, {P::SevenA, P::Wild, P::Blank}},
    };
    // Stands outside winBands, where a factor of 0 would pass the AtMost 5 test of band 1.
    t.noWin = {.name = "no win", .winAmountTime = 1, .doneAfter = 0.316};
    // The bands overlap and have to be read in order: a factor of 3 passes the first four tests,
    // but belongs to band 1. The edges differ too: 5 is in band 1, 20 falls through Below to band
    // 3, 40 is still in band 3, and 2000 is the jackpot. In bands 1 to 4 doneAfter is longer than
    // winAmountTime; the jackpot has 0.35 against 22.
    t.winBands = {
        {.name = "1",
         .test = T::AtMost,
         .bound = 5,
         .winAmountTime = 0.306,
         .sound = "playSmallWinSound",
         .doneAfter = 1,
         .blinkInterval = 0.5,
         .logoLabel = "win",
         .bannerLabel = "winSmall",
         .bannerTimes = 1},
        {.name = "2",
         .test = T::Below,
         .bound = 20,
         .winAmountTime = 0.612,
         .sound = "playMediumWinSound",
         .doneAfter = 1.3,
         .blinkInterval = 0.5,
         .logoLabel = "win",
         .bannerLabel = "winSmall",
         .bannerTimes = 1},
        {.name = "3",
         .test = T::AtMost,
         .bound = 40,
         .winAmountTime = 1.53,
         .sound = "playMedium2WinSound",
         .doneAfter = 2.2,
         .blinkInterval = 0.3,
         .logoLabel = "win",
         .bannerLabel = "winSmall",
         .bannerTimes = 1},
        {.name = "4",
         .test = T::Below,
         .bound = 2000,
         .winAmountTime = 4.74,
         .sound = "playBigWinSound",
         .doneAfter = 5.5,
         .blinkInterval = 0.2,
         .logoLabel = "win",
         .logoChild = "logo",
         .logoTimes = 3,
         .bannerLabel = "winMedium",
         .bannerTimes = 4},
        {.name = "jackpot",
         .test = T::AtLeast,
         .bound = 2000,
         .winAmountTime = 22,
         .sound = "playKnackSound",
         .doneAfter = 0.35,
         .blinkInterval = 0.1,
         .logoLabel = "win",
         .logoChild = "logo",
         .logoTimes = 15,
         .bannerLabel = "jackpot",
         .bannerTimes = 15,
         .jackpot = true},
    };
    return t;
}

}  // namespace

const DoubleWildTables& VioletGarnetsRules::definition() {
    // Made on the first call, so the tables don't depend on the order in which static objects of
    // the program are initialised.
    static const DoubleWildTables tables = makeTables();
    return tables;
}

}  // namespace velloran
