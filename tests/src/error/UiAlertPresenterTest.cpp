/*
 * Exercises the error alerts on a stage, from the handler's call through the drawn pop-up to the
 * tap that answers it. Tests raise a failure, usually run a frame, look the alert up by its title
 * and tap a button by its label. They then check that the pop-up is gone and whether a retry or
 * reload followed. Layout, modality and sampled pixels are checked too, which recorded alerts
 * alone could not show. The connection set and the handler reference are released before the stage
 * fixture is torn down.
 */
#include "error/UiAlertPresenter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/SlotSignals.h"
#include "error/ErrorHandler.h"
#include "error/ErrorIds.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Header.h"
#include "tests/src/StageFixture.h"

namespace velloran::test {
namespace {

// The error funnel's alerts drawn by the kit on a real stage and answered by tapping.
class ErrorAlertOnStageTest : public StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        // A skip in the base SetUp returns only from that function, so it has to be tested here
        // before going on. TearDown still runs after a skip, which works because the connection
        // set is then empty and resetting a null pointer does nothing.
        if (IsSkipped()) {
            return;
        }
        loggly = std::make_shared<RecordingLoggly>();
        handler = ErrorHandler::getInstance();
        handler->setLogglyClient(loggly);
        handler->setEnvironmentSource([] { return std::string("Prod"); });
        connections += SlotSignals::reload.add([this] { ++reloads; });
    }

    void TearDown() override {
        connections.disconnectAll();
        handler.reset();
        StageTest::TearDown();
    }

    void fatal(int id, bool timeout, IErrorHandler::RetryCallback retry = {}) {
        handler->handleError(true, timeout, id, "ioError", 7, -1, "http://127.0.0.1/x", "", std::move(retry));
    }

    // Looks up by title, so it yields null when no alert titled "Error" is on the stage, even if
    // an alert with another title is up.
    std::shared_ptr<pf::ui::Alert> errorAlert() const { return find<pf::ui::Alert>("Error"); }

    // The labels of the alert's buttons, left to right as drawn.
    std::vector<std::string> buttonsLeftToRight(const pf::ui::Alert& alert) const {
        // Pairs sort by their first member, so placing the global x before the label orders the
        // buttons by drawn position and not by their order in the group.
        std::vector<std::pair<double, std::string>> placed;
        for (const auto& button : alert.buttonGroup()->buttons()) {
            placed.emplace_back(button->localToGlobal({0, 0}).x, button->label());
        }
        std::sort(placed.begin(), placed.end());
        std::vector<std::string> labels;
        for (const auto& [x, label] : placed) {
            labels.push_back(label);
        }
        return labels;
    }

    std::shared_ptr<RecordingLoggly> loggly;
    std::shared_ptr<ErrorHandler> handler;
    pf::core::ConnectionSet connections;
    int reloads = 0;
};

TEST_F(ErrorAlertOnStageTest, FatalFailureShowsTheTwoButtonAlertCentredAndModal) {
    fatal(ErrorIds::SNR_CROSS_UPDATE, true);
    frame();
    const auto alert = errorAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->header()->title(), "Error");
    EXPECT_EQ(
        alert->message(),
        "Unable to connect to the internet. Click OK to try again, or RELOAD to reload the application. "
        "[3004|Prod]");
    EXPECT_EQ(buttonsLeftToRight(*alert), (std::vector<std::string>{"RELOAD", "OK"}));
    EXPECT_TRUE(popUps->isModal(alert.get()));
    // Bounds are taken in stage coordinates, so the middle of the box can be compared directly
    // with half the stage size, allowing one unit of rounding.
    const pf::display::Rectangle box = alert->getBounds(stage.get());
    EXPECT_NEAR(box.x + box.width / 2, kStageW / 2, 1);
    EXPECT_NEAR(box.y + box.height / 2, kStageH / 2, 1);
    EXPECT_EQ(handler->alert()->isOpen(), true);
}

TEST_F(ErrorAlertOnStageTest, EachButtonClosesTheAlertThenDoesItsPart) {
    struct Case {
        const char* button;
        int retries;
        int reloads;
    };
    for (const Case& c : {Case{"OK", 1, 0}, Case{"RELOAD", 0, 1}}) {
        SCOPED_TRACE(c.button);
        reloads = 0;
        int retries = 0;
        // Starts at a value the check below cannot accept, so reading 0 proves that the retry ran
        // and found no pop-up left.
        std::size_t popUpsAtRetry = 99;
        fatal(ErrorIds::NR_PLAYER, false, [&] {
            ++retries;
            popUpsAtRetry = popUps->popUpCount();
        });
        tap(c.button);
        EXPECT_EQ(retries, c.retries);
        EXPECT_EQ(reloads, c.reloads);
        if (c.retries > 0) {
            EXPECT_EQ(popUpsAtRetry, 0u) << "the retry ran while the alert was still up";
        }
        EXPECT_EQ(errorAlert(), nullptr);
        EXPECT_EQ(popUps->popUpCount(), 0u);
        EXPECT_EQ(handler->alert(), nullptr);
    }
}

TEST_F(ErrorAlertOnStageTest, SecondFatalFailureReplacesTheAlertAndOffersOnlyReload) {
    int retries = 0;
    fatal(ErrorIds::NR_PLAYER, false, [&] { ++retries; });
    frame();
    // A weak pointer keeps the test from prolonging the alert's life. The replaced alert may be
    // destroyed or merely taken off the stage; the check below accepts either.
    const std::weak_ptr<pf::ui::Alert> first = errorAlert();
    ASSERT_FALSE(first.expired());

    fatal(ErrorIds::SNR_FREESPIN, false, [&] { ++retries; });
    frame();
    EXPECT_TRUE(first.expired() || first.lock()->stage() == nullptr) << "the first alert is still shown";
    EXPECT_EQ(popUps->popUpCount(), 1u);
    const auto second = errorAlert();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->message(), "Something went wrong. Click RELOAD to reload the application. [3006|Prod]");
    EXPECT_EQ(buttonsLeftToRight(*second), (std::vector<std::string>{"RELOAD"}));
    EXPECT_EQ(find("OK"), nullptr);

    // Both failures carried a retry, yet the count stays at 0: RELOAD runs neither the first nor
    // the second.
    tap("RELOAD");
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(retries, 0);
    EXPECT_EQ(popUps->popUpCount(), 0u);
}

TEST_F(ErrorAlertOnStageTest, RetryThatFailsAgainGetsAFreshTwoButtonAlert) {
    int retries = 0;
    // Held in a named std::function so that the callback can pass itself on when it fails again.
    // It is captured by reference, so it has to outlive the taps below.
    std::function<void()> retry = [&] {
        ++retries;
        fatal(ErrorIds::NR_PLAYER, false, retry);
    };
    fatal(ErrorIds::NR_PLAYER, false, retry);
    tap("OK");
    frame();
    EXPECT_EQ(retries, 1);
    ASSERT_EQ(popUps->popUpCount(), 1u);
    const auto again = errorAlert();
    ASSERT_TRUE(again);
    // Both buttons are back although the new failure was raised from inside the OK handling: the
    // old alert was already closed, so this does not count as a second failure.
    EXPECT_EQ(buttonsLeftToRight(*again), (std::vector<std::string>{"RELOAD", "OK"}));
    tap("OK");
    EXPECT_EQ(retries, 2);
}

// Drawn for real: an opaque alert hides the stage behind solid black, a plain one behind the kit's
// translucent overlay. The stage is white; a corner far from the alert is sampled.
TEST_F(ErrorAlertOnStageTest, OpaqueAlertCoversTheStageInBlack) {
    struct Case {
        const char* what;
        std::function<void()> raise;
        bool black;
    };
    const std::vector<Case> cases{
        {"fatal error", [this] { fatal(ErrorIds::NR_PLAYER, false); }, false},
        {"multiple sessions", [this] { handler->handleMultipleSessionsError(); }, true},
        {"blocked version", [this] { handler->handleBlockedVersion("1.2.3"); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the alert left by the previous case. Otherwise its overlay would still darken the
        // corner and the white check below would fail.
        pf::ui::PopUpManager::getInstance().removeAllPopUps(true);
        frame();
        EXPECT_TRUE(pixelAt(4, 4).near(rgb(0xFFFFFF))) << pixelAt(4, 4);
        c.raise();
        frame();
        const Rgba corner = pixelAt(4, 4);
        if (c.black) {
            EXPECT_TRUE(corner.near(rgb(0x000000))) << corner;
        } else {
            // The bounds exclude both extremes: an uncovered white corner would read about 255 and
            // a solid black one about 0, so a value in between shows a translucent overlay.
            EXPECT_GT(corner.r, 40) << corner;
            EXPECT_LT(corner.r, 230) << corner;
        }
    }
}

TEST_F(ErrorAlertOnStageTest, SessionAlertTakesThePlaceOfAFatalAlert) {
    fatal(ErrorIds::NR_PLAYER, false);
    frame();
    handler->handleMultipleSessionsError();
    frame();
    // The session alert has a different title, so a null result here means that the fatal alert
    // itself is gone; the count of one pop-up below confirms it was replaced and not covered.
    EXPECT_EQ(errorAlert(), nullptr);
    const auto session = find<pf::ui::Alert>("Multiple Sessions Detected");
    ASSERT_TRUE(session);
    EXPECT_EQ(session->message(),
              "You are playing on multiple devices. Please click RELOAD to continue playing on this device.");
    EXPECT_EQ(popUps->popUpCount(), 1u);
    tap("RELOAD");
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(popUps->popUpCount(), 0u);
}

TEST_F(ErrorAlertOnStageTest, ShowErrorWithoutButtonsGetsAnOkThatOnlyCloses) {
    // The header argument is not displayed: the alert is still found under the title "Error", and
    // its message is the body text alone.
    handler->showError(ErrorIds::UNCAUGHT_ERROR, "ignored", "Body text", {});
    frame();
    const auto alert = errorAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message(), "Body text");
    EXPECT_EQ(buttonsLeftToRight(*alert), (std::vector<std::string>{"OK"}));
    tap("OK");
    EXPECT_EQ(popUps->popUpCount(), 0u);
    EXPECT_EQ(reloads, 0);
    EXPECT_EQ(handler->alert(), nullptr);
}

}  // namespace
}  // namespace velloran::test
