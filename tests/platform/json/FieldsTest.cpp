/*
 * Checks typed reads of members of a parsed JSON object: the kind predicates, and the number, text
 * and flag getters with their fallbacks. The fixture supplies one object with a member of each
 * kind plus awkward numbers, and the tests walk tables of keys through it. The closing tests apply
 * the same reads to values that are not objects and to bare values without a key.
 */
#include "platform/json/Fields.h"

#include <gtest/gtest.h>

#include <cmath>

namespace pf::json {
namespace {

class FieldsTest : public testing::Test {
protected:
    // gtest builds a new fixture for each test, so the text is parsed anew each time. 4294967301
    // is 2^32 + 5 and 1e20 lies beyond 64 bits, which exercises wrapping. "obj" repeats the key
    // "int" with 1 instead of 12, to show which object a nested read used.
    Value reply = parse(R"({
        "int": 12, "neg": -7, "frac": 3.9, "negFrac": -3.9, "big": 4294967301, "huge": 1e20,
        "zero": 0, "null": null, "numText": "12", "text": "hello", "empty": "",
        "yes": true, "no": false, "list": [1], "obj": {"int": 1}
    })")
                      .value();
};

TEST_F(FieldsTest, KindsOfEveryMember) {
    struct Case {
        const char* key;
        bool absent, null, number, string, boolean;
    };
    // Absent and null never hold together: a member that is null is present. Arrays and objects
    // are false in all five columns.
    const Case cases[] = {
        {"missing", true, false, false, false, false},
        {"null", false, true, false, false, false},
        {"int", false, false, true, false, false},
        {"frac", false, false, true, false, false},
        {"zero", false, false, true, false, false},
        {"numText", false, false, false, true, false},  // a number as a text is a text
        {"empty", false, false, false, true, false},
        {"no", false, false, false, false, true},
        {"list", false, false, false, false, false},
        {"obj", false, false, false, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isAbsent(reply, c.key), c.absent) << c.key;
        EXPECT_EQ(isNull(reply, c.key), c.null) << c.key;
        EXPECT_EQ(isNumber(reply, c.key), c.number) << c.key;
        EXPECT_EQ(isString(reply, c.key), c.string) << c.key;
        EXPECT_EQ(isBool(reply, c.key), c.boolean) << c.key;
        // A null member still yields a pointer; only a missing key yields nullptr.
        EXPECT_EQ(find(reply, c.key) == nullptr, c.absent) << c.key;
    }
}

TEST_F(FieldsTest, NumbersAreReadOnlyFromJsonNumbers) {
    struct Case {
        const char* key;
        double number;              // NaN: not a number
        int32_t int32;              // with the default fallback 0
        int32_t int32WithFallback;  // fallback -1
    };
    const double nan = std::nan("");
    const Case cases[] = {
        {"int", 12, 12, 12},
        {"neg", -7, -7, -7},
        {"frac", 3.9, 3, 3},
        {"negFrac", -3.9, -3, -3},
        {"big", 4294967301.0, 5, 5},             // wrapped, not clamped
        {"huge", 1e20, 1661992960, 1661992960},  // 1e20 mod 2^32
        {"zero", 0, 0, 0},
        {"missing", nan, 0, -1},
        {"null", nan, 0, -1},
        {"numText", nan, 0, -1},
        {"yes", nan, 0, -1},
        {"list", nan, 0, -1},
    };
    for (const auto& c : cases) {
        const double got = getNumber(reply, c.key);
        // NaN is unequal even to itself, so these rows need isnan. The second read shows that an
        // explicit fallback replaces the default NaN.
        if (std::isnan(c.number)) {
            EXPECT_TRUE(std::isnan(got)) << c.key << " gave " << got;
            EXPECT_EQ(getNumber(reply, c.key, 2.5), 2.5) << c.key;
        } else {
            EXPECT_EQ(got, c.number) << c.key;
        }
        EXPECT_EQ(getInt32(reply, c.key), c.int32) << c.key;
        EXPECT_EQ(getInt32(reply, c.key, -1), c.int32WithFallback) << c.key;
    }
    // -7 wraps to 2^32 - 7.
    EXPECT_EQ(getUint32(reply, "neg"), 4294967289u);
    EXPECT_EQ(getUint32(reply, "missing", 9u), 9u);
}

TEST_F(FieldsTest, TextsAndFlagsTakeTheirFallbackForOtherKinds) {
    EXPECT_EQ(getString(reply, "text"), "hello");
    // An empty text is still a text, so it wins over the fallback.
    EXPECT_EQ(getString(reply, "empty", "x"), "");
    EXPECT_EQ(getString(reply, "int", "x"), "x");
    EXPECT_EQ(getString(reply, "null", "x"), "x");
    EXPECT_EQ(getString(reply, "missing"), "");

    EXPECT_TRUE(getBool(reply, "yes"));
    // The fallback is the opposite of the stored flag, so returning it by mistake would show.
    EXPECT_FALSE(getBool(reply, "no", true));
    EXPECT_TRUE(getBool(reply, "missing", true));
    EXPECT_FALSE(getBool(reply, "int"));        // 12 is not a flag
    EXPECT_TRUE(getBool(reply, "zero", true));  // nor is 0
    EXPECT_TRUE(getBool(reply, "text", true));
}

TEST_F(FieldsTest, NonObjectsHaveNoMembers) {
    // The text equals the key and the array has elements, yet neither has a member "int".
    for (const Value& v : {Value(), Value(5), Value("int"), Value::array({1, 2})}) {
        EXPECT_TRUE(isAbsent(v, "int"));
        EXPECT_TRUE(std::isnan(getNumber(v, "int")));
        EXPECT_EQ(getInt32(v, "int", 4), 4);
    }
    EXPECT_EQ(getInt32(reply["obj"], "int"), 1);
}

TEST(FieldsValue, AsNumberAndAsInt32ReadTheValueItself) {
    EXPECT_EQ(asNumber(Value(2.5)), 2.5);
    EXPECT_TRUE(std::isnan(asNumber(Value("2.5"))));
    EXPECT_EQ(asInt32(Value(-2.5)), -2);
    // Null takes the fallback here, whereas toNumber turns it into 0.
    EXPECT_EQ(asInt32(Value(nullptr), 7), 7);
}

}  // namespace
}  // namespace pf::json
