/*
 * Drives a SpriteShaker by advancing the frame clock by hand and reads the sprite's position
 * between ticks. A table of cases covers counts, axes and offsets, while separate tests cover a
 * restart, a destroy and a huge count. The expected values rest on ticks 0.05 s apart, so a change
 * of that interval moves nearly all the times used here.
 */
#include <climits>

#include <gtest/gtest.h>

#include "games/common/SpriteShaker.h"
#include "platform/display/Sprite.h"
#include "tests/src/common/animator/LightTestSupport.h"

namespace velloran::test {
namespace {

struct Position {
    double time;
    double x;
    double y;
};

struct ShakeCase {
    const char* label;
    // Number of displaced positions; one more tick brings the sprite home, so a count of 4 ends at
    // 5 * 0.05 = 0.25 s.
    int count;
    bool vertical;
    bool horizontal;
    // Distance from the starting point to either side, not the step between sides: 2 gives x = 12,
    // then 8.
    int offset;
    // Where the sprite stands between ticks; it starts at (10, 20).
    std::vector<Position> positions;
    double endsBy;
};

// GoogleTest prints the parameter through this, so a failure shows the label instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const ShakeCase& c) {
    return out << c.label;
}

class SpriteShakerTicks : public LightClockTest, public ::testing::WithParamInterface<ShakeCase> {
protected:
    // Built anew for each case. The two coordinates differ and are not zero, so swapped axes or a
    // return to the origin would show.
    std::shared_ptr<pf::display::Sprite> sprite = [] {
        auto s = pf::display::Sprite::create();
        s->setPosition(10, 20);
        return s;
    }();
};

TEST_P(SpriteShakerTicks, MovesToAlternateSidesEveryTickAndPutsTheSpriteBack) {
    const ShakeCase& c = GetParam();
    SpriteShaker shaker(sprite);
    shaker.startShake(c.count, c.vertical, c.horizontal, c.offset);
    for (const Position& at : c.positions) {
        // Listed times are clock readings while advance() takes a step, so the positions have to
        // be in rising order.
        advance(at.time - now());
        EXPECT_DOUBLE_EQ(sprite->x(), at.x) << "at " << at.time;
        EXPECT_DOUBLE_EQ(sprite->y(), at.y) << "at " << at.time;
    }
    advance(c.endsBy - now());
    EXPECT_FALSE(shaker.isShaking());
    EXPECT_DOUBLE_EQ(sprite->x(), 10);
    EXPECT_DOUBLE_EQ(sprite->y(), 20);
}

// The side follows the parity of the moves left: 4 gives plus, 3 minus, and so 25 starts on minus.
// The readings fall midway between ticks, clear of rounding at the tick itself.
INSTANTIATE_TEST_SUITE_P(
    Shakes, SpriteShakerTicks,
    ::testing::Values(
        ShakeCase{"an even count starts on the plus side",
                  4,
                  true,
                  true,
                  2,
                  {{0.025, 10, 20},
                   {0.075, 12, 22},
                   {0.125, 8, 18},
                   {0.175, 12, 22},
                   {0.225, 8, 18},
                   {0.275, 10, 20}},
                  0.3},
        ShakeCase{"the default count starts on the minus side and ends at 1.30 s",
                  25,
                  true,
                  true,
                  1,
                  {{0.075, 9, 19}, {0.125, 11, 21}, {1.275, 9, 19}, {1.325, 10, 20}},
                  1.35},
        ShakeCase{"a count of 0 only puts the sprite back",
                  0,
                  true,
                  true,
                  5,
                  {{0.025, 10, 20}, {0.075, 10, 20}},
                  0.06},
        ShakeCase{
            "a vertical shake leaves x alone", 1, true, false, 3, {{0.075, 10, 17}, {0.125, 10, 20}}, 0.11}));

using SpriteShakerTest = LightClockTest;

TEST_F(SpriteShakerTest, AStartDuringAShakeEndsItFirstSoTheSpriteEndsWhereItBegan) {
    auto sprite = pf::display::Sprite::create();
    sprite->setPosition(10, 20);
    SpriteShaker shaker(sprite);
    shaker.startShake(4, true, true, 2);
    advance(0.08);
    EXPECT_DOUBLE_EQ(sprite->x(), 12);
    shaker.startShake(2, true, true, 1);
    EXPECT_DOUBLE_EQ(sprite->x(), 10);  // back before the new shake begins
    advance(0.105 - now());
    EXPECT_DOUBLE_EQ(sprite->x(), 10);  // the first shake's tick at 0.10 s is gone
    // The new shake counts its ticks from 0.08 s: plus at 0.13, minus at 0.18, home at 0.23.
    advance(0.155 - now());
    EXPECT_DOUBLE_EQ(sprite->x(), 11);
    advance(0.205 - now());
    EXPECT_DOUBLE_EQ(sprite->x(), 9);
    advance(0.5);
    EXPECT_FALSE(shaker.isShaking());
    EXPECT_DOUBLE_EQ(sprite->x(), 10);
    EXPECT_DOUBLE_EQ(sprite->y(), 20);
}

TEST_F(SpriteShakerTest, DestroyCancelsTheShakeWhereTheSpriteStands) {
    auto sprite = pf::display::Sprite::create();
    SpriteShaker shaker(sprite);
    shaker.startShake(4, false, true, 2);
    advance(0.06);
    shaker.destroy();
    EXPECT_EQ(shaker.sprite(), nullptr);
    advance(0.5);
    // The one tick at 0.05 s moved x from 0 to 2, and destroy() does not undo it. The test's own
    // pointer keeps the sprite readable after the shaker has let go of it.
    EXPECT_DOUBLE_EQ(sprite->x(), 2);
    EXPECT_EQ(pf::anim::FrameClock::main().numPendingCalls(), 0u);
}

TEST_F(SpriteShakerTest, AnEndlessCountIsCutToAMinuteOfShaking) {
    auto sprite = pf::display::Sprite::create();
    SpriteShaker shaker(sprite);
    shaker.startShake(INT_MAX);
    for (int second = 0; second < 59; ++second) {
        pf::anim::FrameClock::main().advanceTime(1);
    }
    // Still shaking at 59 s and finished at 61 s, which brackets the limit without fixing the
    // exact tick.
    EXPECT_TRUE(shaker.isShaking());
    pf::anim::FrameClock::main().advanceTime(2);
    EXPECT_FALSE(shaker.isShaking());
    EXPECT_DOUBLE_EQ(sprite->x(), 0);
}

}  // namespace
}  // namespace velloran::test
