/*
 * Plays scripted finger events against the fixture's swipe and tap recognisers and compares what
 * they recognise. A row of kScripts becomes one test with a fixture and clock of its own, so
 * nothing carries over between rows. The fixture's play() sends the touches, its listeners fill
 * taps and swipes, and the test holds these against the row and checks that both recognisers are
 * ready again.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/platform/gesture/GestureFixture.h"

namespace pf::gesture {
namespace {

constexpr auto B = display::TouchPhase::Began;
constexpr auto M = display::TouchPhase::Moved;
constexpr auto E = display::TouchPhase::Ended;

using Offsets = std::vector<std::pair<double, double>>;

struct Script {
    // Becomes part of the test's name, so it must be unique and made of letters and digits.
    std::string name;
    // Times must not fall from one step to the next, since play() advances the clock by the
    // difference.
    std::vector<Step> steps;
    int taps;
    // The offset from the start of the touch at the moment of recognition, with the other axis set
    // to 0. In SwipeRight the move at 50 ms has gone 10 pixels at 0.2 a millisecond, too short and
    // too slow; at 100 ms it has gone 30, which gives {30, 0}, and the lift at 135 adds nothing.
    Offsets swipes;
};

// At 96 DPI: a swipe needs 16 pixels along its axis, or 8 at 0.576 pixels a millisecond, within
// 500 ms; a tap stays within 8 pixels and lifts within 1500 ms.
const Script kScripts[] = {
    {"Tap", {{0, B, 100, 100}, {120, E, 100, 100}}, 1, {}},
    {"TapWithATremor", {{0, B, 100, 100}, {40, M, 104, 97}, {80, M, 96, 103}, {200, E, 103, 102}}, 1, {}},
    {"TapHeldAlmostTooLong", {{0, B, 50, 50}, {1500, E, 50, 50}}, 1, {}},
    {"PressHeldTooLong", {{0, B, 50, 50}, {1501, E, 50, 50}}, 0, {}},
    {"TapThatWanders", {{0, B, 100, 100}, {300, M, 110, 100}, {400, M, 100, 100}, {500, E, 100, 100}}, 0, {}},
    {"SwipeRight",
     {{0, B, 100, 100}, {50, M, 110, 101}, {100, M, 130, 103}, {120, E, 135, 103}},
     0,
     {{30, 0}}},
    {"SwipeLeft", {{0, B, 300, 100}, {50, M, 290, 100}, {100, M, 270, 98}, {130, E, 260, 98}}, 0, {{-30, 0}}},
    {"SwipeDown", {{0, B, 200, 50}, {60, M, 201, 60}, {120, M, 204, 80}, {150, E, 204, 90}}, 0, {{0, 30}}},
    {"SwipeUp", {{0, B, 200, 250}, {60, M, 200, 240}, {120, M, 198, 222}, {150, E, 198, 200}}, 0, {{0, -28}}},
    {"SwipeWithinFortyDegreesOfTheXAxis",
     {{0, B, 100, 100}, {100, M, 120, 114}, {150, E, 120, 114}},
     0,
     {{20, 0}}},
    {"SwipeWithinFortyDegreesOfTheYAxis",
     {{0, B, 100, 100}, {100, M, 86, 120}, {150, E, 86, 120}},
     0,
     {{0, 20}}},
    {"Diagonal", {{0, B, 100, 100}, {100, M, 115, 115}, {200, M, 140, 140}, {250, E, 150, 150}}, 0, {}},
    {"TooSlow",
     {{0, B, 100, 100}, {300, M, 110, 100}, {490, M, 114, 100}, {700, M, 150, 100}, {750, E, 160, 100}},
     0,
     {}},
    {"StillThenTooLate", {{0, B, 100, 100}, {600, M, 140, 100}, {620, E, 160, 100}}, 0, {}},
    {"TooShort", {{0, B, 100, 100}, {200, M, 112, 100}, {250, E, 112, 100}}, 0, {}},
    {"ShortButFast", {{0, B, 100, 100}, {10, M, 110, 100}, {20, E, 112, 100}}, 0, {{10, 0}}},
    {"FlickSeenOnlyAtTheLift", {{0, B, 100, 100}, {40, E, 100, 150}}, 0, {{0, 50}}},
    {"TwoFingersSwipe",
     {{0, B, 100, 100, 0},
      {20, B, 150, 100, 1},
      {60, M, 120, 100, 0},
      {60, M, 170, 100, 1},
      {100, M, 140, 100, 0},
      {100, M, 190, 100, 1},
      {120, E, 140, 100, 0},
      {120, E, 190, 100, 1}},
     0,
     {}},
    {"TwoFingersTap",
     {{0, B, 100, 100, 0}, {30, B, 150, 100, 1}, {100, E, 100, 100, 0}, {110, E, 150, 100, 1}},
     0,
     {}},
    {"SecondFingerAfterTheSwipe",
     {{0, B, 100, 100, 0},
      {50, M, 130, 100, 0},
      {80, B, 200, 200, 1},
      {100, E, 130, 100, 0},
      {150, E, 200, 200, 1}},
     0,
     {{30, 0}}},
    {"TapThenSwipeThenTap",
     {{0, B, 100, 100},
      {100, E, 100, 100},
      {300, B, 100, 100},
      {350, M, 100, 125},
      {400, E, 100, 130},
      {2000, B, 50, 50},
      {2100, E, 50, 50}},
     2,
     {{0, 25}}},
    {"OneSwipeForALongDrag",
     {{0, B, 100, 100}, {50, M, 120, 100}, {100, M, 160, 100}, {200, M, 250, 100}, {260, E, 260, 100}},
     0,
     {{20, 0}}},
};

// WithParamInterface is mixed in because GestureFixture already derives from ::testing::Test;
// TestWithParam would bring in a second one.
class GestureRecognitionTest : public GestureFixture, public ::testing::WithParamInterface<Script> {};

TEST_P(GestureRecognitionTest, GivesTheRecognisedGestures) {
    play(GetParam().steps);
    EXPECT_EQ(taps, GetParam().taps);
    // Exact comparison works, as the points are whole numbers and one stage point is one pixel
    // here.
    EXPECT_EQ(swipes, GetParam().swipes);
    EXPECT_EQ(swipe->state(), GestureState::Possible) << "ready again once the fingers lifted";
    EXPECT_EQ(tap->state(), GestureState::Possible);
}

INSTANTIATE_TEST_SUITE_P(Scripts, GestureRecognitionTest, ::testing::ValuesIn(kScripts),
                         [](const auto& test) { return test.param.name; });

}  // namespace
}  // namespace pf::gesture
