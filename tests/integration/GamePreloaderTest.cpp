// The game download against the stand-in content server, into a temporary storage directory.

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/FileUtil.h"
#include "common/GameData.h"
#include "common/InstanceManager.h"
#include "common/SlotSignals.h"
#include "common/loader/LoadUtil.h"
#include "error/ErrorIds.h"
#include "main/GamePreloader.h"
#include "tests/integration/ServerCallTest.h"

namespace velloran::test {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// These three constants repeat one game name and, in the last, the version "1.0". The content
// tree, the GameData and the server rules address the same files only while they agree.
constexpr const char* kGame = "sample_download";
constexpr const char* kFolder = "dynamic_resources/games/sample_download";
constexpr const char* kContent = "/content/games/sample_download/1.0/";

// Reads in binary mode because the bytes are later compared exactly. A file that cannot be opened
// gives an empty string, not an error.
std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The parent folders are made first, since an output stream does not create them. The stream is a
// temporary, so the file is flushed and closed when the statement ends.
void writeFile(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

// The three-reel sample game cut down to two pictures (reels, frame) and one sound (spin): the
// other bundles' assets move into the reels bundle and every sound plays "spin". The reader takes it.
Json twoPicturesAndOneSound() {
    const fs::path sample = DevServer::generatedContentDir() / "games/lantern_sevens/1.0";
    Json d = Json::parse(readFile(sample / "config.json"));
    Json graphics = Json::array();
    // Copies the kept entries into a new array, which leaves the array being iterated untouched.
    for (const Json& entry : d["graphicsAssets"]) {
        if (entry["url"] == "reels.vlb" || entry["url"] == "frame.vlb") graphics.push_back(entry);
    }
    d["graphicsAssets"] = graphics;
    Json sounds = Json::array();
    for (const Json& entry : d["soundAssets"]) {
        if (entry["name"] == "spin") sounds.push_back(entry);
    }
    d["soundAssets"] = sounds;
    // Once the other bundles are gone, an asset still naming one would point at an entry the
    // definition no longer lists. Assets of "frame" stay where they are.
    for (Json& asset : d["assets"]) {
        if (asset["bundle"] != "frame") asset["bundle"] = "reels";
    }
    // The same holds for sounds: each list element must name a sound asset that survived the
    // filter.
    for (Json& sound : d["sounds"]) {
        for (Json& element : sound["list"]) element["name"] = "spin";
    }
    return d;
}

// What one download announced, in order.
struct Outcome {
    std::vector<double> progress;
    int completed = 0;
    int failed = 0;
    // Either signal ends a download. Counts are kept instead of flags, so that a repeated signal
    // shows up as 2.
    bool ended() const { return completed + failed > 0; }
};

// Fixture for one game download. It lays out a small content tree in a temporary folder, records
// the three static preload signals for its own game in `outcome`, and runs a GamePreloader through
// download(). Tests either check the stored files and "games.json" or spoil something on the
// server first.
class GamePreloaderTest : public ServerCallTest {
protected:
    // The content is written in the constructor because it runs before SetUp(), so the tree is
    // complete by the time the base set-up can use the folder. The definition is the reduced one;
    // the bundles and the sound are copied unchanged from the sample.
    GamePreloaderTest() {
        const fs::path sample = DevServer::generatedContentDir() / "games/lantern_sevens/1.0";
        const fs::path version = content_.path() / "games" / kGame / "1.0";
        writeFile(version / "config.json", twoPicturesAndOneSound().dump());
        for (const char* file : {"reels.vlb", "frame.vlb", "sounds/spin.mp3"}) {
            writeFile(version / file, readFile(sample / file));
        }
    }

    DevServerOptions serverOptions() override { return {.contentDir = content_.path()}; }

    void SetUp() override {
        ServerCallTest::SetUp();
        // The version has to match the "1.0" folder written by the constructor.
        game = std::make_shared<GameData>(kGame, GameData::DOWNLOADABLE, "1.0");
        // The signals are static and could carry another game, so each handler filters: progress
        // and completion by the GameData pointer, failure by the id, which is all that signal
        // passes.
        recorded += SlotSignals::preloadProgress.add([this](const std::shared_ptr<GameData>& g, double p) {
            if (g == game) outcome.progress.push_back(p);
        });
        recorded += SlotSignals::preloadGameComplete.add([this](const std::shared_ptr<GameData>& g) {
            if (g == game) ++outcome.completed;
        });
        recorded += SlotSignals::preloadGameFailed.add([this](const std::string& id) {
            if (id == kGame) ++outcome.failed;
        });
    }

    void TearDown() override {
        // The handlers capture this fixture while the signals outlive it, so they are cut before
        // anything else is torn down.
        recorded.disconnectAll();
        ServerCallTest::TearDown();
    }

    // The defaults are a plain "config.json", no encryption and the normal byte cap. A test that
    // needs something else changes its own copy before passing it to download().
    GamePreloader::Services services() {
        return {.fileUtil = InstanceManager::fileUtil(),
                .loadUtil = InstanceManager::loadUtil(),
                .errorHandler = InstanceManager::errorHandler(),
                .configFileName = "config.json",
                .useEncryption = false,
                .configKey = "",
                .maxGameBytes = GamePreloader::MAX_GAME_BYTES};
    }

    // Runs one download to its end, and a little past it to show that nothing follows.
    void download(GamePreloader::Services with) {
        // The preloader lives on this stack frame, so the whole download has to be pumped to its
        // end before the function returns.
        GamePreloader preloader(game, std::move(with));
        int ended = 0;
        preloader.onEnded = [&ended] { ++ended; };
        preloader.preloadGame();
        // Checked before the loop runs: listeners may rely on preloadGame() returning before they
        // hear of the result.
        EXPECT_FALSE(outcome.ended()) << "nothing is announced inside preloadGame()";
        // A failed ASSERT leaves only this helper. The calling test carries on, and its own checks
        // on `outcome` then fail as well.
        ASSERT_TRUE(pumpUntil([&] { return outcome.ended(); }));
        pumpFor(50);
        // Checked after the extra pumping, so a second call of onEnded would be caught.
        EXPECT_EQ(ended, 1);
    }

    bool stored(const std::string& file) {
        return FileUtil::getInstance()->exists(std::string(kFolder) + "/" + file);
    }
    // A missing "games.json" gives a JSON null, which equals no object, so a comparison with an
    // expected record fails cleanly. Malformed text throws from the parser.
    Json gamesJson() {
        auto text = FileUtil::getInstance()->readTextFile("games.json");
        return text ? Json::parse(text.value()) : Json();
    }
    fs::path contentFile(const std::string& file) const {
        return content_.path() / "games" / kGame / "1.0" / file;
    }

    TempDir content_;
    std::shared_ptr<GameData> game;
    Outcome outcome;
    pf::core::ConnectionSet recorded;
};

TEST_F(GamePreloaderTest, StoresEveryFileReportsProgressAndRecordsTheVersion) {
    download(services());
    EXPECT_EQ(outcome.completed, 1);
    EXPECT_EQ(outcome.failed, 0);
    // The definition accounts for 0.1, and the three assets share the remaining 0.9 at 0.3 each:
    // 0.1, 0.4, 0.7. The third asset would bring it to 1, and that step is announced by the
    // completion signal instead.
    EXPECT_EQ(outcome.progress, (std::vector<double>{0.1, 0.4, 0.7})) << "no progress of 1 is ever sent";
    for (const char* file : {"config.json", "reels.vlb", "frame.vlb", "sounds/spin.mp3"}) {
        // Compares the stored bytes with the served ones, the definition included. The nested
        // "sounds/spin.mp3" also shows that subfolders are kept.
        EXPECT_EQ(FileUtil::getInstance()->readBinaryFile(std::string(kFolder) + "/" + file).value(),
                  readFile(contentFile(file)))
            << file;
    }
    // The whole record is compared, so an additional key or a second game would fail the test.
    EXPECT_EQ(gamesJson(), (Json{{kGame, {{"type", "downloadable"}, {"version", "1.0"}}}}));
    EXPECT_TRUE(game->isCurrentVersionLoaded());
    EXPECT_TRUE(alerts->shown.empty());
}

TEST_F(GamePreloaderTest, RemovesAStaleCopyFirstAndKeepsTheOtherGamesOfTheRecord) {
    ASSERT_TRUE(FileUtil::getInstance()->saveBinaryFile(std::string(kFolder) + "/config.json", "0.9"));
    // This file is not part of version 1.0, so no download would overwrite it. It can disappear
    // only if the old folder is cleared.
    ASSERT_TRUE(FileUtil::getInstance()->saveBinaryFile(std::string(kFolder) + "/old/art.vlb", "0.9"));
    ASSERT_TRUE(FileUtil::getInstance()->saveTextFile(
        "games.json", Json{{"coral_tide", {{"type", "downloadable"}, {"version", "1.1"}}},
                           {kGame, {{"type", "downloadable"}, {"version", "0.9"}}}}
                          .dump()));
    download(services());
    EXPECT_EQ(outcome.completed, 1);
    EXPECT_FALSE(stored("old/art.vlb"));
    // The entry of "coral_tide" stays at 1.1, while that of the downloaded game moves from 0.9 to
    // 1.0.
    EXPECT_EQ(gamesJson(), (Json{{"coral_tide", {{"type", "downloadable"}, {"version", "1.1"}}},
                                 {kGame, {{"type", "downloadable"}, {"version", "1.0"}}}}));
}

// Every way a download fails ends in one failure signal with nothing left to trust: no file of
// the game, "games.json" as it was, the error in the funnel and the alert for the player.
struct FailureCase {
    // Becomes the suffix of the test's name, so it must be unique in the suite and made of
    // letters, digits or underscores.
    const char* name;
    // Called once the fixture is set up and before the download starts, to add the server rules or
    // settings that break it.
    std::function<void(DevServer& server, GamePreloaderTest& test)> spoil;
    // A negative value accepts either the graphics or the sound error, for a case where the
    // failing asset is not fixed.
    int errorId;
    const char* logged;  // a text of the error line
    uint64_t maxGameBytes = GamePreloader::MAX_GAME_BYTES;
    // Makes the preloader ask for "config.bin" and decipher it. The fixture's content tree holds
    // no such file, so `spoil` has to serve one.
    bool enciphered = false;
    int progressBefore = -1;  // progress values sent before the failure; -1: any
};

// Runs the same checks over each row of the table below; a row differs in what it spoils and in
// the error expected.
class GamePreloaderFailureTest : public GamePreloaderTest, public ::testing::WithParamInterface<FailureCase> {
public:
    void serve(DevServer& server, const Json& definition) {
        server.respond(std::string(kContent) + "config.json", 200, definition.dump());
    }
};

TEST_P(GamePreloaderFailureTest, EndsInOneFailureLeavingNothingBehind) {
    const FailureCase& c = GetParam();
    // Holds another game only. Later the text is compared character for character, so even
    // rewriting the file with equal content in another layout would be noticed.
    const std::string before = Json{{"coral_tide", {{"type", "downloadable"}, {"version", "1.1"}}}}.dump();
    ASSERT_TRUE(FileUtil::getInstance()->saveTextFile("games.json", before));
    c.spoil(*server, *this);
    GamePreloader::Services with = services();
    with.maxGameBytes = c.maxGameBytes;
    // File name, flag and key belong together and are switched as one.
    if (c.enciphered) {
        with.configFileName = "config.bin";
        with.useEncryption = true;
        with.configKey = "MDEyMzQ1Njc4OUFCQ0RFRg==";
    }
    download(std::move(with));

    EXPECT_EQ(outcome.failed, 1);
    EXPECT_EQ(outcome.completed, 0);
    // Rows that fail on the definition expect 0 values, as progress starts after it. Rows that
    // fail on an asset leave the count open.
    if (c.progressBefore >= 0) {
        EXPECT_EQ(static_cast<int>(outcome.progress.size()), c.progressBefore);
    }
    // The folder itself has to be gone, not merely its files.
    EXPECT_FALSE(FileUtil::getInstance()->exists(kFolder)) << "the files of a failed download are removed";
    EXPECT_EQ(FileUtil::getInstance()->readTextFile("games.json").value(), before);
    EXPECT_FALSE(game->isCurrentVersionLoaded());
    EXPECT_NE(log->all().find(c.logged), std::string::npos) << log->all();
    // The remote report is sent on its own, so it has to be waited for after the download has
    // ended.
    ASSERT_TRUE(waitForRemoteEvents("error", 1));
    const int reported = remoteEvents("error").front()["errorId"];
    if (c.errorId >= 0) {
        EXPECT_EQ(reported, c.errorId);
    } else {
        EXPECT_TRUE(reported == ErrorIds::GAME_PRELOAD_GRAPHICS || reported == ErrorIds::GAME_PRELOAD_SOUND);
    }
    EXPECT_EQ(remoteEvents("error").front()["fatal"], false);
    // An ASSERT, because the lines below index the first alert.
    ASSERT_EQ(alerts->shown.size(), 1u);
    EXPECT_EQ(alerts->shown[0]->spec.title, "Game download failed");
    EXPECT_EQ(alerts->shown[0]->spec.text, "Please try to download the game again");
    EXPECT_EQ(alerts->labels(0), std::vector<std::string>{"OK"});
}

// The first rows break the definition, before any asset is requested; the later ones break a
// bundle or the sound, or lower the byte cap. Designated initialisers must follow the order of the
// fields in FailureCase.
INSTANTIATE_TEST_SUITE_P(
    Downloads, GamePreloaderFailureTest,
    ::testing::Values(
        FailureCase{.name = "DefinitionNotFound",
                    .spoil = [](DevServer& s,
                                GamePreloaderTest&) { s.fail(std::string(kContent) + "config.json", 404); },
                    .errorId = ErrorIds::GAME_PRELOAD_CONFIG,
                    .logged = "404",
                    .progressBefore = 0},
        FailureCase{
            .name = "DefinitionCutOff",
            .spoil = [](DevServer& s, GamePreloaderTest&) { s.drop(std::string(kContent) + "config.json"); },
            .errorId = ErrorIds::GAME_PRELOAD_CONFIG,
            .logged = "download of sample_download failed, 6005",
            .progressBefore = 0},
        FailureCase{.name = "DefinitionRefused",
                    .spoil =
                        [](DevServer& s, GamePreloaderTest&) {
                            // Starts from a definition the reader accepts and changes one field,
                            // so the refusal can be put down to that field alone.
                            Json d = twoPicturesAndOneSound();
                            d["engine"] = "SteamEngine";
                            s.respond(std::string(kContent) + "config.json", 200, d.dump());
                        },
                    .errorId = ErrorIds::GAME_PRELOAD_CONFIG,
                    .logged = "which is not an engine",
                    .progressBefore = 0},
        FailureCase{.name = "NoAssets",
                    .spoil =
                        [](DevServer& s, GamePreloaderTest&) {
                            Json d = twoPicturesAndOneSound();
                            // Both lists must be emptied, since a single remaining sound or
                            // picture would still be an entry to download.
                            d["graphicsAssets"] = Json::array();
                            d["soundAssets"] = Json::array();
                            s.respond(std::string(kContent) + "config.json", 200, d.dump());
                        },
                    .errorId = ErrorIds::GAME_PRELOAD_CONFIG,
                    .logged = "has no entry",
                    .progressBefore = 0},
        FailureCase{.name = "UrlLeavingTheGameFolder",
                    .spoil =
                        [](DevServer& s, GamePreloaderTest&) {
                            Json d = twoPicturesAndOneSound();
                            // Taken from "games/sample_download/1.0/", the two steps up lead to
                            // "games/", so the URL would land in the folder of another game. The
                            // refusal has to come while the definition is read, with no progress
                            // sent.
                            d["soundAssets"][0]["url"] = "../../coral_tide/1.1/sounds/spin.mp3";
                            s.respond(std::string(kContent) + "config.json", 200, d.dump());
                        },
                    .errorId = ErrorIds::GAME_PRELOAD_CONFIG,
                    .logged = "segment",
                    .progressBefore = 0},
        FailureCase{.name = "DefinitionNotDeciphered",
                    .spoil =
                        [](DevServer& s, GamePreloaderTest&) {
                            // The rule is for "config.bin", the name requested when `enciphered`
                            // is set. The download itself succeeds with status 200, which leaves
                            // deciphering as the step that fails.
                            s.respond(std::string(kContent) + "config.bin", 200, "not enciphered at all",
                                      DevServer::untilCleared, "application/octet-stream");
                        },
                    .errorId = ErrorIds::GAME_PRELOAD_CONFIG,
                    .logged = "cannot be deciphered",
                    .enciphered = true,
                    .progressBefore = 0},
        FailureCase{.name = "OneGraphicsAssetFails",
                    .spoil = [](DevServer& s,
                                GamePreloaderTest&) { s.fail(std::string(kContent) + "frame.vlb", 500); },
                    .errorId = ErrorIds::GAME_PRELOAD_GRAPHICS,
                    .logged = "6006"},
        FailureCase{.name = "GraphicsAssetNotABundle",
                    .spoil =
                        [](DevServer& s, GamePreloaderTest&) {
                            // Delivered with status 200, so the failure comes from reading the
                            // bundle and not from the transfer.
                            s.respond(std::string(kContent) + "reels.vlb", 200, "no bundle",
                                      DevServer::untilCleared, "application/octet-stream");
                        },
                    .errorId = ErrorIds::GAME_PRELOAD_GRAPHICS,
                    .logged = "reels.vlb is not a bundle that can be read"},
        FailureCase{.name = "SoundCutOff",
                    .spoil = [](DevServer& s,
                                GamePreloaderTest&) { s.drop(std::string(kContent) + "sounds/spin.mp3"); },
                    .errorId = ErrorIds::GAME_PRELOAD_SOUND,
                    .logged = "6007"},
        FailureCase{.name = "StalledAsset",
                    .spoil =
                        [](DevServer& s, GamePreloaderTest&) {
                            // The timeout of 300 ms is far below the delay of 5000, so the request
                            // is given up long before the server would answer.
                            LoadUtil::getInstance()->setContentTimeoutMs(300);
                            s.delay(std::string(kContent) + "frame.vlb", 5000);
                        },
                    .errorId = ErrorIds::GAME_PRELOAD_GRAPHICS,
                    .logged = "6006"},
        FailureCase{.name = "GameOverItsByteCap",
                    .spoil = [](DevServer&, GamePreloaderTest&) {},
                    .errorId = -1,  // whichever asset passes the cap first
                    .logged = "more than the cap of 100000",
                    .maxGameBytes = 100000}),
    [](const ::testing::TestParamInfo<FailureCase>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace velloran::test
