/*
 * Checks how dotted version texts are ordered and how a build reacts to the version answer of a
 * scripted server. Each fixture test scripts that server first, then calls check(), which loads
 * the answer, pumps until the loaded or the complete signal has been dispatched and, after the
 * loaded one, runs the prompt step. The result is then read from three places: the VersionCheck
 * object with its dialog, the list of shown alerts and the complete signal. The signals are static
 * and remember their dispatch, so they have to be reset before a new check starts.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/SlotSignals.h"
#include "common/UpstartSignal.h"
#include "platform/ui/Button.h"
#include "tests/integration/ServerCallTest.h"
#include "ui/ThemedLabel.h"
#include "version/UpgradeDialog.h"
#include "version/VersionCheck.h"

namespace velloran::test {
namespace {

using nlohmann::json;

TEST(VersionCompareTest, PartsCompareAsWholeNumbersAndTheShorterTextIsPaddedWithZeroParts) {
    struct Row {
        const char* a;
        const char* b;
        // The sign of a against b. It is nullopt when either text is no valid version, as with an
        // empty part, a letter, a minus sign, a trailing dot or a part of ten digits; such a pair
        // has no order at all rather than counting as equal.
        std::optional<int> order;
    } rows[] = {
        {.a = "1.40.2", .b = "1.40.10", .order = -1},
        {.a = "1.33.0", .b = "1.34.0", .order = -1},
        {.a = "1.33.0", .b = "1.9.9", .order = 1},
        {.a = "2.0.0", .b = "2.0.0", .order = 0},
        // Folding texts of different lengths would put "2.0" (2000) below "1.40.2" (1040002).
        {.a = "1.40.2", .b = "2.0", .order = -1},
        {.a = "2", .b = "2.0.0", .order = 0},
        {.a = "1.2.3.4", .b = "1.2.3", .order = 1},
        {.a = "1.2000", .b = "2.0", .order = -1},
        {.a = "1..2", .b = "1.0.2", .order = std::nullopt},
        {.a = "1.x", .b = "1.0", .order = std::nullopt},
        {.a = "", .b = "1", .order = std::nullopt},
        {.a = "1.2.", .b = "1.2", .order = std::nullopt},
        {.a = "-1", .b = "1", .order = std::nullopt},
        {.a = "1234567890", .b = "1", .order = std::nullopt},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(VersionCheck::compareVersions(row.a, row.b), row.order) << row.a << " vs " << row.b;
    }
    EXPECT_FALSE(VersionCheck::parseVersion(std::string(VersionCheck::MAX_VERSION_LENGTH + 1, '1')));
    // Eight parts still parse and nine do not, so these two lines hold the limit from both sides.
    EXPECT_FALSE(VersionCheck::parseVersion("1.1.1.1.1.1.1.1.1"));
    EXPECT_TRUE(VersionCheck::parseVersion("1.1.1.1.1.1.1.1"));
}

// The rules on the stand-in server's scripted answers, for the build "9.8.7".
class VersionCheckTest : public ServerCallTest {
protected:
    // The dialog shows only once its picture has loaded, so the server needs a content folder to
    // serve it from.
    DevServerOptions serverOptions() override { return {.contentDir = DevServer::generatedContentDir()}; }

    // The base class goes first, as it sets up the server, then the signals are cleared. A
    // dispatch remembered from an earlier test would otherwise end the wait in check() before this
    // test's answer has come.
    void SetUp() override {
        ServerCallTest::SetUp();
        UpstartSignals::resetForTests();
    }

    // Asks, and runs the upgrade prompt step once the answer has come.
    void check() {
        // The build and minServerVersion are fixed here, so the tests steer the outcome through
        // the server's answer alone. Assigning also destroys the check of an earlier call.
        versionCheck = std::make_unique<VersionCheck>(VersionCheck::Definition{
            .buildNumber = kBuild, .minServerVersion = "1.33.0", .serverUrl = server->baseUrl()});
        versionCheck->load();
        // A failed ASSERT leaves just this helper, not the calling test, which goes on to its own
        // expectations.
        ASSERT_TRUE(pumpUntil([] {
            return UpstartSignals::versionCheckLoaded.isDispatched() ||
                   UpstartSignals::versionCheckComplete.isDispatched();
        }));
        // The prompt step belongs to a loaded answer; when the complete signal alone was
        // dispatched there is nothing to prompt for.
        if (UpstartSignals::versionCheckLoaded.isDispatched()) versionCheck->showUpgradeDialog();
    }

    // The texts of the alerts shown so far.
    std::vector<std::string> alertTexts() const {
        std::vector<std::string> texts;
        for (const auto& alert : alerts->shown) texts.push_back(alert->spec.title + ": " + alert->spec.text);
        return texts;
    }

    // Kept in the fixture because the dialog is reached through it and the tests go on pumping
    // after check() has returned.
    std::unique_ptr<VersionCheck> versionCheck;
};

// The picture's place in graphicsResources chooses between the dialog and its fallback: without it
// an obsolete build gets the alert, and an outdated one simply completes.
json eventWith(bool picture) {
    json resources = json::array({"ui.pack"});
    if (picture) resources.push_back("upgrade_dialog_v2.png");
    return {{"id", "summer"}, {"graphics", "summer_event"}, {"graphicsResources", resources}};
}

// Where the start stands when check() is done. Complete is the one outcome with the complete
// signal dispatched; the other three hold it back. The forced dialog has no close button, the
// optional one has.
enum class Outcome { Complete, UpdateAlert, ForcedDialog, OptionalDialog };

TEST_F(VersionCheckTest, TheRulesDecideEachAnswerWithAndWithoutTheUpgradePicture) {
    struct Row {
        const char* name;
        json answer;
        Outcome outcome;
        // Checked apart from the outcome: the blocked row completes and still shows an alert.
        // Empty means that no alert may appear. A version that the answer sets to null is written
        // as "null" in the code.
        const char* alertCode = "";  // the bracketed code of the "Update Required" alert
        // True just where a readable minimum is above the build, as 9.8.10 is above 9.8.7. A null
        // or malformed minimum also leads to the update alert but leaves this false.
        bool obsolete = false;
        // True where a readable current version is above the build. The malformed "99..1" has no
        // order, so it does not count as greater.
        bool outdated = false;
    } rows[] = {
        {.name = "up to date", .answer = json::object(), .outcome = Outcome::Complete},
        {.name = "equal to the current version, server at the minimum",
         .answer = {{"minMobileClientVersion", "9.8.7"}, {"currentClientVersion", "9.8.7"}},
         .outcome = Outcome::Complete},
        {.name = "obsolete by a part compared as a number",
         .answer = {{"minMobileClientVersion", "9.8.10"}, {"event", eventWith(true)}},
         .outcome = Outcome::ForcedDialog,
         .obsolete = true},
        {.name = "obsolete against a shorter minimum",
         .answer = {{"minMobileClientVersion", "10.0"}, {"event", eventWith(true)}},
         .outcome = Outcome::ForcedDialog,
         .obsolete = true},
        {.name = "obsolete without the picture",
         .answer = {{"minMobileClientVersion", "9.8.10"}, {"event", eventWith(false)}},
         .outcome = Outcome::UpdateAlert,
         .alertCode = "C|9.8.7|9.8.10",
         .obsolete = true},
        {.name = "obsolete without an event",
         .answer = {{"minMobileClientVersion", "9.9"}},
         .outcome = Outcome::UpdateAlert,
         .alertCode = "C|9.8.7|9.9",
         .obsolete = true},
        {.name = "outdated with the picture",
         .answer = {{"currentClientVersion", "9.8.8"}, {"event", eventWith(true)}},
         .outcome = Outcome::OptionalDialog,
         .outdated = true},
        {.name = "outdated without the picture",
         .answer = {{"currentClientVersion", "9.9"}, {"event", eventWith(false)}},
         .outcome = Outcome::Complete,
         .outdated = true},
        {.name = "blocked, and nothing else",
         .answer = {{"blockedVersions", {"1.0", "9.8.7"}}},
         .outcome = Outcome::Complete,
         .alertCode = "B|9.8.7"},
        {.name = "a server below the minimum",
         .answer = {{"serverVersion", "1.32.9"}, {"event", eventWith(true)}},
         .outcome = Outcome::UpdateAlert,
         .alertCode = "S|1.32.9|1.33.0"},
        {.name = "no minimum",
         .answer = {{"minMobileClientVersion", nullptr}},
         .outcome = Outcome::UpdateAlert,
         .alertCode = "C|9.8.7|null"},
        {.name = "no server version",
         .answer = {{"serverVersion", nullptr}},
         .outcome = Outcome::UpdateAlert,
         .alertCode = "S|null|1.33.0"},
        {.name = "a malformed minimum",
         .answer = {{"minMobileClientVersion", "9.x"}},
         .outcome = Outcome::UpdateAlert,
         .alertCode = "C|9.8.7|9.x"},
        {.name = "a malformed current version is never greater",
         .answer = {{"currentClientVersion", "99..1"}},
         .outcome = Outcome::Complete},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Signals, alerts and the server's script outlive a row, so all three are put back first.
        // Without this the signal of the row before would end the wait at once, and its alert
        // would spoil the count of exactly one.
        UpstartSignals::resetForTests();
        alerts->shown.clear();
        // The empty answer comes before the row's own so that fields scripted by the row before,
        // such as a high minimum, do not carry over.
        server->control("versionCheck", json::object());
        server->control("versionCheck", row.answer);
        check();
        if (row.outcome == Outcome::ForcedDialog || row.outcome == Outcome::OptionalDialog) {
            // An ASSERT, since the next lines use the pointer. A failure here ends the whole
            // table, not just this row.
            ASSERT_TRUE(versionCheck->upgradeDialog());
            // The dialog exists before it shows, because its picture has to load in between.
            ASSERT_TRUE(pumpUntil([&] { return versionCheck->upgradeDialog()->isShowing(); })) << log->all();
            EXPECT_EQ(versionCheck->upgradeDialog()->isForced(), row.outcome == Outcome::ForcedDialog);
            EXPECT_EQ(versionCheck->upgradeDialog()->textLabel()->text(), row.outcome == Outcome::ForcedDialog
                                                                              ? UpgradeDialog::FORCED_TEXT
                                                                              : UpgradeDialog::OPTIONAL_TEXT);
            EXPECT_EQ(versionCheck->upgradeDialog()->closeButton() != nullptr,
                      row.outcome == Outcome::OptionalDialog);
        }
        EXPECT_EQ(versionCheck->obsoleteClient(), row.obsolete);
        EXPECT_EQ(versionCheck->outDatedClient(), row.outdated);
        // An optional dialog is still open at this point, so its row expects no completion yet.
        EXPECT_EQ(UpstartSignals::versionCheckComplete.isDispatched(), row.outcome == Outcome::Complete);
        if (std::string(row.alertCode).empty()) {
            EXPECT_TRUE(alerts->shown.empty()) << testing::PrintToString(alertTexts());
        } else {
            ASSERT_EQ(alerts->shown.size(), 1u);
            EXPECT_EQ(alerts->shown[0]->spec.title, "Update Required");
            EXPECT_NE(alerts->shown[0]->spec.text.find(row.alertCode), std::string::npos)
                << alerts->shown[0]->spec.text;
            // Holds for the blocked row too, where the check has already completed.
            EXPECT_TRUE(alerts->shown[0]->spec.buttons.empty());
        }
        // Ends this row's check before the next row resets the signals and alerts that it works
        // with.
        versionCheck.reset();
    }
}

// The current version 9.8.8 is above the build 9.8.7, so the dialog is offered and completion
// waits for the player. Closing it must complete the check within the dispatch itself, as nothing
// is pumped between the two lines.
TEST_F(VersionCheckTest, ClosingTheOptionalDialogCompletesTheCheck) {
    server->control("versionCheck", {{"currentClientVersion", "9.8.8"}, {"event", eventWith(true)}});
    check();
    ASSERT_TRUE(versionCheck->upgradeDialog());
    ASSERT_TRUE(pumpUntil([&] { return versionCheck->upgradeDialog()->isShowing(); })) << log->all();
    EXPECT_FALSE(UpstartSignals::versionCheckComplete.isDispatched());
    versionCheck->upgradeDialog()->closeButton()->onTriggered.dispatch();
    EXPECT_TRUE(UpstartSignals::versionCheckComplete.isDispatched());
    EXPECT_TRUE(versionCheck->versionOK());
}

// An event that lists the picture whose folder does not hold it: the forced dialog never shows,
// and the obsolete build gets the update alert instead of a start that never ends.
TEST_F(VersionCheckTest, AnUpgradePictureThatFailsToLoadGivesTheUpdateAlertInsteadOfStalling) {
    json event = eventWith(true);
    // Only the folder changes. The picture stays in the resource list, so the dialog is still
    // chosen and the failure comes later, while loading.
    event["graphics"] = "no_such_event";
    server->control("versionCheck", {{"minMobileClientVersion", "9.8.10"}, {"event", event}});
    check();
    // The alert follows the failed load, not the answer, so check() returning is not enough and
    // more pumping is needed.
    ASSERT_TRUE(pumpUntil([&] { return !alerts->shown.empty(); })) << log->all();
    EXPECT_EQ(alerts->shown[0]->spec.title, "Update Required");
    EXPECT_FALSE(versionCheck->upgradeDialog()->isShowing());
}

// A request that fails must not hold up the start: the check completes and the player sees no
// alert. The failure is visible only as a remote "error" event, which arrives later and has to be
// waited for.
TEST_F(VersionCheckTest, AFailedRequestCompletesTheCheckAndIsReportedAs2008) {
    server->fail("/versionCheck", 500);
    check();
    EXPECT_TRUE(UpstartSignals::versionCheckComplete.isDispatched());
    ASSERT_TRUE(waitForRemoteEvents("error", 1));
    EXPECT_EQ(remoteEvents("error")[0].value("errorId", 0), 2008) << remoteEvents("error")[0];
    EXPECT_TRUE(alerts->shown.empty());
}

}  // namespace
}  // namespace velloran::test
