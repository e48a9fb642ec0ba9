// A player on a fresh install opens CHANGE SLOT in a real window, downloads the five-reel sample
// from its tile while the tile's overlay shrinks, switches to it and spins it; and, in a second
// run, meets a broken definition of that game: the failure alert, and a game still to play.
// What the app did is read where it lands: its log, its remote events, its storage and the ledger.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "tests/app/AppHarness.h"
#include "tests/support/DevServer.h"
#include "tests/support/TempDir.h"

namespace velloran::test {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr double kChangeSlotX = 783;  // CHANGE SLOT, the fifth button of the bottom bar
constexpr double kChangeSlotY = 720;
// The five-reel sample's tile: the catalogue's ninth game, the third of the third row of the grid.
constexpr double kTileX = 784;
constexpr double kTileY = 574;
constexpr std::array<double, 4> kTileArea{662, 485, 244, 178};
constexpr double kGoBackX = 56;  // GO BACK, bottom left
constexpr double kGoBackY = 707;
constexpr double kAlertOkX = 512;  // the only button of the failure alert, centred
constexpr double kAlertOkY = 582;
constexpr double kReelsX = 512;
constexpr double kReelsY = 365;

constexpr const char* kSeed = "7";
constexpr const char* kGame = "coral_tide";
constexpr auto kStart = 120s;  // a sanitized build, from launch to the shown game
constexpr auto kStep = 30s;    // a selector opened, a download, a game switched to, one spin
constexpr int64_t kStartingBalance = 50000;

// The generated sample's version folder on the stand-in content server.
std::string versionPath() {
    for (const auto& entry : fs::directory_iterator(DevServer::generatedContentDir() / "games" / kGame)) {
        if (fs::exists(entry.path() / "config.bin"))
            return "/content/games/" + std::string(kGame) + "/" + entry.path().filename().string() + "/";
    }
    return {};
}

void openSelector(WindowedApp& app) {
    const std::size_t before = app.logCount("games shown");
    app.click(kChangeSlotX, kChangeSlotY);
    ASSERT_TRUE(app.waitForLogCount("GameSelector: ", before + 1, kStep)) << "CHANGE SLOT opened nothing:\n"
                                                                          << app.log();
}

TEST(GameSelectorEndToEndTest, AFreshInstallDownloadsTheFiveReelSampleFromItsTileAndPlaysIt) {
    if (const auto missing = WindowedApp::missingTools()) GTEST_SKIP() << *missing;
    TempDir home;
    DevServer server({.contentDir = DevServer::generatedContentDir()});
    server.control("player", {{"startingBalance", kStartingBalance}});
    const fs::path data = home.path() / "appdata";
    // The sounds wait, so that the window can be seen with the tile part uncovered.
    const std::string folder = versionPath();
    ASSERT_FALSE(folder.empty());
    server.delay(folder + "sounds/*", 2500);

    WindowedApp app(
        {.args = {"--config", settingsFor(server, home), "--data-dir", data.string(), "--seed", kSeed}},
        home);
    ASSERT_TRUE(app.waitForLog("\"done dispatched\"", kStart)) << "the start did not finish:\n" << app.log();
    // A fresh install greets the guest first.
    collectWelcomeBonus(app, kStep);
    openSelector(app);
    const fs::path opened = freshArtefact("selector_opened.png");
    ASSERT_TRUE(app.settledScreenshot(opened, kTileArea, kStep));

    app.click(kTileX, kTileY);
    ASSERT_TRUE(app.waitForLog(std::string("GamePreloader: ") + kGame + " ", kStep)) << "no download:\n"
                                                                                     << app.log();
    const fs::path during = freshArtefact("selector_downloading.png");
    ASSERT_TRUE(app.settledScreenshot(during, kTileArea, kStep, opened)) << "the overlay did not shrink";
    std::cout << "tile mid-download: " << during.string() << '\n';
    ASSERT_TRUE(app.waitForLog(std::string("GamePreloader: ") + kGame, kStep));
    ASSERT_TRUE(app.waitForLog(" stored\"", kStep)) << "the download did not complete:\n" << app.log();
    const fs::path after = freshArtefact("selector_downloaded.png");
    ASSERT_TRUE(app.settledScreenshot(after, kTileArea, kStep, opened));
    std::cout << "tile after the download: " << after.string() << '\n';

    const nlohmann::json stored = nlohmann::json::parse(std::ifstream(data / "games.json"));
    EXPECT_TRUE(stored.contains(kGame)) << stored.dump();
    EXPECT_TRUE(fs::exists(data / "dynamic_resources/games" / kGame / "config.bin"));

    // A second tap plays it.
    app.click(kTileX, kTileY);
    const auto switches = waitForEvents(server, "switchGame", 1, kStep, &app);
    ASSERT_EQ(switches.size(), 1u) << app.log();
    EXPECT_EQ(latestEvent(switches)["data"].value("to", ""), kGame);
    ASSERT_TRUE(app.waitForLog(std::string("loadTime ") + kGame, kStep)) << app.log();

    app.click(kReelsX, kReelsY);
    auto ends = waitForEvents(server, "postSpin", 1, kStep, &app);
    for (int attempt = 0; ends.empty() && attempt < 10; ++attempt) {
        // The loading screen fades for a moment after the game is shown, taking taps itself.
        app.click(kReelsX, kReelsY);
        ends = waitForEvents(server, "postSpin", 1, 3s, &app);
    }
    ASSERT_EQ(ends.size(), 1u) << "no spin:\n" << app.log();
    const auto spins = waitForEvents(server, "spin", 1, kStep, &app);
    ASSERT_EQ(spins.size(), 1u);
    EXPECT_EQ(latestEvent(spins)["data"].value("game", ""), kGame);
    expectLedgerAgrees(server, ends, 1, kStartingBalance, kStep);
    EXPECT_EQ(app.quit(), 0) << app.log();
}

TEST(GameSelectorEndToEndTest, ABrokenDefinitionShowsTheFailureAlertAndLeavesTheGameToPlay) {
    if (const auto missing = WindowedApp::missingTools()) GTEST_SKIP() << *missing;
    TempDir home;
    DevServer server({.contentDir = DevServer::generatedContentDir()});
    server.control("player", {{"startingBalance", kStartingBalance}});
    const fs::path data = home.path() / "appdata";
    server.respond(versionPath() + "config.bin", 200, "this is no game definition", DevServer::untilCleared,
                   "application/octet-stream");

    WindowedApp app(
        {.args = {"--config", settingsFor(server, home), "--data-dir", data.string(), "--seed", kSeed}},
        home);
    ASSERT_TRUE(app.waitForLog("\"done dispatched\"", kStart)) << "the start did not finish:\n" << app.log();
    // A fresh install greets the guest first.
    collectWelcomeBonus(app, kStep);
    openSelector(app);
    app.click(kTileX, kTileY);
    ASSERT_TRUE(
        app.waitForLog("alert up: Game download failed: Please try to download the game again", kStep))
        << app.log();
    const fs::path alert = freshArtefact("selector_download_failed.png");
    ASSERT_TRUE(app.screenshot(alert));
    std::cout << "the failure alert: " << alert.string() << '\n';
    EXPECT_FALSE(fs::exists(data / "dynamic_resources/games" / kGame)) << "nothing of it is kept";

    // OK, GO BACK, and the start game still plays. The alert comes in over a moment and takes no
    // tap before it is in, so OK is tapped until the alert has closed; then GO BACK until the
    // selector has closed: a tap on the reels' place while it is up would choose the tile there.
    bool dismissed = false;
    for (int attempt = 0; !dismissed && attempt < 10; ++attempt) {
        app.click(kAlertOkX, kAlertOkY);
        dismissed = app.waitForLog("alert closed: Game download failed", 3s);
    }
    ASSERT_TRUE(dismissed) << "OK did not close the alert:\n" << app.log();
    app.click(kGoBackX, kGoBackY);
    bool closed = app.waitForLog("close gameselector", 3s);
    for (int attempt = 0; !closed && attempt < 10; ++attempt) {
        app.click(kGoBackX, kGoBackY);
        closed = app.waitForLog("close gameselector", 3s);
    }
    ASSERT_TRUE(closed) << "GO BACK did not close the selector:\n" << app.log();
    auto ends = waitForEvents(server, "postSpin", 1, 1s, &app);
    for (int attempt = 0; ends.empty() && attempt < 10; ++attempt) {
        app.click(kReelsX, kReelsY);
        ends = waitForEvents(server, "postSpin", 1, 3s, &app);
    }
    ASSERT_EQ(ends.size(), 1u) << "no spin after the failure:\n" << app.log();
    EXPECT_EQ(latestEvent(ends)["data"].value("game", ""), "osmultistep");
    expectLedgerAgrees(server, ends, 1, kStartingBalance, kStep);
    EXPECT_EQ(app.quit(), 0) << app.log();
}

}  // namespace
}  // namespace velloran::test
