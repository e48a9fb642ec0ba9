// The bet table as the game on screen takes amounts out of it and gives them back: the table it
// leaves behind is the one it found, in its own order, and the bet stays on its amount.
#include "common/BetLevelConfig.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "common/SlotSignals.h"
#include "platform/core/Connection.h"
#include "tests/support/ProcessState.h"

namespace velloran::test {
namespace {

using ::testing::ElementsAreArray;

// Ascending, so the last entry is also the highest; the check of the maximum amount relies on
// that.
const std::vector<double> kTable = {100, 200, 500, 1000, 2000, 5000, 10000};

// One row of the round trip. In OneAmountFromTheMiddle the bet is at index 3, which is 1000;
// without 500 that amount sits at index 2, and once 500 is back it is at 3 again.
struct TakeOutCase {
    // Becomes part of the test's name, so it must be unique among the rows and hold only letters,
    // digits or underscores.
    const char* name;
    double index;  // the bet index before the game is shown
    std::vector<double> disabled;
    // The amounts really removed, in the order they were asked for rather than in table order.
    std::vector<double> taken;
    std::vector<double> levelsShown;
    double indexShown;
    // Equals the starting index unless the chosen amount itself was taken out.
    double indexLeft;  // after the amounts come back
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct. Without it a failing row would be printed as raw bytes.
void PrintTo(const TakeOutCase& c, std::ostream* out) {
    *out << c.name;
}

class BetLevelConfigTest : public ::velloran::test::ProcessStateTest,
                           public ::testing::WithParamInterface<TakeOutCase> {
protected:
    void SetUp() override {
        ProcessStateTest::SetUp();
        BetLevelConfig::setBetLevels(kTable);
    }
};

// Compares the table, the index and the maximum after taking out, then the table and index after
// giving back. For AHighAmountBeforeALowOne, index 1 is 200; removing 5000 and 100 moves it to
// index 0, and returning both moves it back to 1.
TEST_P(BetLevelConfigTest, GivingBackRestoresTheTableExactlyAndKeepsTheBetOnItsAmount) {
    const TakeOutCase& c = GetParam();
    BetLevelConfig::setBetLevel(c.index);

    EXPECT_THAT(BetLevelConfig::takeOutBetLevels(c.disabled), ElementsAreArray(c.taken));
    EXPECT_THAT(BetLevelConfig::betLevels(), ElementsAreArray(c.levelsShown));
    EXPECT_EQ(BetLevelConfig::betLevel(), c.indexShown);
    // The row needs at least one remaining amount, since back() on an empty list is undefined.
    EXPECT_EQ(BetLevelConfig::getMaxBetLevelAmount(), c.levelsShown.back());

    // Gives back what the row says was taken, not what was asked for, so skipped amounts are never
    // offered.
    BetLevelConfig::putBackBetLevels(c.taken);
    EXPECT_THAT(BetLevelConfig::betLevels(), ElementsAreArray(kTable)) << "the table as it was";
    EXPECT_EQ(BetLevelConfig::betLevel(), c.indexLeft);
}

// The rows cover the start, middle and end of the table, a request out of order, the bet's own
// amount, and bad input. In the last row 300 is not in the table and the second 100 is already
// gone, so just one 100 is taken; the bet on 500 goes from index 2 to 1 and back to 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, BetLevelConfigTest,
    ::testing::Values(TakeOutCase{.name = "TheLowestAmountsInOrder",
                                  .index = 2,
                                  .disabled = {100, 200},
                                  .taken = {100, 200},
                                  .levelsShown = {500, 1000, 2000, 5000, 10000},
                                  .indexShown = 0,
                                  .indexLeft = 2},
                      TakeOutCase{.name = "AHighAmountBeforeALowOne",
                                  .index = 1,
                                  .disabled = {5000, 100},
                                  .taken = {5000, 100},
                                  .levelsShown = {200, 500, 1000, 2000, 10000},
                                  .indexShown = 0,
                                  .indexLeft = 1},
                      TakeOutCase{.name = "OneAmountFromTheMiddle",
                                  .index = 3,
                                  .disabled = {500},
                                  .taken = {500},
                                  .levelsShown = {100, 200, 1000, 2000, 5000, 10000},
                                  .indexShown = 2,
                                  .indexLeft = 3},
                      TakeOutCase{.name = "TheTopAmount",
                                  .index = 0,
                                  .disabled = {10000},
                                  .taken = {10000},
                                  .levelsShown = {100, 200, 500, 1000, 2000, 5000},
                                  .indexShown = 0,
                                  .indexLeft = 0},
                      // The index stays and names the next amount; the bet then stays on that one.
                      TakeOutCase{.name = "TheChosenAmount",
                                  .index = 1,
                                  .disabled = {200},
                                  .taken = {200},
                                  .levelsShown = {100, 500, 1000, 2000, 5000, 10000},
                                  .indexShown = 1,
                                  .indexLeft = 2},
                      TakeOutCase{.name = "UnknownAndRepeatedAmountsAreSkipped",
                                  .index = 2,
                                  .disabled = {300, 100, 100},
                                  .taken = {100},
                                  .levelsShown = {200, 500, 1000, 2000, 5000, 10000},
                                  .indexShown = 1,
                                  .indexLeft = 2}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Runs without the fixture, so it resets the shared static table itself, before and after.
TEST(BetLevelConfigEdits, NothingTakenChangesNothingAndSendsNoIndex) {
    BetLevelConfig::resetForTests();
    BetLevelConfig::setBetLevels(kTable);
    int changes = 0;
    pf::core::ConnectionSet listening;
    // Connected after the table is loaded, so signals from the loading cannot count as changes.
    listening += SlotSignals::betLevelChanged.add([&](double) { ++changes; });
    EXPECT_TRUE(BetLevelConfig::takeOutBetLevels({300, 7}).empty());
    // 100 is still in the table, so putting it in blindly would leave it there twice.
    BetLevelConfig::putBackBetLevels({100});  // never taken
    EXPECT_THAT(BetLevelConfig::betLevels(), ElementsAreArray(kTable));
    EXPECT_EQ(changes, 0);
    BetLevelConfig::resetForTests();
}

// A configuration loaded again while the game is shown (a reload) keeps the game's amounts out,
// and giving them back then restores the new table.
TEST(BetLevelConfigEdits, ATableLoadedWhileAmountsAreOutKeepsThemOut) {
    BetLevelConfig::resetForTests();
    BetLevelConfig::setBetLevels(kTable);
    const std::vector<double> taken = BetLevelConfig::takeOutBetLevels({5000, 100});
    // The new table holds both amounts that are out, 100 and 5000, so 50 and 20000 are left to
    // show.
    BetLevelConfig::setBetLevels({50, 100, 5000, 20000});
    EXPECT_THAT(BetLevelConfig::betLevels(), ElementsAreArray({50.0, 20000.0}));
    EXPECT_EQ(BetLevelConfig::getMaxBetLevelAmount(), 20000);
    // The amounts return to their places in the new table; 200, 500 and the rest of the old one do
    // not come back.
    BetLevelConfig::putBackBetLevels(taken);
    EXPECT_THAT(BetLevelConfig::betLevels(), ElementsAreArray({50.0, 100.0, 5000.0, 20000.0}));
    BetLevelConfig::resetForTests();
}

}  // namespace
}  // namespace velloran::test
