/*
 * Checks a number that is kept masked and can be exported as a sixteen-character text. Values
 * enter through the constructor, set, arithmetic or JSON, are cut toward zero and range checked on
 * the way in, and come back through getValue. The text from get can build another number with the
 * same value and the same text. Each store draws new masks, so the tests compare values through
 * getValue and compare texts only where no store lies between them.
 */
#include "common/ProtectedNumber.h"
#include "tests/support/ProcessState.h"

#include <cmath>
#include <limits>
#include <set>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

namespace velloran {
namespace {

// Well below 2^53, so kMax + 1 is still an exact double and really tests one step past the bound
// instead of rounding back to it.
constexpr double kMax = 2251799813685248.0;  // 2^51
// The first value that no longer fits in 32 bits; the cases use it, its negative and the value
// just below it.
constexpr double kTwo32 = 4294967296.0;

// The message of the range error a call raises, or "" when it raises none.
template <class Fn>
std::string rangeErrorOf(Fn fn) {
    // Only a range error is turned into text. Another exception type passes through and fails the
    // test that called.
    try {
        fn();
    } catch (const std::range_error& error) {
        return error.what();
    }
    return "";
}

// Twelve bytes in Base64 take 12 / 3 * 4 = 16 characters and need no "=" padding. Only the length
// and the missing padding are checked here, not the alphabet.
bool isTextForm(const std::string& text) {
    return text.size() == 16 && text.find('=') == std::string::npos;
}

struct StoreCase {
    double stored;
    double readBack;
};

class ProtectedNumberStore : public ::velloran::test::ProcessStateTest,
                             public ::testing::WithParamInterface<StoreCase> {};

// Covers the constructor, the text form and set with the same row, since all three must agree on
// the cut: 7.9 reads back as 7 and -7.9 as -7, not -8.
TEST_P(ProtectedNumberStore, ReadsBackCutTowardZeroAndTravelsAsSixteenCharacters) {
    const StoreCase& c = GetParam();
    ProtectedNumber number(c.stored);
    EXPECT_EQ(number.getValue(), c.readBack);
    EXPECT_TRUE(isTextForm(number.get())) << number.get();
    // The text form carries the value to another masked number, which gives the same text back.
    ProtectedNumber copy(number.get());
    EXPECT_EQ(copy.getValue(), c.readBack);
    EXPECT_EQ(copy.get(), number.get());

    // Starts from an unrelated value so that a set which stored nothing would show up as 123.
    ProtectedNumber reset(123.0);
    reset.set(c.stored);
    EXPECT_EQ(reset.getValue(), c.readBack);
}

// The rows sit on the edges: 255 and 256 around one byte, 2^32 and its neighbour around one 32-bit
// word, and both ends of the range. NaN is stored as 0 and raises nothing.
INSTANTIATE_TEST_SUITE_P(Values, ProtectedNumberStore,
                         testing::Values(StoreCase{0, 0}, StoreCase{1, 1}, StoreCase{-1, -1},
                                         StoreCase{255, 255}, StoreCase{256, 256}, StoreCase{kTwo32, kTwo32},
                                         StoreCase{-kTwo32, -kTwo32}, StoreCase{kTwo32 - 1, kTwo32 - 1},
                                         StoreCase{kMax, kMax}, StoreCase{-kMax, -kMax}, StoreCase{7.9, 7},
                                         StoreCase{-7.9, -7}, StoreCase{0.5, 0}, StoreCase{-0.5, 0},
                                         StoreCase{std::numeric_limits<double>::quiet_NaN(), 0}));

// The constructor throws before a number exists, and infinities fall under the same two messages
// as finite values that are too large or too small.
TEST(ProtectedNumber, RefusesValuesOutsideTheRange) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(rangeErrorOf([] { (void)ProtectedNumber{kMax + 1}; }), "value to big for long");
    EXPECT_EQ(rangeErrorOf([] { (void)ProtectedNumber{-kMax - 1}; }), "value to small for long");
    EXPECT_EQ(rangeErrorOf([inf] { (void)ProtectedNumber{inf}; }), "value to big for long");
    EXPECT_EQ(rangeErrorOf([inf] { (void)ProtectedNumber{-inf}; }), "value to small for long");
    // The bounds themselves are in range.
    EXPECT_EQ(rangeErrorOf([] { (void)ProtectedNumber{kMax}; }), "");
    EXPECT_EQ(rangeErrorOf([] { (void)ProtectedNumber{-kMax}; }), "");

    // Operations store through the same check.
    ProtectedNumber big(kMax);
    EXPECT_EQ(rangeErrorOf([&] { big.increment(); }), "value to big for long");
    ProtectedNumber one(1.0);
    // 1 / 0 is infinity in double arithmetic, so the division itself goes through and the store is
    // what raises the error.
    EXPECT_EQ(rangeErrorOf([&] { one.divide(0); }), "value to big for long");
}

// Building from a text does not check the value; the error comes with the first getValue. Code
// that takes texts from elsewhere has to expect the exception at the read.
TEST(ProtectedNumber, EntriesFromATextThatExceedPrecisionRaiseOnRead) {
    // Twelve bytes that no store made: they read as a 64-bit value far beyond 2^52.
    ProtectedNumber foreign("ABCDEFGHIJKLMNOP");
    EXPECT_EQ(rangeErrorOf([&] { foreign.getValue(); }), "Precision lost when converting 64bit number");
}

TEST(ProtectedNumber, TextFormToleratesWhitespaceAndDropsForeignCharacters) {
    ProtectedNumber number(987654321.0);
    const std::string text = number.get();

    std::string spaced = text;
    // The inserts run from the back to the front, so each position still refers to the untouched
    // text: 12, 8, 4, then 0.
    spaced.insert(12, "\n");
    spaced.insert(8, " ");
    spaced.insert(4, "\r\n\t");
    spaced.insert(0, " ");
    EXPECT_EQ(ProtectedNumber(spaced).getValue(), 987654321.0);
    EXPECT_EQ(ProtectedNumber(spaced).get(), text) << "the removed characters are not kept";

    // "-" and "_" are dropped, not read as their URL-safe meanings.
    std::string urlSafe = text;
    urlSafe.insert(6, "-_");
    EXPECT_EQ(ProtectedNumber(urlSafe).get(), text);
}

// A text with fewer than sixteen characters, even an empty one, is accepted without an error.
TEST(ProtectedNumber, ShortTextsReadMissingEntriesAsZero) {
    EXPECT_EQ(ProtectedNumber("").getValue(), 0);
    EXPECT_EQ(ProtectedNumber("AAAA").getValue(), 0);
    EXPECT_EQ(ProtectedNumber("AAAAAAAAAAAAAAAA").getValue(), 0);
}

TEST(ProtectedNumber, EveryChangeDrawsFreshMasks) {
    // A set keeps distinct texts only, so its size tells how many of the twenty stores of the same
    // value came out differently. Nineteen is enough because the masks are random and one repeat
    // is tolerated.
    std::set<std::string> texts;
    ProtectedNumber number(42.0);
    const std::string before = number.get();
    EXPECT_EQ(number.get(), before) << "get draws no masks";
    for (int i = 0; i < 20; ++i) {
        number.set(42);
        EXPECT_EQ(number.getValue(), 42);
        texts.insert(number.get());
    }
    EXPECT_GE(texts.size(), 19u);

    ProtectedNumber same(5.0);
    const std::string unchanged = same.get();
    // Adding nothing is still a store: the value stays 5 but the text changes. Equal texts
    // therefore cannot be used as the test for equal values.
    same.add(0);
    EXPECT_EQ(same.getValue(), 5);
    EXPECT_NE(same.get(), unchanged);
}

TEST(ProtectedNumber, ArithmeticAndComparisonsWorkOnTheValue) {
    ProtectedNumber number(5.0);
    number.divide(2);
    EXPECT_EQ(number.getValue(), 2);
    number.set(-5);
    number.divide(2);
    EXPECT_EQ(number.getValue(), -2);
    number.add(10.9);
    EXPECT_EQ(number.getValue(), 8);
    number.subtract(20);
    EXPECT_EQ(number.getValue(), -12);
    number.multiply(-2.5);
    EXPECT_EQ(number.getValue(), 30);
    number.increment();
    number.increment();
    number.decrement();
    EXPECT_EQ(number.getValue(), 31);

    EXPECT_TRUE(number.isGreater(30));
    EXPECT_FALSE(number.isGreater(31));
    EXPECT_TRUE(number.isGreaterOrEqual(31));
    EXPECT_TRUE(number.isLess(32));
    EXPECT_FALSE(number.isLess(31));
    EXPECT_TRUE(number.isLessOrEqual(31));
    EXPECT_TRUE(number.isEqual(31));
    // The argument of a comparison is not cut: 31.5 would equal 31 if it were.
    EXPECT_FALSE(number.isEqual(31.5));
}

TEST(ProtectedNumber, FromJsonReadsTextsAndStoresEverythingElse) {
    const ProtectedNumber source(77.0);
    // A JSON string is taken as the text form with its masks as they are, so the text survives
    // unchanged. Other JSON values are converted to a number and stored: 12.7 gives 12, true gives
    // 1 and null gives 0.
    EXPECT_EQ(ProtectedNumber::fromJson(source.get()).get(), source.get());
    EXPECT_EQ(ProtectedNumber::fromJson(12.7).getValue(), 12);
    EXPECT_EQ(ProtectedNumber::fromJson(-3).getValue(), -3);
    EXPECT_EQ(ProtectedNumber::fromJson(true).getValue(), 1);
    EXPECT_EQ(ProtectedNumber::fromJson(false).getValue(), 0);
    EXPECT_EQ(ProtectedNumber::fromJson(nullptr).getValue(), 0);
}

}  // namespace
}  // namespace velloran
