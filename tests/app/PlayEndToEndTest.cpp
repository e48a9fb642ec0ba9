// A guest plays in a real window, as a person would: the app starts against the test's own
// stand-in server with a downloaded game already stored, shows a game, and taps on the reels spin
// it. What the app did is read where it lands: its remote log events and the server's ledger.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>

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

// The event sent last (remote events are requests of their own and may arrive out of order).
nlohmann::json latest(const std::vector<nlohmann::json>& events) {
    return *std::max_element(events.begin(), events.end(),
                             [](const nlohmann::json& a, const nlohmann::json& b) {
                                 return a.value("timeStamp", 0.0) < b.value("timeStamp", 0.0);
                             });
}

// Where a test keeps what a person may want to look at afterwards.
fs::path artefact(const std::string& name) {
    fs::create_directories(VELLORAN_E2E_ARTEFACTS);
    return fs::path(VELLORAN_E2E_ARTEFACTS) / name;
}

TEST(PlayEndToEndTest, TapsOnTheReelsSpinAndTheLedgerAgreesWithTheAppAfterTwentySpins) {
    if (const auto missing = WindowedApp::missingTools()) GTEST_SKIP() << *missing;
    TempDir home;
    DevServer server({.contentDir = DevServer::generatedContentDir()});
    const fs::path data = home.path() / "appdata";
    storeSampleGame(data, "lantern_sevens");
    constexpr int64_t kStartingBalance = 50000;
    server.control("player", {{"startingBalance", kStartingBalance}});
    const fs::path winShotFile = artefact("play_after_win.png");
    fs::remove(winShotFile);  // a picture of an earlier run is no proof of this one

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
        if (!winShot && latest(spins)["data"].value("winFactor", 0.0) > 0) {
            winShot = winShotFile;
            ASSERT_TRUE(app.screenshot(*winShot));
            std::cout << "game screen after a win: " << winShot->string() << '\n';
        }
    }
    ASSERT_TRUE(winShot) << "no spin of seed " << kSeed << " won";

    // Every spin is of the one shown game, whichever the app chose to start with.
    auto spins = eventsOf(server, "spin");
    std::stable_sort(spins.begin(), spins.end(), [](const nlohmann::json& a, const nlohmann::json& b) {
        return a.value("timeStamp", 0.0) < b.value("timeStamp", 0.0);
    });
    const auto ends = eventsOf(server, "postSpin");
    EXPECT_EQ(spins.size(), kSpins);
    EXPECT_EQ(ends.size(), kSpins);
    std::cout << "win factors of the " << spins.size() << " spins:";
    for (const auto& event : spins) std::cout << ' ' << event["data"].value("winFactor", -1.0);
    std::cout << '\n';
    const std::string game = spins.front()["data"].value("game", "");
    EXPECT_FALSE(game.empty());
    for (const auto& event : ends) EXPECT_EQ(event["data"].value("game", ""), game);

    // The reports leave one at a time; wait (bounded) until the server has applied all of them.
    const nlohmann::json lastEnd = latest(ends);
    const std::string playerId = lastEnd.value("id", "");
    ASSERT_FALSE(playerId.empty()) << lastEnd.dump();
    const auto deadline = std::chrono::steady_clock::now() + kSpin;
    while (server.control("player?playerId=" + playerId).value("appliedReports", 0) <
               static_cast<int>(kSpins) &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(50ms);
    }
    EXPECT_EQ(server.control("player?playerId=" + playerId).value("appliedReports", 0),
              static_cast<int>(kSpins));
    const int64_t ledger = ledgerBalance(server, playerId);
    EXPECT_NE(ledger, kStartingBalance) << "the spins moved the ledger";
    EXPECT_EQ(lastEnd["data"].value("balance", -1.0), static_cast<double>(ledger))
        << "the app's balance after the last spin and the server's ledger";

    EXPECT_EQ(app.quit(), 0) << app.log();
}

}  // namespace
}  // namespace velloran::test
