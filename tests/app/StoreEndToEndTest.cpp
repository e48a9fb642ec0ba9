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
#include <memory>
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
constexpr double kReelsX = 512;
constexpr double kReelsY = 365;
constexpr double kOfferAcceptX = 512;  // ACCEPT of the daily offer, centred under its amounts
constexpr double kOfferAcceptY = 520;
constexpr double kRatingNotNowX = 445;  // NOT NOW of the rating dialog
constexpr double kRatingNotNowY = 479;
constexpr std::array<double, 4> kMiddle{262, 150, 500, 400};
constexpr std::array<double, 4> kWholeScreen{0, 0, 1024, 768};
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

// A promotion event with a splash shown at most once and a sale runs on the stand-in server from
// before the first start. The first start greets the new guest and the store sells at the sale's
// amounts; the second start shows the splash; the third shows no splash but the daily offer, which
// is bought there, and the balance stays the ledger's.
TEST(StoreEndToEndTest, AScriptedEventShowsItsSplashOnceItsSaleInTheStoreAndTheDailyOfferIsBought) {
    if (const auto missing = WindowedApp::missingTools()) GTEST_SKIP() << *missing;
    TempDir home;
    DevServer server({.contentDir = DevServer::generatedContentDir(), .storeKey = kStoreKey});
    server.control("event", {{"event",
                              {{"id", "spring"},
                               {"features", {"splash", "sale"}},
                               {"sale_multiplier", 1.5},
                               {"splash_displayCount", 1},
                               {"graphics", "spring_sale"},
                               {"graphicsResources", {"splash_v2.png"}},
                               {"endsInMs", 3600 * 1000}}}});
    const fs::path data = home.path() / "appdata";
    const auto start = [&] {
        auto app = std::make_unique<WindowedApp>(
            WindowedAppDefinition{.args = {"--config", settingsFor(server, home), "--data-dir", data.string(),
                                           "--seed", kSeed}},
            home);
        EXPECT_TRUE(app->waitForLog("\"done dispatched\"", kStart)) << "the start did not finish:\n"
                                                                    << app->log();
        return app;
    };
    const std::string splash = "SplashEvent: shown spring";
    std::size_t splashes = 0;
    // A fresh install's start reaches its splash step after the welcome dialog and the daily pick:
    // the event's splash shows there, once.
    const auto closeSplash = [&](WindowedApp& app) {
        const auto deadline = std::chrono::steady_clock::now() + kStep;
        while (app.logCount("close velloran::SplashEvent") == 0) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the splash took no tap:\n" << app.log();
            app.click(kOverlayX, kOverlayY);
            app.waitForLog("close velloran::SplashEvent", 2s);
        }
        ASSERT_TRUE(app.waitForLog("showSplashComplete dispatched", kStep)) << app.log();
    };
    {
        auto app = start();
        collectWelcomeBonus(*app, kStep);
        ASSERT_TRUE(app->waitForLog(splash, kStep)) << "no splash at the first start:\n" << app->log();
        const fs::path shot = freshArtefact("event_splash.png");
        ASSERT_TRUE(app->settledScreenshot(shot, kWholeScreen, kStep));
        std::cout << "the splash: " << shot.string() << '\n';
        ASSERT_NO_FATAL_FAILURE(closeSplash(*app));
        ASSERT_TRUE(app->waitForLog("storeInitialized dispatched", kStep)) << app->log();
        ASSERT_TRUE(app->waitForLog("dispatch sale", kStep)) << "the sale did not start:\n" << app->log();
        const fs::path game = freshArtefact("event_game_screen.png");
        ASSERT_TRUE(app->screenshot(game));
        app->click(kBuyCoinsX, kBuyCoinsY);
        const fs::path store = freshArtefact("event_store_sale.png");
        ASSERT_TRUE(app->settledScreenshot(store, kMiddle, kStep, game)) << app->log();
        std::cout << "the store during the sale: " << store.string() << '\n';
        app->click(kStoreCloseX, kStoreCloseY);
        ASSERT_TRUE(app->waitForLog("StoreDialog - button", kStep)) << app->log();
        splashes += app->logCount(splash);
        EXPECT_EQ(app->quit(), 0) << app->log();
    }
    {
        // Its count reached, the next start's splash step goes on to the daily offer instead.
        auto app = start();
        ASSERT_TRUE(app->waitForLog("\"showDailyOffer\"", kStep)) << app->log();
        splashes += app->logCount(splash);
        EXPECT_EQ(app->quit(), 0) << app->log();
    }
    EXPECT_EQ(splashes, 1u) << "shown once over two starts";
    // The third session would ask for a rating instead of opening the offer: the record counts two
    // more sessions, and the next start is the player's fourth.
    const std::string guest = latestEvent(eventsOf(server, "playerAction")).value("id", "");
    ASSERT_FALSE(guest.empty());
    server.control("player", {{"playerId", guest}, {"sessions", 3}});

    auto app = start();
    ASSERT_TRUE(app->waitForLog("DailyOfferDialog: shown", kStep)) << "no daily offer:\n" << app->log();
    const fs::path offer = freshArtefact("event_daily_offer.png");
    ASSERT_TRUE(app->settledScreenshot(offer, kWholeScreen, kStep));
    std::cout << "the daily offer during the sale: " << offer.string() << '\n';
    EXPECT_EQ(app->logCount(splash), 0u) << "its count reached, the splash stays away";
    // ACCEPT takes taps once the dialog is drawn; a tap before that is tried again.
    const auto deadline = std::chrono::steady_clock::now() + kStep;
    while (app->logCount("daily offer - dialog") == 0) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "ACCEPT took no tap:\n" << app->log();
        app->click(kOfferAcceptX, kOfferAcceptY);
        app->waitForLog("daily offer - dialog", 2s);
    }
    const auto verified = waitForEvents(server, "paymentVerified", 1, kStep, app.get());
    ASSERT_EQ(verified.size(), 1u) << "ACCEPT did not buy:\n" << app->log();
    const nlohmann::json& bought = verified.front()["data"];
    const std::string playerId = bought.value("playerId", "");
    EXPECT_EQ(playerId, guest);
    EXPECT_TRUE(bought.value("success", false)) << bought.dump();
    EXPECT_GT(bought.value("balance", 0.0), bought.value("prevBalance", 0.0));
    EXPECT_EQ(bought.value("balance", -1.0), static_cast<double>(ledgerBalance(server, playerId)));
    ASSERT_TRUE(app->waitForLog("close velloran::DailyOfferDialog", kStep)) << "the offer stayed:\n"
                                                                            << app->log();
    ASSERT_TRUE(app->waitForLog("purchase success view closed", kStep)) << "the pop-up stayed:\n"
                                                                        << app->log();
    const fs::path after = freshArtefact("event_daily_offer_bought.png");
    ASSERT_TRUE(app->settledScreenshot(after, kWholeScreen, kStep, offer));

    // A purchase of a player past two sessions asks for a rating next: NOT NOW, then a spin, whose
    // end reports the balance the app shows, the ledger's.
    const auto rated = std::chrono::steady_clock::now() + kStep;
    while (app->logCount("rating dialog - not now") == 0) {
        ASSERT_LT(std::chrono::steady_clock::now(), rated) << "NOT NOW took no tap:\n" << app->log();
        app->click(kRatingNotNowX, kRatingNotNowY);
        app->waitForLog("rating dialog - not now", 2s);
    }
    app->click(kReelsX, kReelsY);
    const auto ends = waitForEvents(server, "postSpin", 1, kStep, app.get());
    ASSERT_EQ(ends.size(), 1u) << app->log();
    EXPECT_EQ(appliedReports(server, playerId, 1, kStep), 1);
    EXPECT_EQ(latestEvent(ends)["data"].value("balance", -1.0),
              static_cast<double>(ledgerBalance(server, playerId)))
        << "the balance shown after the daily offer's purchase is the ledger's";
    EXPECT_EQ(app->quit(), 0) << app->log();
    EXPECT_EQ(server.control("payments?playerId=" + playerId).at("payments").size(), 1u);
}

}  // namespace
}  // namespace velloran::test
