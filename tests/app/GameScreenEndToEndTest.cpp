// A guest plays the built-in title from a fresh install in a real window, through the bottom bar as
// a person would: SPIN tapped and held, the bet list opened from the BET field. What the app did is
// read where it lands: its remote log events and the server's ledger.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "tests/app/AppHarness.h"
#include "tests/support/DevServer.h"
#include "tests/support/TempDir.h"

namespace velloran::test {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Reference points of the bottom bar on the 1024 x 768 screen (the bar stands at y 599).
constexpr double kSpinX = 931;  // SPIN, the rightmost button
constexpr double kSpinY = 681;
constexpr double kBetX = 700;  // the BET field, left of CHANGE SLOT's right edge
constexpr double kBetY = 631;
constexpr double k500X = 512;  // 500 in the open bet list (centred on the screen, highest first)
constexpr double k500Y = 385;
constexpr double kAlertOkX = 655;  // OK of the error alert, right of RELOAD (centred on the screen)
constexpr double kAlertOkY = 582;

// The seed of the app's random source: with it, some of the built-in title's spins win.
constexpr const char* kSeed = "7";

constexpr auto kStart = 120s;   // a sanitized build, from launch to the shown game
constexpr auto kSpin = 30s;     // one spin, from the tap to its end
constexpr auto kHold = 1200ms;  // well past the long press of SPIN

// What the app logs at the end of every spin's whole cycle, and when the machine then stays idle.
constexpr const char* kCompleted = "spinCompletelyDone: ";
constexpr const char* kIdle = "spinCompletelyDone: idle";

struct FreshInstall {
    TempDir home;
    DevServer server{{.contentDir = DevServer::generatedContentDir()}};
    std::unique_ptr<WindowedApp> app;

    // The app on an empty data folder, shown once its start has finished and the welcome bonus is
    // collected.
    void start() {
        const fs::path data = home.path() / "appdata";
        app = std::make_unique<WindowedApp>(
            WindowedAppDefinition{.args = {"--config", settingsFor(server, home), "--data-dir", data.string(),
                                           "--seed", kSeed}},
            home);
        ASSERT_TRUE(app->waitForLog("\"done dispatched\"", kStart)) << "the start did not finish:\n"
                                                                    << app->log();
        // A fresh guest's first session opens with the welcome dialog over the game.
        collectWelcomeBonus(*app, kSpin);
    }

    std::size_t ended() const { return eventsOf(server, "postSpin").size(); }
    // Spins whose whole cycle (reels and win display) has ended, as the app's log counts them.
    std::size_t completed() const { return app->logCount(kCompleted); }
    // Waits until the machine has gone idle `count` times in all: the spin's win display is over
    // and nothing starts another spin without input.
    void awaitIdle(std::size_t count, std::chrono::milliseconds timeout, const std::string& what) {
        ASSERT_TRUE(app->waitForLogCount(kIdle, count, timeout)) << what << ":\n" << app->log();
    }
    // After auto-spin was stopped (`idleBefore` idle ends earlier): waits until the machine is idle
    // again, the spin that ran at the stop included, and returns the spins completed, each of whose
    // end has reached the server.
    std::size_t settledEnds(std::size_t idleBefore, std::chrono::milliseconds timeout) {
        if (!app->waitForLogCount(kIdle, idleBefore + 1, timeout)) {
            ADD_FAILURE() << "the machine did not go idle after auto-spin stopped:\n" << app->log();
        }
        const std::size_t spins = completed();
        EXPECT_EQ(waitForEvents(server, "postSpin", spins, timeout, app.get()).size(), spins);
        return spins;
    }
    // Waits for `count` ended spins in all; fails the test with `what` when they do not come.
    void awaitEnded(std::size_t count, std::chrono::milliseconds timeout, const std::string& what) {
        const auto ends = waitForEvents(server, "postSpin", count, timeout, app.get());
        ASSERT_GE(ends.size(), count) << what << " (" << ends.size() << " spins ended):\n" << app->log();
    }
};

TEST(GameScreenEndToEndTest, SpinAutoSpinAndTheBetListWorkThroughTheBottomBar) {
    if (const auto missing = WindowedApp::missingTools()) GTEST_SKIP() << *missing;
    FreshInstall run;
    ASSERT_NO_FATAL_FAILURE(run.start());
    WindowedApp& app = *run.app;

    // A tap on SPIN spins once.
    app.click(kSpinX, kSpinY);
    ASSERT_NO_FATAL_FAILURE(run.awaitEnded(1, kSpin, "a tap on SPIN did not spin"));
    const auto firstSpins = waitForEvents(run.server, "spin", 1, kSpin, &app);
    ASSERT_EQ(firstSpins.size(), 1u) << app.log();
    const double firstWager = firstSpins.front()["data"].value("wager", -1.0);

    const fs::path barsShot = freshArtefact("game_screen_bars.png");
    ASSERT_NO_FATAL_FAILURE(run.awaitIdle(1, kSpin, "the first spin's win display did not end"));
    ASSERT_TRUE(app.screenshot(barsShot));
    std::cout << "game screen with both bars: " << barsShot.string() << '\n';

    // The bet list, opened from the BET field, and another amount picked: the next spin wagers it.
    app.click(kBetX, kBetY);
    ASSERT_TRUE(app.waitForLog("show betlevels", 10s)) << "the BET field did not open the bet list:\n"
                                                       << app.log();
    app.click(k500X, k500Y);
    ASSERT_TRUE(app.waitForLog("change betlevel 500", 10s)) << "picking 500 did not change the bet:\n"
                                                            << app.log();
    app.click(kSpinX, kSpinY);
    ASSERT_NO_FATAL_FAILURE(run.awaitEnded(2, kSpin, "the tap after the bet change did not spin"));
    const auto spins = inSendingOrder(waitForEvents(run.server, "spin", 2, kSpin, &app));
    ASSERT_EQ(spins.size(), 2u) << app.log();
    EXPECT_EQ(firstWager, 200) << "the first spin wagers the default bet";
    EXPECT_EQ(spins.back()["data"].value("wager", -1.0), 500) << "the spin after the bet change";

    // Holding SPIN starts auto-spin: spins follow without further input. The last spin's win
    // display ends and the SPIN button is enabled again first, so the press lands on an idle SPIN
    // button.
    ASSERT_NO_FATAL_FAILURE(run.awaitIdle(2, kSpin, "the second spin's win display did not end"));
    ASSERT_TRUE(app.waitForLogCount("enableSpinButton", 2, kSpin)) << "SPIN stayed locked:\n" << app.log();
    const std::size_t idleBeforeAuto = app.logCount(kIdle);
    app.hold(kSpinX, kSpinY, kHold);
    ASSERT_TRUE(app.waitForLog("start autospin - button", 10s)) << "holding SPIN did not start auto-spin:\n"
                                                                << app.log();
    constexpr std::size_t kAutoSpins = 3;
    ASSERT_NO_FATAL_FAILURE(
        run.awaitEnded(2 + kAutoSpins, kAutoSpins * kSpin, "auto-spin did not keep spinning"));

    // A tap stops it: the running spin may still end, then the machine stays idle.
    app.click(kSpinX, kSpinY);
    ASSERT_TRUE(app.waitForLog("stop autospin - button", 10s)) << "the tap did not stop auto-spin:\n"
                                                               << app.log();
    const std::size_t atStop = run.completed();
    const std::size_t settled = run.settledEnds(idleBeforeAuto, kSpin);
    EXPECT_LE(settled, atStop + 1) << "spins went on after auto-spin stopped:\n" << app.log();
    EXPECT_EQ(app.quit(), 0) << app.log();
}

TEST(GameScreenEndToEndTest, AFreshInstallAutoSpinsTheBuiltInTitleFiftyTimesAndTheLedgerAgrees) {
    if (const auto missing = WindowedApp::missingTools()) GTEST_SKIP() << *missing;
    FreshInstall run;
    constexpr int64_t kStartingBalance = 50000;
    run.server.control("player", {{"startingBalance", kStartingBalance}});
    ASSERT_NO_FATAL_FAILURE(run.start());
    WindowedApp& app = *run.app;
    const fs::path winShot = freshArtefact("osmultistep_after_win.png");

    const std::size_t idleBefore = app.logCount(kIdle);
    app.hold(kSpinX, kSpinY, kHold);
    ASSERT_TRUE(app.waitForLog("start autospin - button", 10s)) << "holding SPIN did not start auto-spin:\n"
                                                                << app.log();
    // Watched spin by spin, to keep a picture of the screen right after the first win.
    constexpr std::size_t kSpins = 50;
    bool shot = false;
    for (std::size_t spin = 1; spin <= kSpins; ++spin) {
        ASSERT_NO_FATAL_FAILURE(run.awaitEnded(spin, kSpin, "auto-spin stopped early"));
        if (shot) continue;
        const auto spins = waitForEvents(run.server, "spin", spin, kSpin, &app);
        if (!spins.empty() && latestEvent(spins)["data"].value("winFactor", 0.0) > 0) {
            shot = app.screenshot(winShot);
            std::cout << "built-in title after a win: " << winShot.string() << '\n';
        }
    }
    app.click(kSpinX, kSpinY);
    ASSERT_TRUE(app.waitForLog("stop autospin - button", 10s)) << "the tap did not stop auto-spin:\n"
                                                               << app.log();
    const std::size_t total = run.settledEnds(idleBefore, kSpin);

    // Every spin is of the built-in title, and some of them won.
    const auto spins = inSendingOrder(eventsOf(run.server, "spin"));
    const auto ends = eventsOf(run.server, "postSpin");
    ASSERT_EQ(spins.size(), total);
    ASSERT_EQ(ends.size(), total);
    std::size_t wins = 0;
    std::cout << "win factors of the " << spins.size() << " spins:";
    for (const auto& event : spins) {
        const double factor = event["data"].value("winFactor", -1.0);
        std::cout << ' ' << factor;
        wins += factor > 0 ? 1 : 0;
        EXPECT_EQ(event["data"].value("game", ""), "osmultistep");
    }
    std::cout << '\n';
    EXPECT_GT(wins, 0u) << "no spin of seed " << kSeed << " won";
    EXPECT_TRUE(shot) << "no picture after a win";

    // The balance the app reported last is the server's ledger, to the coin.
    expectLedgerAgrees(run.server, ends, total, kStartingBalance, kSpin);
    EXPECT_EQ(app.quit(), 0) << app.log();
}

// The paid spins the app has made: each one's report carries the count of the reports before it
// ("counter"), and the app's log shows every report it sends.
std::size_t paidSpins(const std::string& log) {
    std::size_t count = 0;
    const std::string key = "\\\"counter\\\":";
    for (std::size_t at = log.find(key); at != std::string::npos; at = log.find(key, at + 1)) {
        count = std::max<std::size_t>(count, std::stoul(log.substr(at + key.size(), 12)) + 1);
    }
    return count;
}

// The stand-in server goes away during auto-spin and comes back: the spin report that failed all
// its attempts waits in the error alert, which stands over the game and stops auto-spin; a click on
// its OK sends the report again, and the app's balance ends equal to the ledger.
TEST(GameScreenEndToEndTest, TheServerGoneDuringAutoSpinPutsUpTheAlertWhoseOkResendsTheReport) {
    if (const auto missing = WindowedApp::missingTools()) GTEST_SKIP() << *missing;
    FreshInstall run;
    constexpr int64_t kStartingBalance = 50000;
    run.server.control("player", {{"startingBalance", kStartingBalance}});
    ASSERT_NO_FATAL_FAILURE(run.start());
    WindowedApp& app = *run.app;
    const fs::path alertShot = freshArtefact("error_alert_during_autospin.png");

    app.hold(kSpinX, kSpinY, kHold);
    ASSERT_TRUE(app.waitForLog("start autospin - button", 10s)) << "holding SPIN did not start auto-spin:\n"
                                                                << app.log();
    ASSERT_NO_FATAL_FAILURE(run.awaitEnded(2, 2 * kSpin, "auto-spin did not spin"));
    ASSERT_EQ(run.server.stop(), 0);
    // The next report fails all three attempts at once (nothing listens), and the alert goes up.
    ASSERT_TRUE(
        app.waitForLog("alert up: Error: Something went wrong. Click OK to try again, or RELOAD", kSpin))
        << "no two-button alert after the failed report:\n"
        << app.log();
    const std::size_t atAlert = app.log().find("alert up: Error");
    const std::size_t spinsAtAlert = paidSpins(app.log());
    run.server.start();
    ASSERT_TRUE(app.screenshot(alertShot));
    std::cout << "the error alert over the game: " << alertShot.string() << '\n';
    EXPECT_NE(app.log().find("ErrorHandler.handleError FATAL error: 3004"), std::string::npos) << app.log();

    // Nothing of the failed report has reached the restarted server until OK is clicked.
    const nlohmann::json calls = run.server.control("sessionCalls")["calls"];
    for (const nlohmann::json& call : calls) {
        EXPECT_NE(call.value("path", ""), "v2/crossUpdate") << call.dump();
    }
    const std::size_t answeredBefore = eventsOf(run.server, "xResult").size();
    const std::size_t atOk = app.log().size();
    app.click(kAlertOkX, kAlertOkY);
    const auto answered = waitForEvents(run.server, "xResult", answeredBefore + 1, kSpin, &app);
    ASSERT_GT(answered.size(), answeredBefore) << "OK did not send the report again:\n" << app.log();
    // The spin that ran when the alert came ends, and SPIN takes taps again.
    ASSERT_TRUE(app.waitForLog("enableSpinButton", kSpin, atAlert)) << app.log();
    EXPECT_EQ(paidSpins(app.log()), spinsAtAlert) << "auto-spin went on after the fatal failure";
    EXPECT_NE(app.log().find("v2/crossUpdate", atOk), std::string::npos) << "OK sends the report again";

    // One more spin by hand, whose end reports the balance the app shows. The spin that ran when
    // the alert came may report its end late, so this one's is told by its time.
    const double clickedAt = static_cast<double>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                     std::chrono::system_clock::now().time_since_epoch())
                                                     .count());
    app.click(kSpinX, kSpinY);
    const auto deadline = std::chrono::steady_clock::now() + kSpin;
    bool ended = false;
    while (!ended && std::chrono::steady_clock::now() < deadline && app.running()) {
        for (const nlohmann::json& end : eventsOf(run.server, "postSpin")) {
            ended = ended || end.value("timeStamp", 0.0) >= clickedAt;
        }
        if (!ended) std::this_thread::sleep_for(100ms);
    }
    ASSERT_TRUE(ended) << "the spin after the alert did not end:\n" << app.log();
    EXPECT_EQ(paidSpins(app.log()), spinsAtAlert + 1);
    // The server has applied the report of every paid spin, and agrees with the app's last balance.
    expectLedgerAgrees(run.server, eventsOf(run.server, "postSpin"), paidSpins(app.log()), kStartingBalance,
                       kSpin);
    EXPECT_EQ(app.quit(), 0) << app.log();
}

}  // namespace
}  // namespace velloran::test
