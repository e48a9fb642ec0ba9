/*
 * Plays armatures built by the fixture and checks what their animations do to bones, slots and
 * child armatures. play applies the first frame at once; advanceTime, in seconds, then moves the
 * time on, applies keyframes and fires the loop and complete signals. Advancing an Armature also
 * advances the armatures in its slots, while some tests step the Animation directly to land on an
 * exact time. The expected numbers come from the fixture's data: a pass of win, for example, lasts
 * one second and scales the face bone to 1.2 at its middle.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "tests/platform/skel/SkelFixture.h"

namespace pf::skel::test {
namespace {

using AnimationTest = SkelFixture;

// Advances in frames of 1/60 s until `seconds` have passed.
void run(Armature& a, double seconds) {
    // The 1e-9 absorbs rounding in the summed t; without it, 0.5 s could take 31 frames instead of
    // 30. A length that is no whole number of frames is rounded up to the next one.
    for (double t = 0; t < seconds - 1e-9; t += 1.0 / 60) a.advanceTime(1.0 / 60);
}

struct PlayCase {
    const char* label;
    int playTimes;      // as given to play()
    double runSeconds;  // "win" lasts 1 s a pass and stores 3 passes
    bool completed;
    int completions;
    // Passes finished so far, counted while the play is still going: 1.5 s of win gives 1.
    int loops;
};

// SkelFixture already brings the gtest Test base, so only the parameter interface is added;
// TestWithParam would bring that base in a second time.
class PlayCountTest : public SkelFixture, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(PlayCountTest, PlaysItsPassesThenCompletesOnce) {
    const auto& c = GetParam();
    auto seven = build("symbols/seven");
    int completions = 0;
    std::string completedName;
    seven->animation().onComplete.add([&](const std::string& name) {
        ++completions;
        completedName = name;
    });
    seven->animation().play("win", c.playTimes);
    // Completed cases run a little past their end, 1.2 s for one pass, so the result does not hang
    // on rounding and a second completion would be noticed.
    run(*seven, c.runSeconds);
    EXPECT_EQ(seven->animation().isCompleted(), c.completed);
    EXPECT_EQ(seven->animation().isPlaying(), !c.completed);
    EXPECT_EQ(completions, c.completions);
    EXPECT_EQ(seven->animation().completedLoops(), c.loops);
    if (c.completions > 0) {
        EXPECT_EQ(completedName, "win");
    }
    EXPECT_EQ(seven->animation().lastAnimationName(), "win");
}

// A count of 0 plays endlessly, and kStoredPlayTimes takes the count from the animation's data,
// here 3: after 2.5 s two passes are done and it still plays, after 3.2 s it has completed. The
// label becomes part of the test name, so it must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Counts, PlayCountTest,
    ::testing::Values(PlayCase{"once_before_end", 1, 0.9, false, 0, 0}, PlayCase{"once", 1, 1.2, true, 1, 1},
                      PlayCase{"twice_midway", 2, 1.5, false, 0, 1}, PlayCase{"twice", 2, 2.5, true, 1, 2},
                      PlayCase{"stored_count_is_three", Animation::kStoredPlayTimes, 2.5, false, 0, 2},
                      PlayCase{"stored_count_done", Animation::kStoredPlayTimes, 3.2, true, 1, 3},
                      PlayCase{"endless", 0, 10.5, false, 0, 10}),
    [](const auto& param) { return std::string(param.param.label); });

TEST_F(AnimationTest, EndlessPlayReportsLoopsAndNeverCompletesEvenOnAHugeStep) {
    auto seven = build("symbols/seven");
    int loops = 0;
    int completions = 0;
    seven->animation().onLoopComplete.add([&](const std::string&) { ++loops; });
    seven->animation().onComplete.add([&](const std::string&) { ++completions; });
    seven->animation().play("idle");  // stored count 0
    EXPECT_EQ(seven->animation().playTimes(), 0);
    run(*seven, 3.05);
    EXPECT_EQ(loops, 3);
    // One step over a million passes has to wrap, not end the play. The total of 1000003.3 s
    // leaves about 0.3 s into the one-second pass.
    seven->animation().advanceTime(1000000.25);
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(seven->animation().isPlaying());
    EXPECT_NEAR(seven->animation().currentTime(), std::fmod(3.05 + 1000000.25, 1.0), 0.02);
}

TEST_F(AnimationTest, AHugeStepEndsACountedPlayOnItsLastFrame) {
    auto seven = build("symbols/seven");
    auto face = seven->getBone("face");
    seven->animation().play("win", 2);
    seven->animation().advanceTime(0.5);
    EXPECT_NEAR(face->pose().scaleX, 1.2, 1e-9);
    // Far more than the 1.5 s left of the two passes. A counted play is held at its end, so the
    // time reads 1.0 instead of wrapping to 0, and the last frame's scale of 1.0 is applied.
    seven->animation().advanceTime(1000000);
    EXPECT_TRUE(seven->animation().isCompleted());
    EXPECT_NEAR(face->pose().scaleX, 1.0, 1e-9);
    EXPECT_DOUBLE_EQ(seven->animation().currentTime(), 1.0);
}

TEST_F(AnimationTest, UnknownNamesDoNothingAndNamesAreListed) {
    auto seven = build("symbols/seven");
    seven->animation().play("win", 0);
    // An unknown name leaves the running animation alone instead of stopping it.
    seven->animation().play("nope", 1);
    EXPECT_EQ(seven->animation().lastAnimationName(), "win");
    EXPECT_TRUE(seven->animation().isPlaying());
    EXPECT_TRUE(seven->animation().hasAnimation("hit"));
    EXPECT_FALSE(seven->animation().hasAnimation("Hit"));
    EXPECT_TRUE(seven->animation().hasAnimations());
    EXPECT_EQ(seven->animation().animationNames(),
              (std::vector<std::string>{"normal", "idle", "win", "hit"}));
    EXPECT_EQ(seven->animation().storedPlayTimes("win"), 3);
    // There is no stored count for an unknown name, so the constant itself comes back; callers
    // must not take it for a number of passes.
    EXPECT_EQ(seven->animation().storedPlayTimes("nope"), Animation::kStoredPlayTimes);
    auto still = build("Export/Mixed_Case");
    EXPECT_FALSE(still->animation().hasAnimations());
    still->animation().play("normal");
    EXPECT_FALSE(still->animation().isPlaying());
}

TEST_F(AnimationTest, BoneKeyframesInterpolateWithTheirEasesAndMoveTheSlot) {
    auto seven = build("symbols/seven");
    auto face = seven->getBone("face");
    auto color = seven->getSlot("Color");
    seven->animation().play("win", 1);
    // Halfway to the key at 0.5 s, so the scale is 1.0 + 0.5 * 0.2 = 1.1.
    seven->animation().advanceTime(0.25);
    EXPECT_NEAR(face->pose().scaleX, 1.1, 1e-9) << "linear halfway to 1.2";
    EXPECT_NEAR(color->display()->scaleX(), 1.1, 1e-9);
    EXPECT_NEAR(color->display()->x(), 60, 1e-9) << "the setup position stays";
    // The glow bone hangs on the face bone and follows it.
    EXPECT_NEAR(seven->getSlot("Glow")->display()->scaleX(), 1.1, 1e-9);

    seven->animation().play("idle");
    seven->animation().advanceTime(0.25);
    // Halfway through the first half, eased, of the way to the -4 offset.
    const double eased = pf::anim::Transitions::easeInOut(0.5);
    // Keyed positions are offsets from the setup pose: y starts at 60 and would be 56 at the full
    // offset. The ease bends only the fraction of the way travelled.
    EXPECT_NEAR(face->pose().y, 60 - 4 * eased, 1e-9);
    EXPECT_NEAR(face->pose().scaleX, 1.0, 1e-9) << "scale, not keyed by idle, is back to its setup";
}

TEST_F(AnimationTest, SlotKeyframesSetVisibilityColourAndAlpha) {
    auto seven = build("symbols/seven");
    auto glow = seven->getSlot("Glow");
    auto color = seven->getSlot("Color");
    EXPECT_FALSE(glow->visible());
    seven->animation().play("win", 1);
    EXPECT_TRUE(glow->visible()) << "the first frame shows at once";
    EXPECT_NEAR(glow->alpha(), 0.4, 1e-9);
    // Alpha blends between its keys, here from 0.4 up to 0.7, while the colour does not move yet.
    seven->animation().advanceTime(0.25);
    EXPECT_NEAR(glow->alpha(), 0.7, 1e-9);
    EXPECT_EQ(color->color(), 0xFFFFFFu) << "a step frame holds until the next";
    auto image = std::dynamic_pointer_cast<display::Image>(color->display()->getChildAt(0));
    ASSERT_NE(image, nullptr);
    // Brings the time to 0.55, by which the next colour key has taken over whole, with no mix of
    // white left.
    seven->animation().advanceTime(0.3);
    EXPECT_EQ(color->color(), 0xFFD080u);
    EXPECT_EQ(image->color(), 0xFFD080u) << "the tint reaches the image";

    seven->animation().play("normal");
    EXPECT_FALSE(glow->visible());
    EXPECT_EQ(color->color(), 0xFFFFFFu) << "slots the new animation does not key go back to setup";
}

TEST_F(AnimationTest, HandShownAndHiddenSlotsStayUntilAKeyframeChangesThem) {
    auto button = build("export/button");
    auto up = button->getSlot("up");
    auto down = button->getSlot("down");
    EXPECT_TRUE(up->visible());
    EXPECT_FALSE(down->visible());
    button->animation().play("pressed");
    EXPECT_FALSE(up->visible());
    EXPECT_TRUE(down->visible());
    // Changed by hand after play applied the pressed pose. The advance below must not write the
    // same keyframe again, or the button would jump back to its pressed look.
    down->hide();
    up->show();
    button->advanceTime(0.1);
    EXPECT_TRUE(up->visible());
    EXPECT_FALSE(down->visible());

    auto cherry = build("symbols/cherry");
    // Hidden before play. Starting an animation returns slots to their setup only where some
    // animation keys them, and none keys Color, so the choice made by hand holds.
    cherry->getSlot("Color")->hide();
    cherry->animation().play("highlight");
    run(*cherry, 0.5);
    EXPECT_FALSE(cherry->getSlot("Color")->visible()) << "no animation keys it";
    EXPECT_TRUE(cherry->getSlot("Hit")->visible());
    EXPECT_EQ(cherry->getSlot("nope"), nullptr);
}

TEST_F(AnimationTest, ChildArmaturesPlayFromTriggersAndOnTheirOwn) {
    auto seven = build("symbols/seven");
    auto sparkle = seven->getSlot("mc")->childArmature();
    ASSERT_NE(sparkle, nullptr);
    EXPECT_EQ(seven->getSlot("Color")->childArmature(), nullptr);
    EXPECT_FALSE(sparkle->animation().isPlaying());

    seven->animation().play("win", 1);
    EXPECT_TRUE(sparkle->animation().isPlaying()) << "the trigger at time 0 fires on play";
    EXPECT_EQ(sparkle->animation().playTimes(), 0);
    run(*seven, 2.0);
    EXPECT_TRUE(seven->animation().isCompleted());
    EXPECT_TRUE(sparkle->animation().isPlaying()) << "the parent advanced it; it plays endlessly";
    EXPECT_GE(sparkle->animation().completedLoops(), 3);

    // Grandchildren play on their own, advanced through their parents.
    auto light = sparkle->getSlot("mc1")->childArmature();
    ASSERT_NE(light, nullptr);
    int completions = 0;
    light->animation().onComplete.add([&](const std::string&) { ++completions; });
    light->animation().play("play", 2);
    // The parent completed its own play above, yet advancing it still moves sparkle and, through
    // it, light, which finishes both its passes.
    run(*seven, 1.0);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(sparkle->getSlot("mc2")->childArmature()->animation().isPlaying())
        << "siblings are separate";
}

TEST_F(AnimationTest, BonesAreFoundByNameWithTheirSlotAndDisplay) {
    auto light = build("fx/light");
    EXPECT_EQ(light->numBones(), 3u);
    auto h = light->getBone("h");
    ASSERT_NE(h, nullptr);
    ASSERT_NE(h->slot(), nullptr);
    EXPECT_EQ(h->slot()->name(), "h");
    EXPECT_EQ(h->display(), h->slot()->display());
    EXPECT_EQ(h->parent(), light->getBone("root").get());
    EXPECT_EQ(light->getBone("root")->slot(), nullptr) << "no slot hangs on the root";
    EXPECT_EQ(light->getBone("x"), nullptr);
    h->display()->setAlpha(1);
    light->getBone("n")->display()->setAlpha(0);
    // A bone's display is the same object as its slot's, so alpha set through the bone reads back
    // from the slot, and fading n leaves h untouched.
    EXPECT_DOUBLE_EQ(light->getSlot("h")->alpha(), 1);
}

TEST_F(AnimationTest, HandMovedSlotDisplaysKeepTheirPlaceWhileTheirBoneStandsStill) {
    auto cherry = build("symbols/cherry");
    auto hit = cherry->getSlot("Hit")->display();
    // Pivot and rotation are set directly on the display. As highlight does not move this bone,
    // the frames must not write the bone's transform over them.
    hit->setPivotX(60);
    hit->setRotation(std::numbers::pi / 4);
    cherry->animation().play("highlight");
    run(*cherry, 0.5);
    EXPECT_DOUBLE_EQ(hit->pivotX(), 60);
    EXPECT_NEAR(hit->rotation(), std::numbers::pi / 4, 1e-12);
}

TEST_F(AnimationTest, StopFreezesAndGotoAndStopShowsAPose) {
    auto seven = build("symbols/seven");
    auto face = seven->getBone("face");
    seven->animation().gotoAndStop("win", 0.5);
    EXPECT_FALSE(seven->animation().isPlaying());
    EXPECT_NEAR(face->pose().scaleX, 1.2, 1e-9);
    EXPECT_FALSE(seven->getSlot("mc")->childArmature()->animation().isPlaying()) << "no triggers when posing";
    // Nothing is playing after gotoAndStop, so half a second of frames must leave the pose as it
    // is.
    run(*seven, 0.5);
    EXPECT_NEAR(face->pose().scaleX, 1.2, 1e-9);

    seven->animation().play("win", 1);
    seven->animation().advanceTime(0.25);
    seven->animation().stop();
    // If time still ran, this step would reach the key at 0.5 s and show 1.2 instead of 1.1.
    seven->animation().advanceTime(0.25);
    EXPECT_NEAR(face->pose().scaleX, 1.1, 1e-9);
}

TEST_F(AnimationTest, AListenerMayPlayAgainOrDisposeFromInsideAnAdvance) {
    auto seven = build("symbols/seven");
    int plays = 0;
    seven->animation().onComplete.add([&](const std::string&) {
        // Restarts the play from inside the advance that completed it. The first two completions
        // restart and the third does not, so plays ends at 3; clearing the playing state after
        // calling the listeners would undo the restart.
        if (++plays < 3) seven->animation().play("hit", 1);
    });
    seven->animation().play("hit", 1);
    run(*seven, 1.0);
    EXPECT_EQ(plays, 3);

    auto doomed = build("symbols/seven");
    std::weak_ptr<Armature> watch = doomed;
    doomed->animation().onComplete.add([&](const std::string&) {
        // Disposes the armature and drops the test's only owner while its advance is still
        // running, so advanceTime has to keep the object alive until it is done.
        doomed->dispose();
        doomed.reset();
    });
    // Called through a raw pointer, because a shared_ptr copy held here would keep the armature
    // alive and hide the case being tested.
    auto raw = doomed.get();
    doomed->animation().play("hit", 1);
    raw->advanceTime(1.0);
    // Whatever kept the armature alive during the call must let go of it by the end, or it would
    // leak.
    EXPECT_TRUE(watch.expired());
}

}  // namespace
}  // namespace pf::skel::test
