/*
 * Checks the easing curves that are looked up by name, and the registry that holds them. A sweep
 * over the built-in names asserts both end points, and a table of samples pins chosen curves to
 * values computed from their formulas. The remaining tests change the registry, which is reached
 * through static calls and so is shared by the whole test program; each of them undoes its changes
 * before it ends.
 */
#include "platform/anim/Transitions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace pf::anim {
namespace {

const std::vector<std::string> kBuiltIns = {
    "linear",          "easeIn",           "easeOut",          "easeInOut",     "easeOutIn",
    "easeInBack",      "easeOutBack",      "easeInOutBack",    "easeOutInBack", "easeInElastic",
    "easeOutElastic",  "easeInOutElastic", "easeOutInElastic", "easeInBounce",  "easeOutBounce",
    "easeInOutBounce", "easeOutInBounce"};

class BuiltIn : public testing::TestWithParam<std::string> {};

TEST_P(BuiltIn, IsRegisteredAndRunsFromZeroToOne) {
    auto fn = Transitions::getTransition(GetParam());
    // Stops here if the name is not registered, since the two checks below need a function to
    // call.
    ASSERT_TRUE(fn);
    EXPECT_NEAR(fn(0.0), 0.0, 1e-12);
    EXPECT_NEAR(fn(1.0), 1.0, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Names, BuiltIn, testing::ValuesIn(kBuiltIns));

struct Sample {
    const char* name;
    double t;
    double expected;
};

class EasingValue : public testing::TestWithParam<Sample> {};

TEST_P(EasingValue, MatchesTheCurve) {
    const Sample& s = GetParam();
    EXPECT_NEAR(Transitions::getTransition(s.name)(s.t), s.expected, 1e-9) << s.name << " at " << s.t;
}

// The two-part curves squeeze one curve into each half of the time: easeInOut at 0.25 is half of
// easeIn(0.5), 0.125 / 2 = 0.0625, and easeOutIn at 0.25 is half of easeOut(0.5), 0.875 / 2 =
// 0.4375.
INSTANTIATE_TEST_SUITE_P(
    Curves, EasingValue,
    testing::Values(Sample{"linear", 0.3, 0.3}, Sample{"easeIn", 0.5, 0.125}, Sample{"easeOut", 0.5, 0.875},
                    Sample{"easeOut", 0.2, 1.0 - 0.8 * 0.8 * 0.8},  // 1 - (1 - u)^3
                    Sample{"easeInOut", 0.25, 0.0625}, Sample{"easeInOut", 0.5, 0.5},
                    Sample{"easeOutIn", 0.25, 0.4375},
                    Sample{"easeInBack", 0.5, 0.25 * (2.70158 * 0.5 - 1.70158)},          // dips below 0
                    Sample{"easeOutBack", 0.5, 1.0 + 0.25 * (2.70158 * -0.5 + 1.70158)},  // beyond 1
                    Sample{"easeOutBounce", 1.0 / 2.75, 1.0}, Sample{"easeOutBounce", 1.5 / 2.75, 0.75},
                    Sample{"easeOutBounce", 2.0 / 2.75, 1.0}, Sample{"easeInBounce", 1.0 - 1.0 / 2.75, 0.0},
                    Sample{"easeOutElastic", 0.075, 1.0 + std::pow(2.0, -0.75) * std::sin(0.0)}));

TEST(Transitions, CustomEasingsAreRegisteredReplacedAndUnregisteredByName) {
    const std::string name = "reeleaseidlereeldance0-10";
    EXPECT_FALSE(Transitions::hasTransition(name));
    Transitions::registerTransition(name, [](double t) { return t * t; });
    ASSERT_TRUE(Transitions::hasTransition(name));
    EXPECT_DOUBLE_EQ(Transitions::getTransition(name)(0.5), 0.25);
    Transitions::registerTransition(name, [](double t) { return 1.0 - t; });
    // 1 - 0.25 = 0.75 can only come from the second function; the first would give 0.0625.
    EXPECT_DOUBLE_EQ(Transitions::getTransition(name)(0.25), 0.75);
    EXPECT_TRUE(Transitions::unregisterTransition(name));
    EXPECT_FALSE(Transitions::unregisterTransition(name));
    EXPECT_FALSE(Transitions::getTransition(name));
}

TEST(Transitions, ResetRestoresTheBuiltInsOnly) {
    Transitions::registerTransition("custom-a", [](double t) { return t; });
    Transitions::unregisterTransition("easeOut");
    Transitions::resetToBuiltIns();
    EXPECT_FALSE(Transitions::hasTransition("custom-a"));
    EXPECT_TRUE(Transitions::hasTransition("easeOut"));
    // Ties kBuiltIns to the registry: a built-in added there but not to the list fails this count.
    EXPECT_EQ(Transitions::names().size(), kBuiltIns.size());
}

}  // namespace
}  // namespace pf::anim
