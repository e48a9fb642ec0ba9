/*
 * Pins the exact text the number formatters produce, case by case. A test walks a table of values
 * and expected strings, calls a formatter on each value and streams the input into the failure
 * message, so a broken row names itself. The functions keep nothing between calls here, so rows
 * may be added in whatever order is handy.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "common/NumberFormatUtil.h"
#include "common/Util.h"

namespace velloran {
namespace {

struct NumberCase {
    double value;
    const char* text;
};

// The value is first rounded to two decimals and the decimals are then cut, not rounded again. So
// 1234.999 becomes 1235.00 and prints "1,235", while 1234.994 becomes 1234.99 and prints "1,234".
// The cut goes toward zero, which turns -999.5 into "-999".
TEST(NumberFormatUtilTest, FormatGroupsRoundsToHundredthsThenCuts) {
    const NumberCase cases[] = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1000, "1,000"},
        {1234567.4, "1,234,567"},
        {1234.999, "1,235"},
        {1234.994, "1,234"},
        {999999.996, "1,000,000"},
        {-1234567, "-1,234,567"},
        {-999.5, "-999"},
        {123456789012, "123,456,789,012"},
        {9007199254740992, "9,007,199,254,740,992"},
    };
    for (const NumberCase& c : cases) {
        EXPECT_EQ(NumberFormatUtil::format(c.value), c.text) << c.value;
    }
}

TEST(NumberFormatUtilTest, OrdinalsExceptOnlyElevenToThirteenThemselves) {
    const NumberCase cases[] = {
        {1, "1st"},   {2, "2nd"},     {3, "3rd"},     {4, "4th"},     {10, "10th"},
        {11, "11th"}, {12, "12th"},   {13, "13th"},   {21, "21st"},   {22, "22nd"},
        {23, "23rd"}, {111, "111st"}, {112, "112nd"}, {113, "113rd"}, {0, "0th"},
    };
    for (const NumberCase& c : cases) {
        EXPECT_EQ(NumberFormatUtil::formatOrdinal(c.value), c.text) << c.value;
    }
    EXPECT_EQ(NumberFormatUtil::formatOrdinal(NAN), "");
}

// The length counts digits and leaves separators out: 42 padded to 7 gives "0,000,042", seven
// digits in nine characters. A number that already has enough digits is grouped but not shortened,
// as 12345 with length 4 shows.
TEST(NumberFormatUtilTest, ZeroPadFillsDigitsAndSeparatorsUpToTheLength) {
    struct Case {
        double value;
        double length;
        const char* text;
    };
    const Case cases[] = {
        {5, 4, "0,005"},      {12345, 4, "12,345"}, {5, 1, "5"},       {5, 3, "005"},
        {42, 7, "0,000,042"}, {1234, 4, "1,234"},   {0, 6, "000,000"}, {7, 0, "7"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NumberFormatUtil::zeroPad(c.value, c.length), c.text) << c.value << " to " << c.length;
    }
}

// The unit is picked from the value before rounding, so 999950 stays in thousands: 999.95 rounds
// to "1000.0k" rather than moving up to "1.0M". Billions are the largest unit in the table, hence
// "1250.0B".
TEST(NumberFormatUtilTest, BigNumbersShortenWithExactlyOneDecimal) {
    const NumberCase cases[] = {
        {999, "999"},
        {1000, "1.0k"},
        {1500, "1.5k"},
        {999950, "1000.0k"},
        {1000000, "1.0M"},
        {2500000, "2.5M"},
        {999999999, "1000.0M"},
        {1000000000, "1.0B"},
        {1250000000000, "1250.0B"},
        {12.5, "12.5"},
        // Below 1000, negative amounts included, the number stays as it is.
        {-2500000, "-2500000"},
    };
    for (const NumberCase& c : cases) {
        EXPECT_EQ(Util::formatBigNumber(c.value), c.text) << c.value;
    }
    EXPECT_EQ(Util::formatBigNumber(NAN), "");
}

}  // namespace
}  // namespace velloran
