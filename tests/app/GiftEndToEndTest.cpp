// Gifts in a real window against the stand-in server. A free-spin gift arrives in the state block
// of a spin's answer, or is named by a launch link of a returning player; its dialog opens over the
// game, COLLECT claims it, the app switches to the gift's game and shows how many free spins are
// left, and each free spin is played by a tap on the reels without a wager. A coin gift of the state
// block is claimed and counted in. The ledger agrees with the app at the end of each run.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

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
constexpr std::array<double, 4> kWhole{0, 0, 1024, 768};
// The reels of the gift's game, between the sparkles over them and the bottom bar: its top banner
// flashes while free spins are left, and a bottom-bar button glows while a bonus waits, so a shot of
// the whole screen may never hold still.
constexpr std::array<double, 4> kReelWindow{0, 200, 1024, 400};

constexpr int kFreeSpins = 3;
constexpr int64_t kStartingBalance = 50000;
// The start game of a fresh install is the three-reel built-in title; the gifts name another one.
constexpr const char* kGiftGame = "os_velloran_2x";

struct Install {
    TempDir home;
    DevServer server{DevServerOptions{.contentDir = DevServer::generatedContentDir()}};
    std::unique_ptr<WindowedApp> app;

    Install() { server.control("player", {{"startingBalance", kStartingBalance}}); }

    void start(const std::vector<std::string>& extra = {}) {
        std::vector<std::string> args = {"--config",   settingsFor(server, home),
                                         "--data-dir", (home.path() / "appdata").string(),
                                         "--seed",     kSeed};
        args.insert(args.end(), extra.begin(), extra.end());
        app = std::make_unique<WindowedApp>(WindowedAppDefinition{.args = args}, home);
    }

    std::string freeSpinGift(const std::string& playerId, const std::string& message) {
        return server
            .control("gifts", {{"playerId", playerId},
                               {"type", "FREESPINS"},
                               {"value", kFreeSpins},
                               {"game", kGiftGame},
                               {"betLevel", 100},
                               {"message", message}})
            .at("id")
            .get<std::string>();
    }
};

// Taps the gift dialog's COLLECT until the app claims `giftId` (the button takes taps once drawn).
void tapCollect(WindowedApp& app, const std::string& type, const std::string& giftId) {
    const std::string claim = "claim gift " + type + " " + giftId;
    const auto deadline = std::chrono::steady_clock::now() + kStep;
    while (app.logCount(claim) == 0) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "COLLECT took no tap:\n" << app.log();
        app.click(kCollectX, kCollectY);
        app.waitForLog(claim, 2s);
    }
}

// The free-spin gift `giftId`, whose dialog the app announced over `before` (a shot of the screen
// without it): COLLECT, the switch to the gift's game and its free spins, each without a wager;
// the ledger agrees with the app afterwards. Screenshots are named after `run`.
void collectAndPlayFreeSpins(Install& run, const std::string& playerId, const std::string& giftId,
                             const fs::path& before, const std::string& name) {
    WindowedApp& app = *run.app;
    ASSERT_TRUE(app.waitForLog("gift dialog for FREESPINS " + giftId, kStep)) << "no gift dialog:\n"
                                                                              << app.log();
    const fs::path dialogShot = freshArtefact(name + "_dialog_window.png");
    ASSERT_TRUE(app.settledScreenshot(dialogShot, kMiddle, kStep, before)) << app.log();
    std::cout << "free-spin gift dialog: " << dialogShot.string() << '\n';

    ASSERT_NO_FATAL_FAILURE(tapCollect(app, "FREESPINS", giftId));
    ASSERT_TRUE(app.waitForLog(std::string("loadTime ") + kGiftGame, kStep))
        << "no switch to the gift's game:\n"
        << app.log();
    const std::string left = "message bar: " + std::to_string(kFreeSpins) + " FREESPINS LEFT!";
    ASSERT_TRUE(app.waitForLog(left, kStep)) << "no free spins shown:\n" << app.log();
    const fs::path freeShot = freshArtefact(name + "_freespins_left_window.png");
    ASSERT_TRUE(app.settledScreenshot(freeShot, kReelWindow, kStep, dialogShot));
    std::cout << "free spins left: " << freeShot.string() << '\n';

    // Every report so far is applied before the free spins, so the ledger is where they start.
    const std::size_t paid = eventsOf(run.server, "spin").size();
    const std::size_t endsBefore = eventsOf(run.server, "postSpin").size();
    ASSERT_EQ(appliedReports(run.server, playerId, static_cast<int>(endsBefore), kStep),
              static_cast<int>(endsBefore));
    const int64_t ledgerBefore = ledgerBalance(run.server, playerId);

    for (int spin = 1; spin <= kFreeSpins; ++spin) {
        app.click(kReelsX, kReelsY);
        const auto ended = waitForEvents(run.server, "postSpin", endsBefore + spin, kStep, &app);
        ASSERT_EQ(ended.size(), endsBefore + spin) << "free spin " << spin << ":\n" << app.log();
    }
    const auto freeSpins = inSendingOrder(waitForEvents(run.server, "freeSpin", kFreeSpins, kStep, &app));
    ASSERT_EQ(freeSpins.size(), static_cast<std::size_t>(kFreeSpins)) << app.log();
    EXPECT_EQ(eventsOf(run.server, "spin").size(), paid) << "a free spin is no paid spin";
    const auto ends = inSendingOrder(eventsOf(run.server, "postSpin"));
    // A free spin starts from the balance the spin before it ended with: nothing was charged.
    double balance = static_cast<double>(ledgerBefore);
    for (std::size_t i = 0; i < freeSpins.size(); ++i) {
        EXPECT_EQ(freeSpins[i]["data"].value("game", ""), kGiftGame);
        EXPECT_EQ(freeSpins[i]["data"].value("balance", -1.0), balance) << "free spin " << i + 1;
        balance = ends[endsBefore + i]["data"].value("balance", -1.0);
    }
    ASSERT_TRUE(app.waitForLog("message bar: 1 FREESPINS LEFT!", kStep)) << app.log();
    const fs::path afterShot = freshArtefact(name + "_after_freespins_window.png");
    ASSERT_TRUE(app.screenshot(afterShot));

    EXPECT_EQ(appliedReports(run.server, playerId, static_cast<int>(ends.size()), kStep),
              static_cast<int>(ends.size()));
    const int64_t ledger = ledgerBalance(run.server, playerId);
    EXPECT_GE(ledger, ledgerBefore) << "a free spin takes no wager";
    EXPECT_EQ(ends.back()["data"].value("balance", -1.0), static_cast<double>(ledger))
        << "the app's balance after the last free spin and the server's ledger";
}

TEST(GiftEndToEndTest, GiftsFromTheStateBlockAreCollectedAndTheFreeSpinsCostNoWager) {
    if (const auto missing = WindowedApp::missingTools()) GTEST_SKIP() << *missing;
    Install run;
    ASSERT_NO_FATAL_FAILURE(run.start());
    WindowedApp& app = *run.app;
    ASSERT_TRUE(app.waitForLog("\"done dispatched\"", kStart)) << "the start did not finish:\n" << app.log();
    ASSERT_NO_FATAL_FAILURE(collectWelcomeBonus(app, kStep));

    // A paid spin names the player; once its report is applied, the screen is the game alone.
    app.click(kReelsX, kReelsY);
    const auto first = waitForEvents(run.server, "postSpin", 1, kStep, &app);
    ASSERT_EQ(first.size(), 1u) << app.log();
    const std::string playerId = first[0].value("id", "");
    ASSERT_FALSE(playerId.empty());
    ASSERT_EQ(appliedReports(run.server, playerId, 1, kStep), 1);
    const fs::path gameShot = freshArtefact("gift_game_before.png");
    ASSERT_TRUE(app.settledScreenshot(gameShot, kWhole, kStep));

    // A coin gift: the next answer's state block carries it, whichever call it answers.
    const std::string coinGift = run.server
                                     .control("gifts", {{"playerId", playerId},
                                                        {"type", "COINS"},
                                                        {"value", 2500},
                                                        {"message", "A little something for you!"}})
                                     .at("id")
                                     .get<std::string>();
    app.click(kReelsX, kReelsY);
    ASSERT_TRUE(app.waitForLog("gift dialog for COINS " + coinGift, kStep)) << "no coin gift dialog:\n"
                                                                            << app.log();
    const fs::path coinShot = freshArtefact("gift_coin_dialog_window.png");
    ASSERT_TRUE(app.settledScreenshot(coinShot, kMiddle, kStep, gameShot)) << app.log();
    std::cout << "coin gift dialog: " << coinShot.string() << '\n';
    // The spin under the dialog ends and is reported before the claim, which carries the balance.
    const std::size_t spun = eventsOf(run.server, "spin").size();
    ASSERT_EQ(waitForEvents(run.server, "postSpin", spun, kStep, &app).size(), spun) << app.log();
    ASSERT_EQ(appliedReports(run.server, playerId, static_cast<int>(spun), kStep), static_cast<int>(spun));
    const int64_t beforeClaim = ledgerBalance(run.server, playerId);
    ASSERT_NO_FATAL_FAILURE(tapCollect(app, "COINS", coinGift));
    ASSERT_TRUE(app.waitForLog("gift dialog ended " + coinGift, kStep)) << "the coin gift stayed open:\n"
                                                                        << app.log();
    EXPECT_EQ(ledgerBalance(run.server, playerId), beforeClaim + 2500) << "the gift counted in once";

    const fs::path afterCoins = freshArtefact("gift_after_coins_window.png");
    ASSERT_TRUE(app.settledScreenshot(afterCoins, kWhole, kStep, coinShot));
    const std::string giftId = run.freeSpinGift(playerId, "Three free spins for you!");
    std::cout << "gift " << giftId << " of " << kFreeSpins << " free spins in " << kGiftGame << '\n';
    app.click(kReelsX, kReelsY);
    ASSERT_NO_FATAL_FAILURE(collectAndPlayFreeSpins(run, playerId, giftId, afterCoins, "gift_state_block"));
    EXPECT_EQ(app.quit(), 0) << app.log();
}

TEST(GiftEndToEndTest, AFreeSpinGiftFromALaunchLinkIsCollectedAndItsSpinsCostNoWager) {
    if (const auto missing = WindowedApp::missingTools()) GTEST_SKIP() << *missing;
    Install run;
    // A first start makes the guest; the gift is then sent to that player.
    ASSERT_NO_FATAL_FAILURE(run.start());
    ASSERT_TRUE(run.app->waitForLog("\"done dispatched\"", kStart)) << "the start did not finish:\n"
                                                                    << run.app->log();
    ASSERT_NO_FATAL_FAILURE(collectWelcomeBonus(*run.app, kStep));
    const auto picked = waitForEvents(run.server, "pickResult", 1, kStep, run.app.get());
    ASSERT_EQ(picked.size(), 1u) << run.app->log();
    const std::string playerId = picked[0].value("id", "");
    ASSERT_FALSE(playerId.empty());
    const fs::path gameShot = freshArtefact("gift_link_game_before.png");
    ASSERT_TRUE(run.app->settledScreenshot(gameShot, kWhole, kStep));
    ASSERT_EQ(run.app->quit(), 0) << run.app->log();

    const std::string giftId = run.freeSpinGift(playerId, "Free spins from a friend!");
    ASSERT_NO_FATAL_FAILURE(run.start({"myapp://reward/" + giftId}));
    ASSERT_TRUE(run.app->waitForLog("\"done dispatched\"", kStart)) << "the start did not finish:\n"
                                                                    << run.app->log();
    // The start's splash step fetches the link's gift by its id, and that answer opens the dialog.
    const std::string fetch = "fetch gift " + giftId;
    const std::string shown = "gift dialog for FREESPINS " + giftId;
    ASSERT_TRUE(run.app->waitForLog(shown, kStep)) << "no gift dialog:\n" << run.app->log();
    const std::string log = run.app->log();
    ASSERT_NE(log.find(fetch), std::string::npos) << "the link's gift was not fetched:\n" << log;
    EXPECT_LT(log.find(fetch), log.find(shown)) << log;
    ASSERT_NO_FATAL_FAILURE(collectAndPlayFreeSpins(run, playerId, giftId, gameShot, "gift_link"));
    EXPECT_EQ(run.app->quit(), 0) << run.app->log();
}

}  // namespace
}  // namespace velloran::test
