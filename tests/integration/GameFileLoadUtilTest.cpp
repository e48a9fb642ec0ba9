/*
 * Loads a sample game's definition, graphics and sounds through the file loader and compares what
 * arrives and what is stored with the generated originals. A loader is first given a game and a
 * renew flag, then asked for each group of files; stored files answer inside the call, fetched
 * ones only while the loop is pumped. That difference is how the tests tell a local read from a
 * download. Failures are followed through the loader's signal, the local folders and the remote
 * error event.
 */
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/FileUtil.h"
#include "common/GameData.h"
#include "games/dynamicgame/GameFileLoadUtil.h"
#include "platform/net/HttpClient.h"
#include "tests/integration/ServerCallTest.h"

namespace velloran::test {
namespace {

using Json = nlohmann::json;

// Binary mode keeps the bytes exact for comparison. A file that cannot be opened reads as an empty
// string.
std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Missing bytes and empty bytes both become an empty string, so a check for non-empty text rejects
// either.
std::string text(const IGameLoadUtil::Bytes& bytes) {
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// The three-reel sample game as the content generator made it, served by the stand-in server.
class GameFileLoadUtilTest : public ServerCallTest {
protected:
    DevServerOptions serverOptions() override { return {.contentDir = DevServer::generatedContentDir()}; }

    static std::filesystem::path versionFolder() {
        return DevServer::generatedContentDir() / "games/lantern_sevens/1.0";
    }
    // The readable config.json tells the tests which assets to expect, while the loader itself is
    // asked for config.bin.
    static Json definition() { return Json::parse(readFile(versionFolder() / "config.json")); }

    std::shared_ptr<GameData> game(const std::string& id = "lantern_sevens") {
        return std::make_shared<GameData>(id, GameData::DOWNLOADABLE, "1.0");
    }

    // Every file of the game through one loader: what arrived, by local path.
    struct Arrivals {
        std::string config;
        std::vector<std::string> graphics;  // "name:type"
        std::vector<std::string> sounds;
        // The definition counts as one once its text is non-empty, so the total can be compared
        // with the number of files in the game.
        std::size_t count() const { return (config.empty() ? 0 : 1) + graphics.size() + sounds.size(); }
    };
    // Needs a loader that has been through init. The callbacks keep a reference to arrivals, so it
    // has to outlive the wait for the files.
    void loadAll(GameFileLoadUtil& loader, Arrivals& arrivals, const Json& assets) {
        loader.loadConfig([&](IGameLoadUtil::Bytes bytes) { arrivals.config = text(bytes); }, "config.bin");
        loader.parseAndLoadGraphicAssets(
            assets["graphicsAssets"],
            [&](IGameLoadUtil::Bytes bytes, const std::string& type, const std::string& name) {
                // A failed assertion leaves only this callback, so the file is not counted and the
                // caller's count falls short.
                ASSERT_FALSE(text(bytes).empty());
                arrivals.graphics.push_back(name + ":" + type);
            });
        loader.parseAndLoadSoundAssets(assets["soundAssets"],
                                       [&](IGameLoadUtil::Bytes bytes, const std::string& name) {
                                           ASSERT_FALSE(text(bytes).empty());
                                           arrivals.sounds.push_back(name);
                                       });
    }

    // Takes a path inside the game's local folder. A file that is not there reads as empty.
    std::string stored(const std::string& relative) {
        auto bytes =
            FileUtil::getInstance()->readBinaryFile("dynamic_resources/games/lantern_sevens/" + relative);
        return bytes ? bytes.value() : std::string();
    }
};

TEST_F(GameFileLoadUtilTest, AFirstLoadFetchesAndStoresEveryFileAndALaterOneReadsThemInsideTheCall) {
    const Json assets = definition();
    // One for the definition, plus one for each graphics and sound entry.
    const std::size_t files = 1 + assets["graphicsAssets"].size() + assets["soundAssets"].size();
    {
        GameFileLoadUtil loader;
        loader.init(game(), true);
        Arrivals arrivals;
        loadAll(loader, arrivals, assets);
        // Checked before any pumping: a callback that had already run would mean a local read.
        EXPECT_EQ(arrivals.count(), 0u) << "nothing is stored yet, everything is fetched";
        ASSERT_TRUE(pumpUntil([&] { return arrivals.count() == files; }));
        EXPECT_EQ(arrivals.config, readFile(versionFolder() / "config.bin"));
    }
    for (const Json& entry : assets["graphicsAssets"]) {
        // The entry's url serves as the path both in the version folder and in the local copy, so
        // one value finds both sides.
        EXPECT_EQ(stored(entry["url"]), readFile(versionFolder() / entry["url"].get<std::string>())) << entry;
    }
    for (const Json& entry : assets["soundAssets"]) {
        EXPECT_EQ(stored(entry["url"]), readFile(versionFolder() / entry["url"].get<std::string>())) << entry;
    }

    // Stored and not to be renewed: every file answers inside its call, and a request would fail.
    server->fail("/content/*", 500);
    GameFileLoadUtil again;
    again.init(game(), false);
    Arrivals arrivals;
    loadAll(again, arrivals, assets);
    // No pumping comes between the calls and this check, so each file must have answered inside
    // its own call.
    EXPECT_EQ(arrivals.count(), files);
    EXPECT_EQ(pf::net::HttpClient::instance().inFlight(), 0u);
    // Order is compared only here, where the answers come one after another inside the calls;
    // fetched files may finish in any order.
    EXPECT_EQ(arrivals.graphics, (std::vector<std::string>{"reels:graphics", "frame:graphics",
                                                           "paytable:paytable", "topbanner:topbanner"}));
}

TEST_F(GameFileLoadUtilTest, ARenewedCopyStartsFromAnEmptyFolder) {
    ASSERT_TRUE(
        FileUtil::getInstance()->saveBinaryFile("dynamic_resources/games/lantern_sevens/config.bin", "old"));
    // This file is not part of the game, so no download would overwrite it, and it can only vanish
    // if the folder is emptied.
    ASSERT_TRUE(
        FileUtil::getInstance()->saveBinaryFile("dynamic_resources/games/lantern_sevens/old/art.vlb", "old"));
    GameFileLoadUtil loader;
    loader.init(game(), true);
    std::string config;
    loader.loadConfig([&](IGameLoadUtil::Bytes bytes) { config = text(bytes); }, "config.bin");
    EXPECT_FALSE(FileUtil::getInstance()->exists("dynamic_resources/games/lantern_sevens/old/art.vlb"))
        << "the stale copy is gone before anything is fetched";
    // The loop has not run until now, so the check above saw the folder before any answer could
    // arrive.
    ASSERT_TRUE(pumpUntil([&] { return !config.empty(); }));
    EXPECT_EQ(stored("config.bin"), readFile(versionFolder() / "config.bin"));
}

// Each case breaks one thing and expects the id of the group it belongs to: 6001 for the
// definition, 6002 for graphics, 6003 for sounds. Lists that play no part are empty and produce no
// callbacks.
TEST_F(GameFileLoadUtilTest, AFileThatCannotBeHadIsAFatalErrorAndNothingOfItIsWritten) {
    struct Case {
        const char* name;
        std::string gameId;
        std::string configName;
        Json graphics;
        Json sounds;
        int errorId;
    };
    const Case cases[] = {
        {"definition not found", "lantern_sevens", "config.json.missing", Json::array(), Json::array(), 6001},
        {"game id leaves the games folder", "../lantern_sevens", "config.bin", Json::array(), Json::array(),
         6001},
        {"graphics url leaves the game folder", "lantern_sevens", "config.bin",
         Json::array({{{"url", "../x"}, {"name", "reels"}, {"type", "graphics"}}}), Json::array(), 6002},
        {"graphics not found", "lantern_sevens", "config.bin",
         Json::array({{{"url", "nothing.vlb"}, {"name", "reels"}, {"type", "graphics"}}}), Json::array(),
         6002},
        {"sound url is absolute", "lantern_sevens", "config.bin", Json::array(),
         Json::array({{{"url", "/etc/passwd"}, {"name", "spin"}}}), 6003},
    };
    std::size_t reported = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case with nothing stored, so files from an earlier case can neither answer a
        // call nor upset the checks for absence.
        ASSERT_TRUE(FileUtil::getInstance()->removeLoadedFolder("dynamic_resources"));
        GameFileLoadUtil loader;
        std::vector<int> failures;
        // Connected before init, so that a failure raised by any later call is recorded.
        loader.failed.add([&](int id) { failures.push_back(id); });
        loader.init(game(c.gameId), true);
        int calls = 0;  // of the failing lists; the definition may arrive before a fetch fails
        loader.loadConfig([](IGameLoadUtil::Bytes) {}, c.configName);
        loader.parseAndLoadGraphicAssets(
            c.graphics, [&](IGameLoadUtil::Bytes, const std::string&, const std::string&) { ++calls; });
        loader.parseAndLoadSoundAssets(c.sounds, [&](IGameLoadUtil::Bytes, const std::string&) { ++calls; });
        ASSERT_TRUE(pumpUntil([&] { return !failures.empty(); }));
        // Keeps the loop running after the first failure, giving a second report or a late
        // callback time to show.
        pumpFor(200);
        EXPECT_EQ(failures, std::vector<int>{c.errorId}) << "reported once";
        EXPECT_EQ(calls, 0);
        EXPECT_FALSE(FileUtil::getInstance()->exists("dynamic_resources/games/lantern_sevens/nothing.vlb"));
        // From the folder games/lantern_sevens the url ../x would resolve to games/x, so this is
        // where an unchecked path would have written.
        EXPECT_FALSE(FileUtil::getInstance()->exists("dynamic_resources/games/x"));
        EXPECT_FALSE(std::filesystem::exists(dataDir->path() / "dynamic_resources/x"));
        // The server keeps the events of earlier cases, so the expected total grows by one each
        // round, from 1 to 5, and the newest event is the last.
        ASSERT_TRUE(waitForRemoteEvents("error", ++reported));
        const Json event = remoteEvents("error").back();
        EXPECT_EQ(event["errorId"], c.errorId);
        EXPECT_EQ(event["fatal"], true);
        EXPECT_EQ(event["requestType"], "ioError");
        EXPECT_EQ(event["url"], "");
    }
}

}  // namespace
}  // namespace velloran::test
