/*
 * Checks which list of spin durations each call hands out: a single list every time, several in
 * turn, or a random pick, and an empty result when there are no lists.
 */
#include "games/engines/oldschool/SpinDurations.h"

#include <gtest/gtest.h>

#include <vector>

namespace velloran {
namespace {

using Durations = SpinDurations::Durations;

TEST(SpinDurationsTest, OneListIsFixedAndSeveralTakeTurns) {
    SpinDurations fixed({{1, 1.5, 2}});
    EXPECT_EQ(fixed.getDurations(), (Durations{1, 1.5, 2}));
    EXPECT_EQ(fixed.getDurations(), (Durations{1, 1.5, 2}));

    SpinDurations turns({{1, 1, 1}, {2, 2, 2}});
    EXPECT_EQ(turns.getDurations(), (Durations{1, 1, 1}));
    EXPECT_EQ(turns.getDurations(), (Durations{2, 2, 2}));
    // With two lists the third call wraps round to the first.
    EXPECT_EQ(turns.getDurations(), (Durations{1, 1, 1}));
}

TEST(SpinDurationsTest, RandomChoiceStaysAmongTheListsAndNoneGivesNothing) {
    SpinDurations random({{1}, {2}, {3}}, true);
    // Fifty draws check only that each pick is one of the lists, not how evenly they come up.
    for (int i = 0; i < 50; ++i) {
        const Durations& chosen = random.getDurations();
        ASSERT_EQ(chosen.size(), 1u);
        EXPECT_TRUE(chosen[0] >= 1 && chosen[0] <= 3);
    }
    SpinDurations none({});
    EXPECT_TRUE(none.getDurations().empty());
    random.destroy();
    EXPECT_TRUE(random.getDurations().empty());
}

}  // namespace
}  // namespace velloran
