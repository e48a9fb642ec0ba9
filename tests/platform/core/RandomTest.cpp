/*
 * Checks the random source: the range of its uniform values, integers drawn from inclusive bounds,
 * repeatable sequences from a seed, and the shared instance that can be swapped. Fixed seeds make
 * the range tests repeatable. A scripted source supplies known uniform values, which shows how
 * they map to integers.
 */
#include "platform/core/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <set>
#include <vector>

#include "tests/support/ScriptedRandom.h"

namespace pf::core {
namespace {

TEST(Random, UniformStaysInTheHalfOpenUnitRange) {
    Random random(7);
    double lowest = 1.0;
    double highest = 0.0;
    for (int i = 0; i < 100'000; ++i) {
        const double u = random.uniform();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
        lowest = std::min(lowest, u);
        highest = std::max(highest, u);
    }
    // Staying inside the range is not enough, as a constant would pass; the draws must also come
    // close to both ends.
    EXPECT_LT(lowest, 0.001);
    EXPECT_GT(highest, 0.999);
}

struct RangeCase {
    int32_t lo;
    int32_t hi;
    std::set<int32_t> all;  // every value expected (empty: only check the bounds)
};

// Runs the same check once per range given in the instantiation below.
class RandomRange : public testing::TestWithParam<RangeCase> {};

TEST_P(RandomRange, IntInclusiveYieldsExactlyTheRange) {
    const RangeCase& c = GetParam();
    Random random(11);
    std::set<int32_t> seen;
    for (int i = 0; i < 20'000; ++i) {
        const int32_t v = random.intInclusive(c.lo, c.hi);
        // The bounds are sorted here because one case passes them reversed: 5 and 3, where the
        // expected result is 5, the first argument.
        ASSERT_GE(v, std::min(c.lo, c.hi));
        ASSERT_LE(v, std::max(c.lo, c.hi));
        seen.insert(v);
    }
    if (!c.all.empty()) {
        EXPECT_EQ(seen, c.all);
    }
}

// The last range spans 2^32 values, more than a 32-bit integer can count, so a width computed in
// int32_t would overflow.
INSTANTIATE_TEST_SUITE_P(Ranges, RandomRange,
                         testing::Values(RangeCase{0, 0, {0}}, RangeCase{1, 6, {1, 2, 3, 4, 5, 6}},
                                         RangeCase{-2, 1, {-2, -1, 0, 1}}, RangeCase{5, 3, {5}},
                                         RangeCase{INT32_MIN, INT32_MAX, {}}));

TEST(Random, SameSeedGivesTheSameSequence) {
    Random a(123);
    Random b(99);
    // Reseeding must discard the state from seed 99 completely, or the two sequences would differ.
    b.seed(123);
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(a.uniform(), b.uniform());
    }
}

using velloran::test::ScriptedRandom;

TEST(Random, InstanceIsReplaceableByAScriptedSource) {
    Random::setInstance(std::make_shared<ScriptedRandom>(std::vector<double>{0.0, 0.5, 0.999999}));
    // With six outcomes the results match 1 + floor(u * 6): 0.0 gives 1, 0.5 gives 1 + 3 = 4, and
    // 0.999999 gives 1 + 5 = 6, so the upper bound is reachable but not exceeded.
    EXPECT_EQ(Random::instance().intInclusive(1, 6), 1);
    EXPECT_EQ(Random::instance().intInclusive(1, 6), 4);
    EXPECT_EQ(Random::instance().intInclusive(1, 6), 6);
    // Null puts an ordinary source back, so later tests do not draw from the used-up script.
    Random::setInstance(nullptr);
    EXPECT_EQ(dynamic_cast<ScriptedRandom*>(&Random::instance()), nullptr);
}

TEST(Random, NonDeterministicSourcesDiffer) {
    auto a = Random::nonDeterministic();
    auto b = Random::nonDeterministic();
    std::vector<double> fromA;
    std::vector<double> fromB;
    for (int i = 0; i < 4; ++i) {
        fromA.push_back(a->uniform());
        fromB.push_back(b->uniform());
    }
    // Whole sequences are compared, so a single equal draw does not fail the test.
    EXPECT_NE(fromA, fromB);
}

}  // namespace
}  // namespace pf::core
