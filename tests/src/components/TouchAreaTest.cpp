/*
 * Checks two touch layers by sending touches to a stage and comparing what comes out. The fixture
 * records signals in `sent` and log entries in `loggly`, so a test makes an area, sends a gesture
 * and compares both lists. The reel area is tried against a table of game states, then for its tap
 * lock after a side swipe, its bounds and a missing gesture facility. The full-stage area is tried
 * with and without its go-back button. Signals, game state and gesture manager are shared by the
 * whole process, so every test has to undo what it connected or installed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/ActionLogger.h"
#include "common/SizeConfig.h"
#include "common/SlotSignals.h"
#include "components/MainClickArea.h"
#include "components/StageClickArea.h"
#include "games/common/GameState.h"
#include "platform/display/Quad.h"
#include "platform/gesture/GestureManager.h"
#include "platform/gesture/SwipeGesture.h"
#include "tests/src/StageFixture.h"
#include "ui/AlignableLabel.h"
#include "ui/ThemedButton.h"

namespace velloran {
namespace {

using pf::display::TouchPhase;

// The touch areas on a real stage with the gesture facility installed, driven by the mouse as a
// player would; what they dispatch and log is recorded.
class TouchAreaTest : public test::StageTest {
protected:
    // The base set-up comes first because the gesture manager is installed on its `stage`. The
    // logger is pointed at a fresh recorder, so `actions()` starts from an empty list in every
    // test.
    void SetUp() override {
        StageTest::SetUp();
        ASSERT_TRUE(pf::gesture::GestureManager::instance().install(stage, 96).ok());
        loggly = std::make_shared<test::RecordingLoggly>();
        ActionLogger::instance().init(loggly);
        installPlayerRecord();
        GameState::resetForTests();
        // One word goes in per dispatch, so comparing the whole vector catches a wrong signal, a
        // wrong order and a signal sent twice.
        connections += SlotSignals::spinButtonPressed.add([this] { sent.push_back("spin"); });
        connections += SlotSignals::nextGame.add([this] { sent.push_back("next"); });
        connections += SlotSignals::previousGame.add([this] { sent.push_back("previous"); });
    }
    // The listeners capture `this` while the signals are static, so they are disconnected before
    // anything else goes. The gesture manager is reset while the stage it was installed on is
    // still there.
    void TearDown() override {
        connections.disconnectAll();
        GameState::resetForTests();
        pf::gesture::GestureManager::instance().reset();
        StageTest::TearDown();
    }

    // The stage keeps the area as its child, so dropping the returned pointer does not take it
    // away. A test that needs a second area has to call `removeFromParent()` on the first.
    std::shared_ptr<MainClickArea> makeMainArea(MainClickAreaDef def = {}) {
        auto area = std::make_shared<MainClickArea>(std::move(def));
        stage->addChild(area);
        return area;
    }

    // A finger drawn from the middle of the reel area by (dx, dy) stage points in 60 ms.
    void swipe(double dx, double dy) {
        const double x = kStageW / 2;
        const double y = kStageH / 2;
        // Time passes before the touch, so that two gestures in a row do not share a timestamp.
        clock->advance(200);
        stage->dispatchTouch(TouchPhase::Began, x, y);
        // `swipe(100, 0)` moves to about +33, +67 and +100 at 20, 40 and 60 ms. The touch then
        // ends at the last point without more time passing, so the lift adds neither distance nor
        // delay.
        for (int step = 1; step <= 3; ++step) {
            clock->advance(20);
            stage->dispatchTouch(TouchPhase::Moved, x + dx * step / 3, y + dy * step / 3);
        }
        stage->dispatchTouch(TouchPhase::Ended, x + dx, y + dy);
    }
    void tapReels() {
        clock->advance(200);
        stage->tap(kStageW / 2, kStageH / 2);
    }

    // Reduces the log to the messages of player actions, in order. An action without a message
    // comes out as an empty string, so it still breaks a comparison instead of vanishing.
    std::vector<std::string> actions() const {
        std::vector<std::string> out;
        for (const auto& s : loggly->sent) {
            if (s.action == "playerAction") out.push_back(s.payload.value("message", std::string()));
        }
        return out;
    }

    std::shared_ptr<test::RecordingLoggly> loggly;
    std::vector<std::string> sent;
    pf::core::ConnectionSet connections;
};

enum class Gesture { Tap, SwipeRight, SwipeLeft, SwipeDown, SwipeUp };

TEST_F(TouchAreaTest, MainAreaGestureTable) {
    struct Case {
        const char* name;
        std::vector<pf::core::Signal<>*> before;  // dispatched in order before the gesture
        // Written straight into the game state, apart from the signals in `before`. Dispatching
        // `preSpin` here does not stand in for it, so a row that means "during a spin" sets both.
        bool spinning;
        Gesture gesture;
        const char* dispatched;  // nullptr: nothing
        const char* logged;      // nullptr: nothing
    };
    using S = SlotSignals;
    // Starting and stopping a spin send the same signal, so for those rows the log text is what
    // tells them apart.
    const Case cases[] = {
        {"tap spins", {}, false, Gesture::Tap, "spin", "start spin - tap"},
        {"tap during a spin stops it", {&S::preSpin}, true, Gesture::Tap, "spin", "stop spin - tap"},
        {"downward swipe spins", {}, false, Gesture::SwipeDown, "spin", "swipe down"},
        {"right swipe asks for the next game",
         {},
         false,
         Gesture::SwipeRight,
         "next",
         "next game - swipe right"},
        {"left swipe asks for the previous game",
         {},
         false,
         Gesture::SwipeLeft,
         "previous",
         "previous game - swipe left"},
        {"upward swipe does nothing", {}, false, Gesture::SwipeUp, nullptr, nullptr},
        {"side swipe during a spin is ignored", {&S::preSpin}, true, Gesture::SwipeRight, nullptr, nullptr},
        {"downward swipe during a spin is ignored",
         {&S::preSpin},
         true,
         Gesture::SwipeDown,
         nullptr,
         nullptr},
        {"swipes come back after the spin",
         {&S::preSpin, &S::postSpin},
         false,
         Gesture::SwipeLeft,
         "previous",
         "previous game - swipe left"},
        {"tap during auto-spin is ignored", {&S::autoSpinStarted}, true, Gesture::Tap, nullptr, nullptr},
        {"right swipe during auto-spin is ignored",
         {&S::autoSpinStarted},
         false,
         Gesture::SwipeRight,
         nullptr,
         nullptr},
        {"enabling controls during auto-spin leaves the area off",
         {&S::autoSpinStarted, &S::enableGameButtons},
         false,
         Gesture::Tap,
         nullptr,
         nullptr},
        {"the end of auto-spin turns the area on",
         {&S::autoSpinStarted, &S::autoSpinStopped},
         false,
         Gesture::Tap,
         "spin",
         "start spin - tap"},
        {"disabled controls ignore taps", {&S::disableGameButtons}, false, Gesture::Tap, nullptr, nullptr},
        {"disabled controls ignore swipes",
         {&S::disableGameButtons},
         false,
         Gesture::SwipeDown,
         nullptr,
         nullptr},
        {"enabled controls work again",
         {&S::disableGameButtons, &S::enableGameButtons},
         false,
         Gesture::Tap,
         "spin",
         "start spin - tap"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The area has to exist before the row's signals go out, since it learns of spins,
        // auto-spin and disabled controls by hearing them.
        auto area = makeMainArea();
        GameState::getInstance().isSpinning = c.spinning;
        for (auto* signal : c.before) signal->dispatch();
        // Cleared after the preparing signals, so that what is compared below comes from the
        // gesture alone.
        sent.clear();
        loggly->sent.clear();
        switch (c.gesture) {
            case Gesture::Tap:
                tapReels();
                break;
            case Gesture::SwipeRight:
                swipe(100, 0);
                break;
            case Gesture::SwipeLeft:
                swipe(-100, 0);
                break;
            case Gesture::SwipeDown:
                swipe(0, 60);
                break;
            case Gesture::SwipeUp:
                swipe(0, -60);
                break;
        }
        EXPECT_EQ(sent, c.dispatched ? std::vector<std::string>{c.dispatched} : std::vector<std::string>{});
        EXPECT_EQ(actions(), c.logged ? std::vector<std::string>{c.logged} : std::vector<std::string>{});
        // Without this the stage would keep the old area under the next row's one, and a single
        // gesture could be answered twice.
        area->removeFromParent();
        GameState::resetForTests();
    }
}

// The side swipe locks taps but not swipes: the tap adds nothing to `sent`, while the downward
// swipe still spins. `enableGameButtons` is what lifts the lock.
TEST_F(TouchAreaTest, ASideSwipeTurnsTapsOffUntilTheNewGameIsShown) {
    auto area = makeMainArea();
    swipe(-100, 0);
    tapReels();
    EXPECT_EQ(sent, (std::vector<std::string>{"previous"})) << "the tap before the new game is ignored";
    swipe(0, 60);
    EXPECT_EQ(sent.back(), "spin") << "a downward swipe is not a tap";
    SlotSignals::enableGameButtons.dispatch();
    sent.clear();
    tapReels();
    EXPECT_EQ(sent, (std::vector<std::string>{"spin"}));
}

TEST_F(TouchAreaTest, ASwipeThatLeadsNowhereGivesTheTapsBackAtOnce) {
    // A one-game catalogue: the loader wraps round to the game already shown and switches nothing.
    bool switching = false;
    int asked = 0;
    // These two listeners play the loader, and `switching` gets its answer only while the signal
    // is being dispatched. An area that asked before dispatching would read the old value.
    connections += SlotSignals::nextGame.add([&] { switching = false; });
    connections += SlotSignals::previousGame.add([&] { switching = true; });
    auto area = makeMainArea({.gameSwitchPending = [&] {
        ++asked;
        return switching;
    }});
    swipe(100, 0);
    EXPECT_EQ(asked, 1) << "asked after the loader has handled the swipe";
    EXPECT_TRUE(area->tapEnabled());
    tapReels();
    EXPECT_EQ(sent, (std::vector<std::string>{"next", "spin"}));

    // `switching` is still false when this swipe starts and turns true in the listener. Taps going
    // off therefore proves that the question came after the dispatch.
    swipe(-100, 0);  // this one leads to another game
    EXPECT_FALSE(area->tapEnabled());
    tapReels();
    EXPECT_EQ(sent.back(), "previous");
}

TEST_F(TouchAreaTest, MainAreaLiesBetweenTheBarsAndResizes) {
    auto area = makeMainArea();
    const auto bounds = area->area()->getBounds(stage.get());
    EXPECT_DOUBLE_EQ(bounds.x, 0);
    EXPECT_DOUBLE_EQ(bounds.y, SizeConfig::TOP_BAR_AREA * kStageH);
    EXPECT_DOUBLE_EQ(bounds.width, kStageW);
    // 320 x 479/768 is 199.58, and the fraction is dropped, not rounded up to 200. The y position
    // above is compared uncut.
    EXPECT_DOUBLE_EQ(bounds.height, 199) << "320 x (1 - 130/768 - 159/768), cut to whole pixels";
    // The area is fully transparent yet has to go on taking touches, so alpha must not be used to
    // switch it off.
    EXPECT_DOUBLE_EQ(area->area()->alpha(), 0);

    // A touch on the top bar's strip is not the reel area's.
    clock->advance(200);
    stage->tap(kStageW / 2, 20);
    EXPECT_TRUE(sent.empty());

    // The new size is stored before the signal goes out, because the signal carries no size and
    // the area has to find it in `SizeConfig`.
    SizeConfig::setStageSize(640, 480);
    SlotSignals::orientationChanged.dispatch();
    EXPECT_DOUBLE_EQ(area->area()->getBounds(stage.get()).width, 640);
}

TEST_F(TouchAreaTest, WithoutTheGestureFacilityTheAreaSaysWhyAndStaysQuiet) {
    // Undoes the install from `SetUp` before the area is made. Taps fall silent along with swipes,
    // so the area needs the facility for both.
    pf::gesture::GestureManager::instance().reset();
    auto area = makeMainArea();
    EXPECT_EQ(area->swipeGesture(), nullptr);
    EXPECT_TRUE(log->has("ERROR", "Unable to create swipe gestures gesture input is not installed"))
        << log->all();
    tapReels();
    EXPECT_TRUE(sent.empty());
}

TEST_F(TouchAreaTest, StageAreaTurnsACompletedTouchIntoItsSignalOnce) {
    pf::core::Signal<> closed;
    int closes = 0;
    connections += closed.add([&] { ++closes; });
    auto area = std::make_shared<StageClickArea>(closed);
    stage->addChild(area);
    EXPECT_EQ(area->goBackButton(), nullptr);
    EXPECT_DOUBLE_EQ(area->area()->getBounds(stage.get()).width, kStageW);
    EXPECT_DOUBLE_EQ(area->area()->getBounds(stage.get()).height, kStageH);

    // The point lies in the top strip that the reel area leaves out; this area covers the whole
    // stage and answers there too.
    stage->dispatchTouch(pf::display::TouchPhase::Began, 400, 20);
    EXPECT_EQ(closes, 0) << "only a completed touch counts";
    stage->dispatchTouch(pf::display::TouchPhase::Ended, 400, 20);
    EXPECT_EQ(closes, 1);

    // Both calls are repeated to show that they may be. A second listener from the double
    // `activate()` would take `closes` from 1 to 3 instead of 2.
    area->deactivate();
    area->deactivate();
    stage->tap(30, 300);
    EXPECT_EQ(closes, 1);
    area->activate();
    area->activate();
    stage->tap(30, 300);
    EXPECT_EQ(closes, 2) << "activated twice, still one listener";
}

TEST_F(TouchAreaTest, StageAreaGoBackButtonSendsTheSignalAndFollowsActivation) {
    pf::core::Signal<> closed;
    int closes = 0;
    connections += closed.add([&] { ++closes; });
    auto area = std::make_shared<StageClickArea>(closed, true);
    stage->addChild(area);
    const auto& button = area->goBackButton();
    ASSERT_NE(button, nullptr);
    // The button's height is scaled before it is taken from the stage height, which puts its lower
    // edge on the bottom of the stage.
    EXPECT_DOUBLE_EQ(button->y(), kStageH - StageClickArea::BUTTON_HEIGHT * SizeConfig::UI_SCALE_FACTOR);
    EXPECT_EQ(area->goBackLabel()->text(), "  GO\nBACK");

    // The button lies within the full-stage area, so one press could be counted by both. The owner
    // must hear it once.
    tap("goBackButton");
    EXPECT_EQ(closes, 1) << "one press reaches the owner once";

    // Deactivating has to silence both ways out, the button and the bare stage, so each is tapped
    // before the count is compared.
    area->deactivate();
    EXPECT_FALSE(button->isEnabled());
    tap("goBackButton");
    stage->tap(300, 100);
    EXPECT_EQ(closes, 1);

    area->activate();
    EXPECT_TRUE(button->isEnabled());
    stage->tap(300, 100);
    EXPECT_EQ(closes, 2);
}

}  // namespace
}  // namespace velloran
