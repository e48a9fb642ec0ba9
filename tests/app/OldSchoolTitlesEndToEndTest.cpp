// A guest on a fresh install swipes through the catalogue in a real window and plays each built-in
// title of the three-reel engine: every one is reached by swiping, is shown and spins, and
// OldSchoolBigSix plays a three-blank respin that is reported free. Afterwards every spin has been
// reported once and the app's balance is the server's ledger. The titles are rows of a table, so a
// further title is added as a row.
#include <gtest/gtest.h>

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

// The middle of the reel area (between the top bar and the bottom bar).
constexpr double kReelsX = 512;
constexpr double kReelsY = 365;
constexpr const char* kSeed = "7";
constexpr auto kStart = 120s;  // a sanitized build, from launch to the shown game
constexpr auto kSpin = 30s;    // one spin, from the tap to its end
constexpr auto kStep = 30s;    // a game switched to
constexpr int64_t kStartingBalance = 500000;
// The stand-in server's catalogue holds eight built-in ids; a swipe to the right goes on to the
// playable one before, wrapping round, so any title is reached within this many swipes.
constexpr int kMaxSwipes = 8;
// Three blanks land one spin in 9.6 (125 x 128 x 175 of 300^3): after this many spins the chance of
// none is below 1 in 1000.
constexpr int kMaxSpinsForARespin = 70;

struct Title {
    const char* game;
    bool respin;           // spins until a respin has been played, reported free
    const char* artefact;  // the screen after its first spin
};

// Reports of spins that ended idle (the whole cycle, respins included) so far.
std::size_t idleEnds(const WindowedApp& app) {
    return app.logCount("spinCompletelyDone: idle");
}

// One tap on the reels, retried while the loading screen still fades over a game just shown (it
// takes taps itself); true once the tap started a paid spin and its whole cycle ended idle.
bool spinOnce(WindowedApp& app, const DevServer& server) {
    const std::size_t paid = eventsOf(server, "spin").size();
    const std::size_t idle = idleEnds(app);
    for (int attempt = 0; attempt < 10; ++attempt) {
        app.click(kReelsX, kReelsY);
        if (waitForEvents(server, "spin", paid + 1, attempt == 0 ? 5s : 3s, &app).size() > paid) break;
    }
    if (eventsOf(server, "spin").size() <= paid) return false;
    return app.waitForLogCount("spinCompletelyDone: idle", idle + 1, kSpin * 3);
}

// A swipe to the right over the reels, repeated while the loading screen of a game just shown still
// fades over it (it takes touches itself); the id of the game it switched to, or "" when none.
std::string swipeRight(WindowedApp& app, const DevServer& server) {
    const std::size_t switched = eventsOf(server, "nextGame").size();
    for (int attempt = 0; attempt < 10; ++attempt) {
        app.drag(300, kReelsY, 760, kReelsY);
        const auto switches = waitForEvents(server, "nextGame", switched + 1, 3s, &app);
        if (switches.size() > switched) return latestEvent(switches)["data"].value("to", "");
    }
    return "";
}

TEST(OldSchoolTitlesEndToEndTest, SwipingReachesEachOldSchoolTitleEachSpinsAndBigSixRespinsFree) {
    if (const auto missing = WindowedApp::missingTools()) GTEST_SKIP() << *missing;
    // In the order swipes to the right reach them from the start game: the catalogue backwards
    // (osmultistep, prism, os_velloran_2x, ember_rush, osbigsix, then the hand-built titles).
    const std::vector<Title> titles = {
        {.game = "osmultistep", .respin = false, .artefact = "oldschool_osmultistep.png"},
        {.game = "prism", .respin = false, .artefact = "oldschool_prism.png"},
        {.game = "os_velloran_2x", .respin = false, .artefact = "oldschool_os_velloran_2x.png"},
        {.game = "ember_rush", .respin = false, .artefact = "oldschool_ember_rush.png"},
        {.game = "osbigsix", .respin = true, .artefact = "oldschool_osbigsix.png"},
    };
    TempDir home;
    DevServer server({.contentDir = DevServer::generatedContentDir()});
    server.control("player", {{"startingBalance", kStartingBalance}});
    const fs::path data = home.path() / "appdata";

    WindowedApp app(
        {.args = {"--config", settingsFor(server, home), "--data-dir", data.string(), "--seed", kSeed}},
        home);
    ASSERT_TRUE(app.waitForLog("\"done dispatched\"", kStart)) << "the start did not finish:\n" << app.log();
    collectWelcomeBonus(app, kStep);
    // A fresh install starts on the head of the catalogue.
    std::string shown = "osmultistep";

    for (const Title& title : titles) {
        SCOPED_TRACE(title.game);
        for (int swipe = 0; swipe < kMaxSwipes && shown != title.game; ++swipe) {
            shown = swipeRight(app, server);
            ASSERT_FALSE(shown.empty()) << "the swipe switched no game:\n" << app.log();
            ASSERT_TRUE(app.waitForLog("loadTime " + shown, kStart)) << shown << " was not shown:\n"
                                                                     << app.log();
        }
        ASSERT_EQ(shown, title.game) << "no swipe reached it";

        ASSERT_TRUE(spinOnce(app, server)) << "no spin:\n" << app.log();
        EXPECT_EQ(latestEvent(eventsOf(server, "spin"))["data"].value("game", ""), title.game);
        const fs::path shot = freshArtefact(title.artefact);
        ASSERT_TRUE(app.screenshot(shot));
        std::cout << title.game << " after a spin: " << shot.string() << '\n';

        if (title.respin) {
            // Each respin is a spin of its own, started by the game, and reported free.
            for (int spin = 1; eventsOf(server, "freeSpin").empty() && spin < kMaxSpinsForARespin; ++spin) {
                ASSERT_TRUE(spinOnce(app, server)) << "spin " << spin + 1 << " did not end:\n" << app.log();
            }
            const auto free = eventsOf(server, "freeSpin");
            ASSERT_FALSE(free.empty()) << "no respin in " << kMaxSpinsForARespin << " spins:\n" << app.log();
            for (const auto& event : free) {
                EXPECT_EQ(event["data"].value("game", ""), title.game);
                EXPECT_EQ(event["data"].value("count", 0), 1);
                EXPECT_EQ(event["data"].value("totalCount", 0), 1);
            }
            EXPECT_GE(app.logCount("respin announced"), 1u);
        }
    }

    // Every spin is reported once: a paid report or a free one for each spin that ended.
    const auto ends = eventsOf(server, "postSpin");
    const std::size_t paid = eventsOf(server, "spin").size();
    const std::size_t free = eventsOf(server, "freeSpin").size();
    EXPECT_EQ(paid + free, ends.size());
    expectLedgerAgrees(server, ends, paid + free, kStartingBalance, kSpin);
    EXPECT_EQ(app.quit(), 0) << app.log();
}

}  // namespace
}  // namespace velloran::test
