// A guest plays in a real window, as a person would: the app starts against the test's own
// stand-in server with a downloaded game already stored, shows the start game, and taps on the
// reels spin it. One run starts on the stored downloaded game, one on the built-in title. What the
// app did is read where it lands: its remote log events and the server's ledger.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <stdexcept>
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

// The middle of the reel area (between the top bar, 130 reference units, and the bottom bar).
constexpr double kReelsX = 512;
constexpr double kReelsY = 365;

// The seed of the app's random source: with it, some of the first spins win.
constexpr const char* kSeed = "7";

constexpr auto kStart = 120s;  // a sanitized build, from launch to the shown game
constexpr auto kSpin = 30s;    // one spin, from the tap to its end
constexpr auto kStep = 30s;    // a pay table opened or closed, a game switched to

// PAY TABLE in the bottom bar on the 1024 x 768 screen (the fourth button, 86 high, 5 above the
// bottom edge).
constexpr double kPayTableX = 659;
constexpr double kPayTableY = 720;
// Where an open pay table covers the reels of every game.
constexpr std::array<double, 4> kPayTableArea{300, 200, 424, 300};

struct PlayRun {
    const char* name;
    bool downloadedFirst;  // the stored downloaded game heads the catalogue, else the built-in title
    const char* game;      // the game every spin is of
    const char* artefact;  // the screenshot after the first win
};

class PlayEndToEndTest : public ::testing::TestWithParam<PlayRun> {};

TEST_P(PlayEndToEndTest, TapsOnTheReelsSpinAndTheLedgerAgreesWithTheAppAfterTwentySpins) {
    if (const auto missing = WindowedApp::missingTools()) GTEST_SKIP() << *missing;
    const PlayRun& run = GetParam();
    TempDir home;
    DevServer server({.contentDir = DevServer::generatedContentDir()});
    const fs::path data = home.path() / "appdata";
    storeSampleGame(data, "lantern_sevens");
    if (run.downloadedFirst) putFirstInTheCatalogue(server, "lantern_sevens");
    constexpr int64_t kStartingBalance = 50000;
    server.control("player", {{"startingBalance", kStartingBalance}});
    const fs::path winShotFile = freshArtefact(run.artefact);

    WindowedApp app(
        {.args = {"--config", settingsFor(server, home), "--data-dir", data.string(), "--seed", kSeed}},
        home);
    ASSERT_TRUE(app.waitForLog("\"done dispatched\"", kStart)) << "the start did not finish:\n" << app.log();
    // A fresh guest's first session opens with the welcome dialog over the game.
    collectWelcomeBonus(app, kStep);

    constexpr std::size_t kSpins = 20;
    std::optional<fs::path> winShot;
    for (std::size_t spin = 1; spin <= kSpins; ++spin) {
        app.click(kReelsX, kReelsY);
        const auto ended = waitForEvents(server, "postSpin", spin, kSpin, &app);
        ASSERT_EQ(ended.size(), spin) << "spin " << spin << " did not end:\n" << app.log();
        // Each remote event is a request of its own, so the spin's report may still be under way.
        const auto spins = waitForEvents(server, "spin", spin, kSpin, &app);
        ASSERT_EQ(spins.size(), spin) << "one tap, one spin:\n" << app.log();
        if (!winShot && latestEvent(spins)["data"].value("winFactor", 0.0) > 0) {
            winShot = winShotFile;
            ASSERT_TRUE(app.screenshot(*winShot));
            std::cout << run.game << " after a win: " << winShot->string() << '\n';
        }
    }
    ASSERT_TRUE(winShot) << "no spin of seed " << kSeed << " won";

    // Every spin is of the start game.
    const auto spins = inSendingOrder(eventsOf(server, "spin"));
    const auto ends = eventsOf(server, "postSpin");
    EXPECT_EQ(spins.size(), kSpins);
    EXPECT_EQ(ends.size(), kSpins);
    std::cout << "win factors of the " << spins.size() << " spins:";
    for (const auto& event : spins) std::cout << ' ' << event["data"].value("winFactor", -1.0);
    std::cout << '\n';
    for (const auto& event : spins) EXPECT_EQ(event["data"].value("game", ""), run.game);
    for (const auto& event : ends) EXPECT_EQ(event["data"].value("game", ""), run.game);

    expectLedgerAgrees(server, ends, kSpins, kStartingBalance, kSpin);

    EXPECT_EQ(app.quit(), 0) << app.log();
}

INSTANTIATE_TEST_SUITE_P(Runs, PlayEndToEndTest,
                         ::testing::Values(PlayRun{.name = "StoredDownloadedGame",
                                                   .downloadedFirst = true,
                                                   .game = "lantern_sevens",
                                                   .artefact = "play_after_win.png"},
                                           PlayRun{.name = "BuiltInTitle",
                                                   .downloadedFirst = false,
                                                   .game = "osmultistep",
                                                   .artefact = "play_osmultistep_after_win.png"}),
                         [](const ::testing::TestParamInfo<PlayRun>& run) { return run.param.name; });

// How often `text` stands in `log`.
std::size_t occurrences(const std::string& log, const std::string& text) {
    std::size_t count = 0;
    for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + text.size()))
        ++count;
    return count;
}

// Taps PAY TABLE until the bottom bar takes the tap (its "toggle paytable" line): a game just
// switched to is still under the fading loading screen for a moment, which takes taps itself.
bool tapPayTable(WindowedApp& app) {
    const std::size_t before = occurrences(app.log(), "toggle paytable");
    for (int attempt = 0; attempt < 20; ++attempt) {
        app.click(kPayTableX, kPayTableY);
        const auto deadline = std::chrono::steady_clock::now() + 1500ms;
        while (std::chrono::steady_clock::now() < deadline) {
            if (occurrences(app.log(), "toggle paytable") > before) return true;
            if (!app.running()) return false;
            std::this_thread::sleep_for(50ms);
        }
    }
    return false;
}

// The pay table of every game the player can reach opens over it and closes again: the built-in
// title the app starts with, then the two stored samples, reached by swiping the reels. Each open
// and closed screen is kept as a screenshot.
TEST(PayTableEndToEndTest, ThePayTableOpensAndClosesOverTheBuiltInTitleAndBothSamples) {
    if (const auto missing = WindowedApp::missingTools()) GTEST_SKIP() << *missing;
    TempDir home;
    DevServer server({.contentDir = DevServer::generatedContentDir()});
    const fs::path data = home.path() / "appdata";
    storeSampleGame(data, "lantern_sevens");
    storeSampleGame(data, "coral_tide");

    WindowedApp app(
        {.args = {"--config", settingsFor(server, home), "--data-dir", data.string(), "--seed", kSeed}},
        home);
    ASSERT_TRUE(app.waitForLog("\"done dispatched\"", kStart)) << "the start did not finish:\n" << app.log();
    // A fresh guest's first session opens with the welcome dialog over the game.
    collectWelcomeBonus(app, kStep);

    std::vector<std::string> seen{"osmultistep"};
    for (std::size_t round = 0; round < 3; ++round) {
        const std::string& game = seen.back();
        SCOPED_TRACE(game);
        // The game as the window shows it, then the table over it, then the game again.
        const fs::path closed = freshArtefact("paytable_closed_" + game + ".png");
        ASSERT_TRUE(app.settledScreenshot(closed, kPayTableArea, kStep));
        ASSERT_TRUE(tapPayTable(app)) << "PAY TABLE took no tap:\n" << app.log();
        ASSERT_TRUE(app.waitForLog("paytable shown: " + game, kStep)) << "PAY TABLE showed nothing:\n"
                                                                      << app.log();
        const fs::path open = freshArtefact("paytable_" + game + ".png");
        ASSERT_TRUE(app.settledScreenshot(open, kPayTableArea, kStep, closed));
        std::cout << "pay table over " << game << ": " << open.string() << '\n';

        ASSERT_TRUE(tapPayTable(app)) << "PAY TABLE took no tap:\n" << app.log();
        ASSERT_TRUE(app.waitForLog("paytable closed: " + game, kStep)) << "PAY TABLE did not close it:\n"
                                                                       << app.log();
        ASSERT_TRUE(app.settledScreenshot(closed, kPayTableArea, kStep, open));
        std::cout << game << " with its pay table closed again: " << closed.string() << '\n';
        if (round == 2) break;

        // A swipe to the right over the reels goes on to the next game.
        app.drag(300, 365, 760, 365);
        const auto switches = waitForEvents(server, "nextGame", round + 1, kStep, &app);
        ASSERT_EQ(switches.size(), round + 1) << "the swipe switched no game:\n" << app.log();
        const std::string next = latestEvent(switches)["data"].value("to", "");
        ASSERT_TRUE(app.waitForLog("loadTime " + next, kStart)) << next << " was not shown:\n" << app.log();
        seen.push_back(next);
    }
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::string>{"coral_tide", "lantern_sevens", "osmultistep"}));
    EXPECT_EQ(app.quit(), 0) << app.log();
}

// ---- The developer bar forces spin features ----

// The developer bar's buttons on the 1024 x 768 screen: "Clear", then one picker per reel, each
// 150 by 100, in a row 5 in from the left edge just above the bottom bar (104 high).
constexpr double kGaffTop = 768 - 104 - 100 + 5;
constexpr double kGaffY = kGaffTop + 50;
double gaffX(int button) {  // 0: "Clear", 1 + r: reel r's picker
    return 5 + 150 * button + 75;
}

// Opens reel `reel`'s picker and taps its second item (strip position 0, after "None"): the list
// opens above the picker, so taps go down it from near its top in steps shorter than an item until
// the bar reports the reel forced to position 0. Returns the height it was found at, so that the
// other pickers, laid out alike, are tapped there at once (`knownY`). `scrolled`: the list may
// stand scrolled from an earlier game and is dragged back to its top first.
std::optional<double> pickFirstPosition(WindowedApp& app, int reel, std::optional<double> knownY,
                                        bool scrolled) {
    const std::string forced = "gaff reel " + std::to_string(reel + 1) + " stops at 0";
    const std::size_t before = occurrences(app.log(), forced);
    const auto tapAt = [&](double y) {
        app.click(gaffX(1 + reel), kGaffY);
        std::this_thread::sleep_for(300ms);  // the list's pop-up opens on the next frames
        // A list scrolled over an earlier game keeps its place: drag it back against its top.
        for (int drag = 0; scrolled && drag < 2; ++drag) {
            app.drag(gaffX(1 + reel), kGaffTop - 380, gaffX(1 + reel), kGaffTop - 40);
            std::this_thread::sleep_for(700ms);  // the list runs out its throw against its top
        }
        app.click(gaffX(1 + reel), y);
        const auto deadline = std::chrono::steady_clock::now() + 700ms;
        while (std::chrono::steady_clock::now() < deadline) {
            if (occurrences(app.log(), forced) > before) return true;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    };
    // Where the item stands on the reference screen; the scan finds it should the layout move.
    constexpr double kSecondItemY = kGaffTop - 355;
    if (!knownY) knownY = kSecondItemY;
    if (tapAt(*knownY)) return knownY;
    for (double y = kGaffTop - 385; y < kGaffTop - 10; y += 14) {
        if (tapAt(y)) {
            std::cout << "strip position 0 of reel " << reel + 1 << " found at y " << y << '\n';
            return y;
        }
    }
    return std::nullopt;
}

// The strip position the bar reported last for reel `reel` (0-based) in the log from `from` on.
std::optional<int> reportedStop(const std::string& log, int reel, std::size_t from) {
    const std::string prefix = "gaff reel " + std::to_string(reel + 1) + " stops at ";
    const std::size_t at = log.rfind(prefix);
    if (at == std::string::npos || at < from) return std::nullopt;
    return std::atoi(log.c_str() + at + prefix.size());
}

// Opens reel `reel`'s picker, drags its list up against its end (twice, so that it stands there
// whatever its momentum), and taps the list at height `y`; the strip position the bar reports
// for the tap, if it reports one.
std::optional<int> tapScrolledList(WindowedApp& app, int reel, double y) {
    const std::size_t from = app.log().size();
    const double x = gaffX(1 + reel);
    app.click(x, kGaffY);
    std::this_thread::sleep_for(300ms);  // the list's pop-up opens on the next frames
    for (int drag = 0; drag < 2; ++drag) {
        app.drag(x, kGaffTop - 40, x, kGaffTop - 380);
        std::this_thread::sleep_for(700ms);  // the list runs out its throw against its end
    }
    app.click(x, y);
    const auto deadline = std::chrono::steady_clock::now() + 700ms;
    while (std::chrono::steady_clock::now() < deadline) {
        if (const auto stop = reportedStop(app.log(), reel, from)) return stop;
        std::this_thread::sleep_for(50ms);
    }
    return std::nullopt;
}

// Where the items of a picker's list scrolled to its end stand: one item's height and strip
// position, and the distance from one item to the next.
struct ListGeometry {
    double y;
    int position;
    double pitch;
};

// Forces reel `reel` to strip position `target` through its picker's list scrolled to its end:
// each tap reports the position it hit, and the next tap moves by the difference, the distance
// between items learnt from the taps so far (`geometry`, shared by the pickers, which are laid out
// alike). False when the position was not reached in a few taps.
bool pickScrolledPosition(WindowedApp& app, int reel, int target, std::optional<ListGeometry>& geometry) {
    double y = geometry ? geometry->y + (target - geometry->position) * geometry->pitch : kGaffTop - 200;
    double pitch = geometry ? geometry->pitch : 40;
    std::optional<std::pair<double, int>> last;
    std::optional<int> selected;
    for (int attempt = 0; attempt < 8; ++attempt) {
        y = std::clamp(y, kGaffTop - 390.0, kGaffTop - 12.0);
        std::optional<int> hit = tapScrolledList(app, reel, y);
        // A tap on the item chosen already changes nothing, so the bar reports nothing.
        if (!hit) hit = selected;
        if (!hit) {
            y += pitch / 2;
            continue;
        }
        selected = hit;
        if (last && last->second != *hit) {
            pitch = std::clamp(std::abs((y - last->first) / (*hit - last->second)), 15.0, 120.0);
        }
        last = {y, *hit};
        if (*hit == target) {
            geometry = ListGeometry{.y = y, .position = target, .pitch = pitch};
            return true;
        }
        y += (target - *hit) * pitch;
    }
    return false;
}

// One forced combination: the game it is played on, the reels forced and the strip positions they
// are forced to (position 0 where none is given; the other reels keep their draw), and what the
// run must show for it.
struct ForcedLeg {
    const char* name;
    const char* game;
    std::vector<int> reels;
    std::vector<int> stops{};         // per forced reel; none: position 0 on each
    std::size_t freeSpins;            // free spins it reports at least
    bool chains;                      // the combination grants again on every spin until "Clear"
    bool holds;                       // a feature takes the machine on after the spin
    std::size_t claims;               // jackpot claims the server records for it
    const char* shown;                // the log line once the feature shows itself on the reels
    const char* artefact;             // the screen then
    std::array<double, 4> changes{};  // where it changes the screen then, when it is one cell
};

// Taps PAY TABLE, then "Clear" on the bar, until the bar reports the reels cleared; between
// the spins of a chain the machine takes the pay table down again, so it may take a few rounds.
bool clearForcedStops(WindowedApp& app) {
    const std::size_t before = occurrences(app.log(), "gaff reels cleared");
    for (int attempt = 0; attempt < 10; ++attempt) {
        if (!tapPayTable(app)) return false;
        app.click(gaffX(0), kGaffY);
        const auto deadline = std::chrono::steady_clock::now() + 1500ms;
        while (std::chrono::steady_clock::now() < deadline) {
            if (occurrences(app.log(), "gaff reels cleared") > before) return true;
            std::this_thread::sleep_for(50ms);
        }
    }
    return false;
}

// The claims of the progressive jackpot the stand-in server has received.
std::size_t jackpotClaims(DevServer& server) {
    std::size_t claims = 0;
    const nlohmann::json answer = server.control("sessionCalls");
    for (const nlohmann::json& call : answer.at("calls")) {
        if (call.value("path", "") == "claimJackpot") ++claims;
    }
    return claims;
}

// On the stored sample games, the developer bar forces a respin combination (three reels), then
// the progressive jackpot (three reels), then a free-spin trigger (five reels); each plays out on
// screen, the jackpot is claimed once and reaches the ledger once, through its spin's report, and
// afterwards every spin is reported once and the app's balance is the server's ledger. Legs are
// rows of a table, so further forced combinations are added as rows.
TEST(SpinFeaturesEndToEndTest, TheDeveloperBarForcesARespinThenFreeSpinsAndTheLedgerAgrees) {
    if (const auto missing = WindowedApp::missingTools()) GTEST_SKIP() << *missing;
    const std::vector<ForcedLeg> legs = {
        {.name = "respin",
         .game = "lantern_sevens",
         .reels = {0, 1, 2},  // seven, bar, coin: pays 3 and grants a respin
         .freeSpins = 1,
         .chains = true,
         .holds = true,
         .claims = 0,
         .shown = "respin announced",
         .artefact = "spin_features_respin.png"},
        {.name = "jackpot",
         .game = "dragon_vault",
         .reels = {0, 1, 2},
         .stops = {10, 12, 8},  // three dragons: the progressive jackpot
         .freeSpins = 0,
         .chains = false,
         .holds = false,
         .claims = 1,
         .shown = "jackpot won",
         .artefact = "spin_features_jackpot.png"},
        {.name = "free spins",
         .game = "coral_tide",
         .reels = {0},  // a pearl on reel 1: three free spins
         .freeSpins = 3,
         .chains = false,
         .holds = true,
         .claims = 0,
         .shown = "free spins: reel 1 animates",
         .artefact = "spin_features_freespins.png",
         .changes = {240, 320, 80, 80}},  // reel 1's centre cell, where the "FREE" badge stands
    };
    TempDir home;
    DevServer server({.contentDir = DevServer::generatedContentDir()});
    const fs::path data = home.path() / "appdata";
    for (const char* game : {"lantern_sevens", "dragon_vault", "coral_tide"}) storeSampleGame(data, game);
    putFirstInTheCatalogue(server, "lantern_sevens");
    constexpr int64_t kStartingBalance = 50000;
    server.control("player", {{"startingBalance", kStartingBalance}});
    // The jackpot of dragon_vault, per coin of the bet (decimal text, as the server sends it).
    constexpr double kJackpotFactor = 250.5;
    server.control("stateBlock",
                   {{"block", {{"keepAliveEnabled", true}, {"jackpotsV2", {{"dragon_vault", "250.5"}}}}}});

    WindowedApp app(
        {.args = {"--config", settingsFor(server, home), "--data-dir", data.string(), "--seed", kSeed}},
        home);
    ASSERT_TRUE(app.waitForLog("\"done dispatched\"", kStart)) << "the start did not finish:\n" << app.log();
    collectWelcomeBonus(app, kStep);
    std::string shown = "lantern_sevens";
    bool listsScrolled = false;  // the bar's lists were scrolled to their end for a leg
    const std::string playerId =
        latestEvent(waitForEvents(server, "playerAction", 1, kStep, &app)).value("id", "");
    ASSERT_FALSE(playerId.empty()) << app.log();
    // Spin reports (paid and free) sent so far: the server counts the spin reports it applies;
    // a jackpot claim only informs it and is counted apart.
    const auto reportsSent = [&] {
        return eventsOf(server, "spin").size() + eventsOf(server, "freeSpin").size();
    };

    for (const ForcedLeg& leg : legs) {
        SCOPED_TRACE(leg.name);
        // A swipe to the right over the reels goes on to the next game.
        for (int swipe = 0; swipe < 4 && shown != leg.game; ++swipe) {
            const std::size_t switched = eventsOf(server, "nextGame").size();
            app.drag(300, 365, 760, 365);
            const auto switches = waitForEvents(server, "nextGame", switched + 1, kStep, &app);
            ASSERT_EQ(switches.size(), switched + 1) << "the swipe switched no game:\n" << app.log();
            shown = latestEvent(switches)["data"].value("to", "");
            ASSERT_TRUE(app.waitForLog("loadTime " + shown, kStart)) << shown << " was not shown:\n"
                                                                     << app.log();
        }
        ASSERT_EQ(shown, leg.game);

        ASSERT_TRUE(tapPayTable(app)) << "PAY TABLE took no tap:\n" << app.log();
        ASSERT_TRUE(app.waitForLog("gaff controls shown for " + shown, kStep)) << app.log();
        std::optional<double> itemY;
        std::optional<ListGeometry> scrolled;
        for (std::size_t i = 0; i < leg.reels.size(); ++i) {
            const int reel = leg.reels[i];
            const int stop = leg.stops.empty() ? 0 : leg.stops[i];
            if (stop == 0) {
                itemY = pickFirstPosition(app, reel, itemY, listsScrolled);
                ASSERT_TRUE(itemY) << "reel " << reel + 1 << " was not forced:\n" << app.log();
            } else {
                listsScrolled = true;
                ASSERT_TRUE(pickScrolledPosition(app, reel, stop, scrolled))
                    << "reel " << reel + 1 << " was not forced to " << stop << ":\n"
                    << app.log();
            }
        }

        // The ledger before the leg's first spin, once the server has applied all there was.
        appliedReports(server, playerId, static_cast<int>(reportsSent()), kSpin);
        const int64_t ledgerBefore = ledgerBalance(server, playerId);
        const std::size_t claimsBefore = jackpotClaims(server);
        const std::size_t freeBefore = eventsOf(server, "freeSpin").size();
        const std::size_t paidBefore = eventsOf(server, "spin").size();
        const std::size_t heldBefore = app.logCount("spinCompletelyDone: a feature goes on");
        const std::size_t shownBefore = app.logCount(leg.shown);
        // A tap on the reels beside the pay table spins, and the spin takes the table down.
        app.click(150, kReelsY);
        if (leg.holds) {
            ASSERT_TRUE(app.waitForLogCount("spinCompletelyDone: a feature goes on", heldBefore + 1, kSpin))
                << "the feature did not take the game on:\n"
                << app.log();
        }
        // The screen once the feature shows itself (the free-spin badge comes a moment after the
        // spin's end, the jackpot's layers with its win).
        const fs::path before = freshArtefact(std::string("before_") + leg.artefact);
        ASSERT_TRUE(app.screenshot(before));
        ASSERT_TRUE(app.waitForLogCount(leg.shown, shownBefore + 1, kSpin)) << app.log();
        const fs::path shot = freshArtefact(leg.artefact);
        ASSERT_TRUE(app.screenshot(shot));
        // The window trails the app by a few frames: where the feature changes a cell, the shots
        // go on until it has changed.
        for (int retake = 0; leg.changes[2] > 0 && retake < 20; ++retake) {
            if (changedShare(before, shot, leg.changes).value_or(0) > 0.2) break;
            ASSERT_TRUE(app.screenshot(shot));
        }
        if (leg.changes[2] > 0) {
            EXPECT_GT(changedShare(before, shot, leg.changes).value_or(0), 0.2)
                << leg.name << " did not show on its cell";
        }
        fs::remove(before);
        std::cout << leg.name << " on screen: " << shot.string() << '\n';

        const auto free = waitForEvents(server, "freeSpin", freeBefore + leg.freeSpins, kSpin * 2, &app);
        ASSERT_GE(free.size(), freeBefore + leg.freeSpins) << app.log();
        if (leg.chains) {
            ASSERT_TRUE(clearForcedStops(app)) << "the bar did not clear:\n" << app.log();
        }
        // The run ends by itself once nothing is granted any more.
        const std::size_t idleBefore = app.logCount("spinCompletelyDone: idle");
        ASSERT_TRUE(app.waitForLogCount("spinCompletelyDone: idle", idleBefore + 1, kSpin * 4)) << app.log();
        if (occurrences(app.log(), "paytable shown") > occurrences(app.log(), "paytable closed")) {
            ASSERT_TRUE(tapPayTable(app));
        }
        if (!leg.chains) {
            ASSERT_TRUE(clearForcedStops(app)) << "the bar did not clear:\n" << app.log();
        }
        EXPECT_EQ(jackpotClaims(server), claimsBefore + leg.claims);
        if (leg.claims > 0) {
            // One paid spin won the jackpot: the ledger moved by its win less its wager, once.
            const auto paid = waitForEvents(server, "spin", paidBefore + 1, kSpin, &app);
            ASSERT_EQ(paid.size(), paidBefore + 1) << app.log();
            EXPECT_EQ(eventsOf(server, "freeSpin").size(), freeBefore);
            EXPECT_EQ(appliedReports(server, playerId, static_cast<int>(reportsSent()), kSpin),
                      static_cast<int>(reportsSent()));
            const double wager = latestEvent(paid)["data"].value("wager", 0.0);
            ASSERT_GT(wager, 0);
            EXPECT_EQ(ledgerBalance(server, playerId) - ledgerBefore,
                      static_cast<int64_t>(std::round(wager * kJackpotFactor) - wager))
                << "the jackpot reaches the ledger once, through the spin's report";
        }
        // On five reels the bar covers PAY TABLE; the last leg leaves the table open.
        if (&leg != &legs.back() &&
            occurrences(app.log(), "paytable shown") > occurrences(app.log(), "paytable closed")) {
            ASSERT_TRUE(tapPayTable(app));
        }
    }

    // Every spin is reported once: a paid report or a free one for each spin that ended, and the
    // server applied each (the one jackpot claim is recorded apart).
    const auto ends = eventsOf(server, "postSpin");
    const std::size_t paid = eventsOf(server, "spin").size();
    const std::size_t free = eventsOf(server, "freeSpin").size();
    EXPECT_EQ(paid + free, ends.size());
    EXPECT_EQ(jackpotClaims(server), 1u);
    expectLedgerAgrees(server, ends, paid + free, kStartingBalance, kSpin);
    EXPECT_EQ(app.quit(), 0) << app.log();
}

}  // namespace
}  // namespace velloran::test
