// The game screen's dialogs in a real window against the stand-in server, as a player meets them:
// the welcome dialog of a fresh install, a big-win celebration after a seeded win, and the
// profile and settings tabs, whose sound switch is still off after a restart. Each screen is kept
// as a screenshot.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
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

constexpr auto kStart = 120s;  // a sanitized build, from launch to the shown game
constexpr auto kStep = 30s;    // a dialog opened or closed, a spin and its celebration

// The middle of the reels, and the level bar at the top left (which opens the profile).
constexpr double kReelsX = 512;
constexpr double kReelsY = 365;
constexpr double kLevelBarX = 120;
constexpr double kLevelBarY = 40;
// The Settings tab and its first check box ("Enable sound"), the tabbed dialog centred on the
// screen.
constexpr double kSettingsTabX = 612;
constexpr double kSettingsTabY = 83;
constexpr double kSoundCheckX = 178;
constexpr double kSoundCheckY = 134;
constexpr std::array<double, 4> kWholeScreen{0, 0, 1024, 768};

constexpr int64_t kStartingBalance = 50000;

struct Install {
    TempDir home;
    DevServer server{{.contentDir = DevServer::generatedContentDir()}};
    fs::path data = home.path() / "appdata";

    std::unique_ptr<WindowedApp> start() {
        auto app = std::make_unique<WindowedApp>(
            WindowedAppDefinition{
                .args = {"--config", settingsFor(server, home), "--data-dir", data.string(), "--seed", "7"}},
            home);
        EXPECT_TRUE(app->waitForLog("\"done dispatched\"", kStart)) << "the start did not finish:\n"
                                                                    << app->log();
        return app;
    }
};

// Stores the test game whose every spin pays three sevens (100 times the bet) as a finished
// download leaves it, and makes it the catalogue's first game, the start game of a fresh guest.
void storeBigWinSlot(Install& install) {
    const fs::path source = fs::path(VELLORAN_TEST_RESOURCES_DIR) / "games" / "big_win_slot" / "1.0";
    ASSERT_TRUE(fs::exists(source / "config.bin")) << source;
    const fs::path folder = install.data / "dynamic_resources" / "games" / "big_win_slot";
    fs::create_directories(folder);
    fs::copy_file(source / "config.bin", folder / "config.bin");
    const nlohmann::json definition = nlohmann::json::parse(std::ifstream(source / "config.json"));
    for (const char* list : {"graphicsAssets", "soundAssets"}) {
        for (const nlohmann::json& asset : definition.at(list)) {
            const fs::path url = asset.at("url").get<std::string>();
            fs::create_directories((folder / url).parent_path());
            fs::copy_file(source / url, folder / url);
        }
    }
    std::ofstream(install.data / "games.json")
        << nlohmann::json{{"big_win_slot", {{"type", "downloadable"}, {"version", "1.0"}}}}.dump();
    nlohmann::json games = install.server.control("gameConfig", nlohmann::json::object())["config"]["_games"];
    games.insert(games.begin(),
                 nlohmann::json{{"name", "big_win_slot"},
                                {"type", "downloadable"},
                                {"versions", nlohmann::json::array({{{"gameVersion", "1.0"},
                                                                     {"minClientVersion", "0.0.0"},
                                                                     {"maxClientVersion", ""}}})}});
    install.server.control("gameConfig", {{"_games", games}});
}

TEST(DialogsEndToEndTest, AFreshInstallShowsTheWelcomeDialogWhoseCollectCountsItInAndCloses) {
    if (const auto missing = WindowedApp::missingTools()) GTEST_SKIP() << *missing;
    Install install;
    install.server.control("player", {{"startingBalance", kStartingBalance}});
    auto app = install.start();
    ASSERT_TRUE(app->waitForLog("WelcomeDialog: shown", kStep)) << app->log();
    const fs::path before = freshArtefact("welcome_dialog.png");
    ASSERT_TRUE(app->settledScreenshot(before, kWholeScreen, kStep));
    std::cout << "the welcome dialog: " << before.string() << '\n';

    collectWelcomeBonus(*app, kStep);
    const fs::path after = freshArtefact("welcome_dialog_closed.png");
    ASSERT_TRUE(app->settledScreenshot(after, kWholeScreen, kStep, before));
    std::cout << "the game screen after COLLECT: " << after.string() << '\n';
    EXPECT_EQ(waitForEvents(install.server, "playerAction", 1, kStep, app.get()).empty(), false);

    // The game screen follows and takes taps: one spin, whose balance is the ledger's.
    app->click(kReelsX, kReelsY);
    const auto ends = waitForEvents(install.server, "postSpin", 1, kStep, app.get());
    ASSERT_EQ(ends.size(), 1u) << "the reels took no tap:\n" << app->log();
    const std::string playerId = latestEvent(ends).value("id", "");
    EXPECT_EQ(appliedReports(install.server, playerId, 1, kStep), 1);
    EXPECT_EQ(latestEvent(ends)["data"].value("balance", -1.0),
              static_cast<double>(ledgerBalance(install.server, playerId)))
        << "the welcome bonus shown changed no balance";
    EXPECT_EQ(app->quit(), 0) << app->log();
}

TEST(DialogsEndToEndTest, ASpinOfAHundredTimesTheBetPlaysTheBigWinCelebrationAndTheLedgerAgrees) {
    if (const auto missing = WindowedApp::missingTools()) GTEST_SKIP() << *missing;
    Install install;
    install.server.control("player", {{"startingBalance", kStartingBalance}});
    storeBigWinSlot(install);
    auto app = install.start();
    collectWelcomeBonus(*app, kStep);
    const fs::path game = freshArtefact("big_win_before.png");
    ASSERT_TRUE(app->settledScreenshot(game, kWholeScreen, kStep));

    app->click(kReelsX, kReelsY);
    ASSERT_TRUE(app->waitForLog("BigWinWidget: start BIG_WIN", kStep)) << "no celebration:\n" << app->log();
    // The title has bounced in a second after the trigger; the count and the showers run.
    ASSERT_TRUE(app->waitForLog("BigWinWidget: BIG_WIN bounced in", kStep)) << app->log();
    const fs::path shot = freshArtefact("big_win_celebration.png");
    ASSERT_TRUE(app->screenshot(shot));
    std::cout << "the big-win celebration: " << shot.string() << '\n';
    EXPECT_GT(changedShare(game, shot, {200, 150, 624, 300}).value_or(0), 0.2)
        << "the celebration covers the game";
    ASSERT_TRUE(app->waitForLog("BigWinWidget: end BIG_WIN", kStep)) << app->log();

    const auto spins = waitForEvents(install.server, "spin", 1, kStep, app.get());
    ASSERT_EQ(spins.size(), 1u);
    EXPECT_EQ(latestEvent(spins)["data"].value("game", ""), "big_win_slot");
    EXPECT_GE(latestEvent(spins)["data"].value("winFactor", 0.0), 50);
    const auto ends = waitForEvents(install.server, "postSpin", 1, kStep, app.get());
    ASSERT_EQ(ends.size(), 1u) << app->log();
    expectLedgerAgrees(install.server, ends, 1, kStartingBalance, kStep);
    const fs::path after = freshArtefact("big_win_after.png");
    ASSERT_TRUE(app->settledScreenshot(after, kWholeScreen, kStep));
    std::cout << "after the celebration: " << after.string() << '\n';
    EXPECT_EQ(app->quit(), 0) << app->log();
}

TEST(DialogsEndToEndTest, TheProfileAndSettingsOpenFromTheTopBarAndSoundOffSurvivesARestart) {
    if (const auto missing = WindowedApp::missingTools()) GTEST_SKIP() << *missing;
    Install install;
    {
        auto app = install.start();
        collectWelcomeBonus(*app, kStep);
        app->click(kLevelBarX, kLevelBarY);
        ASSERT_TRUE(app->waitForLog("show profile - button", kStep)) << "the level bar opened nothing:\n"
                                                                     << app->log();
        const fs::path profile = freshArtefact("profile_tab.png");
        ASSERT_TRUE(app->settledScreenshot(profile, kWholeScreen, kStep));
        std::cout << "the profile tab: " << profile.string() << '\n';

        app->click(kSettingsTabX, kSettingsTabY);
        ASSERT_TRUE(app->waitForLog("SettingsDialog: soundCheck on", kStep)) << "no settings tab:\n"
                                                                             << app->log();
        const fs::path settings = freshArtefact("settings_tab.png");
        ASSERT_TRUE(app->settledScreenshot(settings, kWholeScreen, kStep, profile));
        app->click(kSoundCheckX, kSoundCheckY);
        ASSERT_TRUE(app->waitForLog("settings - mute sound", kStep)) << "the sound box took no tap:\n"
                                                                     << app->log();
        const fs::path unchecked = freshArtefact("settings_tab_sound_off.png");
        ASSERT_TRUE(app->settledScreenshot(unchecked, {158, 106, 40, 40}, kStep, settings));
        std::cout << "the settings tab with sound off: " << unchecked.string() << '\n';
        EXPECT_EQ(app->quit(), 0) << app->log();
    }
    auto again = install.start();
    // A returning player's start opens the daily offer over the game first.
    closeDailyOffer(*again, kStep);
    again->click(kLevelBarX, kLevelBarY);
    ASSERT_TRUE(again->waitForLog("show profile - button", kStep)) << again->log();
    again->click(kSettingsTabX, kSettingsTabY);
    ASSERT_TRUE(again->waitForLog("SettingsDialog: ", kStep)) << again->log();
    EXPECT_NE(again->log().find("SettingsDialog: soundCheck off"), std::string::npos)
        << "the stored preference holds after the restart:\n"
        << again->log();
    const fs::path restarted = freshArtefact("settings_tab_after_restart.png");
    ASSERT_TRUE(again->settledScreenshot(restarted, kWholeScreen, kStep));
    std::cout << "the settings tab after a restart: " << restarted.string() << '\n';
    EXPECT_EQ(again->quit(), 0) << again->log();
}

}  // namespace
}  // namespace velloran::test
