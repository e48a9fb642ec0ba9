/*
 * Checks the single animations, from the JSON record to the lights. AnimationFactory turns a
 * record into an animation or leaves it out with a warning; animate schedules its changes on the
 * frame clock and returns a run, which can be asked whether it has finished or be stopped. A table
 * lists the light patterns with the visible changes expected from each, and separate tests cover
 * default looks, fades, tweens, shakes, bad properties and bad arguments. Time moves only when a
 * test advances the clock or watches the lights, so each expected value belongs to an exact moment
 * of the schedule.
 */
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "common/animator/AnimationFactory.h"
#include "common/animator/AnimationRun.h"
#include "common/animator/BaseAnimation.h"
#include "common/animator/MotionAnimations.h"
#include "platform/core/CallbackGuard.h"
#include "platform/display/Quad.h"
#include "tests/src/common/animator/LightTestSupport.h"

namespace velloran::test {
namespace {

constexpr const char* N = Light::NORMAL;
constexpr const char* H = Light::HIGHLIGHT;

// One row of the pattern table. The defaults stand for four normal layered lights, no random draws
// and no change at all, so a row states only what differs. Times are seconds from the start of the
// run, and light numbers count from 0.
struct CatalogueCase {
    const char* label;
    const char* animation;  // the array form of one animation record
    // Odd and even rows have different middles: four lights have the middle pair 1 and 2, five
    // have light 2 alone. Patterns that run inward or outward are therefore listed for both kinds,
    // as the number of steps and their length depend on it.
    std::size_t lights = 4;
    bool startLit = false;  // every light highlighted before the run
    // One-bone lights have no separate normal and highlight displays. They show a look by playing
    // a state, and the table expects the same changes from them.
    bool oneBone = false;
    // Taken in the order the animation draws: for each scramble step first the number of lights,
    // then one position for each. With 1 to 3 lights allowed, a draw of 0.5 gives 1 + floor(0.5 x
    // 3) = 2 lights, so two position draws follow before the next step's count.
    std::vector<double> randoms{};
    // The time a queue reckons with, which need not be the time of the last change. The delay is
    // included, so [1, 0.5] gives 1.5. The pause between repetitions isn't: FlashLeft with [1, 0,
    // 2, 0.5] totals 2, though its last light goes off at 2.5. With skipDelay the total is 0 and
    // the changes stay where they were.
    double total = 0;
    // For FlashLeft over four lights in 1 s a step is 0.25 s: light i goes on at i x 0.25 and off
    // one step later, as the next one comes on. The last goes off at 1, and after a pause of 0.5 s
    // the repetition starts at 1.5.
    std::vector<LookChange> changes{};
};

// The test framework finds this by argument lookup and prints the label for a failing row. Without
// it the row would be shown as raw bytes.
std::ostream& operator<<(std::ostream& out, const CatalogueCase& c) {
    return out << c.label;
}

class CatalogueSchedule : public LightClockTest, public ::testing::WithParamInterface<CatalogueCase> {};

TEST_P(CatalogueSchedule, ChangesTheLightsAtTheTimesOfItsPattern) {
    const CatalogueCase& c = GetParam();
    // The script has to be in place before the animation runs, since the scramble patterns take
    // their numbers from the process-wide Random.
    pf::core::Random::setInstance(std::make_shared<ScriptedRandom>(c.randoms));
    LightSet lights;
    // Names count from 1 while the change lists count from 0, so mc3 is light 2. The applyTo row
    // relies on these names: it lists mc3 before mc1, which lights 2 first and then 0, and a name
    // that isn't in the set is passed over.
    for (std::size_t i = 1; i <= c.lights; ++i) {
        auto light = c.oneBone ? oneBoneLight() : layeredLight();
        // The starting look is set before the watch begins and so isn't counted as a change.
        // Clearing and inverted patterns need lit lights, because turning a normal light to normal
        // wouldn't be seen.
        Light::setState(*light, c.startLit ? H : N);
        lights.put("mc" + std::to_string(i), light);
    }
    auto animation = AnimationFactory::createAnimation(pf::json::Value::parse(c.animation));
    ASSERT_NE(animation, nullptr);
    // The total belongs to the animation and is known before any run. It doesn't depend on the
    // lights: the row with an empty set still counts its 0.5 s.
    EXPECT_DOUBLE_EQ(animation->getTotalDuration(), c.total);

    auto run = animation->animate(lights, 0);
    // The last change in the table comes at 2.5 s, so watching to 3 s also catches a change too
    // many at the end of a pattern.
    expectChanges(watch(lights, 3), c.changes);
    // A run must report its end even when it changed nothing, as with an empty set or a flash of 0
    // times.
    EXPECT_TRUE(run->finished());
}

// The rows follow the patterns: a light to "highlight" (H) or "normal" (N) at a time, changes of
// one moment in light order; a change that leaves a light as it was is not seen.
INSTANTIATE_TEST_SUITE_P(
    Patterns, CatalogueSchedule,
    ::testing::Values(
        CatalogueCase{.label = "FillInsideOut over an even row: the middle pair, then the outer pair",
                      .animation = R"(["FillInsideOutAnimation", [1, 0]])",
                      .total = 1,
                      .changes = {{0, 1, H}, {0, 2, H}, {0.5, 0, H}, {0.5, 3, H}}},
        CatalogueCase{
            .label = "FillInsideOut over an odd row: the middle light alone, the outer pair at the end",
            .animation = R"(["FillInsideOutAnimation", [1, 0]])",
            .lights = 5,
            .total = 1,
            .changes = {{0, 2, H}, {0.5, 1, H}, {0.5, 3, H}, {1, 0, H}, {1, 4, H}}},
        CatalogueCase{.label = "ClearInsideOut waits out its own delay",
                      .animation = R"(["ClearInsideOutAnimation", [1, 0.5]])",
                      .lights = 3,
                      .startLit = true,
                      .total = 1.5,
                      .changes = {{0.5, 1, N}, {1.5, 0, N}, {1.5, 2, N}}},
        CatalogueCase{.label = "FillOutsideIn: both ends first, the middle one step before the end",
                      .animation = R"(["FillOutsideInAnimation", [1, 0]])",
                      .lights = 5,
                      .total = 1,
                      .changes = {{0, 0, H}, {0, 4, H}, {1.0 / 3, 1, H}, {1.0 / 3, 3, H}, {2.0 / 3, 2, H}}},
        CatalogueCase{.label = "ClearOutsideIn",
                      .animation = R"(["ClearOutsideInAnimation", [0.8, 0]])",
                      .startLit = true,
                      .total = 0.8,
                      .changes = {{0, 0, N}, {0, 3, N}, {0.4, 1, N}, {0.4, 2, N}}},
        CatalogueCase{.label = "FlashInsideOut over an odd row",
                      .animation = R"(["FlashInsideOutAnimation", [0.9, 0]])",
                      .lights = 5,
                      .total = 0.9,
                      .changes = {{0, 2, H},
                                  {0.3, 1, H},
                                  {0.3, 2, N},
                                  {0.3, 3, H},
                                  {0.6, 0, H},
                                  {0.6, 1, N},
                                  {0.6, 3, N},
                                  {0.6, 4, H},
                                  {0.9, 0, N},
                                  {0.9, 4, N}}},
        CatalogueCase{.label = "FlashInsideOutInverted runs a dark pair over lit lights",
                      .animation = R"(["FlashInsideOutAnimationInverted", [0.8, 0]])",
                      .startLit = true,
                      .total = 0.8,
                      .changes = {{0, 1, N},
                                  {0, 2, N},
                                  {0.4, 0, N},
                                  {0.4, 1, H},
                                  {0.4, 2, H},
                                  {0.4, 3, N},
                                  {0.8, 0, H},
                                  {0.8, 3, H}}},
        CatalogueCase{.label = "FlashOutsideIn over an odd row: the middle light is lit alone at the end",
                      .animation = R"(["FlashOutsideInAnimation", [1, 0]])",
                      .lights = 5,
                      .total = 1,
                      .changes = {{0, 0, H},
                                  {0, 4, H},
                                  {0.25, 0, N},
                                  {0.25, 1, H},
                                  {0.25, 3, H},
                                  {0.25, 4, N},
                                  {0.5, 1, N},
                                  {0.5, 2, H},
                                  {0.5, 3, N},
                                  {0.75, 2, N}}},
        CatalogueCase{.label = "FlashOutsideIn over an even row",
                      .animation = R"(["FlashOutsideInAnimation", [1, 0]])",
                      .lights = 6,
                      .total = 1,
                      .changes = {{0, 0, H},
                                  {0, 5, H},
                                  {0.25, 0, N},
                                  {0.25, 1, H},
                                  {0.25, 4, H},
                                  {0.25, 5, N},
                                  {0.5, 1, N},
                                  {0.5, 2, H},
                                  {0.5, 3, H},
                                  {0.5, 4, N},
                                  {0.75, 2, N},
                                  {0.75, 3, N}}},
        CatalogueCase{.label = "FlashOutsideInInverted repeated after a pause the total leaves out",
                      .animation = R"(["FlashOutsideInAnimationInverted", [0.9, 0, 2, 0.1]])",
                      .lights = 3,
                      .startLit = true,
                      .total = 1.8,
                      .changes = {{0, 0, N},
                                  {0, 2, N},
                                  {0.3, 0, H},
                                  {0.3, 1, N},
                                  {0.3, 2, H},
                                  {0.6, 1, H},
                                  {1, 0, N},
                                  {1, 2, N},
                                  {1.3, 0, H},
                                  {1.3, 1, N},
                                  {1.3, 2, H},
                                  {1.6, 1, H}}},
        CatalogueCase{.label = "FlashAll blinks every light together and ends normal",
                      .animation = R"(["FlashAllAnimation", [0.7, 0, 2]])",
                      .lights = 2,
                      .total = 0.7,
                      .changes = {{0, 0, H},
                                  {0, 1, H},
                                  {0.175, 0, N},
                                  {0.175, 1, N},
                                  {0.35, 0, H},
                                  {0.35, 1, H},
                                  {0.525, 0, N},
                                  {0.525, 1, N}}},
        CatalogueCase{.label = "FlashAll plays the states of one-bone lights",
                      .animation = R"(["FlashAllAnimation", [0.2, 0, 1]])",
                      .lights = 2,
                      .oneBone = true,
                      .total = 0.2,
                      .changes = {{0, 0, H}, {0, 1, H}, {0.1, 0, N}, {0.1, 1, N}}},
        CatalogueCase{.label = "FlashAll with times 0 changes nothing and still counts",
                      .animation = R"(["FlashAllAnimation", [1, 0, 0]])",
                      .total = 1},
        CatalogueCase{.label = "FlashAll with skipDelay counts 0 s but keeps its schedule",
                      .animation = R"(["FlashAllAnimation", [0.2, 0, 1], [], true])",
                      .lights = 1,
                      .total = 0,
                      .changes = {{0, 0, H}, {0.1, 0, N}}},
        CatalogueCase{.label = "EvenOdd: odd lit first, then even",
                      .animation = R"(["EvenOddAnimation", [1, 0, 1]])",
                      .total = 1,
                      .changes = {{0, 1, H}, {0, 3, H}, {0.5, 0, H}, {0.5, 1, N}, {0.5, 2, H}, {0.5, 3, N}}},
        CatalogueCase{.label = "Reset puts every light to normal at its own delay",
                      .animation = R"(["ResetAnimation", [0, 0.2]])",
                      .lights = 2,
                      .startLit = true,
                      .total = 0.2,
                      .changes = {{0.2, 0, N}, {0.2, 1, N}}},
        CatalogueCase{.label = "Highlight lights every light at once",
                      .animation = R"(["HighlightAnimation", [0.5, 0.3]])",
                      .lights = 2,
                      .total = 0.8,
                      .changes = {{0.3, 0, H}, {0.3, 1, H}}},
        CatalogueCase{.label = "ScrambleRandomly never lights more lights than there are",
                      .animation = R"(["ScrambleRandomlyAnimation", [1, 0, 2, 4, 5]])",
                      .lights = 3,
                      .total = 1,
                      .changes = {{0, 0, H}, {0, 1, H}, {0, 2, H}}},
        CatalogueCase{.label = "ScrambleRandomly lights the drawn positions",
                      .animation = R"(["ScrambleRandomlyAnimation", [1, 0.5, 2, 1, 3]])",
                      .lights = 5,
                      // step 1: 2 lights, positions 0 and then 4 of [1, 2, 3, 4]; step 2: 1 light, position 2
                      .randoms = {0.5, 0.0, 0.99, 0.0, 0.5},
                      .total = 1.5,
                      .changes = {{0.5, 0, H}, {0.5, 4, H}, {1, 0, N}, {1, 2, H}, {1, 4, N}}},
        CatalogueCase{.label = "FlashLeft repeated: the queue counts the repetitions, not the pause",
                      .animation = R"(["FlashLeftAnimation", [1, 0, 2, 0.5]])",
                      .total = 2,
                      .changes = {{0, 0, H},
                                  {0.25, 0, N},
                                  {0.25, 1, H},
                                  {0.5, 1, N},
                                  {0.5, 2, H},
                                  {0.75, 2, N},
                                  {0.75, 3, H},
                                  {1, 3, N},
                                  {1.5, 0, H},
                                  {1.75, 0, N},
                                  {1.75, 1, H},
                                  {2, 1, N},
                                  {2, 2, H},
                                  {2.25, 2, N},
                                  {2.25, 3, H},
                                  {2.5, 3, N}}},
        CatalogueCase{
            .label = "FlashRight inverted runs one dark light from the last to the first",
            .animation = R"(["FlashRightAnimation", [0.9, 0, 1, 0, true]])",
            .lights = 3,
            .startLit = true,
            .total = 0.9,
            .changes = {{0, 2, N}, {0.3, 1, N}, {0.3, 2, H}, {0.6, 0, N}, {0.6, 1, H}, {0.9, 0, H}}},
        CatalogueCase{
            .label = "MultipleFlashLeftSpacing steps every third light along; the last phase stays lit",
            .animation = R"(["MultipleFlashLeftSpacingAnimation", [3, false, 0.9, 0]])",
            .lights = 7,
            .total = 0.9,
            .changes = {{0, 0, H},
                        {0, 3, H},
                        {0, 6, H},
                        {0.3, 0, N},
                        {0.3, 1, H},
                        {0.3, 3, N},
                        {0.3, 4, H},
                        {0.3, 6, N},
                        {0.6, 1, N},
                        {0.6, 2, H},
                        {0.6, 4, N},
                        {0.6, 5, H}}},
        CatalogueCase{.label = "applyTo changes only the named lights, in its order",
                      .animation = R"(["FlashLeftAnimation", [0.5, 0], ["mc3", "nope", "mc1"]])",
                      .lights = 3,
                      .total = 0.5,
                      .changes = {{0, 2, H}, {0.25, 0, H}, {0.25, 2, N}, {0.5, 0, N}}},
        CatalogueCase{.label = "an empty set changes nothing",
                      .animation = R"(["FlashLeftAnimation", [0.5, 0]])",
                      .lights = 0,
                      .total = 0.5}));

using CatalogueTest = LightClockTest;

TEST_F(CatalogueTest, DefaultBonesHideAtTheRunsStartAndComeBackWithAReset) {
    LightSet lights = lightRow(2, true);
    // The delay of 0.1 s puts the start of the flash between the two checks below, at 0.05 and
    // 0.15: default looks go when the animation begins, not when animate is called.
    auto flash =
        AnimationFactory::createAnimation(pf::json::Value::parse(R"(["FlashAllAnimation", [0.2, 0.1, 1]])"));
    auto reset = AnimationFactory::createAnimation(pf::json::Value::parse(R"(["ResetAnimation", [0, 0]])"));
    auto highlight =
        AnimationFactory::createAnimation(pf::json::Value::parse(R"(["HighlightAnimation", [0, 0]])"));
    // Every light of the set loses its default look, also one outside applyTo.
    auto only = AnimationFactory::createAnimation(
        pf::json::Value::parse(R"(["FlashAllAnimation", [0.2, 0, 1], ["mc1"]])"));

    auto flashRun = flash->animate(lights, 0);
    advance(0.05);
    EXPECT_TRUE(defaultShown(*lights.get("mc1")));  // still in the lead-in
    advance(0.1);
    EXPECT_FALSE(defaultShown(*lights.get("mc1")));
    EXPECT_FALSE(defaultShown(*lights.get("mc2")));
    // A reset without delay does its work on the clock, so a short advance must pass before the
    // default looks are back. The same goes for each run below.
    auto resetRun = reset->animate(lights, 0);
    advance(0.01);
    EXPECT_TRUE(defaultShown(*lights.get("mc1")));
    EXPECT_TRUE(defaultShown(*lights.get("mc2")));
    // Hiding the default look isn't special to flashing; a plain highlight does it as well. The
    // reset that follows brings the looks back, so the last check starts from shown defaults
    // again.
    auto highlightRun = highlight->animate(lights, 0);
    advance(0.01);
    EXPECT_FALSE(defaultShown(*lights.get("mc1")));
    auto resetAgain = reset->animate(lights, 0);
    advance(0.01);
    auto onlyRun = only->animate(lights, 0);
    advance(0.01);
    // The flash names mc1 alone, yet mc2 loses its default look too. applyTo limits which lights
    // change, not which lights give up their default.
    EXPECT_FALSE(defaultShown(*lights.get("mc2")));
}

TEST_F(CatalogueTest, FadeAllFadesTheHighlightDisplaysOfLayeredLightsOnly) {
    LightSet lights;
    // One light of each kind: the layered one has an h display whose alpha can be faded, the
    // one-bone light has none and must be left alone.
    lights.put("layered", layeredLight());
    lights.put("bulb", oneBoneLight());
    auto fade =
        AnimationFactory::createAnimation(pf::json::Value::parse(R"(["FadeAllAnimation", [1, 0.5, 0.8]])"));
    ASSERT_NE(fade, nullptr);
    // 1 s of fading after a delay of 0.5 s.
    EXPECT_DOUBLE_EQ(fade->getTotalDuration(), 1.5);
    auto run = fade->animate(lights, 0);
    const auto h = Light::boneDisplay(*lights.get("layered"), "h");
    advance(0.5);
    // The delay has just ended here, so the display is at the bottom of the fade.
    EXPECT_NEAR(h->alpha(), 0, 0.01);
    advance(0.5);
    // Half of the 1 s fade toward 0.8 has passed, which gives 0.4.
    EXPECT_NEAR(h->alpha(), 0.4, 0.01);
    // An empty name means that the one-bone light was never told to play a state.
    EXPECT_EQ(lights.get("bulb")->animation().lastAnimationName(), "");
    // Stopping leaves the alpha where the fade got to.
    fade->stop(&lights);
    advance(0.5);
    EXPECT_NEAR(h->alpha(), 0.4, 0.01);
    EXPECT_TRUE(run->finished());
}

TEST_F(CatalogueTest, TweenMovesTheNormalDisplaysAndItsStopPutsTheOriginalPropertiesOnEveryLight) {
    LightSet lights = lightRow(2);
    const auto first = Light::boneDisplay(*lights.get("mc1"), "n");
    const auto second = Light::boneDisplay(*lights.get("mc2"), "n");
    // A start away from 0 tells a relative move from an absolute one: halfway from 20 to 30 is 25,
    // while halfway from 20 to a fixed 10 would be 15.
    first->setY(20);
    auto tween = AnimationFactory::createAnimation(pf::json::Value::parse(
        R"(["TweenAnimation", [1, 0.2, {"y": 10, "transition": "linear"}, {"y": 3}, true], ["mc1"]])"));
    ASSERT_NE(tween, nullptr);
    auto run = tween->animate(lights, 0);
    // The delay of 0.2 s and half of the 1 s tween.
    advance(0.7);
    EXPECT_NEAR(first->y(), 25, 0.1);  // halfway from 20 toward 20 + 10
    // Only mc1 is named in applyTo, so the second light hasn't moved.
    EXPECT_DOUBLE_EQ(second->y(), 0);
    // The stop sets the original properties from the record, not the values the lights had before:
    // y becomes 3 and not 20. The advance after it would show a tween that kept moving the
    // display.
    run->stop(&lights);
    advance(0.5);
    EXPECT_DOUBLE_EQ(first->y(), 3);
    EXPECT_DOUBLE_EQ(second->y(), 3);  // outside applyTo, still given the original properties
}

TEST_F(CatalogueTest, ABadPropertyNameIsReportedAndSkippedWithoutThrowingFromTheFrameClock) {
    int escaped = 0;
    // Counts the errors that reach the clock's last resort. The handler is process-wide and
    // captures a local by reference, so it is taken out again before this test ends.
    pf::core::setUncaughtHandler([&](const pf::core::UncaughtError&) { ++escaped; });
    LightSet lights = lightRow(1);
    // The one good property stands between two bad ones: x must arrive although glow comes before
    // it, and the array given for alpha# must not stop the run.
    auto reset = AnimationFactory::createAnimation(
        pf::json::Value::parse(R"(["ResetAnimation", [0, 0, {"glow": 1, "x": 7, "alpha#": [1]}]])"));
    // Here the name is a valid one but its value has the wrong type. The transition is dropped
    // with a warning and the tween still runs, from 0.1 to 0.2 s.
    auto tween = AnimationFactory::createAnimation(
        pf::json::Value::parse(R"(["TweenAnimation", [0.1, 0.1, {"y": 4, "transition": 3}, {}, false]])"));
    auto resetRun = reset->animate(lights, 0);
    auto tweenRun = tween->animate(lights, 0);
    // Long enough for both runs to end, so x and y below are final values. The two use different
    // axes of the same display and don't disturb each other.
    advance(0.5);
    pf::core::setUncaughtHandler(nullptr);
    EXPECT_EQ(escaped, 0);
    const auto n = Light::boneDisplay(*lights.get("mc1"), "n");
    EXPECT_DOUBLE_EQ(n->x(), 7);
    EXPECT_DOUBLE_EQ(n->y(), 4);
    EXPECT_TRUE(log->has("WARN", "Invalid property: glow")) << log->all();
    EXPECT_TRUE(log->has("WARN", "Invalid property: alpha#")) << log->all();
    EXPECT_TRUE(log->has("WARN", "Invalid property: transition")) << log->all();
}

TEST_F(CatalogueTest, ShakeShakesEveryLightAndItsStopPutsThemBack) {
    LightSet lights;
    lights.put("layered", layeredLight());
    lights.put("bulb", oneBoneLight());
    // The arguments used below are the 2 s length, the 0.1 s delay, the count 4, false for
    // vertical and the distance 3. The shake moves x alone, and y stays at 5.
    auto shake = AnimationFactory::createAnimation(
        pf::json::Value::parse(R"(["ShakeAnimation", [2, 0.1, 4, false, true, 3]])"));
    ASSERT_NE(shake, nullptr);
    EXPECT_DOUBLE_EQ(shake->getTotalDuration(), 2.1);
    const auto n = Light::boneDisplay(*lights.get("layered"), "n");
    const auto bulb = lights.get("bulb")->display();  // no n bone: the whole light shakes
    // A resting place other than 0 shows that the shake swings around the display's own position
    // and that the stop returns it there, not to the origin.
    n->setPosition(5, 5);
    auto run = shake->animate(lights, 0);
    advance(0.16);
    EXPECT_DOUBLE_EQ(n->x(), 8);  // count 4 is even: the plus side first
    EXPECT_DOUBLE_EQ(n->y(), 5);
    // The bulb rests at 0, so the same swing of 3 takes it to 3 while the layered light goes from
    // 5 to 8.
    EXPECT_DOUBLE_EQ(bulb->x(), 3);
    advance(0.05);
    // The next swing goes to the other side of the resting place, 5 - 3.
    EXPECT_DOUBLE_EQ(n->x(), 2);
    // The stop puts the lights back at once, without a frame in between. The later check makes
    // sure that no swing still scheduled moves them again.
    run->stop(&lights);
    EXPECT_DOUBLE_EQ(n->x(), 5);
    EXPECT_DOUBLE_EQ(bulb->x(), 0);
    advance(0.5);
    EXPECT_DOUBLE_EQ(n->x(), 5);
}

TEST(AlignPivot, PutsThePivotAtTheNamedPlaceOfTheBounds) {
    auto quad = pf::display::Quad::create(40, 20, 0xFFFFFF);
    // Both results are 20 for different reasons: half of the width 40 and the full height 20. In
    // the second call right gives the full width, and the pivot's y is still the 20 set here.
    alignPivot(*quad, "center", "bottom");
    EXPECT_DOUBLE_EQ(quad->pivotX(), 20);
    EXPECT_DOUBLE_EQ(quad->pivotY(), 20);
    alignPivot(*quad, "right", "sideways");  // an unknown name leaves that axis alone
    EXPECT_DOUBLE_EQ(quad->pivotX(), 40);
    EXPECT_DOUBLE_EQ(quad->pivotY(), 20);
}

// One record for the factory and the warning it should cause.
struct ArgumentCase {
    const char* animation;
    const char* fault;  // "" when the animation is made
};

class FactoryArguments : public LightClockTest, public ::testing::WithParamInterface<ArgumentCase> {};

// A record that doesn't fit gives a null pointer and a warning, not an exception, so whoever
// builds a list can leave that animation out and keep the others.
TEST_P(FactoryArguments, AnimationsWhoseArgumentsDoNotFitAreReportedAndLeftOut) {
    const ArgumentCase& c = GetParam();
    auto made = AnimationFactory::createAnimation(pf::json::Value::parse(c.animation));
    if (std::string(c.fault).empty()) {
        EXPECT_NE(made, nullptr);
        // An accepted record must not log anything, which includes the one with an argument more
        // than the animation takes.
        EXPECT_TRUE(log->lines.empty()) << log->all();
    } else {
        EXPECT_EQ(made, nullptr);
        EXPECT_TRUE(log->has("WARN", c.fault)) << log->all();
    }
}

// The rows fix the rules for arguments, which the warnings number from 1. Arguments at the end may
// be missing where they are optional, as FlashLeft needs only two, but FlashAll must be given its
// times. Values aren't converted: "0" is no number and 1 is no true or false. Both times and
// repeatTimes may be 1000 at most, with 1000 itself still accepted.
INSTANTIATE_TEST_SUITE_P(
    Arguments, FactoryArguments,
    ::testing::Values(
        ArgumentCase{R"(["FlashLeftAnimation", [1, 0]])", ""},
        ArgumentCase{R"(["FlashLeftAnimation", [1, 0, 2, 0.5, true, "extra"]])", ""},
        ArgumentCase{R"(["FlashAllAnimation", [1, 0]])", "times (argument 3) is missing"},
        ArgumentCase{R"(["FlashAllAnimation", [1, "0", 2]])", "delay (argument 2) is not a number"},
        ArgumentCase{R"(["FlashAllAnimation", [1, 0, 1000]])", ""},
        ArgumentCase{R"(["FlashAllAnimation", [1, 0, 1001]])", "times (argument 3) is above 1000"},
        ArgumentCase{R"(["ShakeAnimation", [1, 0, 5, 1, true, 2]])",
                     "vertical (argument 4) is not true or false"},
        ArgumentCase{R"(["ResetAnimation", [0, 0, [1]]])", "properties (argument 3) is not an object"},
        ArgumentCase{R"(["FlashLeftAnimation", [1, 0, 1e12]])", "repeatTimes (argument 3) is above 1000"}));

}  // namespace
}  // namespace velloran::test
