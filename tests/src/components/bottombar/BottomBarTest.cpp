// The bottom bar: its layout on three screens, the spin button through the spin cycle and
// auto-spin, the taps and what they send, and CHANGE SLOT's choice between the rating prompt and
// the game selector.
#include "components/bottombar/BottomBar.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "asset/Scale3Asset.h"
#include "asset/Scale9Asset.h"
#include "common/GameConfig.h"
#include "components/bottombar/BottomBarFactory.h"
#include "components/bottombar/NumberContainer.h"
#include "platform/text/TextField.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/TextRenderer.h"
#include "tests/src/components/bottombar/BottomBarTestSupport.h"
#include "theme/StyleNames.h"
#include "ui/BalanceContainer.h"
#include "ui/ThemedButton.h"
#include "ui/ThemedLabel.h"

namespace velloran::test {
namespace {

using ::testing::ElementsAre;

// ---- Layout ----

struct LayoutCase {
    const char* name;
    int32_t width;
    int32_t height;
    // Widths of offer, COLLECT BONUS, BUY COINS, PAY TABLE, CHANGE SLOT, SPIN in pixels.
    std::vector<double> buttonWidths;
    // The stage height less the bar's height, in pixels: 768 - 169 = 599 on the reference screen.
    double barY;
    // Already scaled to pixels, unlike the distance in the next field, which the test multiplies
    // by the scale factor.
    double fieldHeight;
    double fieldsAboveBackground;  // reference units
    // COINS, WIN, BET as shares of the field width.
    std::vector<double> fieldShares;
};

void PrintTo(const LayoutCase& c, std::ostream* out) {
    *out << c.name;
}

class BottomBarLayout : public BottomBarTest, public ::testing::WithParamInterface<LayoutCase> {};

// Checks the row from left to right and then the fields above it. Button positions are relative to
// the button row and field positions to the field row, so each comparison adds the row's own
// offset first.
TEST_P(BottomBarLayout, SpreadsTheButtonsOverTheLongSideAndTheFieldsUpToChangeSlot) {
    const LayoutCase& c = GetParam();
    screen(c.width, c.height);
    BottomBar& made = makeBar();
    const double s = SizeConfig::UI_SCALE_FACTOR;
    const double longSide = SizeConfig::getLongSide();
    const double height = made.barHeight();

    EXPECT_DOUBLE_EQ(made.x(), 0);
    EXPECT_DOUBLE_EQ(made.y(), c.barY) << "the bar stands on the stage's bottom edge";
    EXPECT_DOUBLE_EQ(made.background()->y(), height - 104 * s);
    EXPECT_DOUBLE_EQ(made.background()->width(), longSide);
    // The shadow's lower edge meets the background's upper edge, with neither a gap nor an
    // overlap.
    EXPECT_NEAR(made.frameShadow()->y() + made.frameShadow()->height(), made.background()->y(), 1e-9);

    const std::vector<std::shared_ptr<pf::ui::Button>> buttons{
        made.specialOfferButton(), made.collectButton(), made.buyCoinsButton(),
        made.payTableButton(),     made.gamesButton(),   made.spinButton()};
    const double sum = std::accumulate(c.buttonWidths.begin(), c.buttonWidths.end(), 0.0);
    // Six buttons leave seven equal gaps, counting one at each end. On the reference screen the
    // widths add up to 946, so a gap is (1024 - 946) / 7, about 11.14 pixels.
    const double gap = (longSide - sum) / 7;
    const double rowX = made.buttonRow()->x();
    EXPECT_NEAR(rowX, gap, 1e-6) << "one gap left of the offer button";
    // Starts at 0 and not at the gap, because the row itself is already moved right by one gap.
    double expectedX = 0;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        SCOPED_TRACE(buttons[i]->name());
        EXPECT_NEAR(buttons[i]->width(), c.buttonWidths[i], 1e-6);
        // SPIN, the last of the six, is 163 units high and the others 86. They line up at the
        // bottom, so the taller SPIN rises above its neighbours.
        EXPECT_NEAR(buttons[i]->height(), (i == 5 ? 163 : 86) * s, 1e-9);
        EXPECT_NEAR(buttons[i]->x(), expectedX, 1e-6);
        EXPECT_NEAR(made.buttonRow()->y() + buttons[i]->y() + buttons[i]->height(), height - 5 * s, 1e-6)
            << "bottom edges 5 s above the bar's bottom";
        expectedX += c.buttonWidths[i] + gap;
    }
    EXPECT_NEAR(rowX + buttons[5]->x() + buttons[5]->width() + gap, longSide, 1e-6)
        << "one gap right of SPIN";

    // The field row starts 10 s inside the button row and ends 4 s before CHANGE SLOT's right
    // edge, which takes 14 s off the width up to that edge. If either inset changes, this number
    // has to change with it.
    const double fieldWidth = made.gamesButton()->x() + made.gamesButton()->width() - 14 * s;
    const std::vector<pf::display::DisplayObject*> fields{
        made.balanceContainer().get(), made.winContainer().get(), made.betContainer().get()};
    const auto& row = *made.fieldRow();
    EXPECT_NEAR(row.x(), rowX + 10 * s, 1e-9);
    EXPECT_NEAR(row.y() + row.height(), made.background()->y() - c.fieldsAboveBackground * s, 1e-6);
    // The shares deliberately add up to less than one. At the reference size they are 777 / 824,
    // and the remaining 47 / 824 of the field width goes to the two gaps.
    for (std::size_t i = 0; i < fields.size(); ++i) {
        EXPECT_NEAR(fields[i]->width(), c.fieldShares[i] * fieldWidth, 1e-6) << i;
        EXPECT_NEAR(fields[i]->height(), c.fieldHeight, 1e-6) << i;
    }
    EXPECT_NEAR(row.x() + fields[2]->x() + fields[2]->width(),
                rowX + made.gamesButton()->x() + made.gamesButton()->width() - 4 * s, 1e-6)
        << "BET ends 4 s left of CHANGE SLOT's right edge";
    const auto betButton = find("betButton");
    // Stops here if the arrow button is not found, because the following checks dereference it.
    ASSERT_TRUE(betButton);
    EXPECT_NEAR(betButton->x() + betButton->width(), made.betContainer()->frameWidth() - 5 * s, 1e-6);
    // The 24 s are two margins of 12 s, one before the digits and one between them and the arrow
    // button. The last 5 s are the button's distance from the frame's right edge.
    EXPECT_NEAR(made.betContainer()->valueGroup()->explicitWidth(),
                made.betContainer()->frameWidth() - 24 * s - betButton->width() - 5 * s, 1e-6)
        << "the bet digits end 12 s left of the arrow button";
    // Equal gaps alone would also hold if the fields overlapped by equal amounts, so this makes
    // sure that the first gap is positive.
    EXPECT_LT(fields[0]->x() + fields[0]->width(), fields[1]->x());
    EXPECT_NEAR(fields[1]->x() - (fields[0]->x() + fields[0]->width()),
                fields[2]->x() - (fields[1]->x() + fields[1]->width()), 1e-6)
        << "the rest of the width shared by the two gaps";
}

// The wide screen's height against the reference height, about 0.833. Its width ratio is 1136 /
// 1024, about 1.109, so the two directions scale differently there.
constexpr double kWideS = 640.0 / 768;

// The wide screen mixes both ratios: offer and SPIN follow the width, bar and field heights follow
// the height, and the four middle buttons are 140 each. The widths add up to about 1045.9, which
// leaves gaps of about 12.87 pixels. The tablet is the reference screen doubled, so its widths,
// bar height and field height are twice as large, while the shares and the distance in reference
// units stay the same.
INSTANTIATE_TEST_SUITE_P(Screens, BottomBarLayout,
                         ::testing::Values(LayoutCase{"Reference1024x768",
                                                      1024,
                                                      768,
                                                      {275, 112, 172, 112, 112, 163},
                                                      768 - 169,
                                                      48,
                                                      9,
                                                      {257.0 / 824, 288.0 / 824, 232.0 / 824}},
                                           LayoutCase{
                                               "Wide1136x640",
                                               1136,
                                               640,
                                               {275.0 / 1024 * 1136, 140, 140, 140, 140, 163.0 / 1024 * 1136},
                                               640 - 159 * kWideS,
                                               40 * kWideS,
                                               7,
                                               {276.0 / 908, 311.0 / 908, 249.0 / 908}},
                                           LayoutCase{"Tablet2048x1536",
                                                      2048,
                                                      1536,
                                                      {550, 224, 344, 224, 224, 326},
                                                      1536 - 169 * 2,
                                                      96,
                                                      9,
                                                      {257.0 / 824, 288.0 / 824, 232.0 / 824}}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// A hidden offer button still takes part in the layout. COLLECT BONUS stays at 275 plus one gap of
// 78 / 7, so the row does not jump when an offer appears.
TEST_F(BottomBarTest, TheOfferButtonKeepsItsPlaceWhileHidden) {
    BottomBar& made = makeBar();
    EXPECT_FALSE(made.specialOfferButton()->visible());
    EXPECT_NEAR(made.collectButton()->x(), 275 + 78.0 / 7, 1e-6);
}

// Every label of the bar, whatever its text, stands inside its button: wrapped between words and,
// where a word is wider than the button, drawn smaller.
TEST_F(BottomBarTest, EveryLabelStaysInsideItsButtonOnEveryScreen) {
    // Sizes are tried within one test, so the screen is set and a new bar made on each pass of the
    // outer loop.
    const struct {
        int32_t width;
        int32_t height;
    } screens[] = {{1024, 768}, {1136, 640}, {2048, 1536}};
    const struct {
        const char* label;
        const char* button;
    } labels[] = {
        {"collectButtonLabel", "collectButton"},
        {"buyCoinsButtonLabel", "buyCoinsButton"},
        {"payTableButtonLabel", "payTableButton"},
        {"gamesButtonLabel", "gamesButton"},
        {"spinLabel", "spinButton"},
        {"autoSpinHint", "spinButton"},
    };
    for (const auto& size : screens) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        screen(size.width, size.height);
        BottomBar& made = makeBar();
        // Both hints are combined with a short and a long SPIN text, since the two labels share
        // one button. Each screen therefore goes through four combinations, with all six labels
        // checked in each.
        for (const char* hint : {"HOLD FOR AUTO", "TOUCH TO STOP AUTO"}) {
            made.factory().updateAutoSpinButtonLabel(hint);
            for (const char* spin : {"SPIN", "12 FREESPINS"}) {
                made.factory().updateSpinButtonLabel(spin);
                // The texts have just changed, so a frame has to pass before the labels are
                // measured.
                frame();
                for (const auto& c : labels) {
                    SCOPED_TRACE(std::string(c.label) + " with " + hint + " / " + spin);
                    const auto label = find<ThemedLabel>(c.label);
                    const auto button = find<pf::ui::Control>(c.button);
                    ASSERT_TRUE(label && button);
                    // The bounds are taken in the button's own coordinates, so they can be
                    // compared directly with 0 and the button's size. The half pixel on each side
                    // allows for rounding.
                    const pf::display::Rectangle box = label->getBounds(button.get());
                    EXPECT_GE(box.x, -0.5);
                    EXPECT_LE(box.x + box.width, button->actualWidth() + 0.5);
                    EXPECT_GE(box.y, -0.5);
                    EXPECT_LE(box.y + box.height, button->actualHeight() + 0.5);
                    // A label's box can lie inside the button while its text runs out of the box,
                    // so the text width is checked separately.
                    EXPECT_LE(label->textRenderer().textField().textWidth(), label->actualWidth() + 0.5)
                        << "the text runs past its label";
                }
            }
        }
    }
}

// ---- The spin cycle ----

// One step of a spin cycle and what SPIN and the utilities show after it.
struct SpinStep {
    const char* what;
    // Receives the fixture, so a step can move time forward as well as dispatch signals.
    std::function<void(BottomBarTest&)> act;
    const char* label;
    const char* hint;
    // Selected stands for auto-spin running. An ordinary spin changes the label to STOP but leaves
    // this false.
    bool selected;
    bool spinEnabled;
    // One flag for CHANGE SLOT, PAY TABLE, the bet list and touches on the bet field, which must
    // switch together.
    bool utilitiesOn;
};

class BottomBarSpin : public BottomBarTest {
protected:
    // Plays all steps on one bar, so each step starts from the state the previous one left, and
    // the order of the steps is part of the test. The trace names the step that failed.
    void play(const std::vector<SpinStep>& steps) {
        BottomBar& made = makeBar();
        for (const SpinStep& step : steps) {
            SCOPED_TRACE(step.what);
            step.act(*this);
            EXPECT_EQ(made.factory().spinButtonLabel(), step.label);
            EXPECT_EQ(made.factory().autoSpinButtonLabel(), step.hint);
            EXPECT_EQ(made.spinButton()->isSelected(), step.selected);
            EXPECT_EQ(made.spinButton()->isEnabled(), step.spinEnabled);
            EXPECT_EQ(made.gamesButton()->isEnabled(), step.utilitiesOn);
            EXPECT_EQ(made.payTableButton()->isEnabled(), step.utilitiesOn);
            EXPECT_EQ(made.betLevelList()->isEnabled(), step.utilitiesOn);
            EXPECT_EQ(made.betContainer()->touchable(), step.utilitiesOn);
            // BUY COINS and COLLECT BONUS are not among the utilities: they must stay enabled
            // after every step, even in mid-spin.
            EXPECT_TRUE(made.buyCoinsButton()->isEnabled());
            EXPECT_TRUE(made.collectButton()->isEnabled());
        }
    }
    // Static, so that the step lambdas can call it without capturing the fixture.
    static void send(pf::core::Signal<>& signal) { signal.dispatch(); }
};

// The end of a spin gives back the label and the utilities at once, but SPIN itself only after the
// lock. The times add up: 140 ms is still inside the 150, and 20 more make 160, just past it.
TEST_F(BottomBarSpin, ASpinLocksSpinFor150MsAfterItsEnd) {
    play({
        {"idle", [](auto&) {}, "SPIN", "HOLD FOR AUTO", false, true, true},
        {"preSpin", [](auto&) { send(SlotSignals::preSpin); }, "STOP", "HOLD FOR AUTO", false, true, false},
        {"postSpin", [](auto&) { send(SlotSignals::postSpin); }, "SPIN", "HOLD FOR AUTO", false, false, true},
        {"140 ms later", [](auto& t) { t.pass(140); }, "SPIN", "HOLD FOR AUTO", false, false, true},
        {"160 ms later", [](auto& t) { t.pass(20); }, "SPIN", "HOLD FOR AUTO", false, true, true},
    });
}

// Two reasons can keep SPIN disabled, the lock and the disabled game buttons. The 200 ms outlast
// the lock, yet its end must not enable SPIN while the other reason holds. Only enableGameButtons
// does that.
TEST_F(BottomBarSpin, DisablingGameButtonsDuringTheLockHoldsSpinUntilTheyAreEnabled) {
    play({
        {"postSpin", [](auto&) { send(SlotSignals::postSpin); }, "SPIN", "HOLD FOR AUTO", false, false, true},
        {"disable", [](auto&) { send(SlotSignals::disableGameButtons); }, "SPIN", "HOLD FOR AUTO", false,
         false, false},
        {"lock ends", [](auto& t) { t.pass(200); }, "SPIN", "HOLD FOR AUTO", false, false, false},
        {"enable", [](auto&) { send(SlotSignals::enableGameButtons); }, "SPIN", "HOLD FOR AUTO", false, true,
         true},
    });
}

// During auto-spin a postSpin changes nothing: STOP stays, the utilities stay off, and SPIN is not
// locked, so the player can stop at any time. The stop arrives after a preSpin with no postSpin
// following, and still brings the idle state straight away.
TEST_F(BottomBarSpin, AutoSpinKeepsStopUntilItEndsAndThenGoesIdleWithoutALock) {
    play({
        {"started", [](auto&) { send(SlotSignals::autoSpinStarted); }, "SPIN", "TOUCH TO STOP AUTO", true,
         true, false},
        {"preSpin", [](auto&) { send(SlotSignals::preSpin); }, "STOP", "TOUCH TO STOP AUTO", true, true,
         false},
        {"postSpin", [](auto&) { send(SlotSignals::postSpin); }, "STOP", "TOUCH TO STOP AUTO", true, true,
         false},
        {"next preSpin", [](auto&) { send(SlotSignals::preSpin); }, "STOP", "TOUCH TO STOP AUTO", true, true,
         false},
        {"stopped mid-spin", [](auto&) { send(SlotSignals::autoSpinStopped); }, "SPIN", "HOLD FOR AUTO",
         false, true, true},
    });
}

// With the flag true the count is written at once. With false it waits: the 4 arrives while the
// label reads STOP and appears at the next postSpin. Hiding with false works the same way, so STOP
// stays until the spin ends and only then becomes SPIN.
TEST_F(BottomBarSpin, FreeSpinLabelsAreSmallAndFollowTheApplyNowFlag) {
    // Builds the payload the signal carries, an object with the spins left under "value".
    const auto grant = [](double left) { return pf::json::Value{{"value", left}}; };
    play({
        {"granted now", [&](auto&) { SlotSignals::showFreespins.dispatch(grant(5), true); }, "5 FREESPINS",
         "HOLD FOR AUTO", false, true, true},
        {"preSpin", [](auto&) { send(SlotSignals::preSpin); }, "STOP", "HOLD FOR AUTO", false, true, false},
        {"count later", [&](auto&) { SlotSignals::showFreespins.dispatch(grant(4), false); }, "STOP",
         "HOLD FOR AUTO", false, true, false},
        {"postSpin", [](auto&) { send(SlotSignals::postSpin); }, "4 FREESPINS", "HOLD FOR AUTO", false, false,
         true},
        {"last used",
         [](auto& t) {
             // Outlasts the lock set by the postSpin one step earlier, as this step expects SPIN
             // to be enabled.
             t.pass(200);
             send(SlotSignals::preSpin);
             SlotSignals::hideFreespins.dispatch(false);
         },
         "STOP", "HOLD FOR AUTO", false, true, false},
        {"its end", [](auto&) { send(SlotSignals::postSpin); }, "SPIN", "HOLD FOR AUTO", false, false, true},
    });
    // Kept as a reference and read again after the next dispatch, so it has to show the label's
    // current styles and not a copy. The bar is still the one that play() made.
    const auto& styles = bar->factory().spinLabel()->styleNameList();
    EXPECT_TRUE(styles.contains(StyleNames::HEAVY_48_FIXED_WHITE_CENTER));
    EXPECT_FALSE(styles.contains(StyleNames::HEAVY_20_FIXED_WHITE_CENTER));
    // Either size must replace the other. If both style names stayed on the label, the list would
    // no longer say which one applies.
    SlotSignals::showFreespins.dispatch(grant(12), true);
    EXPECT_TRUE(styles.contains(StyleNames::HEAVY_20_FIXED_WHITE_CENTER));
    EXPECT_FALSE(styles.contains(StyleNames::HEAVY_48_FIXED_WHITE_CENTER));
}

// Only the text waits. The utilities go off at once in the background, while the label keeps SPIN
// until the app is active again and then shows STOP, the state reached in the meantime.
TEST_F(BottomBarSpin, LabelsChangedInTheBackgroundWaitForTheReturn) {
    play({
        {"away",
         [](auto&) {
             setActive(false);
             send(SlotSignals::preSpin);
         },
         "SPIN", "HOLD FOR AUTO", false, true, false},
        {"back", [](auto&) { setActive(true); }, "STOP", "HOLD FOR AUTO", false, true, false},
    });
}

// ---- Taps ----

TEST_F(BottomBarTest, SpinTapsNameWhatTheyStopOrStart) {
    makeBar();
    // The flags are set by hand, because the button only reports the tap and does not change them
    // itself. In the third tap both are true, and auto-spin decides the name of the action. The
    // signal is the same in all three cases.
    GameState& state = GameState::getInstance();
    tap("spinButton");
    state.isSpinning = true;
    tap("spinButton");
    state.isAutoSpinning = true;
    tap("spinButton");
    EXPECT_THAT(actions(),
                ElementsAre("start spin - button", "stop spin - button", "stop autospin - button"));
    EXPECT_THAT(takeSent(), ElementsAre("spinButtonPressed", "spinButtonPressed", "spinButtonPressed"));
}

// The hold must replace the tap. If the release also counted, a "start spin - button" action and a
// spinButtonPressed would follow the two entries expected here.
TEST_F(BottomBarTest, HoldingSpinStartsAutoSpinAndTheReleaseIsNoTap) {
    BottomBar& made = makeBar();
    hold(*made.spinButton(), 800);
    EXPECT_THAT(actions(), ElementsAre("start autospin - button"));
    EXPECT_THAT(takeSent(), ElementsAre("spinButtonHeld"));
    EXPECT_FALSE(made.spinButton()->isSelected()) << "only autoSpinStarted selects it";
}

// The first tap comes 50 ms into the lock and is dropped, not kept for later. Another 150 ms bring
// the total to 200, past the lock, and only the new tap sends the signal.
TEST_F(BottomBarTest, ASecondTapWithinTheLockDoesNothing) {
    makeBar();
    SlotSignals::postSpin.dispatch();
    run(50);
    tap("spinButton");
    EXPECT_TRUE(takeSent().empty());
    run(150);
    tap("spinButton");
    EXPECT_THAT(takeSent(), ElementsAre("spinButtonPressed"));
}

TEST_F(BottomBarTest, UtilityTapsSendTheirSignals) {
    makeBar();
    // Gives the pay table a game to name. The expected text is read from GameConfig, so the test
    // checks that the signal carries the current game without relying on how it is stored.
    SlotSignals::updateCurrentGame.dispatch("noble_hues");
    tap("collectButton");
    tap("buyCoinsButton");
    tap("payTableButton");
    EXPECT_THAT(actions(), ElementsAre("show bonus dialog", "show store - button", "toggle paytable"));
    // The single stopAutoSpin belongs to COLLECT BONUS and comes before its dialog. The other two
    // buttons send only their own signal.
    EXPECT_THAT(takeSent(), ElementsAre("stopAutoSpin", "showBonusDialog", "showBuyCoinsDialog",
                                        "togglePayTable " + GameConfig::getInstance().getCurrentGame()));
}

// ---- CHANGE SLOT ----

struct ChangeSlotCase {
    const char* name;
    int32_t sessions;
    bool rated;
    bool winning;
    // True only when the player is winning, has not rated yet and has enough sessions.
    bool asksForRating;
};

void PrintTo(const ChangeSlotCase& c, std::ostream* out) {
    *out << c.name;
}

class BottomBarChangeSlot : public BottomBarTest, public ::testing::WithParamInterface<ChangeSlotCase> {};

// The player and the session are set up before the bar is made and tapped. In both outcomes
// auto-spin is stopped first, and exactly one of prompt and selector follows.
TEST_P(BottomBarChangeSlot, AsksForARatingInAWinningSessionElseOpensTheSelector) {
    const ChangeSlotCase& c = GetParam();
    player->numberOfSessions = c.sessions;
    player->hasRated = c.rated;
    main.winning = c.winning;
    BottomBar& made = makeBar();
    int opened = 0;
    // Replaces the real selector with a counter, and checks that the bar hands over the loaders
    // and the asset factory it was given. Those two checks run only when the selector is opened,
    // so the count is what proves that it was.
    made.setGameSelectorOpener(
        [&](std::shared_ptr<AssetBundleLoaders> loaders, std::shared_ptr<AssetFactory> assets) {
            EXPECT_EQ(loaders, main.loaders);
            EXPECT_EQ(assets, uiFactory);
            ++opened;
        });
    tap("gamesButton");
    if (c.asksForRating) {
        // The prompt carries "gameSelector" as its argument, and no open action is recorded, since
        // the selector has not been opened yet.
        EXPECT_THAT(takeSent(), ElementsAre("stopAutoSpin", "askForRating gameSelector"));
        EXPECT_EQ(opened, 0);
        EXPECT_TRUE(actions().empty());
    } else {
        EXPECT_THAT(takeSent(), ElementsAre("stopAutoSpin"));
        EXPECT_EQ(opened, 1);
        EXPECT_THAT(actions(), ElementsAre("open gameselector"));
    }
}

// The first case meets every condition, and each of the others breaks exactly one: not winning, 2
// sessions instead of 3, or already rated. The rated player has 9 sessions, so the session count
// cannot be what holds the prompt back.
INSTANTIATE_TEST_SUITE_P(Cases, BottomBarChangeSlot,
                         ::testing::Values(ChangeSlotCase{"RatingDueAndWinning", 3, false, true, true},
                                           ChangeSlotCase{"RatingDueButLosing", 3, false, false, false},
                                           ChangeSlotCase{"TooFewSessions", 2, false, true, false},
                                           ChangeSlotCase{"AlreadyRated", 9, true, true, false}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// ---- Reload ----

TEST_F(BottomBarTest, ResetBlanksTheWinAtOnceAfterACount) {
    BottomBar& made = makeBar();
    SlotSignals::showWinnings.dispatch(2500, 1);
    // Long enough for the count to reach its final value, so the reset is tested on a finished
    // number.
    run(1100);
    EXPECT_EQ(made.winContainer()->valueLabel()->text(), "2,500");
    // No time passes between the reset and the checks, so a blank that came only with the next
    // frame would fail.
    made.reset();
    EXPECT_EQ(made.winContainer()->valueLabel()->text(), "");
    EXPECT_EQ(made.winContainer()->backgroundLabel()->text(), "000,000,000") << "the unlit digits stay";
}

}  // namespace
}  // namespace velloran::test
