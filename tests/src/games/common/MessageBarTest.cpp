// The message bar on the manual frame clock, driven through the signals it hears: the slide in and
// out, the hide timer, resets of plain and kept messages, updates, and its sizes at another width.

#include "games/common/MessageBar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "common/SlotSignals.h"
#include "platform/anim/FrameClock.h"
#include "platform/ui/LayoutGroup.h"
#include "tests/src/common/CoreServicesTestSupport.h"
#include "theme/StyleNames.h"
#include "theme/VelloranTheme.h"
#include "ui/ThemedLabel.h"

namespace velloran::test {
namespace {

using pf::anim::FrameClock;

constexpr double kStep = 0.05;

// Each test gets a fresh bar on the shared frame clock, so slides and timers move only through
// advance(), while a dispatched signal takes effect at once.
class MessageBarTest : public CoreServicesTest {
protected:
    void SetUp() override {
        CoreServicesTest::SetUp();
        FrameClock::main().reset();
        bar = MessageBar::create(MessageBar::REF_WIDTH);
    }
    void TearDown() override {
        // The bar goes before the clock is reset and the base is torn down. After a test that has
        // already destroyed it this is a second destroy(), so that call has to bear repeating.
        bar->destroy();
        bar.reset();
        FrameClock::main().reset();
        VelloranTheme::resetForTests();
        CoreServicesTest::TearDown();
    }

    static void advance(double seconds) {
        // Rounded to whole steps: 0.15 / 0.05 can come out just below 3 in floating point, and a
        // plain cast would then run only 2 steps.
        for (int i = 0; i < static_cast<int>(std::lround(seconds / kStep)); ++i) {
            FrameClock::main().advanceTime(kStep);
        }
    }
    // At the reference width -40 is the hidden position and 0 is fully slid in.
    double y() const { return bar->slider()->y(); }

    std::shared_ptr<MessageBar> bar;
};

TEST_F(MessageBarTest, AMessageSlidesInStaysItsTimeAndSlidesOutKeepingItsText) {
    EXPECT_EQ(y(), -40);
    SlotSignals::showMessage.dispatch("YOU WIN 1,500 COINS!", false, 4.0);
    EXPECT_TRUE(bar->isShowing());
    EXPECT_EQ(bar->text(), "YOU WIN 1,500 COINS!");
    advance(0.15);
    EXPECT_GT(y(), -40);
    EXPECT_LT(y(), -20) << "easeIn: slow at first";
    advance(0.2);
    EXPECT_EQ(y(), 0);
    // 0.15 + 0.2 + 3.6 = 3.95 s since the show, one step short of the 4 s timer.
    advance(3.6);
    EXPECT_TRUE(bar->isShowing());
    EXPECT_EQ(y(), 0);
    advance(0.1);  // past 4 s after the show, the slide-in included
    EXPECT_FALSE(bar->isShowing());
    advance(0.35);
    EXPECT_EQ(y(), -40);
    EXPECT_EQ(bar->text(), "YOU WIN 1,500 COINS!") << "the text stays until the next reset";
}

TEST_F(MessageBarTest, NoTimeOrANonPositiveOneShowsTenSeconds) {
    // The second round shows its message while the first is still sliding out, so a show must also
    // work on a bar that is on its way off.
    for (const double seconds : {-1.0, 0.0}) {
        SlotSignals::showMessage.dispatch("RESPIN", false, seconds);
        advance(9.95);
        EXPECT_TRUE(bar->isShowing()) << seconds;
        advance(0.1);
        EXPECT_FALSE(bar->isShowing()) << seconds;
    }
    SlotSignals::showMessage.dispatch("RESPIN");
    advance(9.95);
    EXPECT_TRUE(bar->isShowing());
}

TEST_F(MessageBarTest, APreSpinClearsAPlainMessageAtOnce) {
    SlotSignals::showMessage.dispatch("RESPIN");
    advance(1);
    SlotSignals::preSpin.dispatch();
    // Checked without advancing the clock, so the reset has to jump to the hidden position, not
    // slide there. The dropped timer would have fired 9 s into the wait below.
    EXPECT_EQ(y(), -40);
    EXPECT_EQ(bar->text(), "");
    EXPECT_FALSE(bar->isShowing());
    advance(10);
    EXPECT_EQ(y(), -40) << "no timer or slide is left";
}

TEST_F(MessageBarTest, AKeptMessageOutlastsUnforcedResetsUntilItsTimer) {
    SlotSignals::showMessage.dispatch("YOUR NEW LEVEL IS 7! YOU HAVE 500 COINS TO COLLECT!", true, 3.0);
    advance(1);
    SlotSignals::preSpin.dispatch();
    SlotSignals::resetMessage.dispatch();
    EXPECT_EQ(y(), 0);
    EXPECT_TRUE(bar->isShowing());
    advance(1.9);
    EXPECT_TRUE(bar->isShowing());
    // This reaches 3.0 s, where the summed steps may fall on either side of the timer, so nothing
    // is checked until the next advance is past it.
    advance(0.1);
    advance(0.1);
    EXPECT_FALSE(bar->isShowing());
    EXPECT_FALSE(bar->keepsMessage());
    advance(0.35);
    EXPECT_EQ(y(), -40);
    // Once its timer has run out the message is no longer kept, and the signal that left it alone
    // before now clears the text.
    SlotSignals::preSpin.dispatch();
    EXPECT_EQ(bar->text(), "");
}

TEST_F(MessageBarTest, ANewShowReplacesAKeptMessageAndRestartsTheTimer) {
    SlotSignals::showMessage.dispatch("Spring Cup started.", true, 3.0);
    advance(2);
    SlotSignals::showMessage.dispatch("RESPIN", false, 5.0);
    EXPECT_EQ(bar->text(), "RESPIN");
    EXPECT_FALSE(bar->keepsMessage());
    EXPECT_EQ(y(), -40) << "the new message slides in afresh";
    // The replaced message's timer was due 1 s into this wait; the bar still showing at the end
    // proves that it was dropped.
    advance(4.95);
    EXPECT_TRUE(bar->isShowing());
    advance(0.1);
    EXPECT_FALSE(bar->isShowing());
}

TEST_F(MessageBarTest, AnUpdateChangesOnlyTheTextOfAShownMessageAndShowsOneOtherwise) {
    // Nothing is showing yet, so the update acts as a show without a time and gets the ten-second
    // default.
    SlotSignals::updateMessage.dispatch("MYSTERY 40");
    EXPECT_TRUE(bar->isShowing());
    advance(9.95);
    EXPECT_TRUE(bar->isShowing());
    advance(0.1);
    EXPECT_FALSE(bar->isShowing());

    SlotSignals::showMessage.dispatch("MYSTERY", false, 2.0);
    advance(1);
    SlotSignals::updateMessage.dispatch("MYSTERY 120");
    EXPECT_EQ(bar->text(), "MYSTERY 120");
    EXPECT_EQ(y(), 0);
    // 1 + 1.05 = 2.05 s after the show. A timer restarted by the update would still have almost a
    // second to run.
    advance(1.05);
    EXPECT_FALSE(bar->isShowing()) << "the first message's timer still holds";
}

TEST_F(MessageBarTest, EverySizeFollowsTheBarsWidth) {
    // TearDown only knows the fixture's bar, so this second one is destroyed by the test itself.
    auto wide = MessageBar::create(2 * MessageBar::REF_WIDTH);
    EXPECT_EQ(wide->fixedScale(), 2);
    EXPECT_EQ(wide->slider()->y(), -80);
    ASSERT_TRUE(wide->clipRect());
    EXPECT_EQ(wide->clipRect()->width, 1264);
    EXPECT_EQ(wide->clipRect()->height, 80);
    EXPECT_EQ(wide->slider()->getBounds(wide->slider().get()).height, 80);
    EXPECT_EQ(wide->row()->y(), 10);
    EXPECT_EQ(wide->row()->explicitWidth(), 1264);
    const auto format = VelloranTheme::getInstance().getElementFormat(StyleNames::MESSAGE_BAR_LABEL_STYLE);
    ASSERT_TRUE(format);
    EXPECT_EQ(format->fontSize, 48);
    EXPECT_EQ(format->color, 0xFFFFFFu);
    wide->destroy();
}

TEST_F(MessageBarTest, ADestroyedBarHearsNothingMore) {
    SlotSignals::showMessage.dispatch("RESPIN");
    bar->destroy();
    SlotSignals::showMessage.dispatch("FREESPINS");
    SlotSignals::preSpin.dispatch();
    advance(11);
    EXPECT_EQ(bar->numChildren(), 0);
}

}  // namespace
}  // namespace velloran::test
