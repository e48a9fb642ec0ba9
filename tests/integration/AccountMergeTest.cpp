/*
 * Runs the real Main against the dev server and follows a guest who connects a social account,
 * from the login through the server's merge to the reload or the next start. Each test launches
 * the app as a guest, scripts what the social network will answer, then triggers a dialog or
 * starts Main again. Results are checked on both sides: the app's signals, dialogs and alerts, and
 * the server's balances, merges and logged events. The mergeAccounts preference carries an
 * unfinished connect from one start to the next, so several tests set it before
 * freshProcessState().
 */
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "ane/velloranutils/VelloranUtils.h"
#include "boot/Upstart.h"
#include "common/ClientConfig.h"
#include "common/GameConfig.h"
#include "common/SlotSignals.h"
#include "common/UpstartSignal.h"
#include "components/facebook/ConnectWithFacebookController.h"
#include "components/facebook/ConnectWithFacebookDialog.h"
#include "components/facebook/FacebookRewardDialog.h"
#include "components/facebook/LoginWithFacebookDialog.h"
#include "components/ui/UIDialogOpeners.h"
#include "main/Main.h"
#include "network/requests/MergeAccountsRequest.h"
#include "platform/anim/FrameClock.h"
#include "platform/ext/SocialNetwork.h"
#include "platform/runtime/Runtime.h"
#include "player/Player.h"
#include "preferences/UserPreferences.h"
#include "tests/integration/RealMainTest.h"
#include "tests/support/TestTitle.h"
#include "ui/ThemedButton.h"
#include "ui/ThemedLabel.h"

namespace velloran::test {
namespace {

using nlohmann::json;
using pf::ext::DesktopSocialNetwork;
using pf::ext::SocialNetwork;

// The stand-in server's development key (its --social-token-key default, config/dev.json's).
constexpr const char* kTokenKey = "dev-social-token-key-0000000000";
// The social account's external id on the server; a token counts as valid when businessToken()
// signs this id with kTokenKey.
constexpr const char* kSocialId = "fb_1001";

// The main controller against the stand-in server, with a guest whose coins a social login moves.
class AccountMergeTest : public RealMainTest {
protected:
    // The base set-up runs first, then the game name that launchToDone() reports as loaded is
    // registered, so that a lightweight TestTitle stands in for a real game.
    void SetUp() override {
        RealMainTest::SetUp();
        GameConfig::registerGameClass(
            "noble_hues", [] { return std::make_shared<TestTitle>("noble_hues", nullptr, false); });
    }

    // Pumps until `done` holds or realMs of real time has passed. Each check first moves the frame
    // clock on by one sixtieth of a second, so work driven by frames keeps going while the test
    // waits. The result must be asserted, since false means the time ran out.
    bool run(const std::function<bool()>& done, int realMs = 30000) {
        return pumpUntil(
            [&] {
                pf::anim::FrameClock::main().advanceTime(1.0 / 60);
                return done();
            },
            realMs);
    }

    // Lists the start steps that have not finished, for failure messages. It may be called before
    // Main or its upstart exists, and then gives an empty text.
    std::string stalled() const {
        std::string text;
        if (main && main->upstart()) {
            for (const std::string& line : main->upstart()->stalledSteps()) text += line + "\n";
        }
        return text;
    }

    // Starts the app and waits for the end of its start (the game shown, `done`).
    void launchToDone() {
        main = std::make_shared<Main>();
        // The player has to be loaded before the game is reported. ASSERT leaves only this helper,
        // so a test that calls it runs on after a failure here.
        ASSERT_TRUE(run([] { return UpstartSignals::playerLoaded.isDispatched(); }))
            << stalled() << log->all();
        // Reports the game as loaded by hand, but only while the minimal loader is still waiting,
        // so a loader that has already completed gets no second signal.
        if (!UpstartSignals::minimalLoaderComplete.isDispatched())
            SlotSignals::gameLoaded.dispatch("noble_hues");
        ASSERT_TRUE(run([] { return UpstartSignals::done.isDispatched(); })) << stalled() << log->all();
    }

    // The social network's login answers as `id`, granting "email", and the graph answers `token`.
    void scriptSocialLogin(const std::string& id, const std::string& token) {
        // Must run before the button or the start that asks for the login, because the fake
        // answers from these fields. The token is passed in apart from the id, so a test can pair
        // a good login with a token the server will refuse.
        social->loginResult = {.success = true, .userCancelled = false, .error = ""};
        social->loginProfile = SocialNetwork::Profile{.userId = id};
        social->loginToken =
            SocialNetwork::AccessToken{.grantedPermissions = std::vector<std::string>{"email"},
                                       .declinedPermissions = std::vector<std::string>{}};
        social->graphBody = json{{"id", id}, {"token_for_business", token}}.dump();
    }

    // The server's record of an external id (made when new), and its internal player id.
    std::string playerIdOf(const std::string& externalId) {
        return server->control("players", {{"externalId", externalId}}).at("playerId").get<std::string>();
    }
    int64_t balanceOf(const std::string& playerId) {
        return server->control("player?playerId=" + playerId).at("balance").get<int64_t>();
    }
    // The server's list of merges that took place; refused ones do not appear in it.
    json merges() { return server->control("mergedAccounts").at("merges"); }

    // What the server answers a merge call.
    std::optional<json> askMerge(const std::string& facebookId, const std::string& guestId,
                                 const std::string& token) {
        // Calls the merge route directly, without any dialog. The wait ends on a reply or on a
        // network error, and the error gives an empty optional. A refusal is still a reply: it
        // arrives as JSON whose status is "REFUSED".
        std::optional<json> answer;
        bool failed = false;
        auto request = std::make_shared<MergeAccountsRequest>(ClientConfig::serverUrl);
        request->completed.add([&answer](const json& reply) { answer = reply; });
        request->load(facebookId, guestId, token, [&failed](const NetworkError&) { failed = true; });
        EXPECT_TRUE(run([&] { return answer.has_value() || failed; }));
        return answer;
    }
};

TEST_F(AccountMergeTest, AConnectFromTheDialogMovesTheBalanceOnceAndReloadsAsTheSocialAccountWithItsReward) {
    launchToDone();
    const std::string guest = VelloranUtils::getInstance()->getGuestId();
    const std::string guestPlayer = playerIdOf(guest);
    // An amount unlike any other in the test, so the sum on the social account shows exactly where
    // it came from.
    server->control("player", {{"playerId", guestPlayer}, {"balance", 123456}});
    // The social account has played before, so the reward dialog (not the welcome) follows.
    const std::string socialPlayer = playerIdOf(kSocialId);
    server->control("player", {{"playerId", socialPlayer}, {"balance", 1000}, {"sessions", 3}});
    scriptSocialLogin(kSocialId, DesktopSocialNetwork::businessToken(kTokenKey, kSocialId));

    UIDialogOpeners::table().connectWithFacebook();
    ASSERT_TRUE(main->connectDialog());
    EXPECT_EQ(main->connectDialog()->descriptionLabel()->text(),
              ConnectWithFacebookDialog::descriptionFor(4000));
    main->connectDialog()->button()->onTriggered.dispatch();
    // `done` was already dispatched by the first start, so it cannot prove by itself that the
    // reload has finished; isReload() and the reward dialog are needed as well.
    ASSERT_TRUE(run([&] {
        return main->isReload() && UpstartSignals::done.isDispatched() && main->rewardDialog() != nullptr;
    })) << stalled()
        << log->all();

    // 1000 of its own plus the guest's 123456 makes 124456. The 4000 coins the dialog promises are
    // not part of this balance.
    EXPECT_EQ(balanceOf(socialPlayer), 124456);
    EXPECT_EQ(balanceOf(guestPlayer), 0);
    ASSERT_EQ(merges().size(), 1u);
    EXPECT_EQ(merges()[0]["moved"], 123456);
    EXPECT_EQ(main->player->extId(), std::optional<std::string>(kSocialId));
    // The preference has to be cleared once the merge is through, or the next start would take up
    // the connect again.
    EXPECT_FALSE(UserPreferences::getInstance().mergeAccounts());
    ASSERT_TRUE(waitForRemoteEvents("mergedAccounts", 1));
    EXPECT_EQ(remoteEvents("mergedAccounts")[0], (json{{"guestId", guest}, {"facebookId", kSocialId}}));

    // COLLECT closes the reward and lets the start go on to the daily pick.
    EXPECT_EQ(main->rewardDialog()->descriptionLabel()->text(), "4000 COINS");
    // Checked before the button is pressed, to show that the start is held until the reward is
    // collected.
    EXPECT_FALSE(UpstartSignals::welcomeScreenShown.isDispatched());
    main->rewardDialog()->button()->onTriggered.dispatch();
    EXPECT_TRUE(UpstartSignals::welcomeScreenShown.isDispatched());
    EXPECT_FALSE(GameConfig::getInstance().connectedWithFacebook);

    // The same merge asked again moves nothing.
    const std::optional<json> again =
        askMerge(kSocialId, guest, DesktopSocialNetwork::businessToken(kTokenKey, kSocialId));
    // The token is as valid as the first time, so the refusal comes from the guest having been
    // merged already. Both the balance and the list of merges stay as they were.
    ASSERT_TRUE(again);
    EXPECT_EQ((*again)["status"], "REFUSED");
    EXPECT_EQ(balanceOf(socialPlayer), 124456);
    EXPECT_EQ(merges().size(), 1u);
}

TEST_F(AccountMergeTest, AGuestOrTokenTheServerDidNotIssueIsRefusedWithNothingMoved) {
    launchToDone();
    const std::string guest = VelloranUtils::getInstance()->getGuestId();
    const std::string guestPlayer = playerIdOf(guest);
    // A guest with coins makes a wrongful move visible; with a zero balance the final check would
    // prove nothing.
    server->control("player", {{"playerId", guestPlayer}, {"balance", 5000}});
    struct Case {
        const char* name;
        std::string facebookId;
        std::string guestId;
        std::string token;
    } cases[] = {
        {.name = "a token signed for another social id",
         .facebookId = kSocialId,
         .guestId = guest,
         .token = DesktopSocialNetwork::businessToken(kTokenKey, "fb_other")},
        {.name = "a token under another key",
         .facebookId = kSocialId,
         .guestId = guest,
         .token = DesktopSocialNetwork::businessToken("not the key", kSocialId)},
        {.name = "a guest that never logged in",
         .facebookId = kSocialId,
         .guestId = "desktop_nobody",
         .token = DesktopSocialNetwork::businessToken(kTokenKey, kSocialId)},
        {.name = "an empty token", .facebookId = kSocialId, .guestId = guest, .token = ""},
    };
    for (const Case& c : cases) {
        const std::optional<json> answer = askMerge(c.facebookId, c.guestId, c.token);
        // Stops if there was no reply, so that a network error is not mistaken for a refusal.
        ASSERT_TRUE(answer) << c.name;
        EXPECT_EQ((*answer)["status"], "REFUSED") << c.name;
    }
    EXPECT_EQ(balanceOf(guestPlayer), 5000);
    EXPECT_TRUE(merges().empty());
}

TEST_F(AccountMergeTest, ARefusedMergeLogsOutBeforeTheAlertWhoseGuestKeepsTheGuestAndFacebookSwitches) {
    launchToDone();
    const std::string guest = VelloranUtils::getInstance()->getGuestId();
    // The login itself succeeds, but the token is signed with a key the server does not use, so it
    // is the merge that gets refused.
    scriptSocialLogin(kSocialId, DesktopSocialNetwork::businessToken("forged", kSocialId));
    // -1 means not sampled yet. The count is taken on the first check that finds an alert, so the
    // 1 expected below shows that the logout came before the alert and not after a button.
    int logoutsAtAlert = -1;
    alerts->shown.clear();

    UIDialogOpeners::table().connectWithFacebook();
    main->connectDialog()->button()->onTriggered.dispatch();
    ASSERT_TRUE(run([&] {
        if (!alerts->shown.empty() && logoutsAtAlert < 0) logoutsAtAlert = social->logoutCalls;
        return !alerts->shown.empty();
    })) << log->all();
    EXPECT_EQ(logoutsAtAlert, 1);
    EXPECT_EQ(alerts->shown[0]->spec.title, ConnectWithFacebookController::FAILURE_TITLE);
    EXPECT_EQ(alerts->labels(0), (std::vector<std::string>{"Guest", "Facebook"}));

    int loads = 0;
    // Added after the alert is up, so it counts just the loads that follow the choice.
    SlotSignals::loadCurrentGame.add([&loads] { ++loads; });
    alerts->press(0, "Guest");
    // "Guest" puts the unloaded game back exactly once and leaves the app running as it was,
    // without a reload.
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(ClientConfig::guest);
    EXPECT_FALSE(main->isReload());

    // Again, and this time "Facebook": a second login, the switch logged, the app reloads as the
    // social account with the guest's coins left where they are.
    UIDialogOpeners::table().connectWithFacebook();
    main->connectDialog()->button()->onTriggered.dispatch();
    // The first alert is still in the list, as it was not cleared, so the second one has index 1.
    ASSERT_TRUE(run([&] { return alerts->shown.size() == 2; })) << log->all();
    alerts->press(1, "Facebook");
    ASSERT_TRUE(run([&] { return main->isReload() && UpstartSignals::playerLoaded.isDispatched(); }))
        << stalled() << log->all();
    EXPECT_EQ(main->player->extId(), std::optional<std::string>(kSocialId));
    // The switch is recorded with both ids, while the list of merges stays empty: the guest's
    // coins were not moved.
    const json switches = server->control("switchedAccounts").at("switches");
    ASSERT_EQ(switches.size(), 1u);
    EXPECT_EQ(switches[0], (json{{"guestId", guest}, {"facebookId", kSocialId}}));
    EXPECT_TRUE(merges().empty());
}

TEST_F(AccountMergeTest, ACancelledLoginReports1001WithoutAlertAndKeepsTheDialogWithTheGameUnloaded) {
    launchToDone();
    social->loginResult = {.success = false, .userCancelled = true, .error = "cancelled"};
    int unloads = 0;
    int loads = 0;
    // Both listeners go in before the dialog opens, because opening it or pressing its button is
    // what unloads the game.
    SlotSignals::unloadCurrentGame.add([&unloads] { ++unloads; });
    SlotSignals::loadCurrentGame.add([&loads] { ++loads; });
    alerts->shown.clear();

    UIDialogOpeners::table().connectWithFacebook();
    main->connectDialog()->button()->onTriggered.dispatch();
    ASSERT_TRUE(waitForRemoteEvents("connectToFacebookFailed", 1));
    EXPECT_EQ(remoteEvents("connectToFacebookFailed")[0],
              (json{{"error", "cancelled"}, {"userCancelled", true}}));
    ASSERT_TRUE(waitForRemoteEvents("error", 1));
    // Looks at the last error event, since others may have been logged earlier in the run.
    EXPECT_EQ(remoteEvents("error").back().value("errorId", 0), 1001) << remoteEvents("error").back();
    EXPECT_TRUE(alerts->shown.empty());
    EXPECT_FALSE(main->connectDialog()->isDestroyed());
    EXPECT_EQ(unloads, 1);
    // A cancelled login leaves the dialog open with the game still unloaded. The load comes with
    // the close button below, which brings the count from 0 to 1.
    EXPECT_EQ(loads, 0);
    EXPECT_FALSE(UserPreferences::getInstance().mergeAccounts());
    ASSERT_TRUE(main->connectDialog()->closeButton());
    main->connectDialog()->closeButton()->onTriggered.dispatch();
    EXPECT_EQ(loads, 1);
}

// An app ended during the dialog's login: the next start resumes the login, merges before the
// first login and logs in as the social account; the cancel timer started once, at once (the
// desktop app is active already), and stopped by the answer.
TEST_F(AccountMergeTest, AnInterruptedConnectResumesAtTheNextStartAndMergesBeforeTheLogin) {
    launchToDone();
    const std::string guest = VelloranUtils::getInstance()->getGuestId();
    const std::string guestPlayer = playerIdOf(guest);
    server->control("player", {{"playerId", guestPlayer}, {"balance", 777}});
    // Stands for the interrupted login: this preference outlives freshProcessState(), and the next
    // Main finds it and resumes the connect.
    UserPreferences::getInstance().mergeAccounts(true);

    freshProcessState();
    scriptSocialLogin(kSocialId, DesktopSocialNetwork::businessToken(kTokenKey, kSocialId));
    main = std::make_shared<Main>();
    ASSERT_TRUE(run([] { return UpstartSignals::playerLoaded.isDispatched(); })) << stalled() << log->all();
    ConnectWithFacebookController& controller = main->upstart()->getConnectWithFacebookController();
    // One start and no longer running: the login's answer must stop the timer, or its cancel could
    // still fire after the merge.
    EXPECT_EQ(controller.cancelTimerStarts(), 1);
    EXPECT_FALSE(controller.isCancelTimerRunning());
    EXPECT_EQ(social->loginRequests.size(), 1u);
    EXPECT_EQ(main->player->extId(), std::optional<std::string>(kSocialId));
    EXPECT_EQ(balanceOf(guestPlayer), 0);
    // One merge of all 777 coins, made before the player loaded as the social account.
    ASSERT_EQ(merges().size(), 1u);
    EXPECT_EQ(merges()[0]["moved"], 777);
    // Still true because the start was followed only as far as playerLoaded. In the dialog test it
    // is false once the reward has been collected.
    EXPECT_TRUE(GameConfig::getInstance().connectedWithFacebook);
    // A later return to the foreground starts no further timer.
    SlotSignals::appActivated.dispatch();
    EXPECT_EQ(controller.cancelTimerStarts(), 1);
}

// A refused merge at start: the alert's "Facebook" logs in as the social account and "Guest"
// logs out and stays the guest; neither sends the switch call nor moves coins.
TEST_F(AccountMergeTest, ARefusedMergeAtStartOffersGuestOrFacebookAndSendsNoSwitch) {
    launchToDone();
    const std::string guest = VelloranUtils::getInstance()->getGuestId();
    // Pairs each button with the external id that must end up logged in and the number of logouts.
    // "Facebook" keeps the social session, so it expects 0; "Guest" has to give it up, so it
    // expects 1.
    struct Choice {
        const char* button;
        std::string loggedInAs;
        int logouts;
    } choices[] = {
        {.button = "Facebook", .loggedInAs = kSocialId, .logouts = 0},
        {.button = "Guest", .loggedInAs = guest, .logouts = 1},
    };
    for (const Choice& choice : choices) {
        SCOPED_TRACE(choice.button);
        // Set again on each pass, so that the second start also finds a connect to resume.
        UserPreferences::getInstance().mergeAccounts(true);
        freshProcessState();
        scriptSocialLogin(kSocialId, DesktopSocialNetwork::businessToken("forged", kSocialId));
        alerts->shown.clear();
        main = std::make_shared<Main>();
        ASSERT_TRUE(run([&] { return !alerts->shown.empty(); })) << stalled() << log->all();
        EXPECT_EQ(alerts->labels(0), (std::vector<std::string>{"Guest", "Facebook"}));
        // The login has to wait for the choice, since the button decides which account is used.
        EXPECT_FALSE(UpstartSignals::loginComplete.isDispatched());
        alerts->press(0, choice.button);
        ASSERT_TRUE(run([] { return UpstartSignals::playerLoaded.isDispatched(); }))
            << stalled() << log->all();
        EXPECT_EQ(main->player->extId(), std::optional<std::string>(choice.loggedInAs));
        EXPECT_EQ(social->logoutCalls, choice.logouts);
    }
    // Checked after both passes, so neither button may have left a switch or a merge on the
    // server.
    EXPECT_TRUE(server->control("switchedAccounts").at("switches").empty());
    EXPECT_TRUE(merges().empty());
}

TEST_F(AccountMergeTest, AResumedLoginThatNeverAnswersLetsTheStartGoOnAsAGuestAfterTenSeconds) {
    launchToDone();
    UserPreferences::getInstance().mergeAccounts(true);
    freshProcessState();
    // A login screen that never answers.
    class SilentSocialNetwork : public pf::ext::FakeSocialNetwork {
    public:
        // Counts the request and drops the callback, so nothing but the cancel timer can end the
        // wait.
        void login(const std::vector<std::string>&, LoginFunction) override { ++logins; }
        int logins = 0;
    };
    auto silent = std::make_shared<SilentSocialNetwork>();
    // Has to be in place before Main is made, because the resumed login goes to the current
    // instance. The fixture's `social` is pointed at the same object.
    pf::ext::SocialNetwork::setInstance(silent);
    social = silent;
    main = std::make_shared<Main>();
    // Waits until the login has really been asked for. upstart() is tested first because it may
    // still be null in the first checks.
    ASSERT_TRUE(run([&] { return main->upstart() && silent->logins == 1; })) << stalled() << log->all();
    EXPECT_FALSE(UpstartSignals::checkedMergedAccounts.isDispatched());
    // Moves the test clock over the whole delay instead of waiting in real time. Done any earlier,
    // before the login was requested, the timer might not be running yet.
    clock->advance(ConnectWithFacebookController::CANCEL_DELAY_MS);
    ASSERT_TRUE(run([] { return UpstartSignals::playerLoaded.isDispatched(); })) << stalled() << log->all();
    EXPECT_TRUE(ClientConfig::guest);
    EXPECT_TRUE(merges().empty());
}

// A record that names a social account the device is not logged in to: the player must log in.
TEST_F(AccountMergeTest, ARecordOfAMergedGuestForcesTheSocialLoginThroughLoginWithFacebookDialog) {
    launchToDone();
    const std::string guest = VelloranUtils::getInstance()->getGuestId();
    // Merges through the server call alone, so the server knows the guest as merged while the app
    // has not logged in to the social network.
    const std::optional<json> merged =
        askMerge(kSocialId, guest, DesktopSocialNetwork::businessToken(kTokenKey, kSocialId));
    ASSERT_TRUE(merged);
    ASSERT_EQ((*merged)["status"], "OK");

    freshProcessState();
    main = std::make_shared<Main>();
    ASSERT_TRUE(run([&] { return main->loginDialog() != nullptr; })) << stalled() << log->all();
    // The player must not load behind the dialog, as the guest's record now belongs to the social
    // account.
    EXPECT_FALSE(UpstartSignals::playerLoaded.isDispatched());
    EXPECT_EQ(main->loginDialog()->descriptionLabel()->text(), LoginWithFacebookDialog::DESCRIPTION);
    // With no close button, logging in is the only way forward that the dialog offers.
    EXPECT_FALSE(main->loginDialog()->closeButton());

    // The token is validly signed this time, so the button's login can go through and the held
    // start can continue.
    scriptSocialLogin(kSocialId, DesktopSocialNetwork::businessToken(kTokenKey, kSocialId));
    main->loginDialog()->button()->onTriggered.dispatch();
    ASSERT_TRUE(run([] { return UpstartSignals::playerLoaded.isDispatched(); })) << stalled() << log->all();
    EXPECT_EQ(main->player->extId(), std::optional<std::string>(kSocialId));
    // The dialog must be gone once the login has succeeded, and not merely hidden.
    EXPECT_EQ(main->loginDialog(), nullptr);
    // The second start asked for the record twice (as the guest, then as the social account) and
    // applied the social account's once: one listener, one "playerData" beside the first start's.
    if (!UpstartSignals::minimalLoaderComplete.isDispatched()) SlotSignals::gameLoaded.dispatch("noble_hues");
    ASSERT_TRUE(run([] { return UpstartSignals::done.isDispatched(); })) << stalled() << log->all();
    ASSERT_TRUE(waitForRemoteEvents("initialLoaderComplete", 1));
    // One event from each of the two starts. A third would mean that the guest's record had been
    // applied too, or that a listener was added twice.
    EXPECT_EQ(remoteEvents("playerData").size(), 2u);
}

}  // namespace
}  // namespace velloran::test
