#include "common/SpinAmounts.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace velloran {
namespace {

// The server works the amounts out the same way, so the roundings must match to the last bit:
// half up to hundredths, reported figures cut toward zero.
TEST(SpinAmountsTest, RoundsHalfUpToHundredthsAndReportsWholeParts) {
    struct Case {
        const char* name;
        double winFactor;
        double wager;
        double factor;
        double win;
        double reportedWin;
        double reportedFactor;
    };
    const std::vector<Case> cases = {
        // 1.15 x 100 is 114.99999999999999 in double precision: the reported factor is 114.
        {.name = "1.15",
         .winFactor = 1.15,
         .wager = 100,
         .factor = 1.15,
         .win = 115,
         .reportedWin = 115,
         .reportedFactor = 114},
        // 33.5 rounds up to 34; the win keeps its hundredths, the report and the balance only 10.
        {.name = "0.335",
         .winFactor = 0.335,
         .wager = 30,
         .factor = 0.34,
         .win = 10.2,
         .reportedWin = 10,
         .reportedFactor = 34},
        {.name = "no win",
         .winFactor = 0,
         .wager = 500,
         .factor = 0,
         .win = 0,
         .reportedWin = 0,
         .reportedFactor = 0},
        {.name = "below a hundredth",
         .winFactor = 0.004,
         .wager = 1000,
         .factor = 0,
         .win = 0,
         .reportedWin = 0,
         .reportedFactor = 0},
        {.name = "half a hundredth",
         .winFactor = 0.125,
         .wager = 10,
         .factor = 0.13,
         .win = 1.3,
         .reportedWin = 1,
         .reportedFactor = 13},
        {.name = "win of hundredths",
         .winFactor = 0.01,
         .wager = 1,
         .factor = 0.01,
         .win = 0.01,
         .reportedWin = 0,
         .reportedFactor = 1},
        // Past 32 bits every digit stays.
        {.name = "2^40 wager",
         .winFactor = 2,
         .wager = std::ldexp(1, 40),
         .factor = 2,
         .win = std::ldexp(1, 41),
         .reportedWin = std::ldexp(1, 41),
         .reportedFactor = 200},
    };
    for (const Case& c : cases) {
        const SpinAmounts amounts = SpinAmounts::of(c.winFactor, c.wager);
        EXPECT_DOUBLE_EQ(amounts.factor, c.factor) << c.name;
        EXPECT_DOUBLE_EQ(amounts.win, c.win) << c.name;
        EXPECT_EQ(amounts.reportedWin, c.reportedWin) << c.name;
        EXPECT_EQ(amounts.reportedFactor, c.reportedFactor) << c.name;
    }
}

}  // namespace
}  // namespace velloran
