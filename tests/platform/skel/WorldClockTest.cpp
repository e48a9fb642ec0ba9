/*
 * Checks a clock that steps only the armatures added to it, by reading their animation times after
 * each advance. Members are stepped in the order they were added, and listeners run inside that
 * pass, so they can change the membership or throw while it is under way. The fixture's frame
 * clock stays separate from the world clock under test.
 */
#include <gtest/gtest.h>

#include "platform/core/CallbackGuard.h"
#include "platform/skel/WorldClock.h"
#include "tests/platform/skel/SkelFixture.h"

namespace pf::skel::test {
namespace {

class WorldClockTest : public SkelFixture {
protected:
    std::shared_ptr<Armature> playing() {
        auto a = build("symbols/seven");
        a->animation().play("idle");
        return a;
    }
    WorldClock world;
};

TEST_F(WorldClockTest, AdvancesMembersOnlyAndPausesOnItsOwn) {
    auto member = playing();
    auto outsider = playing();
    world.add(member);
    // Adding a member twice must not step it twice: one 0.25 advance still gives 0.25.
    world.add(member);
    EXPECT_EQ(world.size(), 1u);
    world.advanceTime(0.25);
    EXPECT_NEAR(member->animation().currentTime(), 0.25, 1e-12);
    EXPECT_DOUBLE_EQ(outsider->animation().currentTime(), 0);

    world.setPaused(true);
    world.advanceTime(0.25);
    EXPECT_NEAR(member->animation().currentTime(), 0.25, 1e-12);
    clock.advanceTime(0.25);  // the frame clock is another clock and is not paused by it
    EXPECT_FALSE(clock.paused());
    world.setPaused(false);
    world.advanceTime(0.25);
    // 0.25 + 0.25: neither the paused step nor the frame clock's own step reached the member.
    EXPECT_NEAR(member->animation().currentTime(), 0.5, 1e-12);

    EXPECT_TRUE(world.remove(member.get()));
    EXPECT_FALSE(world.remove(member.get()));
    world.advanceTime(0.25);
    EXPECT_NEAR(member->animation().currentTime(), 0.5, 1e-12);
}

TEST_F(WorldClockTest, StepAfterALongPauseIsCutToTheMaximum) {
    auto member = playing();
    world.add(member);
    world.setMaxStep(0.1);
    world.setTimeScale(2);
    // The step is cut before it is scaled: 30 becomes 0.1, times 2 is 0.2. The other order would
    // give 0.1.
    world.advanceTime(30);  // a frame after the app was in the background
    EXPECT_NEAR(member->animation().currentTime(), 0.2, 1e-12);
    world.advanceTime(0.05);
    EXPECT_NEAR(member->animation().currentTime(), 0.3, 1e-12);
}

TEST_F(WorldClockTest, DestroyedAndDisposedArmaturesDropOut) {
    auto kept = playing();
    auto disposed = playing();
    world.add(kept);
    world.add(disposed);
    {
        // The last owner outside the world goes at the end of this block; the size of 1 below
        // shows that membership does not keep an armature alive.
        auto gone = playing();
        world.add(gone);
    }
    disposed->dispose();
    world.advanceTime(0.1);
    EXPECT_EQ(world.size(), 1u);
    EXPECT_TRUE(world.contains(kept.get()));
}

TEST_F(WorldClockTest, ChangesDuringAnAdvanceApplyFromTheNextArmatureOn) {
    auto first = build("symbols/seven");
    auto second = playing();
    auto late = playing();
    // One play that ends within the 0.3 step, so the listener fires while the world is still
    // walking its members.
    first->animation().play("hit", 1);
    first->animation().onComplete.add([&](const std::string&) {
        world.remove(second.get());
        world.add(late);
    });
    world.add(first);
    world.add(second);
    world.advanceTime(0.3);
    EXPECT_DOUBLE_EQ(second->animation().currentTime(), 0) << "removed before its turn";
    EXPECT_DOUBLE_EQ(late->animation().currentTime(), 0) << "joined during the frame: next frame";
    world.advanceTime(0.1);
    EXPECT_NEAR(late->animation().currentTime(), 0.1, 1e-12);
    EXPECT_DOUBLE_EQ(second->animation().currentTime(), 0);
}

TEST_F(WorldClockTest, AThrowingListenerDoesNotStopTheOthers) {
    std::string reported;
    pf::core::setUncaughtHandler([&](const pf::core::UncaughtError& error) { reported = error.message; });
    auto thrower = build("symbols/seven");
    thrower->animation().onComplete.add([](const std::string&) { throw std::runtime_error("boom"); });
    thrower->animation().play("hit", 1);
    auto other = playing();
    world.add(thrower);
    world.add(other);
    world.advanceTime(0.5);
    // The handler refers to the local string, so it is taken out before that string goes out of
    // scope.
    pf::core::setUncaughtHandler(nullptr);
    EXPECT_EQ(reported, "boom");
    EXPECT_NEAR(other->animation().currentTime(), 0.5, 1e-12);
}

}  // namespace
}  // namespace pf::skel::test
