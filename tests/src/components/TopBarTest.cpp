// The top bar and its level bar on a real stage, timed on the manual clocks: how the bar fills and
// levels up, what its label shows during a level boost, and how the bar's objects dim and hide
// around spins.
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "asset/GameSymbol.h"
#include "common/ClientConfig.h"
#include "common/SizeConfig.h"
#include "components/NextLevel.h"
#include "components/TopBar.h"
#include "games/common/slotmachineconfig/DefaultConfig.h"
#include "platform/display/Quad.h"
#include "platform/runtime/Runtime.h"
#include "tests/src/components/HubTestSupport.h"
#include "time/Ticker.h"
#include "tournaments/TournamentWidget.h"
#include "ui/ThemedButton.h"
#include "ui/ThemedLabel.h"

namespace velloran::test {
namespace {

// Stands for a value that was not given: a missing progress, or no start-up time in dimming(). It
// has to be tested with isnan, because NaN does not compare equal even to itself.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
using pf::display::TouchPhase;

class LevelBarTest : public HubTest {
protected:
    void SetUp() override {
        HubTest::SetUp();
        if (IsSkipped()) return;
        bar = std::make_shared<NextLevel>(main.loaders->getUi());
        stage->addChild(bar);
        // Keeps each message with its arguments in order of arrival, so tests can check both how
        // many were sent and at what moment.
        SlotSignals::showMessage.add([this](const std::string& text, bool keep, double seconds) {
            messages.push_back({text, keep, seconds});
        });
    }

    void TearDown() override {
        bar.reset();
        HubTest::TearDown();
    }

    // Fills in only the level, amount and progress; the other arguments are zero in these tests.
    static void update(int32_t level, double amount, double progress) {
        SlotSignals::updateNextLevelBonus.dispatch(level, amount, progress, 0, 0, 0);
    }
    // What the level keeper sends when a wager passes levels.
    static void levelUpTo(int32_t level, double amount, double progress) {
        // The order matters: levelUp comes before the update that carries the new progress. An
        // update to a new level without it leaves the bar as it was.
        SlotSignals::levelUp.dispatch(level, amount);
        update(level, amount, progress);
    }
    // The width of the bar is its fill, from 20 when empty to just under 160 when full.
    double fill() const { return bar->progressBar()->width(); }
    uint32_t colour() const { return bar->progressBar()->color(); }
    std::string text() const { return bar->levelText()->text(); }

    struct Message {
        std::string text;
        bool keep;
        double seconds;
    };
    std::shared_ptr<NextLevel> bar;
    std::vector<Message> messages;
};

TEST_F(LevelBarTest, FirstUpdateFillsToTheProgressWithAGreenHighlight) {
    struct Case {
        double progress;
        bool shown;
        double width;  // after the fill
    };
    // Widths follow 20 + 140 * progress, so 0.5 gives 90. A full bar is held at 0.999 of the
    // range, which is 159.86. A NaN or negative progress leaves the bar hidden, though the level
    // text is still written.
    const Case cases[] = {
        {0, true, 20}, {0.5, true, 90}, {1.0, true, 20 + 140 * 0.999}, {kNaN, false, 0}, {-0.2, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress);
        // Every case uses level 7, so the reset is needed to make each update count as the first
        // one.
        bar->reset();
        // Hidden by hand so that a bar left visible by an earlier case cannot be mistaken for one
        // this update has shown.
        bar->progressBar()->setVisible(false);
        update(7, 500, c.progress);
        EXPECT_EQ(text(), "LEVEL 7");
        EXPECT_EQ(bar->levelTextShadow()->text(), "LEVEL 7");
        EXPECT_EQ(bar->progressBar()->visible(), c.shown);
        if (!c.shown) continue;
        // The fill takes half a second. A tenth in, the highlight colour is on; when the remaining
        // 0.4 has passed, the plain green is back and no animation is left running.
        advance(0.1);
        EXPECT_EQ(colour(), NextLevel::PROGRESS_BAR_GREEN_HIGHLIGHT);
        advance(0.4);
        EXPECT_NEAR(fill(), c.width, 1e-6);
        EXPECT_EQ(colour(), NextLevel::PROGRESS_BAR_GREEN);
        EXPECT_EQ(bar->runningAnimations(), 0u);
    }
}

TEST(LevelBarFillTest, FillNeverLeavesItsRange) {
    EXPECT_DOUBLE_EQ(NextLevel::fillWidth(0), 20);
    EXPECT_DOUBLE_EQ(NextLevel::fillWidth(0.25), 55);
    EXPECT_DOUBLE_EQ(NextLevel::fillWidth(1), 20 + 140 * 0.999);
    // Progress beyond 1 is cut to the same width as a full bar: 7 gives 159.86, not 1000.
    EXPECT_DOUBLE_EQ(NextLevel::fillWidth(7), 20 + 140 * 0.999);
}

TEST_F(LevelBarTest, SameLevelRedrawsANewLevelWaitsForTheLevelUp) {
    update(3, 100, 0.25);
    advance(0.5);
    // The same level with more progress needs no levelUp: the bar goes from 55 to 90 by itself.
    update(3, 100, 0.5);
    advance(0.5);
    EXPECT_NEAR(fill(), 90, 1e-6);
    // A new level without its levelUp draws nothing: the level-up animation owns the redraw.
    update(4, 200, 0.75);
    advance(0.5);
    EXPECT_NEAR(fill(), 90, 1e-6);
    EXPECT_EQ(text(), "LEVEL 3");
}

TEST_F(LevelBarTest, LevelUpFillsThenShowsTheMessageAndRefills) {
    update(3, 100, 0.5);
    advance(0.5);
    // Starts from a settled fill of 90. The level-up has two halves: the bar first runs to its
    // end, and then restarts for the new level.
    levelUpTo(4, 12500, 0.25);
    // Halfway through the first part the bar is past 90 and no message has been sent, so the
    // message belongs to the end of the fill.
    advance(0.25);
    EXPECT_GT(fill(), 90);
    EXPECT_TRUE(messages.empty());
    advance(0.25);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "YOUR NEW LEVEL IS 4! YOU HAVE 12,500 COINS TO COLLECT!");
    EXPECT_TRUE(messages[0].keep);
    EXPECT_DOUBLE_EQ(messages[0].seconds, 2.5);
    EXPECT_EQ(text(), "LEVEL 4");
    EXPECT_LT(fill(), 20) << "the bar starts again from empty";
    // The refill takes another half second and stops at 20 + 140 * 0.25 = 55.
    advance(0.5);
    EXPECT_NEAR(fill(), 55, 1e-6);
}

TEST_F(LevelBarTest, LevelsPassedTogetherOrInARow) {
    update(3, 100, 0.5);
    advance(0.5);
    // Several levels with one wager: one animation, the message names the last.
    levelUpTo(6, 3000, 0.1);
    advance(0.5);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "YOUR NEW LEVEL IS 6! YOU HAVE 3,000 COINS TO COLLECT!");
    advance(0.5);

    // A second level-up while one runs completes the first at once (message, restart) and animates
    // again from there.
    levelUpTo(7, 4000, 0.2);
    // Stops 0.2 seconds into a half-second fill, so the next level-up surely meets a running one.
    advance(0.2);
    // The first level-up isn't dropped: its message for level 7 goes out inside this call, before
    // any time passes. The message for level 8 waits for its own fill.
    levelUpTo(8, 5000, 0.3);
    ASSERT_EQ(messages.size(), 2u) << "the running level-up ended at once";
    EXPECT_EQ(messages[1].text, "YOUR NEW LEVEL IS 7! YOU HAVE 4,000 COINS TO COLLECT!");
    advance(0.5);
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[2].text, "YOUR NEW LEVEL IS 8! YOU HAVE 5,000 COINS TO COLLECT!");
    EXPECT_EQ(text(), "LEVEL 8");
    advance(0.5);
    advance(0.5);
    // After the restart the bar ends at the progress of the last level-up, 20 + 140 * 0.3 = 62,
    // and not at the 0.2 of the one it cut short.
    EXPECT_NEAR(fill(), NextLevel::fillWidth(0.3), 1e-6);
    EXPECT_EQ(bar->runningAnimations(), 0u);
}

TEST_F(LevelBarTest, RedrawWaitsForTheForeground) {
    // While the app is inactive the update is only remembered. Activating draws it at once,
    // without a second update and without moving the clock.
    pf::runtime::Runtime::instance().notifyDeactivate();
    update(2, 10, 0.5);
    EXPECT_FALSE(bar->progressBar()->visible());
    EXPECT_EQ(text(), "");
    pf::runtime::Runtime::instance().notifyActivate();
    EXPECT_TRUE(bar->progressBar()->visible());
    EXPECT_EQ(text(), "LEVEL 2");
}

TEST_F(LevelBarTest, LevelBoostCyclesTheLabelAndTurnsTheBarOrange) {
    update(9, 100, 0.5);
    // Lets the first fill finish, so that the colours checked next come from the boost alone.
    advance(1);
    advance(1);
    // The odd half second keeps the ticks away from whole seconds. After the first tick 19.5
    // seconds are left, shown as "00:19".
    startLevelBoost(20.5);
    EXPECT_EQ(colour(), NextLevel::PROGRESS_BAR_LEVEL_BOOST) << "at once";
    ASSERT_NE(bar->levelBoostTicker(), nullptr);
    advance(0.1);
    EXPECT_EQ(colour(), NextLevel::PROGRESS_BAR_LEVEL_BOOST_HIGHLIGHT);
    advance(0.4);
    EXPECT_EQ(colour(), NextLevel::PROGRESS_BAR_LEVEL_BOOST);
    // The sparkle sits 2 to the left of the fill's end: 90 - 2 = 88.
    EXPECT_NEAR(bar->sparkle()->sprite()->x(), NextLevel::fillWidth(0.5) - 2, 1e-6) << "the sparkle follows";

    // Ticks at 20, 19, ... whole seconds left: each text stays 3 seconds, in the cycle the level,
    // "Level Boost!", the countdown.
    std::vector<std::string> shown;
    for (int i = 0; i < 9; ++i) {
        // This is the wall clock, which drives the countdown; the frame clock used for the fills
        // stands still during the loop. Shadow and text must change together on each tick.
        clock->advance(1000);
        shown.push_back(text());
        EXPECT_EQ(bar->levelTextShadow()->text(), text());
    }
    // Three ticks per text: the countdown at 19 to 17 seconds left, the level at 16 to 14, and the
    // boost text at 13 to 11.
    const std::vector<std::string> expected = {"00:19",        "00:18",        "00:17",
                                               "LEVEL 9",      "LEVEL 9",      "LEVEL 9",
                                               "Level Boost!", "Level Boost!", "Level Boost!"};
    EXPECT_EQ(shown, expected);

    promotion->current.reset();
    // Removing the event changes nothing until this signal makes the bar look again. It then stops
    // the ticker and brings back the green and the level.
    SlotSignals::updateLevelBoost.dispatch();
    EXPECT_EQ(bar->levelBoostTicker(), nullptr);
    EXPECT_EQ(colour(), NextLevel::PROGRESS_BAR_GREEN);
    EXPECT_EQ(text(), "LEVEL 9");
}

TEST_F(LevelBarTest, ResetForgetsTheLevelAndTheCountdown) {
    update(5, 100, 0.5);
    startLevelBoost(60);
    advance(1);
    advance(1);
    // Stops the countdown and returns level, amount and progress to their unset values. Level 2
    // can then be drawn after level 5 without a levelUp.
    bar->reset();
    EXPECT_EQ(bar->level(), -1);
    EXPECT_TRUE(std::isnan(bar->amount()));
    EXPECT_TRUE(std::isnan(bar->percentDecimals()));
    EXPECT_EQ(bar->levelBoostTicker(), nullptr);
    EXPECT_EQ(colour(), NextLevel::PROGRESS_BAR_LEVEL_BOOST) << "the look stays until the next update";
    // After a reset any level draws at once, as the first update does.
    update(2, 10, 0.25);
    EXPECT_EQ(text(), "LEVEL 2");
    advance(0.5);
    EXPECT_NEAR(fill(), 55, 1e-6);
}

TEST_F(LevelBarTest, TouchJustOutsideTheBarOpensTheProfile) {
    int opened = 0;
    SlotSignals::showUserDialog.add([&opened] { ++opened; });
    bar->setPosition(100, 100);
    // The zone's bounds on the stage are read after a frame, when the bar's new position has been
    // laid out.
    frame();
    // The zone reaches a tenth of the bar's size beyond it on every side.
    const auto zone = bar->touchZone()->getBounds(stage.get());
    // The zone is 1.2 times the bar's size, so dividing by 1.2 gives the bar and a tenth of that
    // the margin. A margin above 2 ensures that the point 1 inside the zone's edge lies outside
    // the bar itself.
    ASSERT_GT(zone.width / 1.2 * 0.1, 2);
    stage->dispatchTouch(TouchPhase::Began, zone.x + 1, zone.y + zone.height / 2);
    stage->dispatchTouch(TouchPhase::Ended, zone.x + 1, zone.y + zone.height / 2);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(actions(), std::vector<std::string>{"show profile - button"});
    // Five beyond the zone's edge the touch must do nothing, so the counter stays at one.
    stage->dispatchTouch(TouchPhase::Began, zone.x - 5, zone.y + zone.height / 2);
    EXPECT_EQ(opened, 1);
}

class TopBarTest : public HubTest {
protected:
    void SetUp() override {
        HubTest::SetUp();
        SizeConfig::WIDESCREEN = false;
    }
    void TearDown() override {
        bar.reset();
        HubTest::TearDown();
    }

    // Kept out of SetUp because the bar reads the switches while it is built: with tournaments off
    // it has no widget. Tests set their flags first and then call this.
    void makeBar() {
        bar = std::make_shared<TopBar>(main.loaders->getUi(), SizeConfig::UI_SCALE_FACTOR, nullptr);
        stage->addChild(bar);
    }

    static std::shared_ptr<DimmingConfig> dimming(bool wide, bool standard, bool left, bool right,
                                                  double alpha, double startup = kNaN) {
        pf::json::Value settings{{"widescreen", wide},
                                 {"standardscreen", standard},
                                 {"leftObjects", left},
                                 {"rightObjects", right},
                                 {"alpha", alpha}};
        // The key is left out when no time is given, so the config sees a game without start-up
        // dimming and not one with a NaN duration.
        if (!std::isnan(startup)) settings["hideDurationStartup"] = startup;
        return std::make_shared<DimmingConfig>(settings);
    }

    struct Alphas {
        double level;
        double tournament;
        double connect;
        // Compares the doubles exactly. That works because the opacities are set outright and not
        // reached through a tween.
        bool operator==(const Alphas&) const = default;
    };
    // Reads all three objects without a null check, so it needs a guest login and tournaments
    // switched on; otherwise the button or the widget does not exist.
    Alphas alphas() const {
        return {bar->nextLevel()->alpha(), bar->tournamentWidget()->alpha(), bar->connectButton()->alpha()};
    }

    std::shared_ptr<TopBar> bar;
};

TEST_F(TopBarTest, DimsDuringSpinsAsTheGameAsks) {
    struct Case {
        const char* name;
        bool widescreenScreen;
        bool wide, standard, left, right;
        Alphas dimmed;
    };
    // The left side is the level bar and the tournament widget, the right side the connect button.
    // The game's 0.5 applies to the widget and the button, while the level bar goes to 0.3.
    const Case cases[] = {
        {"both sides on a 4:3 screen", false, false, true, true, true, {0.3, 0.5, 0.5}},
        {"left only", false, false, true, true, false, {0.3, 0.5, 1}},
        {"right only", false, false, true, false, true, {1, 1, 0.5}},
        {"wide screens only, on 4:3", false, true, false, true, true, {1, 1, 1}},
        {"wide screens only, on a wide screen", true, true, false, true, true, {0.3, 0.5, 0.5}},
        {"standard only, on a wide screen", true, false, true, true, true, {1, 1, 1}},
    };
    ClientConfig::guest = true;
    ClientConfig::enableTournaments = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The kind of screen is set before the bar is made, and each case gets a new bar, so no
        // case inherits dimming from the one before.
        SizeConfig::WIDESCREEN = c.widescreenScreen;
        makeBar();
        bar->populate(dimming(c.wide, c.standard, c.left, c.right, 0.5));
        EXPECT_EQ(alphas(), (Alphas{1, 1, 1})) << "nothing dims before a spin";
        SlotSignals::preSpin.dispatch();
        EXPECT_EQ(alphas(), c.dimmed);
        SlotSignals::postSpin.dispatch();
        EXPECT_EQ(alphas(), (Alphas{1, 1, 1}));
        // The old bar leaves the stage before the next one replaces it, so only one is on the
        // stage at a time.
        stage->removeChild(bar.get());
    }
    // A static shared with other tests, so it is put back after the last case.
    SizeConfig::WIDESCREEN = false;
}

TEST_F(TopBarTest, StartupDimmingAndAutoSpinKeepObjectsDimmed) {
    ClientConfig::guest = true;
    ClientConfig::enableTournaments = true;
    makeBar();
    bar->populate(dimming(false, true, true, true, 0.4, 3));
    EXPECT_EQ(alphas(), (Alphas{0.3, 0.4, 0.4})) << "dimmed when the game is set up";
    // The start-up time is 3 seconds: still dimmed at 2.9, restored by 3.1. The level bar is at
    // 0.3 here too, although this game asks for 0.4.
    advance(2.9);
    EXPECT_EQ(alphas().level, 0.3);
    advance(0.2);
    EXPECT_EQ(alphas(), (Alphas{1, 1, 1}));

    // A spin within the start-up time takes over: the restore comes at its end.
    bar->setSlotMachineConfig(dimming(false, true, true, true, 0.4, 3));
    // The spin begins 1 second into the 3. The next 5 seconds run well past the planned restore,
    // so the bar would be bright again if the spin had not cancelled it.
    advance(1);
    SlotSignals::preSpin.dispatch();
    advance(5);
    EXPECT_EQ(alphas().level, 0.3) << "the start-up restore was cancelled by the spin";
    SlotSignals::postSpin.dispatch();
    EXPECT_EQ(alphas(), (Alphas{1, 1, 1}));

    // Auto-spin: dimmed from the first spin until the first spin end after it stopped.
    SlotSignals::autoSpinStarted.dispatch();
    for (int spin = 0; spin < 3; ++spin) {
        SlotSignals::preSpin.dispatch();
        SlotSignals::postSpin.dispatch();
        // Outside auto-spin each postSpin restores the objects. Here they stay dimmed between
        // spins, so they do not flicker from one spin to the next.
        EXPECT_EQ(alphas().level, 0.3);
    }
    // Stopping does not restore by itself, since the last spin may still be running. The postSpin
    // after it does.
    SlotSignals::autoSpinStopped.dispatch();
    EXPECT_EQ(alphas().level, 0.3);
    SlotSignals::postSpin.dispatch();
    EXPECT_EQ(alphas(), (Alphas{1, 1, 1}));

    // A game without settings stops the dimming.
    bar->setSlotMachineConfig(std::make_shared<DefaultConfig>());
    // With a config that has no dimming settings a spin must leave everything at full opacity,
    // whatever the previous game asked for.
    SlotSignals::preSpin.dispatch();
    EXPECT_EQ(alphas(), (Alphas{1, 1, 1}));
}

TEST_F(TopBarTest, ReelDanceHidesWithoutTouchingOpacity) {
    ClientConfig::guest = true;
    ClientConfig::enableTournaments = true;
    makeBar();
    bar->populate(dimming(false, true, true, true, 0.5));
    SlotSignals::preSpin.dispatch();
    // Hiding works through visibility alone and comes on top of the spin's dimming. The opacities
    // are the same while hidden, so the two states can end independently.
    SlotSignals::hideOverlayObjects.dispatch();
    EXPECT_FALSE(bar->nextLevel()->visible());
    EXPECT_FALSE(bar->tournamentWidget()->visible());
    EXPECT_FALSE(bar->connectButton()->visible());
    EXPECT_EQ(alphas(), (Alphas{0.3, 0.5, 0.5}));
    SlotSignals::showOverlayObjects.dispatch();
    EXPECT_TRUE(bar->nextLevel()->visible());
    EXPECT_TRUE(bar->tournamentWidget()->visible());
    EXPECT_TRUE(bar->connectButton()->visible());
}

TEST_F(TopBarTest, ConnectButtonAndTournamentWidgetFollowTheLoginAndTheSwitch) {
    int connects = 0;
    // Replaces the real opener with a counter, so no login starts. HubTest's teardown puts the
    // table back.
    UIDialogOpeners::table().connectWithFacebook = [&connects] { ++connects; };
    ClientConfig::guest = true;
    ClientConfig::enableTournaments = false;
    makeBar();
    EXPECT_EQ(bar->tournamentWidget(), nullptr);
    bar->populate(nullptr);
    // Keeps its own reference to the button. After the bar drops it, the test can still press it
    // and compare it with its successor.
    auto button = bar->connectButton();
    ASSERT_NE(button, nullptr);
    EXPECT_DOUBLE_EQ(button->x(), SizeConfig::STAGE_WIDTH - 200 - 14);
    EXPECT_DOUBLE_EQ(button->y(), 14);
    // Its skin is plain: the label says what it does.
    EXPECT_NE(button->label().find("CONNECT"), std::string::npos);
    button->onTriggered.dispatch();
    EXPECT_EQ(connects, 1);

    // The guest connected: the button goes at the next populate, and comes back for a new guest.
    ClientConfig::guest = false;
    // The login is looked at only when populate() runs; changing the flag alone leaves the button
    // where it is.
    bar->populate(nullptr);
    EXPECT_EQ(bar->connectButton(), nullptr);
    EXPECT_EQ(button->parent(), nullptr);
    button->onTriggered.dispatch();
    EXPECT_EQ(connects, 1) << "the removed button opens nothing";
    ClientConfig::guest = true;
    bar->populate(nullptr);
    EXPECT_NE(bar->connectButton(), nullptr);
    // The old button is still held, so its address cannot be reused and a different pointer proves
    // that a new button was built.
    EXPECT_NE(bar->connectButton(), button);

    // The signal alone creates the widget: ClientConfig's switch is still off in this test. A
    // repeated signal keeps the existing widget.
    SlotSignals::enableTournaments.dispatch();
    auto widget = bar->tournamentWidget();
    ASSERT_NE(widget, nullptr);
    EXPECT_DOUBLE_EQ(widget->x(), 19);
    EXPECT_DOUBLE_EQ(widget->y(), 97);
    SlotSignals::enableTournaments.dispatch();
    EXPECT_EQ(bar->tournamentWidget(), widget) << "one widget at a time";
    // Takes the widget off the bar and lets go of it. The next enable then builds a new one and
    // does not bring the old one back.
    SlotSignals::disableTournaments.dispatch();
    EXPECT_EQ(bar->tournamentWidget(), nullptr);
    EXPECT_EQ(widget->parent(), nullptr);
    SlotSignals::enableTournaments.dispatch();
    EXPECT_NE(bar->tournamentWidget(), widget);
}

}  // namespace
}  // namespace velloran::test
