// The turn of a hand-built reel in positions and units, without a stage: the distance from one
// stop to the next, the unseen jump into another copy and the copy the turn ends in, checked
// against where the column then stands.

#include <gtest/gtest.h>

#include <cstdint>

#include "games/handbuilt/HandBuiltReelMotion.h"

namespace velloran::test {
namespace {

namespace M = HandBuiltReelMotion;

constexpr int32_t kN = 36;
constexpr double kS = 113;

struct DistanceCase {
    const char* name;
    int32_t from;
    int32_t to;
    int32_t positions;
};

TEST(HandBuiltReelMotion, DistanceIsCongruentToTheStepBackAndNeverBelowTheLeast) {
    const DistanceCase cases[] = {
        {.name = "staying turns a full strip", .from = 1, .to = 1, .positions = 36},
        {.name = "one on turns all but one", .from = 1, .to = 2, .positions = 35},
        {.name = "ten back is below fifteen", .from = 20, .to = 10, .positions = 46},
        {.name = "fifteen back is enough", .from = 20, .to = 5, .positions = 15},
        {.name = "fourteen back is not", .from = 20, .to = 6, .positions = 50},
        {.name = "round the end", .from = 0, .to = 35, .positions = 37},
    };
    for (const DistanceCase& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t d = M::spinDistance(c.from, c.to, kN, 15);
        EXPECT_EQ(d, c.positions);
        EXPECT_EQ(((c.from - d) % kN + kN) % kN, c.to);
    }
}

struct JumpCase {
    const char* name;
    int32_t from;
    int32_t copy;  // the copy the reel jumps into
};

TEST(HandBuiltReelMotion, JumpShowsTheSameStopInTheThirdCopyOrFromNearTheEndTheSecond) {
    const JumpCase cases[] = {
        {.name = "first view", .from = 1, .copy = 2}, {.name = "position 0", .from = 0, .copy = 2},
        {.name = "n - 3", .from = 33, .copy = 2},     {.name = "n - 2", .from = 34, .copy = 1},
        {.name = "last", .from = 35, .copy = 1},
    };
    for (const JumpCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A reel at y = S (1 - k) shows position k of the column on the centre line.
        const double y = M::jumpY(c.from, kN, kS);
        EXPECT_DOUBLE_EQ(y, kS * (1 - (c.copy * kN + c.from)));
    }
}

TEST(HandBuiltReelMotion, EveryTurnEndsInsideTheColumnOnTheCopyItNames) {
    for (int32_t from = 0; from < kN; ++from) {
        for (int32_t to = 0; to < kN; ++to) {
            const double start = M::jumpY(from, kN, kS);
            const double end = start + M::spinDistance(from, to, kN, 15) * kS;
            const int32_t copy = M::copyOf(end, kN * kS, kS);
            ASSERT_DOUBLE_EQ(end, kS * (1 - (copy * kN + to))) << from << " to " << to;
            // Never above the first copy's top, nor past the third copy.
            ASSERT_LE(end, kS) << from << " to " << to;
            ASSERT_GE(copy * kN + to, 0);
            ASSERT_LT(copy * kN + to, 3 * kN);
        }
    }
}

TEST(HandBuiltReelMotion, RestShowsTheStopOfTheSecondCopy) {
    EXPECT_DOUBLE_EQ(M::restY(1, kN, kS), kS * (1 - (kN + 1)));
}

}  // namespace
}  // namespace velloran::test
