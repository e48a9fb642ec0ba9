// A free-spin gift in a real window against the stand-in server: the gift arrives in the state
// block of a spin's answer, its dialog opens over the game, COLLECT claims it, and each free spin
// is played by a tap on the reels without a wager; the ledger agrees with the app.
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

constexpr const char* kSeed = "7";
constexpr auto kStart = 120s;  // a sanitized build, from launch to the shown game
constexpr auto kStep = 30s;    // a spin ended, a dialog shown, a claim answered

// On the 1024 x 768 screen.
constexpr double kReelsX = 512;
constexpr double kReelsY = 365;
constexpr double kCollectX = 512;  // COLLECT of a gift dialog, centred at the bottom of the panel
constexpr double kCollectY = 439;
constexpr std::array<double, 4> kMiddle{262, 184, 500, 400};

constexpr int kFreeSpins = 3;

TEST(GiftEndToEndTest, AFreeSpinGiftFromTheStateBlockIsCollectedAndItsSpinsCostNoWager) {
    if (const auto missing = WindowedApp::missingTools()) GTEST_SKIP() << *missing;
    TempDir home;
    DevServer server({.contentDir = DevServer::generatedContentDir()});
    constexpr int64_t kStartingBalance = 50000;
    server.control("player", {{"startingBalance", kStartingBalance}});
    WindowedApp app({.args = {"--config", settingsFor(server, home), "--data-dir",
                              (home.path() / "appdata").string(), "--seed", kSeed}},
                    home);
    ASSERT_TRUE(app.waitForLog("\"done dispatched\"", kStart)) << "the start did not finish:\n" << app.log();
    collectWelcomeBonus(app, kStep);

    // A paid spin names the player and the game.
    app.click(kReelsX, kReelsY);
    const auto first = waitForEvents(server, "postSpin", 1, kStep, &app);
    ASSERT_EQ(first.size(), 1u) << app.log();
    const std::string playerId = first[0].value("id", "");
    const std::string game = first[0]["data"].value("game", "");
    ASSERT_FALSE(playerId.empty());
    ASSERT_FALSE(game.empty());

    const std::string giftId = server
                                   .control("gifts", {{"playerId", playerId},
                                                      {"type", "FREESPINS"},
                                                      {"value", kFreeSpins},
                                                      {"game", game},
                                                      {"betLevel", 100},
                                                      {"message", "Three free spins for you!"}})
                                   .at("id")
                                   .get<std::string>();
    std::cout << "gift " << giftId << " of " << kFreeSpins << " free spins in " << game << '\n';
    // The next answer's state block carries the gift.
    const fs::path gameShot = freshArtefact("gift_game_before.png");
    ASSERT_TRUE(app.settledScreenshot(gameShot, {0, 0, 1024, 768}, kStep));
    app.click(kReelsX, kReelsY);
    ASSERT_TRUE(app.waitForLog("gift dialog for FREESPINS", kStep)) << "no gift dialog:\n" << app.log();
    const fs::path dialogShot = freshArtefact("gift_freespin_dialog_window.png");
    ASSERT_TRUE(app.settledScreenshot(dialogShot, kMiddle, kStep, gameShot)) << app.log();
    std::cout << "free-spin gift dialog: " << dialogShot.string() << '\n';
    ASSERT_EQ(waitForEvents(server, "postSpin", 2, kStep, &app).size(), 2u) << app.log();

    // COLLECT takes taps once the dialog is drawn.
    const auto deadline = std::chrono::steady_clock::now() + kStep;
    while (app.logCount("claim gift FREESPINS") == 0) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "COLLECT took no tap:\n" << app.log();
        app.click(kCollectX, kCollectY);
        app.waitForLog("claim gift FREESPINS", 2s);
    }
    ASSERT_TRUE(app.waitForLog("free spins of 1 games", kStep)) << "no free spins after the claim:\n"
                                                                << app.log();
    const fs::path freeShot = freshArtefact("gift_freespins_left_window.png");
    ASSERT_TRUE(app.settledScreenshot(freeShot, {0, 0, 1024, 768}, kStep, dialogShot));
    std::cout << "free spins left: " << freeShot.string() << '\n';
    const int64_t beforeFreeSpins = ledgerBalance(server, playerId);

    for (int spin = 1; spin <= kFreeSpins; ++spin) {
        app.click(kReelsX, kReelsY);
        const auto ended = waitForEvents(server, "postSpin", 2 + spin, kStep, &app);
        ASSERT_EQ(ended.size(), static_cast<std::size_t>(2 + spin)) << "free spin " << spin << ":\n"
                                                                    << app.log();
    }
    const auto freeSpins = waitForEvents(server, "freeSpin", kFreeSpins, kStep, &app);
    ASSERT_EQ(freeSpins.size(), static_cast<std::size_t>(kFreeSpins)) << app.log();
    EXPECT_EQ(eventsOf(server, "spin").size(), 2u) << "the free spins are no paid spins";
    const fs::path afterShot = freshArtefact("gift_after_freespins_window.png");
    ASSERT_TRUE(app.screenshot(afterShot));

    const auto ends = eventsOf(server, "postSpin");
    EXPECT_EQ(appliedReports(server, playerId, 2 + kFreeSpins, kStep), 2 + kFreeSpins);
    const int64_t ledger = ledgerBalance(server, playerId);
    EXPECT_GE(ledger, beforeFreeSpins) << "a free spin takes no wager";
    EXPECT_EQ(latestEvent(ends)["data"].value("balance", -1.0), static_cast<double>(ledger))
        << "the app's balance after the last free spin and the server's ledger";
    EXPECT_EQ(app.quit(), 0) << app.log();
}

}  // namespace
}  // namespace velloran::test
