// The free coins in a real window, as a person takes them: the daily diamond pick a fresh install
// opens after the welcome dialog, AUTOPICK and COLLECT, credited on the stand-in server's ledger;
// and the bottom bar's collect button, whose bonus dialog's hourly COLLECT counts in the 800 coins
// a new account has waiting. What the app did is read where it lands: remote log events and the
// server's ledger; screenshots are kept as artefacts.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "tests/app/AppHarness.h"
#include "tests/support/DevServer.h"
#include "tests/support/TempDir.h"

namespace velloran::test {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr auto kStart = 120s;  // a sanitized build, from launch to the shown game
constexpr auto kStep = 30s;    // a dialog shown, a collection credited

// On the 1024 x 768 screen.
constexpr double kCollectBonusX = 300;  // COLLECT BONUS in the bottom bar
constexpr double kCollectBonusY = 720;
constexpr double kHourlyCollectX = 220;  // the hourly card's COLLECT
constexpr double kHourlyCollectY = 415;
constexpr std::array<double, 4> kMiddle{262, 150, 500, 400};

struct Install {
    TempDir home;
    DevServer server{DevServerOptions{.contentDir = DevServer::generatedContentDir()}};

    std::unique_ptr<WindowedApp> start() {
        return std::make_unique<WindowedApp>(
            WindowedAppDefinition{.args = {"--config", settingsFor(server, home), "--data-dir",
                                           (home.path() / "appdata").string(), "--seed", "7"}},
            home);
    }
};

TEST(BonusEndToEndTest, TheDailyPickOpensAtStartUpAndItsCollectIsCreditedOnTheLedger) {
    if (const auto missing = WindowedApp::missingTools()) GTEST_SKIP() << *missing;
    Install run;
    auto app = run.start();
    ASSERT_TRUE(app->waitForLog("\"done dispatched\"", kStart)) << "the start did not finish:\n"
                                                                << app->log();
    ASSERT_NO_FATAL_FAILURE(closeWelcomeDialog(*app, kStep));

    ASSERT_TRUE(app->waitForLog("PickingGame: shown", kStep)) << "no daily pick:\n" << app->log();
    const fs::path before = freshArtefact("daily_pick.png");
    ASSERT_TRUE(app->settledScreenshot(before, kMiddle, kStep));
    std::cout << "the daily pick: " << before.string() << '\n';

    app->click(kAutoPickX, kAutoPickY);
    ASSERT_TRUE(app->waitForLog("picking game - auto pick", kStep)) << "AUTOPICK took no tap:\n"
                                                                    << app->log();
    const fs::path revealed = freshArtefact("daily_pick_autopicked.png");
    ASSERT_TRUE(app->settledScreenshot(revealed, kMiddle, kStep, before));
    std::cout << "the daily pick after AUTOPICK: " << revealed.string() << '\n';

    app->click(kPickCollectX, kPickCollectY);
    const auto results = waitForEvents(run.server, "pickResult", 1, kStep, app.get());
    ASSERT_EQ(results.size(), 1u) << "COLLECT credited nothing:\n" << app->log();
    const nlohmann::json& data = results.front()["data"];
    const std::string playerId = results.front().value("id", "");
    EXPECT_GT(data.value("newBalance", 0.0), data.value("oldBalance", 0.0)) << data.dump();
    EXPECT_EQ(data.value("newBalance", -1.0), static_cast<double>(ledgerBalance(run.server, playerId)))
        << "the balance shown and the ledger";
    ASSERT_TRUE(app->waitForLog("\"pickingGameComplete dispatched\"", kStep)) << app->log();
    EXPECT_EQ(app->quit(), 0) << app->log();
}

TEST(BonusEndToEndTest, TheCollectButtonOpensTheBonusDialogWhoseHourlyCollectCountsItIn) {
    if (const auto missing = WindowedApp::missingTools()) GTEST_SKIP() << *missing;
    Install run;
    auto app = run.start();
    ASSERT_TRUE(app->waitForLog("\"done dispatched\"", kStart)) << "the start did not finish:\n"
                                                                << app->log();
    ASSERT_NO_FATAL_FAILURE(collectWelcomeBonus(*app, kStep));
    const fs::path game = freshArtefact("bonus_game_screen.png");
    ASSERT_TRUE(app->settledScreenshot(game, kMiddle, kStep));

    app->click(kCollectBonusX, kCollectBonusY);
    ASSERT_TRUE(app->waitForLog("BonusDialog: shown", kStep)) << "no bonus dialog:\n" << app->log();
    const fs::path dialog = freshArtefact("bonus_dialog.png");
    ASSERT_TRUE(app->settledScreenshot(dialog, kMiddle, kStep, game));
    std::cout << "the bonus dialog: " << dialog.string() << '\n';

    // A new account has had its hourly bonus waiting for ever: 800 coins.
    app->click(kHourlyCollectX, kHourlyCollectY);
    ASSERT_TRUE(app->waitForLog("collect hourly bonus - button", kStep)) << "COLLECT took no tap:\n"
                                                                         << app->log();
    const auto collected = waitForEvents(run.server, "hourlyBonusCollected", 1, kStep, app.get());
    ASSERT_EQ(collected.size(), 1u) << app->log();
    const nlohmann::json& data = collected.front()["data"];
    const std::string playerId = collected.front().value("id", "");
    EXPECT_EQ(data.value("newBalance", 0.0) - data.value("oldBalance", 0.0), 800) << data.dump();
    EXPECT_EQ(data.value("newBalance", -1.0), static_cast<double>(ledgerBalance(run.server, playerId)));
    const fs::path after = freshArtefact("bonus_dialog_collected.png");
    ASSERT_TRUE(app->settledScreenshot(after, kMiddle, kStep));
    std::cout << "the bonus dialog after COLLECT: " << after.string() << '\n';
    EXPECT_EQ(app->quit(), 0) << app->log();
}

}  // namespace
}  // namespace velloran::test
