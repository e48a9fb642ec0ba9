// A guest buys coins in a real window, as a person would: BUY COINS opens the store with the
// segment's packages, a package's BUY has the desktop store sign the purchase and the stand-in
// server credit it, the success pop-up counts the coins in, and the balance shown is the ledger's.
// The special-offer button buys through the "Processing purchase..." pop-up, also while auto-spin
// runs. What the app did is read where it lands: remote log events and the server's ledger.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "tests/app/AppHarness.h"
#include "tests/support/DevServer.h"
#include "tests/support/TempDir.h"

namespace velloran::test {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The key of the development settings the harness hands the app; the server checks it.
constexpr const char* kStoreKey = "desktop-store-development-key";
constexpr const char* kSeed = "7";
constexpr auto kStart = 120s;  // a sanitized build, from launch to the shown game
constexpr auto kStep = 30s;    // a dialog shown, a purchase credited, a spin ended

// On the 1024 x 768 screen.
constexpr double kBuyCoinsX = 505;  // BUY COINS in the bottom bar
constexpr double kBuyCoinsY = 720;
constexpr double kOfferX = 150;  // the special-offer button, left of COLLECT BONUS
constexpr double kOfferY = 720;
constexpr double kSpinX = 931;
constexpr double kSpinY = 681;
constexpr double kFirstRowBuyX = 607;  // BUY of the store's first (dearest) row
constexpr double kFirstRowBuyY = 131;
constexpr double kStoreCloseX = 960;  // the store's close button
constexpr double kStoreCloseY = 85;
constexpr std::array<double, 4> kMiddle{262, 150, 500, 400};
constexpr std::array<double, 4> kProgressText{380, 380, 260, 40};  // "Processing purchase..."

TEST(StoreEndToEndTest, BuyCoinsOfferButtonAndAPurchaseDuringAutoSpinKeepTheBalanceOnTheLedger) {
    if (const auto missing = WindowedApp::missingTools()) GTEST_SKIP() << *missing;
    TempDir home;
    DevServer server({.contentDir = DevServer::generatedContentDir(), .storeKey = kStoreKey});
    const fs::path data = home.path() / "appdata";
    WindowedApp app(
        {.args = {"--config", settingsFor(server, home), "--data-dir", data.string(), "--seed", kSeed}},
        home);
    ASSERT_TRUE(app.waitForLog("\"done dispatched\"", kStart)) << "the start did not finish:\n" << app.log();
    // A fresh install greets the guest first.
    collectWelcomeBonus(app, kStep);
    ASSERT_TRUE(app.waitForLog("storeInitialized dispatched", kStep)) << app.log();

    const fs::path gameShot = freshArtefact("store_game_screen.png");
    ASSERT_TRUE(app.screenshot(gameShot));
    const fs::path storeShot = freshArtefact("store_dialog.png");
    app.click(kBuyCoinsX, kBuyCoinsY);
    ASSERT_TRUE(app.settledScreenshot(storeShot, kMiddle, kStep, gameShot)) << app.log();
    std::cout << "the store: " << storeShot.string() << '\n';

    app.click(kFirstRowBuyX, kFirstRowBuyY);
    const auto verified = waitForEvents(server, "paymentVerified", 1, kStep, &app);
    ASSERT_EQ(verified.size(), 1u) << "BUY did not buy:\n" << app.log();
    const fs::path countShot = freshArtefact("store_purchase_pop_up.png");
    ASSERT_TRUE(app.screenshot(countShot));
    std::cout << "the purchase pop-up: " << countShot.string() << '\n';
    const nlohmann::json& first = verified.front()["data"];
    const std::string playerId = first.value("playerId", "");
    EXPECT_TRUE(first.value("success", false)) << first.dump();
    EXPECT_EQ(first.value("balance", -1.0), static_cast<double>(ledgerBalance(server, playerId)));
    EXPECT_GT(first.value("balance", 0.0), first.value("prevBalance", 0.0));
    ASSERT_TRUE(app.waitForLog("purchase success view closed", kStep)) << "the pop-up stayed:\n" << app.log();
    app.click(kStoreCloseX, kStoreCloseY);

    // The offer button: the progress pop-up first, then the purchase.
    ASSERT_TRUE(app.waitForLog("StoreDialog - button", kStep)) << "the store did not close:\n" << app.log();
    const fs::path offerShot = freshArtefact("store_offer_processing.png");
    const std::size_t beforeOffer = app.log().size();
    // The credit takes a while: the progress pop-up stands meanwhile.
    server.delay("/payment", 8000, 1);
    app.click(kOfferX, kOfferY);
    ASSERT_TRUE(app.waitForLog("Processing purchase...", kStep, beforeOffer)) << app.log();
    ASSERT_TRUE(app.settledScreenshot(offerShot, kProgressText, 6s, gameShot)) << app.log();
    std::cout << "the offer button's purchase: " << offerShot.string() << '\n';
    ASSERT_EQ(waitForEvents(server, "paymentVerified", 2, kStep, &app).size(), 2u) << app.log();
    ASSERT_TRUE(app.waitForLogCount("purchase success view closed", 2, kStep)) << app.log();

    // A purchase while auto-spin runs: the spins settle and the last balance is the ledger's.
    app.hold(kSpinX, kSpinY, 1200ms);
    ASSERT_TRUE(app.waitForLog("start autospin - button", 10s)) << app.log();
    ASSERT_GE(waitForEvents(server, "postSpin", 1, kStep, &app).size(), 1u) << app.log();
    app.click(kOfferX, kOfferY);
    ASSERT_EQ(waitForEvents(server, "paymentVerified", 3, kStep, &app).size(), 3u) << app.log();
    ASSERT_TRUE(app.waitForLogCount("purchase success view closed", 3, kStep)) << app.log();
    ASSERT_TRUE(app.waitForLog("spinCompletelyDone: idle", kStep)) << app.log();
    // One spin by hand once all has settled: its end reports the balance the app shows, which is
    // the ledger's once the server has applied every spin report.
    const std::size_t endsBefore = eventsOf(server, "postSpin").size();
    app.click(kSpinX, kSpinY);
    const auto ends = waitForEvents(server, "postSpin", endsBefore + 1, kStep, &app);
    ASSERT_EQ(ends.size(), endsBefore + 1) << app.log();
    const int spins = static_cast<int>(waitForEvents(server, "spin", ends.size(), kStep, &app).size());
    EXPECT_EQ(appliedReports(server, playerId, spins, kStep), spins);
    EXPECT_EQ(latestEvent(ends)["data"].value("balance", -1.0),
              static_cast<double>(ledgerBalance(server, playerId)))
        << "the balance shown after purchases during auto-spin is the ledger's";
    EXPECT_EQ(app.quit(), 0) << app.log();
    EXPECT_EQ(eventsOf(server, "paymentVerified").size(), 3u);
    EXPECT_EQ(server.control("payments?playerId=" + playerId).at("payments").size(), 3u);
}

}  // namespace
}  // namespace velloran::test
