// The hand-built titles played in a real window from a fresh install, as a person would: swipes
// over the reels go from the start game to each hand-built title, taps on the reels spin it until
// a spin wins (the app's random source is seeded), and its pay table opens and closes. Afterwards
// the server's ledger agrees with the balance the app showed after its last spin. A screenshot of
// each title after its win and with its pay table open is kept.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/AppHarness.h"
#include "tests/support/DevServer.h"
#include "tests/support/TempDir.h"

namespace velloran::test {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr double kReelsX = 512;
constexpr double kReelsY = 365;
// PAY TABLE in the bottom bar on the 1024 x 768 screen.
constexpr double kPayTableX = 659;
constexpr double kPayTableY = 720;

// With it, an early spin of every hand-built title wins.
constexpr const char* kSeed = "7";
constexpr std::size_t kMostSpins = 25;  // per title, before it counts as never winning

constexpr auto kStart = 120s;
constexpr auto kSpin = 30s;
constexpr auto kStep = 30s;

// The hand-built titles of this build, in the order swipes to the left reach them from the start
// game.
const std::vector<std::string> kTitles = {"noble_hues", "grey_jasper", "violet_garnets"};

// Taps PAY TABLE until the bottom bar takes it: a game just switched to is still under the fading
// loading screen for a moment, which takes taps itself.
bool tapPayTable(WindowedApp& app) {
    const std::size_t before = app.logCount("toggle paytable");
    for (int attempt = 0; attempt < 20; ++attempt) {
        app.click(kPayTableX, kPayTableY);
        const auto deadline = std::chrono::steady_clock::now() + 1500ms;
        while (std::chrono::steady_clock::now() < deadline) {
            if (app.logCount("toggle paytable") > before) return true;
            if (!app.running()) return false;
            std::this_thread::sleep_for(50ms);
        }
    }
    return false;
}

// Taps the reels until the game takes the tap as a spin (its "start spin - tap" line), for the same
// reason.
bool tapReels(WindowedApp& app) {
    const std::size_t before = app.logCount("start spin - tap");
    for (int attempt = 0; attempt < 20; ++attempt) {
        app.click(kReelsX, kReelsY);
        const auto deadline = std::chrono::steady_clock::now() + 1500ms;
        while (std::chrono::steady_clock::now() < deadline) {
            if (app.logCount("start spin - tap") > before) return true;
            if (!app.running()) return false;
            std::this_thread::sleep_for(50ms);
        }
    }
    return false;
}

TEST(HandBuiltEndToEndTest, SwipesReachEachHandBuiltTitleWhichSpinsWinsAndOpensItsPayTable) {
    if (const auto missing = WindowedApp::missingTools()) GTEST_SKIP() << *missing;
    TempDir home;
    DevServer server({.contentDir = DevServer::generatedContentDir()});
    constexpr int64_t kStartingBalance = 500000;
    server.control("player", {{"startingBalance", kStartingBalance}});
    const fs::path data = home.path() / "appdata";

    WindowedApp app(
        {.args = {"--config", settingsFor(server, home), "--data-dir", data.string(), "--seed", kSeed}},
        home);
    ASSERT_TRUE(app.waitForLog("\"done dispatched\"", kStart)) << "the start did not finish:\n" << app.log();
    collectWelcomeBonus(app, kStep);

    std::size_t spins = 0;
    std::size_t switches = 0;
    for (const std::string& title : kTitles) {
        SCOPED_TRACE(title);
        // A swipe to the left over the reels goes on to the next game of the catalogue.
        std::string reached;
        for (int hop = 0; hop < 12 && reached != title; ++hop) {
            app.drag(760, kReelsY, 300, kReelsY);
            ++switches;
            const auto moves = waitForEvents(server, "previousGame", switches, kStep, &app);
            ASSERT_EQ(moves.size(), switches) << "the swipe switched no game:\n" << app.log();
            reached = latestEvent(moves)["data"].value("to", "");
            ASSERT_TRUE(app.waitForLog("loadTime " + reached, kStart)) << reached << " was not shown:\n"
                                                                       << app.log();
        }
        ASSERT_EQ(reached, title) << "swipes never reached it";

        bool won = false;
        for (std::size_t spin = 0; spin < kMostSpins && !won; ++spin) {
            ASSERT_TRUE(tapReels(app)) << "the reels took no tap:\n" << app.log();
            ++spins;
            const auto ended = waitForEvents(server, "postSpin", spins, kSpin, &app);
            ASSERT_EQ(ended.size(), spins) << "spin " << spins << " did not end:\n" << app.log();
            const auto reports = waitForEvents(server, "spin", spins, kSpin, &app);
            ASSERT_EQ(reports.size(), spins) << "one tap, one spin:\n" << app.log();
            const nlohmann::json last = latestEvent(reports)["data"];
            EXPECT_EQ(last.value("game", ""), title);
            if (last.value("winFactor", 0.0) > 0) {
                won = true;
                const fs::path shot = freshArtefact("handbuilt_" + title + "_win.png");
                ASSERT_TRUE(app.screenshot(shot));
                std::cout << title << " after a win of " << last.value("winFactor", 0.0)
                          << " x the bet: " << shot.string() << '\n';
            }
        }
        ASSERT_TRUE(won) << "no spin of seed " << kSeed << " won";

        ASSERT_TRUE(tapPayTable(app)) << "PAY TABLE took no tap:\n" << app.log();
        ASSERT_TRUE(app.waitForLog("paytable shown: " + title, kStep)) << "PAY TABLE showed nothing:\n"
                                                                       << app.log();
        std::this_thread::sleep_for(1s);  // the picture fades in; the screenshot is for a person
        const fs::path open = freshArtefact("handbuilt_" + title + "_paytable.png");
        ASSERT_TRUE(app.screenshot(open));
        std::cout << title << " pay table: " << open.string() << '\n';
        ASSERT_TRUE(tapPayTable(app)) << "PAY TABLE took no tap:\n" << app.log();
        ASSERT_TRUE(app.waitForLog("paytable closed: " + title, kStep)) << "PAY TABLE did not close:\n"
                                                                        << app.log();
    }

    expectLedgerAgrees(server, eventsOf(server, "postSpin"), spins, kStartingBalance, kSpin);
    EXPECT_EQ(app.quit(), 0) << app.log();
}

}  // namespace
}  // namespace velloran::test
