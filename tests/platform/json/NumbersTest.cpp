/*
 * Checks three numeric conversions against tables of edge cases: double to 32-bit integers, text
 * to double, and a JSON value of any kind to double. The integer conversions turn NaN and the
 * infinities into 0, whereas the other two answer NaN for input that is not a number.
 */
#include "platform/json/Numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace pf::json {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

TEST(Numbers, ToInt32AndToUint32CutTowardZeroAndWrap) {
    struct Case {
        double in;
        int32_t int32;
        uint32_t uint32;
    };
    // Both results hold the same 32 bits: a negative int32 plus 2^32 gives the uint32, as with -3
    // and 4294967293. The fraction is cut before wrapping, so 4294967297.9 becomes 4294967297 and
    // then 1.
    const Case cases[] = {
        {0.0, 0, 0u},
        {-0.0, 0, 0u},
        {3.9, 3, 3u},
        {-3.9, -3, 4294967293u},
        {0.5, 0, 0u},
        {-0.5, 0, 0u},
        {2147483647.0, 2147483647, 2147483647u},
        {2147483648.0, -2147483647 - 1, 2147483648u},   // 2^31
        {-2147483648.0, -2147483647 - 1, 2147483648u},  // -2^31
        {-2147483649.0, 2147483647, 2147483647u},       // -2^31 - 1
        {4294967295.0, -1, 4294967295u},
        {4294967296.0, 0, 0u},  // 2^32
        {4294967297.9, 1, 1u},
        {-4294967297.0, -1, 4294967295u},
        {1e20, 1661992960, 1661992960u},
        {-1e20, -1661992960, 2632974336u},
        {9007199254740993.0, 0, 0u},      // 2^53 + 1 rounds to 2^53
        {1.7976931348623157e308, 0, 0u},  // largest double, a multiple of 2^32
        {kNan, 0, 0u},
        {kInf, 0, 0u},
        {-kInf, 0, 0u},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(toInt32(c.in), c.int32) << c.in;
        EXPECT_EQ(toUint32(c.in), c.uint32) << c.in;
    }
}

TEST(Numbers, NumberFromTextReadsWhatTheScriptingLanguageReads) {
    struct Case {
        const char* text;
        double value;  // NaN: not a number
    };
    // The whole text has to be a number, so "12px" is NaN and not 12. Blank text is 0, hex digits
    // take no sign, overflow gives infinity, and the short C spellings "nan" and "inf" are
    // refused.
    const Case cases[] = {
        {"12", 12},
        {"  -7.25\n", -7.25},
        {"+3", 3},
        {".5", 0.5},
        {"5.", 5},
        {"1e3", 1000},
        {"1E-2", 0.01},
        {"0x1F", 31},
        {"0XfF", 255},
        {"", 0},
        {"   ", 0},
        {"Infinity", kInf},
        {"-Infinity", -kInf},
        {"1e400", kInf},
        {"0.0000001", 1e-7},
        {"12px", kNan},
        {"1,5", kNan},
        {"1.2.3", kNan},
        {"-0x10", kNan},
        {"0x", kNan},
        {"e5", kNan},
        {"1e", kNan},
        {".", kNan},
        {"nan", kNan},
        {"inf", kNan},
        {"true", kNan},
    };
    for (const auto& c : cases) {
        const double got = numberFromText(c.text);
        // Only NaN needs this branch; infinity equals itself and is compared below.
        if (std::isnan(c.value)) {
            EXPECT_TRUE(std::isnan(got)) << '"' << c.text << "\" gave " << got;
        } else {
            EXPECT_EQ(got, c.value) << '"' << c.text << '"';
        }
    }
}

// Booleans and null do convert here, while arrays and objects give NaN even when empty.
TEST(Numbers, ToNumberOfEveryKindOfValue) {
    EXPECT_EQ(toNumber(Value(4)), 4);
    EXPECT_EQ(toNumber(Value(-1.5)), -1.5);
    EXPECT_EQ(toNumber(Value("0.5")), 0.5);
    EXPECT_EQ(toNumber(Value(true)), 1);
    EXPECT_EQ(toNumber(Value(false)), 0);
    EXPECT_EQ(toNumber(Value(nullptr)), 0);
    EXPECT_TRUE(std::isnan(toNumber(Value("abc"))));
    EXPECT_TRUE(std::isnan(toNumber(Value::array())));
    EXPECT_TRUE(std::isnan(toNumber(Value::object())));
}

}  // namespace
}  // namespace pf::json
