/*
 * Checks the static helpers behind the Facebook connect dialog, the bonus for a segment code and
 * the text announcing it, without building a dialog or a stage.
 */
#include "components/facebook/ConnectWithFacebookDialog.h"

#include <cmath>

#include <gtest/gtest.h>

namespace velloran::test {
namespace {

// A lower bound belongs to its range and an upper one does not: 5.99 still gives 4000, while 6
// gives 10000. NaN compares false with everything, so it fits no range and gets the fallback of
// 10000, like -1 and 21.
TEST(ConnectWithFacebookBonusTest, TheSegmentCodeChoosesTheBonusOnHalfOpenRanges) {
    struct Row {
        double segment;
        double bonus;
    } rows[] = {
        {.segment = 0, .bonus = 4000},         {.segment = 5, .bonus = 4000},
        {.segment = 5.99, .bonus = 4000},      {.segment = 6, .bonus = 10000},
        {.segment = 8.5, .bonus = 10000},      {.segment = 9, .bonus = 20000},
        {.segment = 12, .bonus = 30000},       {.segment = 15, .bonus = 40000},
        {.segment = 18, .bonus = 50000},       {.segment = 20, .bonus = 50000},
        {.segment = 20.99, .bonus = 50000},    {.segment = 21, .bonus = 10000},
        {.segment = -1, .bonus = 10000},       {.segment = NAN, .bonus = 10000},
        {.segment = INFINITY, .bonus = 10000},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(ConnectWithFacebookDialog::getConnectWithFacebookBonus(row.segment), row.bonus)
            << row.segment;
    }
    // The bonus is a double elsewhere, but the text shows it without decimals or a thousands
    // separator.
    EXPECT_EQ(ConnectWithFacebookDialog::descriptionFor(50000),
              "When connecting to facebook your coins will be moved to your facebook account. You will also "
              "receive "
              "a bonus of 50000 coins.");
}

}  // namespace
}  // namespace velloran::test
