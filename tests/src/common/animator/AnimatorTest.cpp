/*
 * Plays animation records through an Animator on a simulated frame clock and compares the light
 * changes seen with the changes expected. A record is parsed into an AnimationMap, which holds a
 * list and a number of rounds under each "group_resource" key; queueAnimations schedules that list
 * on the animator's lights, and the end of a round signals animationComplete and starts the next
 * round if one is due. Changes sit on the shared FrameClock, so the tests also check that reset,
 * destroy and a second queue leave exactly the pending calls they should.
 */
#include <gtest/gtest.h>

#include "common/animator/AnimationFactory.h"
#include "common/animator/AnimationMap.h"
#include "common/animator/Animator.h"
#include "common/animator/IAnimation.h"
#include "tests/src/common/animator/LightTestSupport.h"

namespace velloran::test {
namespace {

constexpr const char* N = Light::NORMAL;
constexpr const char* H = Light::HIGHLIGHT;

// The record must be valid JSON. startIndex is the position in each entry where the group name
// stands: 0 for the plain form, 1 when a symbol index comes first.
std::shared_ptr<AnimationMap> mapOf(const char* record, int startIndex = 0) {
    return AnimationFactory::createFromArray(pf::json::Value::parse(record), startIndex);
}

// Every light of the row to one look at one time.
void allTo(std::vector<LookChange>& changes, double time, std::size_t lights, const char* look,
           std::size_t except = SIZE_MAX) {
    // A light that already shows the look gives no visible change, so the caller names it in
    // except. The default, SIZE_MAX, matches no light.
    for (std::size_t i = 0; i < lights; ++i) {
        if (i != except) {
            changes.push_back({time, i, look});
        }
    }
}

using AnimatorTest = LightClockTest;

TEST_F(AnimatorTest, TheWelcomeShowPlaysAtItsTimesAndStartsOverAfterEightPointNineSeconds) {
    // The scramble lights one light per step: light k mod 5 at step k (two draws a step: the count,
    // then the position), in both rounds.
    std::vector<double> draws;
    // 28 steps are two rounds of 14. A position draw u picks floor(u x 5): 0.25 gives light 1 and
    // 0.75 gives light 3. Light 4 needs 0.999, because a draw has to stay below 1.
    for (int k = 0; k < 28; ++k) {
        draws.push_back(0.0);
        draws.push_back(k % 5 == 4 ? 0.999 : (k % 5) / 4.0);
    }
    pf::core::Random::setInstance(std::make_shared<ScriptedRandom>(draws));
    auto map = mapOf(R"([["welcome", [["logo_text", -1,
        ["ScrambleRandomlyAnimation", [3, 1, 14, 1, 5]], ["ResetAnimation", [0, 0.2]],
        ["FlashAllAnimation", [0.7, 0, 2]], ["ResetAnimation", [0, 4]]]]]])");
    ASSERT_TRUE(map->containsKey("welcome_logo_text"));
    ASSERT_EQ(map->get("welcome_logo_text")->size(), 4u);
    LightSet lights = lightRow(5, true);
    Animator animator(lights, "logo_text");
    animator.queueAnimations(*map->get("welcome_logo_text"), map->getAnimationRounds("welcome_logo_text"));

    std::vector<LookChange> expected;
    // The scramble waits 1 s and spreads 14 steps over 3 s, so step k falls at 1 + k x 3/14. Each
    // step turns off the light of the step before.
    for (std::size_t k = 0; k < 14; ++k) {
        const double at = 1 + k * 3.0 / 14;
        expected.push_back({at, k % 5, H});
        if (k > 0) {
            expected.push_back({at, (k - 1) % 5, N});
        }
    }
    // The scramble ends at 4 and the reset fires 0.2 s later, at the moment the flash starts.
    // Light 3 goes to normal and back to highlight within that moment, so no change is seen. The
    // flash then switches every 0.7 / 4 = 0.175 s.
    allTo(expected, 4.2, 5, H, 13 % 5);  // the first reset, then the flash: the last lit light stays lit
    allTo(expected, 4.375, 5, N);
    allTo(expected, 4.55, 5, H);
    allTo(expected, 4.725, 5, N);
    // One round lasts 4 + 0.2 + 0.7 + 4 = 8.9 s, and the scramble's lead-in of 1 s follows.
    expected.push_back({9.9, 14 % 5, H});  // the second round's first scramble step

    // The times given to watch are points on the test clock, not lengths. They stop on both sides
    // of the first step at 1 s and of the round end at 8.9 s.
    auto seen = watch(lights, 0.5);
    EXPECT_TRUE(defaultShown(*lights.values()[0]));
    auto more = watch(lights, 1.1);
    seen.insert(seen.end(), more.begin(), more.end());
    EXPECT_FALSE(defaultShown(*lights.values()[0]));
    more = watch(lights, 8.85);
    seen.insert(seen.end(), more.begin(), more.end());
    EXPECT_FALSE(defaultShown(*lights.values()[4]));  // the flash hid them again after the first reset
    EXPECT_EQ(animator.currentRound(), 0);
    more = watch(lights, 8.95);
    seen.insert(seen.end(), more.begin(), more.end());
    EXPECT_EQ(animator.currentRound(), 1);
    EXPECT_TRUE(defaultShown(*lights.values()[4]));
    EXPECT_TRUE(animator.isRunning());
    more = watch(lights, 10);
    seen.insert(seen.end(), more.begin(), more.end());
    expectChanges(seen, expected);
}

TEST_F(AnimatorTest, AResetMidRunCancelsEveryPendingChangeAndPutsTheLightsToRest) {
    LightSet lights = lightRow(4, true);
    auto map = mapOf(
        R"([["win", [["row", -1, ["FlashLeftAnimation", [1, 0]], ["FlashAllAnimation", [1, 0, 2]]]]]])");
    Animator animator(lights);
    animator.queueAnimations(*map->get("win_row"), -1);
    // Four lights over 1 s take 0.25 s each, so at 0.3 light 1 is lit and the later changes are
    // still pending.
    advance(0.3);
    EXPECT_EQ(lookOf(*lights.values()[1]), H);
    EXPECT_FALSE(defaultShown(*lights.values()[0]));
    animator.reset();
    for (const auto& light : lights.values()) {
        EXPECT_EQ(lookOf(*light), N);
        EXPECT_TRUE(defaultShown(*light));
    }
    EXPECT_FALSE(animator.isRunning());
    EXPECT_TRUE(watch(lights, 3).empty());
    // The count covers the whole clock, so neither a light change nor the round end of the endless
    // queue may be left.
    EXPECT_EQ(pf::anim::FrameClock::main().numPendingCalls(), 0u);
}

TEST_F(AnimatorTest, AResetDuringTheLeadInKeepsTheDefaultLooks) {
    LightSet lights = lightRow(3, true);
    auto map = mapOf(R"([["win", [["row", 1, ["FlashAllAnimation", [1, 0.5, 1]]]]]])");
    Animator animator(lights);
    animator.queueAnimations(*map->get("win_row"), 1);
    // The flash has a delay of 0.5 s, so at 0.2 no light has changed and the default looks haven't
    // been hidden yet.
    advance(0.2);
    animator.reset();
    EXPECT_TRUE(watch(lights, 2).empty());
    for (const auto& light : lights.values()) {
        EXPECT_TRUE(defaultShown(*light));
    }
}

TEST_F(AnimatorTest, ASecondQueueReplacesTheFirstFromRoundZeroWhileTheFirstsScheduledChangesRunOut) {
    LightSet lights = lightRow(4);
    auto map = mapOf(R"([["a", [["row", -1, ["FlashLeftAnimation", [1, 0]]]]],
                         ["b", [["row", 2, ["FlashAllAnimation", [0.4, 0, 1]]]]]])");
    Animator animator(lights);
    int roundEnds = 0;
    animator.animationComplete.add([&](const AnimationList&) { ++roundEnds; });
    animator.queueAnimations(*map->get("a_row"), -1);
    advance(0.6);  // FlashLeft has light 2 lit
    animator.queueAnimations(*map->get("b_row"), map->getAnimationRounds("b_row"));
    EXPECT_EQ(animator.currentRound(), 0);

    // Both schedules show here. The first queue still turns light 2 off at 0.75, which is why
    // light 2 is missing from the changes at 0.8. Its other changes are hidden: light 3 is already
    // lit at 0.75, and at 1.0 the second round's flash leaves all four lights lit.
    std::vector<LookChange> expected = {{0.6, 0, H}, {0.6, 1, H}, {0.6, 3, H}, {0.75, 2, N},
                                        {0.8, 0, N}, {0.8, 1, N}, {0.8, 3, N}};
    allTo(expected, 1.0, 4, H);
    allTo(expected, 1.2, 4, N);
    expectChanges(watch(lights, 4), expected);
    // The two ends are those of the second queue, at 1.0 and 1.4.
    EXPECT_EQ(roundEnds, 2);  // the first queue's round end was cancelled
    EXPECT_EQ(animator.currentRound(), 2);
    EXPECT_FALSE(animator.isRunning());
}

struct RoundsCase {
    const char* group;  // a resource group of the animation record
    int roundsPlayed;   // after 20 rounds' time
    bool running;
};

class AnimatorRounds : public LightClockTest, public ::testing::WithParamInterface<RoundsCase> {};

TEST_P(AnimatorRounds, PlaysTheRoundsTheRecordAsksFor) {
    const RoundsCase& c = GetParam();
    // The group is set into [["k", [group]]], so its resource r is found under the key k_r.
    auto map = mapOf((std::string(R"([["k", [)") + c.group + "]]]").c_str());
    ASSERT_TRUE(map->containsKey("k_r"));
    LightSet lights = lightRow(2);
    Animator animator(lights);
    int roundEnds = 0;
    animator.animationComplete.add([&](const AnimationList&) { ++roundEnds; });
    animator.queueAnimations(*map->get("k_r"), map->getAnimationRounds("k_r"));
    // Half a round past the twentieth end, so rounding of the frame times can't change the count.
    advance(20 * 0.1 + 0.05);
    EXPECT_EQ(roundEnds, c.roundsPlayed);
    EXPECT_EQ(animator.isRunning(), c.running);
}

// Only -1 goes on without end. A count of 0 plays one round just as 1 does, and so does a group
// with neither a count nor animations.
INSTANTIATE_TEST_SUITE_P(
    Rounds, AnimatorRounds,
    ::testing::Values(RoundsCase{R"(["r", -1, ["FlashAllAnimation", [0.1, 0, 1]]])", 20, true},
                      RoundsCase{R"(["r", 0, ["FlashAllAnimation", [0.1, 0, 1]]])", 1, false},
                      RoundsCase{R"(["r", 1, ["FlashAllAnimation", [0.1, 0, 1]]])", 1, false},
                      RoundsCase{R"(["r", 3, ["FlashAllAnimation", [0.1, 0, 1]]])", 3, false},
                      RoundsCase{R"(["r"])", 1, false}));

TEST_F(AnimatorTest, ARoundOfNoDelayAnimationsEndsOnTheNextFrameAndAnEndlessOneRunsOncePerFrame) {
    LightSet lights = lightRow(1);
    auto map = mapOf(R"([["once", [["row", 1, ["FlashAllAnimation", [0.2, 0, 1], [], true]]]],
                         ["endless", [["row", -1, ["FlashAllAnimation", [0.2, 0, 1], [], true],
                                                  ["EvenOddAnimation", [0.2, 0, 1], [], true]]]]])");
    Animator animator(lights);
    // The trailing true in the record makes the animation count 0 s, so the round is over after
    // one frame though its change at 0.1 is still to come.
    animator.queueAnimations(*map->get("once_row"), 1);
    advance(LightClockTest::kStep);
    EXPECT_FALSE(animator.isRunning());
    // Its changes still come on schedule.
    EXPECT_EQ(lookOf(*lights.values()[0]), H);
    expectChanges(watch(lights, 0.5), {{0.1, 0, N}});

    Animator endless(lightRow(1));
    int roundEnds = 0;
    endless.animationComplete.add([&](const AnimationList&) { ++roundEnds; });
    endless.queueAnimations(*map->get("endless_row"), -1);
    for (int frame = 1; frame <= 500; ++frame) {
        pf::anim::FrameClock::main().advanceTime(kStep);
        // Exactly one round may end in a frame. If a round of 0 s started the next one within the
        // same frame, the clock would never get out of that frame.
        ASSERT_EQ(roundEnds, frame);
    }
    // The runs that ended are dropped: what is pending stays the same from frame to frame.
    const std::size_t pending = pf::anim::FrameClock::main().numPendingCalls();
    advance(0.5);
    EXPECT_EQ(pf::anim::FrameClock::main().numPendingCalls(), pending);
}

TEST_F(AnimatorTest, AnEmptySetSchedulesNoChangeAndTheRoundStillEndsAfterItsTotal) {
    auto map = mapOf(
        R"([["win", [["row", 1, ["FlashLeftAnimation", [0.5, 0]], ["ShakeAnimation", [0.5, 0, 3, true, true, 1]]]]]])");
    Animator animator{LightSet{}};
    animator.queueAnimations(*map->get("win_row"), 1);
    EXPECT_EQ(pf::anim::FrameClock::main().numPendingCalls(), 1u);  // the round end alone
    // The two animations count 0.5 s each, so the round ends at 1.0 even without lights: still
    // running at 0.99, ended by 1.01.
    advance(0.99);
    EXPECT_TRUE(animator.isRunning());
    advance(0.02);
    EXPECT_FALSE(animator.isRunning());
}

TEST_F(AnimatorTest, AnimatorsSharingTheAnimationsOfOneKeyStopOnlyTheirOwnChanges) {
    // Both animators get the same list and so the same animation objects. A reset must therefore
    // stop the runs its own animator started, not whatever the animation ran last.
    auto map = mapOf(R"([["win", [["clip", -1, ["FlashLeftAnimation", [0.4, 0]]]]]])");
    LightSet left = lightRow(3);
    LightSet right = lightRow(3);
    Animator first(left, "clip");
    Animator second(right, "clip");
    first.queueAnimations(*map->get("win_clip"), -1);
    advance(0.05);
    second.queueAnimations(*map->get("win_clip"), -1);
    advance(0.05);
    first.reset();  // the shared animation's latest run is the second animator's
    EXPECT_TRUE(watch(left, 1).empty());
    EXPECT_FALSE(watch(right, 2).empty());
    second.reset();
    // A second animator started later is not cut short by the first's reset either.
    first.queueAnimations(*map->get("win_clip"), -1);
    second.queueAnimations(*map->get("win_clip"), -1);
    second.reset();
    EXPECT_FALSE(watch(left, 3).empty());
    EXPECT_TRUE(watch(right, 4).empty());
}

TEST_F(AnimatorTest, NothingOfADestroyedAnimatorOrMapRunsAfterwards) {
    auto map = mapOf(
        R"([["win", [["row", -1, ["FlashLeftAnimation", [0.4, 0]], ["TweenAnimation", [1, 0, {"x": 5}, {"x": 0}, false]]]]]])");
    LightSet lights = lightRow(3);
    {
        // destroy cancels the pending calls of an endless queue and also empties the animator's
        // set of lights.
        Animator animator(lights);
        animator.queueAnimations(*map->get("win_row"), -1);
        advance(0.1);
        animator.destroy();
        EXPECT_TRUE(animator.displayObjects().keys().empty());
        EXPECT_EQ(pf::anim::FrameClock::main().numPendingCalls(), 0u);
    }
    {
        // Going out of scope is a destroy too.
        Animator animator(lights);
        animator.queueAnimations(*map->get("win_row"), -1);
        advance(0.1);
    }
    EXPECT_TRUE(watch(lights, 2).empty());
    EXPECT_EQ(pf::anim::FrameClock::main().numTweens(), 0u);

    Animator animator(lights);
    // After destroy the map has no keys, and looking one up gives a null pointer that callers must
    // check before they dereference it.
    map->destroy();
    EXPECT_TRUE(map->getKeys().empty());
    EXPECT_EQ(map->get("win_row"), nullptr);
}

TEST(AnimationMapTest, BuildsOneListPerKeyAndResourceAndSkipsUnknownNames) {
    auto map = mapOf(R"([
        ["win", [["logo", 2, ["FlashAllAnimation", [1, 0, 1]], ["NoSuchAnimation", [1]], ["ResetAnimation", [0, 0]]],
                 ["frame", -1, ["EvenOddAnimation", [1, 0, 1]]]]],
        "not an entry",
        ["win", [["logo", 5, ["HighlightAnimation", [0, 0]]]]],
        ["hit", "no groups"]])");
    // getKeys lists a key once for each time it was built, so win_logo appears twice, while get
    // and getAnimationRounds answer for the later list. Entries without a proper group list add no
    // key, and an unknown key has 0 rounds.
    EXPECT_EQ(map->getKeys(), (std::vector<std::string>{"win_logo", "win_frame", "win_logo"}));
    ASSERT_NE(map->get("win_logo"), nullptr);
    EXPECT_EQ(map->get("win_logo")->size(), 1u);  // the later list
    EXPECT_EQ(map->getAnimationRounds("win_logo"), 5);
    EXPECT_EQ(map->getAnimationRounds("win_frame"), -1);
    EXPECT_EQ(map->getAnimationRounds("hit_logo"), 0);
    EXPECT_FALSE(map->containsKey("hit_logo"));

    // The first list as built: the unknown name left out, the rest in order.
    auto first = mapOf(R"([["win", [["logo", 2, ["FlashAllAnimation", [1, 0, 1]], ["NoSuchAnimation", [1]],
                                              ["ResetAnimation", [0, 0.5]]]]]])");
    ASSERT_EQ(first->get("win_logo")->size(), 2u);
    // The reset stands at index 1 because the unknown animation leaves no gap in the list.
    EXPECT_DOUBLE_EQ((*first->get("win_logo"))[1]->getTotalDuration(), 0.5);

    // The per-symbol form carries the symbol's index first and is read from index 1.
    auto symbols = mapOf(R"([[7, "win7", [["banner", 1, ["FlashAllAnimation", [1, 0, 1]]]]],
                             [8, "hit8", [["banner", 2, ["FlashAllAnimation", [1, 0, 1]]]]]])",
                         1);
    EXPECT_EQ(symbols->getKeys(), (std::vector<std::string>{"win7_banner", "hit8_banner"}));
    EXPECT_EQ(symbols->getAnimationRounds("hit8_banner"), 2);

    // A null record still gives a map, just one without keys.
    EXPECT_TRUE(AnimationFactory::createFromArray(nullptr, 0)->getKeys().empty());
}

}  // namespace
}  // namespace velloran::test
