// A tournament in a real window, as a player meets it: the top bar's widget shows the player's
// place, score and clock while they spin; a tap on it opens the leaderboard; the tournament, ended
// on the stand-in server, is won, and its prize animation counts the prize in. "Don't show this
// again" ticked there, the next tournament's prize is credited at once with its message. After each
// prize the balance the app reports with its next spin is the ledger's. Screenshots are kept as
// artefacts.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <regex>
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
constexpr auto kStep = 30s;    // a spin ended, a dialog shown, a prize claimed and counted

// On the 1024 x 768 screen.
constexpr double kReelsX = 512;
constexpr double kReelsY = 365;
constexpr double kWidgetX = 110;  // the body of the top bar's tournament widget
constexpr double kWidgetY = 117;
constexpr std::array<double, 4> kWidget{0, 40, 220, 120};
constexpr std::array<double, 4> kMiddle{262, 150, 500, 400};
constexpr std::array<double, 4> kScreen{0, 0, 1024, 768};

// A spin of the player, ended: the `count`-th "postSpin" of the run.
void spin(WindowedApp& app, DevServer& server, std::size_t count) {
    app.click(kReelsX, kReelsY);
    ASSERT_EQ(waitForEvents(server, "postSpin", count, kStep, &app).size(), count) << app.log();
}

// After the reports of `count` spins are applied, the balance the last one reported is the ledger's.
void expectBalanceIsTheLedgers(WindowedApp& app, DevServer& server, std::size_t count) {
    const json last = latestEvent(eventsOf(server, "postSpin"));
    const std::string playerId = last.value("id", "");
    ASSERT_FALSE(playerId.empty()) << last.dump();
    EXPECT_EQ(appliedReports(server, playerId, static_cast<int>(count), kStep), static_cast<int>(count));
    EXPECT_EQ(last["data"].value("balance", -1.0), static_cast<double>(ledgerBalance(server, playerId)))
        << "the app's balance after the spin and the server's ledger\n"
        << app.log();
}

TEST(TournamentEndToEndTest, AWonTournamentsPrizeIsCountedInAndTheNextCreditedAtOnceOnceSwitchedOff) {
    if (const auto missing = WindowedApp::missingTools()) GTEST_SKIP() << *missing;
    TempDir home;
    DevServer server({.contentDir = DevServer::generatedContentDir(), .tournaments = true});
    // Every bet plays on the low track; each paid spin scores its wager; the one rival scores
    // nothing, so the player wins 500 of the pool.
    server.control("tournaments",
                   {{"enabled", true},
                    {"tracks",
                     {{"low",
                       {{"name", "Velvet Cup"},
                        {"color", "#2a9df4"},
                        {"durationMinutes", 30},
                        {"cooldownMinutes", 5},
                        {"pricePool", 1000},
                        {"priceDistribution", {5, 3, 2}},
                        {"scoreFormula", "wager"},
                        {"betLimits", {1, 200000}},
                        {"competitors", {{{"playerId", "rival_still"}, {"pointsPerSecond", 0}}}}}}}}});
    WindowedApp app({.args = {"--config", settingsFor(server, home), "--data-dir",
                              (home.path() / "appdata").string(), "--seed", "7"}},
                    home);
    ASSERT_TRUE(app.waitForLog("\"done dispatched\"", kStart)) << "the start did not finish:\n" << app.log();
    ASSERT_NO_FATAL_FAILURE(collectWelcomeBonus(app, kStep));

    // Spinning: the widget takes the place and score the server's standings give, and the clock.
    std::size_t spins = 0;
    ASSERT_NO_FATAL_FAILURE(spin(app, server, ++spins));
    ASSERT_TRUE(app.waitForLog("TournamentWidget: Velvet Cup, place 1st, score ", kStep)) << app.log();
    const std::regex running(R"(TournamentWidget: Velvet Cup, place 1st, score [0-9.]+k?, clock \d\d:\d\d)");
    ASSERT_NO_FATAL_FAILURE(spin(app, server, ++spins));
    EXPECT_TRUE(std::regex_search(app.log(), running)) << "no place, score and clock shown:\n" << app.log();
    const fs::path widget = freshArtefact("tournament_widget_spinning.png");
    ASSERT_TRUE(app.settledScreenshot(widget, kWidget, kStep));
    std::cout << "the tournament widget while spinning: " << widget.string() << '\n';

    // A tap on the widget opens the leaderboard; a tap beside it closes it.
    const fs::path game = freshArtefact("tournament_game.png");
    ASSERT_TRUE(app.settledScreenshot(game, kMiddle, kStep));
    app.click(kWidgetX, kWidgetY);
    ASSERT_TRUE(app.waitForLog("show tournament - button", kStep)) << "the widget took no tap:\n"
                                                                   << app.log();
    ASSERT_TRUE(app.waitForLog("TournamentDialog: shown", kStep)) << app.log();
    const fs::path leaderboard = freshArtefact("tournament_leaderboard.png");
    ASSERT_TRUE(app.settledScreenshot(leaderboard, kMiddle, kStep, game));
    std::cout << "the leaderboard: " << leaderboard.string() << '\n';
    app.click(kOverlayX, kOverlayY);
    ASSERT_TRUE(app.waitForLog("TournamentDialog: closed", kStep)) << app.log();

    // The tournament ends on the server; the next spin's answer brings its final record.
    server.control("tournaments", {{"finish", "low"}});
    ASSERT_NO_FATAL_FAILURE(spin(app, server, ++spins));
    ASSERT_TRUE(app.waitForLog("TournamentWinAnimation: shown 1st place in Velvet Cup, 500 coins", kStep))
        << "no prize animation:\n"
        << app.log();
    const fs::path playing = freshArtefact("tournament_prize_animation.png");
    ASSERT_TRUE(app.settledScreenshot(playing, kMiddle, kStep, game));
    std::cout << "the prize animation: " << playing.string() << '\n';

    // "Don't show this again": the box's place on the screen stands in the log.
    std::smatch box;
    const std::string log = app.log();
    ASSERT_TRUE(
        std::regex_search(log, box, std::regex(R"(check box at ([0-9.]+),([0-9.]+) ([0-9.]+)x([0-9.]+))")))
        << log;
    const double boxX = std::stod(box[1]);
    const double boxY = std::stod(box[2]);
    const double boxHeight = std::stod(box[4]);
    app.click(boxX + boxHeight / 2, boxY + boxHeight / 2);
    ASSERT_TRUE(app.waitForLog("tournament win - disable animation", kStep)) << "the box took no tap:\n"
                                                                             << app.log();
    ASSERT_TRUE(app.waitForLog("hideTournamentWinView", kStep)) << "the animation did not close:\n"
                                                                << app.log();
    EXPECT_EQ(app.logCount("tournament win - hide animation"), 0u) << "the tap on the box closed nothing";
    const fs::path counted = freshArtefact("tournament_prize_counted.png");
    ASSERT_TRUE(app.settledScreenshot(counted, kMiddle, kStep, playing));
    ASSERT_NO_FATAL_FAILURE(spin(app, server, ++spins));
    ASSERT_NO_FATAL_FAILURE(expectBalanceIsTheLedgers(app, server, spins));

    // The next tournament, begun at once, is played and ends; its prize is credited at once with
    // its message.
    server.control("tournaments", {{"restart", true}});
    ASSERT_NO_FATAL_FAILURE(spin(app, server, ++spins));
    server.control("tournaments", {{"finish", "low"}});
    ASSERT_NO_FATAL_FAILURE(spin(app, server, ++spins));
    ASSERT_TRUE(app.waitForLog(
        "Tournament prize credited at once: TOURNAMENT PRIZE CLAIMED FOR 1 PLACE! YOU WIN 500 COINS!", kStep))
        << app.log();
    EXPECT_EQ(app.logCount("TournamentWinAnimation: shown"), 1u) << "the second prize had no animation";
    const fs::path message = freshArtefact("tournament_prize_message.png");
    ASSERT_TRUE(app.settledScreenshot(message, kScreen, kStep));
    std::cout << "the second prize's message: " << message.string() << '\n';
    ASSERT_NO_FATAL_FAILURE(spin(app, server, ++spins));
    ASSERT_NO_FATAL_FAILURE(expectBalanceIsTheLedgers(app, server, spins));
    EXPECT_EQ(app.quit(), 0) << app.log();
}

}  // namespace
}  // namespace velloran::test
