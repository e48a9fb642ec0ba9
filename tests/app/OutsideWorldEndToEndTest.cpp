// The app's ties to the outside world in a real window against the stand-in server: a guest
// connects to the social network (the desktop stand-in account) and its coins move once, a launch
// link chooses the start game, and an obsolete build without the upgrade picture stops at the
// update alert instead of a start that never ends.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/app/AppHarness.h"
#include "tests/support/DevServer.h"
#include "tests/support/TempDir.h"

namespace velloran::test {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using nlohmann::json;

constexpr auto kStart = 120s;  // a sanitized build, from launch to the shown game
constexpr auto kStep = 30s;

// Reference points on the 1024 x 768 screen: the top bar's connect button (top right) and the
// connect dialog's social-network button (centred, under the description).
constexpr double kConnectX = 909;
constexpr double kConnectY = 41;
constexpr double kDialogButtonX = 512;
constexpr double kDialogButtonY = 510;

constexpr double kCollectX = 512;  // COLLECT of the reward dialog
constexpr double kCollectY = 562;

constexpr const char* kSocialId = "fb_e2e_1";

struct Install {
    TempDir home;
    DevServer server{{.contentDir = DevServer::generatedContentDir()}};
    std::unique_ptr<WindowedApp> app;

    void start(std::vector<std::string> extra) {
        std::vector<std::string> args = {"--config", settingsFor(server, home), "--data-dir",
                                         (home.path() / "appdata").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        app = std::make_unique<WindowedApp>(WindowedAppDefinition{.args = args}, home);
    }
    void awaitDone(std::size_t count) {
        ASSERT_TRUE(app->waitForLogCount("\"done dispatched\"", count, kStart))
            << "the start did not finish:\n"
            << app->log();
    }
};

TEST(OutsideWorldEndToEndTest, AGuestConnectsToTheSocialNetworkAndItsCoinsMoveOnceThenTheRewardShows) {
    if (const auto missing = WindowedApp::missingTools()) GTEST_SKIP() << *missing;
    Install run;
    // The social account has played before: after the merge's reload it gets the reward dialog.
    const std::string socialPlayer =
        run.server.control("players", {{"externalId", kSocialId}}).at("playerId").get<std::string>();
    run.server.control("player", {{"playerId", socialPlayer}, {"balance", 1000}, {"sessions", 2}});
    ASSERT_NO_FATAL_FAILURE(run.start({"--social-login", kSocialId}));
    ASSERT_NO_FATAL_FAILURE(run.awaitDone(1));
    WindowedApp& app = *run.app;
    // A fresh install greets the guest first.
    ASSERT_NO_FATAL_FAILURE(collectWelcomeBonus(app, kStep));

    const fs::path gameShot = freshArtefact("connect_before_window.png");
    ASSERT_TRUE(app.settledScreenshot(gameShot, {0, 0, 1024, 768}, kStep));
    app.click(kConnectX, kConnectY);
    ASSERT_TRUE(app.waitForLog("ConnectWithFacebookDialog", kStep)) << "the connect button opened nothing:\n"
                                                                    << app.log();
    const fs::path connectShot = freshArtefact("connect_dialog_window.png");
    ASSERT_TRUE(app.settledScreenshot(connectShot, {262, 184, 500, 400}, kStep, gameShot));
    std::cout << "connect dialog: " << connectShot.string() << '\n';
    app.click(kDialogButtonX, kDialogButtonY);
    ASSERT_TRUE(app.waitForLog("connect with facebook", kStep)) << "the dialog's button did nothing:\n"
                                                                << app.log();

    const auto merged = waitForEvents(run.server, "mergedAccounts", 1, kStep, &app);
    ASSERT_EQ(merged.size(), 1u) << app.log();
    ASSERT_NO_FATAL_FAILURE(run.awaitDone(2));
    ASSERT_TRUE(app.waitForLog("FacebookRewardDialog", kStep)) << "no reward dialog after the reload:\n"
                                                               << app.log();
    const fs::path rewardShot = freshArtefact("facebook_reward_window.png");
    ASSERT_TRUE(app.settledScreenshot(rewardShot, {262, 184, 500, 400}, kStep, connectShot));
    std::cout << "reward dialog: " << rewardShot.string() << '\n';

    const json merges = run.server.control("mergedAccounts").at("merges");
    ASSERT_EQ(merges.size(), 1u);
    const int64_t moved = merges[0].at("moved").get<int64_t>();
    EXPECT_GT(moved, 0);
    EXPECT_EQ(ledgerBalance(run.server, socialPlayer), 1000 + moved);
    EXPECT_EQ(merged[0]["data"].value("facebookId", ""), kSocialId);

    // COLLECT closes it and lets the start go on.
    app.click(kCollectX, kCollectY);
    ASSERT_TRUE(app.waitForLog("collect facebook bonus", kStep)) << "COLLECT did nothing:\n" << app.log();
    ASSERT_TRUE(app.waitForLog("\"welcomeScreenShown dispatched\"", kStep)) << app.log();
    EXPECT_EQ(app.quit(), 0) << app.log();
}

// Without the link this install would start on the stored sample, which heads the catalogue.
TEST(OutsideWorldEndToEndTest, ALaunchLinkNamingTheBuiltInTitleStartsOnIt) {
    if (const auto missing = WindowedApp::missingTools()) GTEST_SKIP() << *missing;
    Install run;
    storeSampleGame(run.home.path() / "appdata", "lantern_sevens");
    putFirstInTheCatalogue(run.server, "lantern_sevens");
    ASSERT_NO_FATAL_FAILURE(run.start({"myapp://game/osmultistep"}));
    WindowedApp& app = *run.app;
    ASSERT_TRUE(app.waitForLog("loadTime osmultistep", kStart)) << "the linked title was not shown:\n"
                                                                << app.log();
    ASSERT_NO_FATAL_FAILURE(run.awaitDone(1));
    EXPECT_EQ(app.logCount("loadTime lantern_sevens"), 0u) << app.log();
    EXPECT_EQ(app.logCount("show game load dialog"), 0u) << app.log();
    EXPECT_EQ(app.quit(), 0) << app.log();
}

TEST(OutsideWorldEndToEndTest, AnObsoleteBuildWithoutTheUpgradePictureShowsUpdateRequiredInsteadOfStalling) {
    if (const auto missing = WindowedApp::missingTools()) GTEST_SKIP() << *missing;
    Install run;
    run.server.control("versionCheck", {{"minMobileClientVersion", "9999.0"}});
    ASSERT_NO_FATAL_FAILURE(run.start({}));
    WindowedApp& app = *run.app;
    ASSERT_TRUE(app.waitForLog("Obsolete client", kStep)) << app.log();
    const auto mismatch = waitForEvents(run.server, "clientVersionMismatch", 1, kStep, &app);
    ASSERT_EQ(mismatch.size(), 1u) << app.log();
    ASSERT_TRUE(app.waitForLog("Update Required", kStep)) << "no update alert:\n" << app.log();
    const fs::path shot = freshArtefact("update_required_window.png");
    ASSERT_TRUE(app.settledScreenshot(shot, {0, 0, 1024, 768}, kStep));
    std::cout << "update alert: " << shot.string() << '\n';
    EXPECT_EQ(app.logCount("\"done dispatched\""), 0u);
    EXPECT_EQ(app.quit(), 0) << app.log();
}

}  // namespace
}  // namespace velloran::test
