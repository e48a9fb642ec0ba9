// A guest plays in a real window, as a person would: the app starts against the test's own
// stand-in server with a downloaded game already stored, shows the start game, and taps on the
// reels spin it. One run starts on the stored downloaded game, one on the built-in title. What the
// app did is read where it lands: its remote log events and the server's ledger.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>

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

// Stores a generated sample game in `dataDir` as a finished download leaves it: the definition
// file and every asset it lists in "dynamic_resources/games/<id>/", and the game's entry in
// "games.json". Returns the stored version.
std::string storeSampleGame(const fs::path& dataDir, const std::string& game) {
    const fs::path versions = DevServer::generatedContentDir() / "games" / game;
    fs::path source;
    for (const auto& entry : fs::directory_iterator(versions)) {
        if (fs::exists(entry.path() / "config.bin")) source = entry.path();
    }
    if (source.empty())
        throw std::runtime_error("no generated version of " + game + " in " + versions.string());
    const fs::path folder = dataDir / "dynamic_resources" / "games" / game;
    fs::create_directories(folder);
    fs::copy_file(source / "config.bin", folder / "config.bin");
    // The plain copy beside the definition lists what the download fetches.
    const nlohmann::json definition = nlohmann::json::parse(std::ifstream(source / "config.json"));
    for (const char* list : {"graphicsAssets", "soundAssets"}) {
        for (const nlohmann::json& asset : definition.at(list)) {
            const fs::path url = asset.at("url").get<std::string>();
            fs::create_directories((folder / url).parent_path());
            fs::copy_file(source / url, folder / url);
        }
    }
    const std::string version = source.filename().string();
    std::ofstream(dataDir / "games.json")
        << nlohmann::json{{game, {{"type", "downloadable"}, {"version", version}}}}.dump();
    return version;
}

// The catalogue of the stand-in server with `game` moved to its head: the first playable game of
// the catalogue is the start game of a fresh guest.
void putFirstInTheCatalogue(DevServer& server, const std::string& game) {
    nlohmann::json games = server.control("gameConfig", nlohmann::json::object())["config"]["_games"];
    const auto entry = std::find_if(games.begin(), games.end(), [&](const nlohmann::json& g) {
        return g.is_object() ? g.value("name", "") == game : g == game;
    });
    if (entry == games.end()) throw std::runtime_error(game + " is not in the catalogue: " + games.dump());
    nlohmann::json first = *entry;
    games.erase(entry);
    games.insert(games.begin(), first);
    server.control("gameConfig", {{"_games", games}});
}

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

}  // namespace
}  // namespace velloran::test
