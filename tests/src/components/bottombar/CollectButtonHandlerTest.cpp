// The COLLECT BONUS button blinks while any bonus can be collected, and a tap always asks for the
// bonus dialog.
#include "components/bottombar/CollectButtonHandler.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "common/UpstartSignal.h"
#include "tests/src/components/bottombar/BottomBarTestSupport.h"
#include "theme/StyleNames.h"
#include "ui/ThemedButton.h"

namespace velloran::test {
namespace {

using ::testing::ElementsAre;

// One pending level-up bonus as the signals and the level controller carry it: an array, so the
// empty array below means nothing is pending.
const pf::json::Value kOneBonus = pf::json::Value::array({pf::json::Value{{"level", 7}}});

// One row of a scenario: `send` causes the change and `blinking` is the state expected afterwards.
// Rows run on the same bar, so each starts from what the earlier ones left due.
struct CollectStep {
    const char* what;
    std::function<void()> send;
    bool blinking;
};

class CollectButton : public BottomBarTest {
protected:
    bool highlighted() const {
        return bar->collectButton()->styleNameList().contains(StyleNames::HIGHLIGHTED_WHITE_BUTTON_STYLE);
    }
    bool resting() const {
        const auto& names = bar->collectButton()->styleNameList();
        // Both styles are checked, so a button left with the highlight on top of its plain look
        // doesn't pass as resting.
        return names.contains(StyleNames::WHITE_BUTTON_STYLE) &&
               !names.contains(StyleNames::HIGHLIGHTED_WHITE_BUTTON_STYLE);
    }
    // Blinking: the look alternates every 0.5 s; not blinking: it rests for good.
    void expectBlinking(bool blinking) {
        // The phase at entry is unknown, so looks are compared with each other. Two runs of 500 ms
        // span two flips: a blinking button differs after the first and is back to its starting
        // look after the second.
        const bool was = highlighted();
        run(500);
        const bool after = highlighted();
        run(500);
        if (blinking) {
            EXPECT_NE(was, after);
            EXPECT_EQ(highlighted(), was);
        } else {
            EXPECT_TRUE(resting());
        }
    }
    void play(const std::vector<CollectStep>& steps) {
        makeBar();
        EXPECT_TRUE(resting());
        for (const CollectStep& step : steps) {
            SCOPED_TRACE(step.what);
            step.send();
            expectBlinking(step.blinking);
        }
    }
};

TEST_F(CollectButton, BlinksWhileAnyBonusIsDue) {
    // The sources count separately. Collecting the hourly bonus in the third row doesn't stop the
    // blinking, because the pick from the second is still due; the 0.5 in the fourth row ends that
    // too.
    play({
        {"hourly due", [] { SlotSignals::hourlyBonusUpdated.dispatch(500, 0); }, true},
        {"daily pick due", [] { SlotSignals::dailyBonusUpdated.dispatch(1, 0); }, true},
        {"hourly collected, pick still due", [] { SlotSignals::collectHourlyBonus.dispatch(); }, true},
        {"pick not due", [] { SlotSignals::dailyBonusUpdated.dispatch(0.5, 3600000); }, false},
        {"level-up bonus", [] { SlotSignals::levelUpBonus.dispatch(kOneBonus); }, true},
        {"level-up bonus collected", [] { SlotSignals::levelUpBonusCollected.dispatch(kOneBonus); }, false},
        {"hourly at zero", [] { SlotSignals::hourlyBonusUpdated.dispatch(0, 100); }, false},
        {"an empty level-up list", [] { SlotSignals::levelUpBonus.dispatch(pf::json::Value::array()); },
         false},
    });
}

TEST_F(CollectButton, DoneReadsThePendingLevelUpBonuses) {
    play({
        {"done, none pending", [] { UpstartSignals::done.dispatch(); }, false},
        {"done with one pending",
         [] {
             // The bonus goes to the controller before `done`, which carries no list of its own.
             // The fixture's TearDown resets the controller, so nothing stays pending for another
             // test.
             LevelController::getInstance().levelUpBonus(kOneBonus);
             UpstartSignals::done.dispatch();
         },
         true},
    });
}

TEST_F(CollectButton, ABonusDueInTheBackgroundStartsBlinkingOnTheReturn) {
    makeBar();
    setActive(false);
    SlotSignals::hourlyBonusUpdated.dispatch(500, 0);
    expectBlinking(false);
    setActive(true);
    // No second signal is sent after the return, so the bar must have kept the bonus that came in
    // while inactive.
    expectBlinking(true);
}

TEST_F(CollectButton, ATapAsksForTheBonusDialogWithNothingDue) {
    makeBar();
    tap("collectButton");
    EXPECT_THAT(actions(), ElementsAre("show bonus dialog"));
    // The order matters here: auto spin is stopped before the dialog is asked for.
    EXPECT_THAT(takeSent(), ElementsAre("stopAutoSpin", "showBonusDialog"));
}

}  // namespace
}  // namespace velloran::test
