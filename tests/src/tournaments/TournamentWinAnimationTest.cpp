/*
 * Plays the tournament win animation through on clocks driven by hand and checks what it shows and
 * which signals it sends, in which order. The fixture writes the signals to a log and also stands
 * in for the game, because its listener stores each announced balance as the current one. Tests
 * open an animation with openShown(), move time on with advance(), touch it with tapOn() and
 * compare the log with closing(). Together they follow the animation from waiting for the
 * foreground through growing, counting and closing, with early touches at several moments.
 */
#include "tournaments/TournamentWinAnimation.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "asset/GameSymbol.h"
#include "common/NumberFormatUtil.h"
#include "common/ProtectedNumber.h"
#include "common/SlotSignals.h"
#include "platform/display/ColorMatrixFilter.h"
#include "platform/display/Quad.h"
#include "platform/display/Stage.h"
#include "platform/skel/Armature.h"
#include "platform/skel/WorldClock.h"
#include "platform/ui/PopUpManager.h"
#include "platform/ui/ToggleButton.h"
#include "player/Balance.h"
#include "preferences/UserPreferences.h"
#include "tests/src/ui/UiTestSupport.h"
#include "tournaments/TournamentPrice.h"
#include "ui/AlignableLabel.h"
#include "ui/BalanceContainer.h"

namespace velloran::test {
namespace {

class TournamentWinAnimationTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        if (IsSkipped()) return;
        BalanceContainerFactory::getInstance().init(uiFactory, SoundPlayer::getInstance(),
                                                    UIAssets::NUMBER_FIELD);
        // The start of all the sums below: 1000 and the default prize of 100000 make the 101000
        // that most tests expect.
        Balance::currentBalance() = std::make_shared<ProtectedNumber>(1000);
        heard += SlotSignals::showWinnings.add([this](double amount, double seconds) {
            log.push_back("showWinnings " + NumberFormatUtil::toPlainText(amount) + " " +
                          NumberFormatUtil::toPlainText(seconds));
        });
        heard +=
            SlotSignals::updateCurrentBalance.add([this](const std::shared_ptr<ProtectedNumber>& balance) {
                log.push_back("updateCurrentBalance " + NumberFormatUtil::toPlainText(balance->getValue()));
                // Without this the current balance would stay at its old value after the signal,
                // and the later checks of the balance would compare against that.
                Balance::currentBalance() = balance;
            });
        heard += SlotSignals::updateBalance.add([this](double value, const std::string& cause) {
            log.push_back("updateBalance " + NumberFormatUtil::toPlainText(value) + " " + cause);
        });
        heard += SlotSignals::unpauseAutoSpin.add([this] { log.push_back("unpauseAutoSpin"); });
        heard += SlotSignals::enableGameButtons.add([this] { log.push_back("enableGameButtons"); });
        // The balance is checked inside the listener, so it has to be right at the moment this
        // signal goes out and not merely by the end of the test.
        heard += SlotSignals::hideTournamentWinView.add([this] {
            log.push_back("hideTournamentWinView");
            EXPECT_EQ(Balance::currentBalance()->getValue(), creditedTo)
                << "the balance is set before the next claim";
        });
    }
    void TearDown() override {
        // The listeners refer to the fixture, so they are cut off before the clean-up, and nothing
        // sent during it reaches the log. The open animations and the world clock are shared by
        // the tests and have to be emptied after each one.
        heard.disconnectAll();
        TournamentWinAnimation::resetForTests();
        pf::skel::WorldClock::main().clear();
        UiTest::TearDown();
    }

    static std::shared_ptr<TournamentPrice> prize(int32_t position = 3, double price = 100000) {
        auto made = std::make_shared<TournamentPrice>();
        made->id = "t-1";
        made->name = "Diamond Sprint";
        made->color = 0x2a9df4;
        made->position = position;
        made->price = price;
        // The prize carries a whole balance and not only the amount won. It is reckoned from the
        // fixture's starting 1000, so a test that starts from another balance has to allow for
        // that.
        made->balance = std::make_shared<ProtectedNumber>(1000 + price);
        return made;
    }

    // Runs the clocks as the loop does, in frames of 10 ms.
    void advance(double seconds) {
        // The small tolerance absorbs the rounding error of adding 0.01 repeatedly, which could
        // otherwise cost an extra frame: 0.5 seconds are to run 50 frames, not 51.
        for (double done = 0; done < seconds - 1e-9; done += 0.01) {
            // The three clocks move together by the same step, the first in milliseconds and the
            // other two in seconds. Moving only some of them would let timers, tweens and
            // skeletons drift apart.
            clock->advance(10);
            pf::anim::FrameClock::main().advanceTime(0.01);
            pf::skel::WorldClock::main().advanceTime(0.01);
        }
    }

    // Opens the animation of that prize and runs frames until its bundle has loaded and it shows.
    std::shared_ptr<TournamentWinAnimation> openShown(const std::shared_ptr<TournamentPrice>& won = prize()) {
        auto animation = TournamentWinAnimation::open(won);
        // Loading gets at most 30 frames, or 0.3 seconds. The loop stops as soon as the animation
        // shows, so the times a test advances afterwards count from that moment.
        for (int frame = 0; frame < 30 && !animation->isShown(); ++frame) advance(0.01);
        EXPECT_TRUE(animation->isShown());
        return animation;
    }

    // Taps the middle of the object's bounds on the stage, so the object must be on the stage and
    // uncovered at that point.
    void tapOn(const pf::display::DisplayObject& object) {
        const pf::display::Rectangle box = object.getBounds(stage.get());
        stage->tap(box.x + box.width / 2, box.y + box.height / 2);
    }

    // The signals of a closing, in their fixed order. If the count had started, the balance was
    // already announced then and must not be announced again; if not, the closing has to do it
    // first.
    std::vector<std::string> closing(bool counted) const {
        std::vector<std::string> expected;
        if (!counted) expected.push_back("updateCurrentBalance 101000");
        for (const char* line : {"updateBalance 101000 CLAIMED_TOURNAMENT_PRICE", "unpauseAutoSpin",
                                 "enableGameButtons", "hideTournamentWinView"}) {
            expected.emplace_back(line);
        }
        return expected;
    }

    pf::core::ConnectionSet heard;
    std::vector<std::string> log;
    double creditedTo = 101000;  // the balance when the engine hears of the closing
};

TEST_F(TournamentWinAnimationTest, ThePlaceGoesIntoNameLabelAndTheNameIntoPositionLabel) {
    struct Case {
        int32_t position;
        double price;
        const char* place;
        const char* prizeText;
    };
    const std::vector<Case> cases = {
        {.position = 3, .price = 100000, .place = "3rd place", .prizeText = "100,000"},
        {.position = 22, .price = 1234567, .place = "22nd place", .prizeText = "1,234,567"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        auto animation = openShown(prize(c.position, c.price));
        ASSERT_TRUE(animation->symbol());
        EXPECT_EQ(animation->placeLabelText(), c.place);
        EXPECT_EQ(animation->nameLabelText(), "Diamond Sprint");
        EXPECT_EQ(animation->prizeLabelText(), c.prizeText);
        const auto placeHolder = animation->holderOfPlace();
        const auto nameHolder = animation->holderOfName();
        const auto prizeHolder = animation->holderOfPrize();
        ASSERT_TRUE(placeHolder && nameHolder && prizeHolder);
        // Looks through the direct children of a holder for a label with that text. This ties each
        // text to its place in the symbol, which reading the label's text alone would not show.
        const auto holds = [](const std::shared_ptr<pf::display::DisplayObjectContainer>& holder,
                              const std::string& text) {
            for (const auto& child : holder->children()) {
                const auto label = std::dynamic_pointer_cast<AlignableLabel>(child);
                if (label && label->text() == text) return true;
            }
            return false;
        };
        EXPECT_TRUE(holds(placeHolder, c.place));
        EXPECT_TRUE(holds(nameHolder, "Diamond Sprint"));
        EXPECT_TRUE(holds(prizeHolder, c.prizeText));
        // The "color" bone wears the tint of the tournament's colour.
        EXPECT_FALSE(animation->tint()->matrix().isIdentity());
        // Removes the animation before the next case, so that each one opens with no other still
        // showing.
        TournamentWinAnimation::resetForTests();
    }
}

TEST_F(TournamentWinAnimationTest, WaitsForTheForegroundThenGrowsInAndPlaysOnce) {
    setActive(false);
    auto animation = TournamentWinAnimation::open(prize());
    // Half a second in the background is longer than openShown() allows for loading, yet nothing
    // may show, enter the pop-up layer or receive its texts.
    advance(0.5);
    EXPECT_FALSE(animation->isShown());
    EXPECT_FALSE(pf::ui::PopUpManager::getInstance().isPopUp(animation.get()));
    EXPECT_EQ(animation->placeLabelText(), "");
    setActive(true);
    // No frame runs between the activation and this check: the animation shows as soon as the app
    // is back, still at scale 0.
    ASSERT_TRUE(animation->isShown());
    EXPECT_TRUE(pf::ui::PopUpManager::getInstance().isPopUp(animation.get()));
    EXPECT_FALSE(pf::ui::PopUpManager::getInstance().isModal(animation.get()));
    EXPECT_EQ(animation->scaleX(), 0);
    const auto& played = animation->symbol()->getArmature()->animation();
    EXPECT_FALSE(played.isPlaying()) << "set to the first frame until it plays";
    // The extra 0.02 seconds are two frames past the end of the growth; by then the scale is full,
    // the position is back at 0 and the symbol has begun its single run.
    advance(TournamentWinAnimation::GROW_SECONDS + 0.02);
    EXPECT_DOUBLE_EQ(animation->scaleX(), 1);
    EXPECT_DOUBLE_EQ(animation->x(), 0);
    EXPECT_EQ(played.lastAnimationName(), "play");
    EXPECT_TRUE(played.isPlaying());
    EXPECT_EQ(played.playTimes(), 1);
    EXPECT_TRUE(log.empty()) << "nothing of the balance before the count";
}

TEST_F(TournamentWinAnimationTest, TheCountEndsOnThePrizeAndTheViewClosesASecondAfter) {
    auto animation = openShown();
    // Stops 0.05 seconds short of the count, and the next 0.1 seconds carry it 0.05 past the
    // start, so the delay is pinned from both sides.
    advance(TournamentWinAnimation::COUNT_DELAY_SECONDS - 0.05);
    EXPECT_FALSE(animation->countStarted());
    EXPECT_EQ(Balance::currentBalance()->getValue(), 1000);
    advance(0.1);
    ASSERT_TRUE(animation->countStarted());
    // The balance is announced in full when the count starts, not when it ends; the 2 is the
    // length of the count in seconds.
    EXPECT_EQ(log, (std::vector<std::string>{"showWinnings 100000 2", "updateCurrentBalance 101000"}));
    advance(1);
    // About 1.05 of the 2 seconds have passed, so the label must be somewhere between the whole
    // prize and zero.
    const std::string halfway = animation->prizeLabelText();
    EXPECT_NE(halfway, "100,000");
    EXPECT_NE(halfway, "0");
    advance(1.05);
    // The prize label counts down while the balance display counts up, so they end on 0 and
    // 101000. The view stays open until the closing delay has passed as well.
    EXPECT_EQ(animation->prizeLabelText(), "0");
    ASSERT_TRUE(animation->balanceDisplay());
    EXPECT_EQ(animation->balanceDisplay()->balance(), 101000);
    EXPECT_FALSE(animation->isClosed());
    log.clear();
    advance(TournamentWinAnimation::CLOSE_DELAY_SECONDS + 0.05);
    EXPECT_TRUE(animation->isClosed());
    EXPECT_EQ(log, closing(true));
    EXPECT_FALSE(pf::ui::PopUpManager::getInstance().isPopUp(animation.get()));
    EXPECT_TRUE(TournamentWinAnimation::openAnimations().empty());
}

// A spin's win or a feature's free spins accounted while the animation shows are on the ledger
// beside the prize: the prize's balance does not take them back.
TEST_F(TournamentWinAnimationTest, CoinsAccountedWhileItShowsAreKept) {
    for (const bool touchEarly : {false, true}) {
        SCOPED_TRACE(touchEarly ? "an early touch" : "the count");
        Balance::currentBalance() = std::make_shared<ProtectedNumber>(1000);
        log.clear();
        // 1000 at the start, 300 added while the animation shows and 100000 won make 101300. The
        // prize's own balance of 101000 knows nothing of the 300, so storing it as it is would
        // lose them.
        creditedTo = 101300;
        auto animation = openShown();
        advance(0.5);
        Balance::currentBalance()->add(300);
        if (touchEarly) {
            tapOn(*animation->cover());
        } else {
            // The delay before the count, its 2 seconds with a margin of 0.1, and the delay before
            // closing. Half a second has already passed, which only adds to the margin.
            advance(TournamentWinAnimation::COUNT_DELAY_SECONDS + 2.1 +
                    TournamentWinAnimation::CLOSE_DELAY_SECONDS);
        }
        ASSERT_TRUE(animation->isClosed());
        EXPECT_EQ(Balance::currentBalance()->getValue(), 101300);
        // The entry is searched for instead of comparing the whole log, because the two ways of
        // closing leave different entries before it.
        EXPECT_NE(std::find(log.begin(), log.end(), "updateBalance 101300 CLAIMED_TOURNAMENT_PRICE"),
                  log.end());
    }
}

TEST_F(TournamentWinAnimationTest, AnEarlyTouchClosesOnceAndStillCreditsThePrize) {
    struct Case {
        const char* name;
        double touchAt;  // seconds after it showed
        bool counted;
    };
    // The first two touches come before the count and the third after it has begun, so only the
    // third finds the balance already announced.
    const std::vector<Case> cases = {
        {.name = "while it grows", .touchAt = 0.05, .counted = false},
        {.name = "before the count", .touchAt = 1.5, .counted = false},
        {.name = "during the count", .touchAt = 3.0, .counted = true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Balance::currentBalance() = std::make_shared<ProtectedNumber>(1000);
        log.clear();
        // The record of sent actions is emptied for each case, since exactly one hide action is
        // expected from it.
        loggly->sent.clear();
        auto animation = openShown();
        advance(c.touchAt);
        std::vector<std::string> expected;
        // Before the count, showWinnings must be absent altogether and the balance comes from the
        // closing. During it, both lines were logged at its start and the closing adds only its
        // other four.
        if (c.counted) expected = {"showWinnings 100000 2", "updateCurrentBalance 101000"};
        for (const std::string& line : closing(c.counted)) expected.push_back(line);
        tapOn(*animation->cover());
        EXPECT_TRUE(animation->isClosed());
        EXPECT_EQ(actions(), std::vector<std::string>{"tournament win - hide animation"});
        // Nothing of the cancelled steps follows: no count, no second closing.
        tapOn(*animation->cover());
        // Five seconds reach well beyond the point where an uncancelled count or closing would
        // have written to the log.
        advance(5);
        EXPECT_EQ(log, expected);
        EXPECT_EQ(Balance::currentBalance()->getValue(), 101000);
        EXPECT_TRUE(TournamentWinAnimation::openAnimations().empty());
    }
}

TEST_F(TournamentWinAnimationTest, AnEarlyTouchInTheBackgroundClosesOnceTheAppIsBack) {
    auto animation = openShown();
    advance(0.5);
    // In the foreground the same touch closes the view at once, which gives the comparison for the
    // second animation.
    tapOn(*animation->cover());
    ASSERT_TRUE(animation->isClosed());
    log.clear();

    auto second = openShown();
    advance(0.5);
    setActive(false);
    tapOn(*second->cover());
    advance(5);
    // The touch in the background is remembered but not carried out: the view stays open and
    // silent until the app is active again.
    EXPECT_FALSE(second->isClosed());
    EXPECT_TRUE(log.empty()) << "the count was cancelled with the touch";
    setActive(true);
    EXPECT_TRUE(second->isClosed());
    // The balance is 101000 once more although the first prize had already raised it to that. The
    // amount comes from the balance the prize carries; adding the price to the current balance
    // again would have given 201000.
    EXPECT_EQ(log, closing(false));
}

TEST_F(TournamentWinAnimationTest, TheCheckBoxStoresThePreferenceAtOnceAndKeepsTheViewOpen) {
    // Sets the preference to on, so the check box begins unselected: its tick means that the
    // animation is switched off.
    UserPreferences::getInstance().showTournamentWinAnimation(true);
    auto animation = openShown();
    const auto& check = animation->checkBox();
    ASSERT_TRUE(check);
    EXPECT_FALSE(check->isSelected());
    // The box is measured only when the growth is over, since until then the scale of the view
    // shrinks its bounds and shifts them.
    advance(TournamentWinAnimation::GROW_SECONDS + 0.05);
    // Inside the screen, 10 pixels from its bottom right corner.
    const pf::display::Rectangle box = check->getBounds(stage.get());
    EXPECT_NEAR(box.x + box.width, stage->stageWidth() - 10, 1);
    EXPECT_NEAR(box.y + box.height, stage->stageHeight() - 10, 1);
    tapOn(*check);
    EXPECT_TRUE(check->isSelected());
    EXPECT_FALSE(animation->isClosed());
    // Dropping the instance forces the next read to start from what was stored, so a value changed
    // only in memory would fail here.
    UserPreferences::resetInstance();
    EXPECT_FALSE(UserPreferences::getInstance().showTournamentWinAnimation()) << "stored at once";
    tapOn(*check);
    UserPreferences::resetInstance();
    EXPECT_TRUE(UserPreferences::getInstance().showTournamentWinAnimation());
    EXPECT_EQ(actions(), (std::vector<std::string>{"tournament win - disable animation",
                                                   "tournament win - enable animation"}));
    EXPECT_FALSE(animation->isClosed());
    // The check box lies over the cover, yet the touches on it must not count as the touch that
    // closes the view and credits the prize.
    EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace velloran::test
