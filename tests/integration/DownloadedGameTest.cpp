// The downloaded game against the stand-in content server: its file loader and its shell.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/BetLevelConfig.h"
#include "common/FileUtil.h"
#include "common/GameData.h"
#include "common/SlotSignals.h"
#include "common/loader/LoadUtil.h"
#include "config/DeploymentSettings.h"
#include "error/NotImplementedError.h"
#include "games/common/SlotMachine.h"
#include "games/common/asset/GraphicAsset.h"
#include "games/dynamicgame/DynamicConfig.h"
#include "games/dynamicgame/DynamicGame.h"
#include "games/dynamicgame/GameFileLoadUtil.h"
#include "platform/gfx/Bitmap.h"
#include "platform/net/HttpClient.h"
#include "platform/skel/BundleContainer.h"
#include "platform/skel/Factory.h"
#include "tests/integration/ServerCallTest.h"

namespace velloran::test {
namespace {

using Json = nlohmann::json;

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as an empty
// string, without an error.
std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Null bytes give an empty string too, so a check that the text is not empty also catches a
// callback that was handed nothing.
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
    // Parsed from the config.json that lies beside the config.bin the loader fetches. The tests
    // take the list of files to expect from it.
    static Json definition() { return Json::parse(readFile(versionFolder() / "config.json")); }

    std::shared_ptr<GameData> game(const std::string& id = "lantern_sevens") {
        return std::make_shared<GameData>(id, GameData::DOWNLOADABLE, "1.0");
    }

    // Every file of the game through one loader: what arrived, by local path.
    struct Arrivals {
        std::string config;
        std::vector<std::string> graphics;  // "name:type"
        std::vector<std::string> sounds;
        // The definition counts as one once its text is not empty, and each asset callback adds
        // one. A sum equal to the number of files therefore means that everything has arrived.
        std::size_t count() const { return (config.empty() ? 0 : 1) + graphics.size() + sounds.size(); }
    };
    // Starts all three kinds of load and returns without waiting. The callbacks write to
    // `arrivals` by reference, so it must live as long as a load may still answer. An empty asset
    // fails its assertion before it is recorded, which leaves the count short and makes a waiting
    // test fail as well.
    void loadAll(GameFileLoadUtil& loader, Arrivals& arrivals, const Json& assets) {
        loader.loadConfig(
            [&](IGameLoadUtil::Bytes bytes) {
                arrivals.config = text(bytes);
                return true;
            },
            "config.bin");
        loader.parseAndLoadGraphicAssets(
            assets["graphicsAssets"],
            [&](IGameLoadUtil::Bytes bytes, const std::string& type, const std::string& name) {
                ASSERT_FALSE(text(bytes).empty());
                arrivals.graphics.push_back(name + ":" + type);
            });
        loader.parseAndLoadSoundAssets(assets["soundAssets"],
                                       [&](IGameLoadUtil::Bytes bytes, const std::string& name) {
                                           ASSERT_FALSE(text(bytes).empty());
                                           arrivals.sounds.push_back(name);
                                       });
    }

    // A file that is not stored gives an empty string, so comparing it with a generated file that
    // has content also proves that it was stored.
    std::string stored(const std::string& relative) {
        auto bytes =
            FileUtil::getInstance()->readBinaryFile("dynamic_resources/games/lantern_sevens/" + relative);
        return bytes ? bytes.value() : std::string();
    }
};

TEST_F(GameFileLoadUtilTest, AFirstLoadFetchesAndStoresEveryFileAndALaterOneReadsThemInsideTheCall) {
    const Json assets = definition();
    const std::size_t files = 1 + assets["graphicsAssets"].size() + assets["soundAssets"].size();
    {
        // The block ends the life of the first loader, so the second one below has nothing but the
        // stored files to work from.
        GameFileLoadUtil loader;
        loader.init(game(), true);
        Arrivals arrivals;
        loadAll(loader, arrivals, assets);
        EXPECT_EQ(arrivals.count(), 0u) << "nothing is stored yet, everything is fetched";
        ASSERT_TRUE(pumpUntil([&] { return arrivals.count() == files; }));
        EXPECT_EQ(arrivals.config, readFile(versionFolder() / "config.bin"));
    }
    for (const Json& entry : assets["graphicsAssets"]) {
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
    // Nothing is pumped between the load calls and this check. The count can be full only if every
    // callback ran before its load call returned.
    EXPECT_EQ(arrivals.count(), files);
    EXPECT_EQ(pf::net::HttpClient::instance().inFlight(), 0u);
    // Stored files answer one after another, so the names come in the order of the definition.
    // Downloads may finish in any order, which is why the first load checks the count alone.
    EXPECT_EQ(arrivals.graphics, (std::vector<std::string>{"reels:graphics", "frame:graphics",
                                                           "paytable:paytable", "topbanner:topbanner"}));
}

TEST_F(GameFileLoadUtilTest, ARenewedCopyStartsFromAnEmptyFolder) {
    // Two leftovers are planted: a file that the new copy also has, and one that it lacks. A
    // download would overwrite config.bin in any case, so it is old/art.vlb that shows the folder
    // was emptied.
    ASSERT_TRUE(
        FileUtil::getInstance()->saveBinaryFile("dynamic_resources/games/lantern_sevens/config.bin", "old"));
    ASSERT_TRUE(
        FileUtil::getInstance()->saveBinaryFile("dynamic_resources/games/lantern_sevens/old/art.vlb", "old"));
    GameFileLoadUtil loader;
    loader.init(game(), true);
    std::string config;
    loader.loadConfig(
        [&](IGameLoadUtil::Bytes bytes) {
            config = text(bytes);
            return true;
        },
        "config.bin");
    EXPECT_FALSE(FileUtil::getInstance()->exists("dynamic_resources/games/lantern_sevens/old/art.vlb"))
        << "the stale copy is gone before anything is fetched";
    ASSERT_TRUE(pumpUntil([&] { return !config.empty(); }));
    EXPECT_EQ(stored("config.bin"), readFile(versionFolder() / "config.bin"));
}

TEST_F(GameFileLoadUtilTest, AFileThatCannotBeHadIsAFatalErrorAndNothingOfItIsWritten) {
    // Each case breaks one of the three loads and leaves the lists it does not need empty. The id
    // tells them apart: in these cases 6001 goes with the definition, 6002 with a graphic and 6003
    // with a sound.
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
    // The error events of earlier cases stay on the server, so the number to wait for grows by one
    // with each case.
    std::size_t reported = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(FileUtil::getInstance()->removeLoadedFolder("dynamic_resources"));
        GameFileLoadUtil loader;
        std::vector<int> failures;
        // Connected before init and the load calls, so that a failure reported inside one of them
        // is heard as well as one that comes later.
        loader.failed.add([&](int id) { failures.push_back(id); });
        loader.init(game(c.gameId), true);
        int calls = 0;  // of the failing lists; the definition may arrive before a fetch fails
        loader.loadConfig([](IGameLoadUtil::Bytes) { return true; }, c.configName);
        loader.parseAndLoadGraphicAssets(
            c.graphics, [&](IGameLoadUtil::Bytes, const std::string&, const std::string&) { ++calls; });
        loader.parseAndLoadSoundAssets(c.sounds, [&](IGameLoadUtil::Bytes, const std::string&) { ++calls; });
        ASSERT_TRUE(pumpUntil([&] { return !failures.empty(); }));
        // Pumping goes on after the first report, so that a second report or a late asset callback
        // would be seen before the counts are compared.
        pumpFor(200);
        EXPECT_EQ(failures, std::vector<int>{c.errorId}) << "reported once";
        EXPECT_EQ(calls, 0);
        EXPECT_FALSE(FileUtil::getInstance()->exists("dynamic_resources/games/lantern_sevens/nothing.vlb"));
        // From the game's folder, "../x" would land in games/x. The next line looks one level
        // higher still.
        EXPECT_FALSE(FileUtil::getInstance()->exists("dynamic_resources/games/x"));
        EXPECT_FALSE(std::filesystem::exists(dataDir->path() / "dynamic_resources/x"));
        ASSERT_TRUE(waitForRemoteEvents("error", ++reported));
        const Json event = remoteEvents("error").back();
        EXPECT_EQ(event["errorId"], c.errorId);
        EXPECT_EQ(event["fatal"], true);
        EXPECT_EQ(event["requestType"], "ioError");
        EXPECT_EQ(event["url"], "");
    }
}

// The engine the definition names, standing in for the reels engines: it counts what the shell
// asks of it and builds nothing.
class CountingEngine : public SlotMachine {
public:
    // The maker passes the id and the configuration. The base class takes the configuration, and
    // the id goes into gameName here.
    CountingEngine(const std::string& id, std::shared_ptr<ISlotMachineConfig> config)
        : SlotMachine(std::move(config)) {
        gameName = id;
    }
    void init(std::shared_ptr<pf::display::DisplayObjectContainer>,
              std::shared_ptr<IRewardHandler>) override {
        ++inits;
    }
    void show() override { ++shows; }
    ReelLine getLine() override { return {}; }
    // Answers with the layouts of the loaded definition, so the number of reels seen through the
    // shell comes from the downloaded file: 3 for one sample and 5 for the other.
    Strips getReelLayouts() const override { return *config->reelLayouts(); }
    void overrideReelStop(int32_t reel, double stop) override { overrides.emplace_back(reel, stop); }
    // Returns null and does not throw, so the NotImplementedError that a test expects from the
    // game's createPaytable can come only from the shell.
    std::shared_ptr<pf::display::DisplayObject> createPaytable() override { return nullptr; }

    int inits = 0;
    int shows = 0;
    std::vector<std::pair<int32_t, double>> overrides;

protected:
    void stopReels() override {}
};

std::map<std::string, DynamicConfig::EngineMaker> countingEngines() {
    // One maker stands under both engine names. Whichever of the two a definition asks for, the
    // result is a CountingEngine, and engineOf can cast to it.
    DynamicConfig::EngineMaker make = [](const std::string& id, std::shared_ptr<DynamicConfig> config) {
        return std::make_shared<CountingEngine>(id, std::move(config));
    };
    return {{DynamicConfig::OLD_SCHOOL_ENGINE, make}, {DynamicConfig::OLD_SCHOOL_FIVE_REEL_ENGINE, make}};
}

class DynamicGameTest : public ServerCallTest {
protected:
    DevServerOptions serverOptions() override { return {.contentDir = contentDir()}; }
    // Virtual so that a derived fixture can serve a folder of its own. The folder has to be filled
    // before a game fetches from it.
    virtual std::filesystem::path contentDir() { return DevServer::generatedContentDir(); }

    // `stored` is the version recorded as being in storage: empty for none, equal to `version` to
    // read the stored files, different to have them removed and fetched again. `encrypted` sets
    // the file name and the decryption flag together, because the two must agree: config.bin is
    // enciphered and config.json is plain text.
    std::unique_ptr<DynamicGame> makeGame(const std::string& id, const std::string& version,
                                          std::optional<std::string> stored, bool encrypted = true) {
        return std::make_unique<DynamicGame>(DynamicGame::Setup{
            .gameData = std::make_shared<GameData>(id, GameData::DOWNLOADABLE, version, std::move(stored)),
            .gameLoadUtil = std::make_shared<GameFileLoadUtil>(),
            .configFileName = encrypted ? "config.bin" : "config.json",
            .useEncryption = encrypted,
            .configKey = keyText(),
            .engines = countingEngines(),
        });
    }
    // Takes the key from the development settings in the source tree. The generated config.bin has
    // to be enciphered with this same key, or the encrypted samples do not load.
    static std::string keyText() {
        auto settings =
            DeploymentSettings::fromFile(std::filesystem::path(VELLORAN_SOURCE_DIR) / "config/dev.json");
        return settings ? settings->gameDefinitionKey() : std::string();
    }
    // Gives null when there is no display object yet and also when it is not a CountingEngine, as
    // a dynamic_cast of a null pointer is null. Tests check the result before they read its
    // counters.
    static CountingEngine* engineOf(DynamicGame& game) {
        return dynamic_cast<CountingEngine*>(game.getDisplayObject().get());
    }
};

TEST_F(DynamicGameTest, TheFirstStartDownloadsAndALaterOneCompletesInsideTheConstructorWithoutARequest) {
    const struct {
        const char* id;
        const char* version;
        std::size_t reels;
    } samples[] = {{"lantern_sevens", "1.0", 3}, {"coral_tide", "1.1", 5}};
    for (const auto& sample : samples) {
        SCOPED_TRACE(sample.id);
        // Lifts the rule of status 500 that the sample before left on the server. With it in
        // place, the first start of the second sample could not download anything.
        server->clear();
        {
            auto game = makeGame(sample.id, sample.version, std::nullopt);
            game->init(nullptr, nullptr);  // before the definition is loaded
            EXPECT_EQ(game->getDisplayObject(), nullptr);
            ASSERT_TRUE(pumpUntil([&] { return game->getDynamicConfig()->isLoaded(); }));
            ASSERT_NE(engineOf(*game), nullptr);
            // The test called init once, before there was an engine. The shell has to keep that
            // call and pass it on when the engine is made, and the count of 1 shows that it did so
            // once.
            EXPECT_EQ(engineOf(*game)->inits, 1);
            EXPECT_EQ(game->getReelLayouts().size(), sample.reels);
            game->destroy();
        }
        // Stored in the chosen version: read whole inside the constructor; any request would fail.
        server->fail("/content/*", 500);
        auto game = makeGame(sample.id, sample.version, sample.version);
        // Checked straight after construction with no pumping in between, so a request begun by
        // the constructor would still be counted as in flight.
        EXPECT_EQ(pf::net::HttpClient::instance().inFlight(), 0u);
        ASSERT_TRUE(game->getDynamicConfig()->isLoaded()) << "loaded before the constructor returned";
        EXPECT_FALSE(game->getDynamicConfig()->isRefused());
        game->init(nullptr, nullptr);
        game->init(nullptr, nullptr);
        ASSERT_NE(engineOf(*game), nullptr) << "the display object is there right after init";
        EXPECT_EQ(engineOf(*game)->inits, 1) << "a second init does not initialise again";
        EXPECT_EQ(game->getName(), sample.id);
        EXPECT_EQ(game->getConfig(), game->getDynamicConfig());
        EXPECT_THROW(game->createPaytable(), NotImplementedError);
        // The shell hands the call on with both arguments unchanged, so the engine records reel 1
        // and stop 4.
        game->overrideReelStop(1, 4);
        EXPECT_EQ(engineOf(*game)->overrides, (std::vector<std::pair<int32_t, double>>{{1, 4}}));
        game->destroy();
    }
}

TEST_F(DynamicGameTest, AStoredCopyOfAnotherVersionIsRemovedAndFetchedAgain) {
    FileUtil& files = *FileUtil::getInstance();
    // Neither file is usable as it stands: config.bin holds no definition, and retired.vlb is no
    // part of version 1.0. Only emptying the folder removes the second, since no download would
    // overwrite it.
    ASSERT_TRUE(files.saveBinaryFile("dynamic_resources/games/lantern_sevens/config.bin", "older version"));
    ASSERT_TRUE(files.saveBinaryFile("dynamic_resources/games/lantern_sevens/retired.vlb", "older art"));
    // Version 1.0 is wanted and 0.9 is recorded as stored. The check that follows comes before any
    // pumping, so the old folder has to be gone when the constructor returns, before the new files
    // arrive.
    auto game = makeGame("lantern_sevens", "1.0", "0.9");
    EXPECT_FALSE(files.exists("dynamic_resources/games/lantern_sevens/retired.vlb"));
    ASSERT_TRUE(pumpUntil([&] { return game->getDynamicConfig()->isLoaded(); }));
    EXPECT_EQ(files.readBinaryFile("dynamic_resources/games/lantern_sevens/config.bin").value(),
              readFile(DevServer::generatedContentDir() / "games/lantern_sevens/1.0/config.bin"));
    game->destroy();
}

// A plain-text copy of the three-reel sample whose definition a test may change.
class EditedGameTest : public DynamicGameTest {
public:
    std::filesystem::path contentDir() override { return content_.path(); }

    // The sample is copied before the base fixture is set up, so the served folder is complete
    // from the start. Only the parent folder is created here, because the recursive copy makes the
    // last folder, 1.0, itself.
    void SetUp() override {
        const std::filesystem::path from = DevServer::generatedContentDir() / "games/lantern_sevens/1.0";
        std::filesystem::create_directories(folder().parent_path());
        std::filesystem::copy(from, folder(), std::filesystem::copy_options::recursive);
        DynamicGameTest::SetUp();
    }
    std::filesystem::path folder() const { return content_.path() / "games/lantern_sevens/1.0"; }
    // Rewrites the served config.json, so it has to run before a game fetches that file. The
    // config.bin beside it keeps the unchanged definition, which is why the games here are made by
    // plainGame, with encryption off.
    void edit(const std::function<void(Json&)>& change) {
        Json definition = Json::parse(readFile(folder() / "config.json"));
        change(definition);
        std::ofstream(folder() / "config.json", std::ios::trunc) << definition.dump();
    }
    std::unique_ptr<DynamicGame> plainGame(std::optional<std::string> stored = std::nullopt) {
        return makeGame("lantern_sevens", "1.0", std::move(stored), false);
    }
    // Gives the place on disk, for checks and writes that go round FileUtil. An empty name yields
    // the game's folder with a trailing separator, so parent_path() of that is the game's folder
    // itself and not the one above it.
    std::filesystem::path storedFile(const std::string& relative) const {
        return dataDir->path() / "dynamic_resources/games/lantern_sevens" / relative;
    }
    // A start of the game that ends in failure (inside the constructor when every file is stored):
    // nothing of the game built or shown, and one error more on the server, of that id.
    void expectFailedStart(DynamicGame& game, std::size_t& errors, int errorId) {
        // init comes first so that an engine, if the failed load had built one, would be there to
        // find. A failed ASSERT leaves only this helper, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop as well.
        game.init(nullptr, nullptr);
        ASSERT_TRUE(pumpUntil([&] { return game.hasLoadFailed(); }));
        // Raises the caller's own count, so that it is right for the next failed start of the same
        // test, as events are not removed between starts.
        ASSERT_TRUE(waitForRemoteEvents("error", ++errors));
        pumpFor(100);
        const std::vector<Json> events = remoteEvents("error");
        EXPECT_EQ(events.size(), errors) << "reported once";
        EXPECT_EQ(events.back()["errorId"], errorId);
        EXPECT_FALSE(game.getDynamicConfig()->isLoaded());
        EXPECT_EQ(game.getDisplayObject(), nullptr) << "no engine to spin";
    }

    // Each test has its own copy, so breaking or editing files here leaves the generated content
    // that other tests read as it was.
    TempDir content_;
};

TEST_F(EditedGameTest, AFileThatCannotBeFetchedOrLeavesTheGameFolderEndsTheLoadWithNothingWritten) {
    struct Case {
        const char* name;
        // Gets both the fixture and the server, because a case may either change the definition or
        // make one answer fail.
        std::function<void(EditedGameTest&, DevServer&)> arrange;
        const char* neverStored;
    };
    const Case cases[] = {
        {"a missing bundle",
         [](EditedGameTest&, DevServer& s) { s.fail("/content/games/lantern_sevens/1.0/frame.vlb", 404); },
         "frame.vlb"},
        {"a url out of the game folder",
         [](EditedGameTest& t, DevServer&) {
             // Entry 1 is the frame bundle: the sample lists reels, frame, paytable and topbanner
             // in that order.
             t.edit([](Json& d) { d["graphicsAssets"][1]["url"] = "../x"; });
         },
         "../x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(FileUtil::getInstance()->removeLoadedFolder("dynamic_resources"));
        c.arrange(*this, *server);
        auto game = plainGame();
        int failures = 0;
        // The listener is added after construction. That is early enough here because nothing is
        // stored, so the load cannot fail before the definition has been fetched, and that takes
        // pumping.
        game->loadFailed.add([&] { ++failures; });
        game->init(nullptr, nullptr);
        ASSERT_TRUE(pumpUntil([&] { return failures > 0; }));
        pumpFor(200);
        EXPECT_EQ(failures, 1);
        EXPECT_TRUE(game->hasLoadFailed());
        EXPECT_EQ(game->getDisplayObject(), nullptr) << "no half-loaded game";
        EXPECT_FALSE(game->getDynamicConfig()->isLoaded());
        EXPECT_FALSE(std::filesystem::exists(dataDir->path() / "dynamic_resources/games/lantern_sevens" /
                                             c.neverStored));
        // The path checked above may contain "..", which need not resolve when the game's folder
        // does not exist. The place where "../x" would land is therefore also checked by its plain
        // name.
        EXPECT_FALSE(std::filesystem::exists(dataDir->path() / "dynamic_resources/games/x"));
        game->destroy();
        // This takes back server rules but not edits of the definition. A case that edits has to
        // come last, as it does here, or restore the file.
        server->clear();
    }
}

// Downloaded sounds are handed on unread; whoever decodes them plays nothing when they do not
// decode (decodeSound). Bundles are read before they are handed on (below).
TEST_F(EditedGameTest, DownloadedBytesThatDoNotDecodeStillLoadTheGame) {
    std::ofstream(folder() / "sounds/spin.mp3", std::ios::binary | std::ios::trunc) << "not an mp3";
    auto game = plainGame();
    game->init(nullptr, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return game->getDynamicConfig()->isLoaded(); }));
    const auto bytes = game->getDynamicConfig()->soundBytes("spin");
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "not an mp3");
    // The damaged sound held nothing up: the engine was still built and got the init call made
    // before the load.
    EXPECT_EQ(engineOf(*game)->inits, 1);
    game->destroy();
}

// Runs a load of the plain-text sample that is expected to fail: true once it has, with nothing of
// `neverStored` in the game's folder.
class LimitedGameTest : public EditedGameTest {
protected:
    // Empties the storage first, so that the file under test has to come from the server whatever
    // an earlier call left behind. Callers break that file or its answer beforehand and put things
    // right afterwards.
    void expectFailedLoad(const std::string& neverStored) {
        ASSERT_TRUE(FileUtil::getInstance()->removeLoadedFolder("dynamic_resources"));
        auto game = plainGame();
        int failures = 0;
        game->loadFailed.add([&] { ++failures; });
        game->init(nullptr, nullptr);
        ASSERT_TRUE(pumpUntil([&] { return failures > 0; }));
        EXPECT_EQ(failures, 1);
        EXPECT_EQ(game->getDisplayObject(), nullptr) << "no half-loaded game";
        EXPECT_FALSE(std::filesystem::exists(dataDir->path() / "dynamic_resources/games/lantern_sevens" /
                                             neverStored));
        game->destroy();
    }
    // The bytes are a run of one letter, neither picture nor sound nor definition. They suit tests
    // about size and cannot stand in for a file that has to be read.
    void writeBytes(const std::string& relative, std::size_t size) {
        std::ofstream(folder() / relative, std::ios::binary | std::ios::trunc) << std::string(size, 'x');
    }
    // The files exist already, so overwrite_existing is needed: without it the copy would throw at
    // the first of them.
    void restoreContent() {
        std::filesystem::copy(
            DevServer::generatedContentDir() / "games/lantern_sevens/1.0", folder(),
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    }
};

TEST_F(LimitedGameTest, AFilePastTheLimitOfItsKindEndsTheLoadNamingTheLimitWithNothingStored) {
    struct Case {
        const char* name;
        std::string file;
        uint64_t limit;
    };
    const Case cases[] = {
        {.name = "definition", .file = "config.json", .limit = LoadUtil::MAX_DEFINITION_BYTES},
        {.name = "sound", .file = "sounds/spin.mp3", .limit = LoadUtil::MAX_SOUND_BYTES},
        {.name = "bundle", .file = "frame.vlb", .limit = LoadUtil::MAX_BUNDLE_BYTES},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One byte over is the smallest size that has to be refused. Together with the sound of
        // exactly its limit in the next test, this pins down the edge.
        writeBytes(c.file, c.limit + 1);
        expectFailedLoad(c.file);
        // The line has to name the limit of the file's own kind, so the test depends on this
        // wording and on the number being written without separators.
        EXPECT_TRUE(log->has("ERROR", "limit of " + std::to_string(c.limit) + " bytes")) << log->all();
        restoreContent();
    }
}

// Tried with a sound because sounds are handed on unread. A definition or a bundle filled this way
// to its limit would fail for its content, whatever its size.
TEST_F(LimitedGameTest, ASoundAtItsLimitStillArrives) {
    writeBytes("sounds/spin.mp3", LoadUtil::MAX_SOUND_BYTES);
    auto game = plainGame();
    game->init(nullptr, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return game->getDynamicConfig()->isLoaded(); }));
    const auto bytes = game->getDynamicConfig()->soundBytes("spin");
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(bytes->size(), LoadUtil::MAX_SOUND_BYTES);
    game->destroy();
}

TEST_F(LimitedGameTest, AContentServerThatStallsEndsTheLoadAfterTheTimeOut) {
    // Set before a game is made, so it applies to all its downloads. At 200 ms against an answer
    // held for 60000 ms, it is the time-out that ends the load.
    LoadUtil::getInstance()->setContentTimeoutMs(200);
    // One file of each kind: the definition, which the rest of the load waits for, then a bundle
    // and a sound, which are asked for once it has been read.
    for (const std::string file : {"config.json", "paytable.vlb", "sounds/spin.mp3"}) {
        SCOPED_TRACE(file);
        // Far longer than the time-out: the stand-in holds the answer until it stops.
        server->delay("/content/games/lantern_sevens/1.0/" + file, 60000, 1);
        expectFailedLoad(file);
        EXPECT_TRUE(log->has("ERROR", "timed out")) << log->all();
        server->clear();
    }
}

// Bundles of one blank page of the size given: a bundle must read whole to be taken, so the
// page is a real picture of that size (each size encoded once).
void writeBundle(const std::filesystem::path& file, int width, int height) {
    // Kept for as long as the program runs, because a page of 8192 by 2048 is 64 MiB of raw pixels
    // to encode. The budget test writes eight bundles but needs two encodings, one of 2048 rows
    // and one of 2049.
    static std::map<std::pair<int, int>, std::vector<uint8_t>> pages;
    std::vector<uint8_t>& png = pages[{width, height}];
    if (png.empty()) {
        // The buffer is all zeros, a fully transparent page with four bytes to a pixel. The width
        // is cast first so that the whole product is computed as size_t and not as int.
        const auto encoded =
            pf::gfx::Bitmap::fromPremultiplied(
                width, height, std::vector<uint8_t>(static_cast<std::size_t>(width) * height * 4))
                .encodePng();
        ASSERT_TRUE(encoded.ok());
        png = encoded.value();
    }
    // The header has to state the true size of the picture, as a bundle whose header and page
    // disagree is refused. No atlases or skeletons are needed for it to count against the budget.
    const Json header = {{"format", 1},
                         {"pageScale", 1},
                         {"pages", Json::array({{{"width", width}, {"height", height}}})},
                         {"atlases", Json::array()},
                         {"skeletons", Json::array()}};
    const auto bytes = pf::skel::BundleContainer::encode(header.dump(), {png});
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST_F(LimitedGameTest, TheGamesBundlesTogetherAreHeldToOnePixelBudget) {
    // Four bundles of a quarter of the budget each, the last one row taller when past it.
    ASSERT_EQ(4 * 8192ull * 2048ull, DynamicConfig::kMaxGamePixels);
    for (const bool past : {false, true}) {
        SCOPED_TRACE(past ? "past the budget" : "at the budget");
        ASSERT_TRUE(FileUtil::getInstance()->removeLoadedFolder("dynamic_resources"));
        // All four graphics of the definition are replaced, since one left as generated would add
        // pixels of its own and spoil the sum. The extra row of the last bundle adds 8192 pixels,
        // giving 67117056.
        writeBundle(folder() / "reels.vlb", 8192, 2048);
        writeBundle(folder() / "frame.vlb", 8192, 2048);
        writeBundle(folder() / "paytable.vlb", 8192, 2048);
        writeBundle(folder() / "topbanner.vlb", 8192, past ? 2049 : 2048);
        // Stored, so that reading the large pages holds up no download still under way.
        std::filesystem::create_directories(storedFile(""));
        std::filesystem::copy(folder(), storedFile(""), std::filesystem::copy_options::recursive);
        auto game = plainGame("1.0");
        game->init(nullptr, nullptr);
        // Waits for either outcome, so that a load ending the wrong way is caught by the checks
        // below and not by a wait for something that will not come.
        ASSERT_TRUE(pumpUntil([&] { return game->getDynamicConfig()->isLoaded() || game->hasLoadFailed(); }));
        const std::vector<std::string> faults = game->getDynamicConfig()->faults().lines();
        if (!past) {
            EXPECT_TRUE(game->getDynamicConfig()->isLoaded()) << log->all();
            EXPECT_NE(engineOf(*game), nullptr);
        } else {
            EXPECT_TRUE(game->hasLoadFailed());
            EXPECT_EQ(game->getDisplayObject(), nullptr);
            // Going over the budget is one fault of the game as a whole, not one for each bundle.
            ASSERT_EQ(faults.size(), 1u);
            EXPECT_NE(faults[0].find("more than the 67108864 a game may hold"), std::string::npos)
                << faults[0];
        }
        game->destroy();
    }
}

TEST_F(EditedGameTest, DestroyPutsBackTheBetAmountsThatShowTookOutAndTheBetIndexOfBefore) {
    edit([](Json& d) { d["disabledBetLevels"] = Json::array({50, 100}); });  // the table has no 50
    BetLevelConfig::setBetLevels({100, 200, 500, 1000});
    // Index 2 is the amount 500. With 100 taken out, 500 stands at index 1 of the shorter table,
    // so the checks after show look at the amount, while lastBetLevel keeps the 2.
    BetLevelConfig::setBetLevel(2);
    // Within this test the name hides the fixture's own log. It gathers the signals in the order
    // they are sent.
    std::vector<std::string> log;
    // Writes whole numbers, each followed by a space, which is why the expected entries end in
    // one.
    auto list = [](const std::vector<double>& amounts) {
        std::string text;
        for (double amount : amounts) text += std::to_string(static_cast<int>(amount)) + " ";
        return text;
    };
    // The signals belong to their class and outlast the test, while the handlers write to its
    // local list. The connections are therefore gathered in a set of the same scope.
    pf::core::ConnectionSet listening;
    listening += SlotSignals::disableBetLevels.add(
        [&](const std::vector<double>& a) { log.push_back("disable " + list(a)); });
    listening += SlotSignals::enableBetLevels.add(
        [&](const std::vector<double>& a) { log.push_back("enable " + list(a)); });
    listening += SlotSignals::updateBetLevel.add([&] { log.push_back("update"); });

    auto game = plainGame();
    // Pumped to the end before init is called. Loading begins in the constructor and does not wait
    // for init.
    ASSERT_TRUE(pumpUntil([&] { return game->getDynamicConfig()->isLoaded(); }));
    game->init(nullptr, nullptr);
    game->show();
    EXPECT_EQ(BetLevelConfig::lastBetLevel, 2);
    EXPECT_EQ(BetLevelConfig::betLevels(), (std::vector<double>{200, 500, 1000}))
        << "taken out by the table itself, with no bottom bar yet";
    EXPECT_EQ(BetLevelConfig::getBetLevelAmount(), 500);
    EXPECT_EQ(engineOf(*game)->currentBet(), 500) << "the machine charges the amount shown";
    BetLevelConfig::setBetLevel(0);  // a change while shown is not kept
    game->hide();
    game->show();
    EXPECT_EQ(BetLevelConfig::lastBetLevel, 2) << "a second show keeps the index of before";
    game->destroy();
    // One disable and one enable, although show ran twice: hide puts nothing back, and the second
    // show takes nothing more out. The amount 50 is missing from both because the table never had
    // it. Each change of the table is followed by one update.
    EXPECT_EQ(log, (std::vector<std::string>{"disable 100 ", "update", "enable 100 ", "update"}));
    EXPECT_EQ(BetLevelConfig::betLevels(), (std::vector<double>{100, 200, 500, 1000}));
    // The index is 2 again although it was set to 0 while the game was shown. After that,
    // lastBetLevel returns to -1, meaning that no index is being kept.
    EXPECT_EQ(BetLevelConfig::betLevel(), 2);
    EXPECT_EQ(BetLevelConfig::lastBetLevel, -1);

    // Destroyed without being shown: nothing was taken, nothing comes back.
    log.clear();
    // A marker value: if destroy put anything back without a show before it, this would be reset
    // to -1, as it was above.
    BetLevelConfig::lastBetLevel = 3;
    auto unseen = plainGame();
    ASSERT_TRUE(pumpUntil([&] { return unseen->getDynamicConfig()->isLoaded(); }));
    unseen->destroy();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(BetLevelConfig::lastBetLevel, 3);
}

// The symbols of the definition that no bundle the game was handed has: none when its reels
// have every symbol to show.
std::vector<std::string> symbolsMissing(DynamicConfig& config) {
    std::map<std::string, std::shared_ptr<pf::skel::Factory>> bundles;
    for (const auto& asset : *config.graphicsAssets()) {
        const auto* bytes = std::get_if<GraphicAsset::Bytes>(&asset->getBundleClass());
        auto factory = pf::skel::Factory::create();
        // The asset must hold bytes, the pointer must not be null and the bytes must parse, tested
        // in that order because each test relies on the one before. A bundle that fails is left
        // out, so its symbols count as missing.
        if (bytes && *bytes && factory->parse(**bytes)) {
            bundles[asset->getName()] = factory;
        }
    }
    std::vector<std::string> missing;
    // Each symbol names its bundle and the armature inside it. It can be shown only if both are
    // found, so either one lacking puts its location on the list.
    for (const Json& symbol : (*config.definition())["symbols"]["symbolList"]) {
        const auto bundle = bundles.find(symbol["bundle"].get<std::string>());
        const std::string location = symbol["location"].get<std::string>();
        if (bundle == bundles.end() || !bundle->second->hasArmature(location)) {
            missing.push_back(location);
        }
    }
    for (auto& [name, factory] : bundles) factory->dispose();
    // Covers a definition without symbols: with no bundle parsed either, the list would be empty
    // and look like success.
    if (bundles.empty()) missing.push_back("no bundle parses");
    return missing;
}

std::string bytesOfFile(const std::filesystem::path& file) {
    return readFile(file);
}

void writeFile(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// The reels bundle with its container opened, changed and sealed again, so that only the change
// is wrong.
std::string resealed(
    const std::string& bundle,
    const std::function<void(std::string& header, std::vector<std::vector<uint8_t>>& pages)>& change) {
    auto container = pf::skel::BundleContainer::decode(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bundle.data()), bundle.size()));
    // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and cannot be
    // used in a function that returns a string.
    EXPECT_TRUE(container.ok());
    std::string header = container.value().header;
    std::vector<std::vector<uint8_t>> pages = container.value().pages;
    change(header, pages);
    // Encoding again gives the changed content a checksum that fits. Without that, every such case
    // would end at the CRC mismatch and not reach the fault it is meant to show.
    const std::vector<uint8_t> bytes = pf::skel::BundleContainer::encode(header, pages);
    return {bytes.begin(), bytes.end()};
}

TEST_F(EditedGameTest, ABundleThatDoesNotReadFailsTheLoadIsNeverKeptAndTheNextStartFetchesItAgain) {
    // Held in memory because most cases overwrite the served file, which is written back from here
    // before the second start.
    const std::string good = bytesOfFile(folder() / "reels.vlb");
    struct Case {
        const char* name;
        const char* fault;                    // what the error line says of it
        std::function<std::string()> bundle;  // the broken file, or empty for a served answer
        const char* html = nullptr;           // served with 200 in the file's place
        bool storedBefore = false;            // the broken copy is already in storage
    };
    const Case cases[] = {
        {.name = "truncated",
         .fault = "bundle is corrupt: CRC mismatch",
         .bundle = [&] { return good.substr(0, good.size() / 2); }},
        {.name = "bytes flipped",
         .fault = "bundle is corrupt: CRC mismatch",
         .bundle =
             [&] {
                 std::string flipped = good;
                 // Changes eight bytes, starting a third of the way in. Exclusive-or with a value
                 // other than zero alters each of them for certain, and the container is not
                 // sealed again, so the checksum has to notice.
                 for (std::size_t i = good.size() / 3; i < good.size() / 3 + 8; ++i) flipped[i] ^= 0x5a;
                 return flipped;
             }},
        {.name = "a header length past the end",
         .fault = "bundle truncated in its header",
         .bundle =
             [&] {
                 std::vector<uint8_t> lying(good.begin(), good.end());
                 // These bytes belong to the stated header length, which now reaches past the end
                 // of the data. The reseal below makes the checksum fit, so reading gets as far as
                 // the length itself.
                 lying[8] = 0xff;
                 lying[9] = 0xff;
                 lying[10] = 0x3f;
                 pf::skel::BundleContainer::reseal(lying);
                 return std::string(lying.begin(), lying.end());
             }},
        {.name = "a page size the picture does not have",
         .fault = "page 0: is 2024x780, the header says 1012x780",
         .bundle =
             [&] {
                 return resealed(good, [](std::string& header, std::vector<std::vector<uint8_t>>&) {
                     Json h = Json::parse(header);
                     // Halves the stated width from 2024 to 1012 and leaves the picture alone. The
                     // expected text holds both numbers, so it has to follow if the sample's first
                     // page is ever generated in another size.
                     h["pages"][0]["width"] = h["pages"][0]["width"].get<int>() / 2;
                     header = h.dump();
                 });
             }},
        {.name = "corrupt picture data",
         .fault = "page 0: cannot be decoded",
         .bundle =
             [&] {
                 return resealed(good, [](std::string&, std::vector<std::vector<uint8_t>>& pages) {
                     std::vector<uint8_t>& png = pages[0];
                     // The signature and size chunk of a PNG fill its first 33 bytes, so starting
                     // at 64 leaves them whole. The picture still states its right size and fails
                     // only when its data is decoded.
                     for (std::size_t i = 64; i < png.size() - 16; i += 7) png[i] ^= 0xa5;
                 });
             }},
        {.name = "an HTML page served with 200",
         .fault = "not a bundle: bad magic",
         .bundle = [] { return std::string(); },
         .html = "<html><body>Service temporarily unavailable</body></html>"},
        {.name = "a broken copy already stored",
         .fault = "page 0: cannot be decoded",
         .bundle = [&] { return resealed(good, [](std::string&, auto& pages) { pages[0].resize(40); }); },
         .storedBefore = true},
    };
    std::size_t errors = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only lines written from here on are searched. Two cases expect the same CRC text and two
        // the same decoding text, so a line of an earlier case could otherwise satisfy a later
        // one.
        const std::ptrdiff_t logFrom = static_cast<std::ptrdiff_t>(log->lines.size());
        ASSERT_TRUE(FileUtil::getInstance()->removeLoadedFolder("dynamic_resources"));
        // The broken bundle reaches the game in one of three ways: as an answer served in its
        // place, as a copy already in storage, or as the changed file in the served folder.
        if (c.html) {
            server->respond("/content/games/lantern_sevens/1.0/reels.vlb", 200, c.html,
                            DevServer::untilCleared, "text/html");
        } else if (c.storedBefore) {
            std::filesystem::create_directories(storedFile("").parent_path());
            // The whole good game is stored first and one file of it then broken, so the bundle is
            // the only thing wrong with the copy.
            std::filesystem::copy(folder(), storedFile(""), std::filesystem::copy_options::recursive);
            writeFile(storedFile("reels.vlb"), c.bundle());
        } else {
            writeFile(folder() / "reels.vlb", c.bundle());
        }
        {
            // The version is recorded as stored only for the case that has stored files. The
            // others start with none recorded and fetch everything.
            auto game = plainGame(c.storedBefore ? std::optional<std::string>("1.0") : std::nullopt);
            ASSERT_NO_FATAL_FAILURE(expectFailedStart(*game, errors, 6002));
            EXPECT_EQ(remoteEvents("error").back()["fatal"], true);
            const std::string said = std::string("reels.vlb is not a bundle that can be read: ") + c.fault;
            EXPECT_TRUE(std::any_of(log->lines.begin() + logFrom, log->lines.end(), [&](const auto& entry) {
                return entry.line.find(said) != std::string::npos;
            })) << log->all();
            EXPECT_FALSE(std::filesystem::exists(storedFile("reels.vlb"))) << "nothing bad stays stored";
            game->destroy();
        }

        // The server has the good file again: the next start, of the recorded version, plays.
        server->clear();
        writeFile(folder() / "reels.vlb", good);
        // Version 1.0 is given as stored although the bundle is gone from storage. The start has
        // to notice the gap and fetch the missing file, not trust the recorded version alone.
        auto game = plainGame("1.0");
        game->init(nullptr, nullptr);
        ASSERT_TRUE(pumpUntil([&] { return game->getDynamicConfig()->isLoaded(); }));
        EXPECT_FALSE(game->hasLoadFailed());
        EXPECT_EQ(engineOf(*game)->inits, 1);
        EXPECT_EQ(symbolsMissing(*game->getDynamicConfig()), std::vector<std::string>{});
        EXPECT_EQ(bytesOfFile(storedFile("reels.vlb")), good);
        game->destroy();
        // Gives a late error event time to reach the server before the count is compared with that
        // of the failed starts.
        pumpFor(50);
        EXPECT_EQ(remoteEvents("error").size(), errors) << "the good start reports nothing";
    }
}

TEST_F(EditedGameTest, ARefusedDefinitionIsNeverStoredAndTheNextStartFetchesItAgain) {
    const std::string good = bytesOfFile(folder() / "config.json");
    struct Case {
        const char* name;
        std::function<std::string()> definition;  // served in place of the good one
        const char* html = nullptr;               // served with 200 instead of the file
    };
    // Builds a function that applies the change when the case runs. The change is copied into it,
    // because the argument is a temporary that is gone by then, while the good text lives as long
    // as the test and is held by reference.
    auto edited = [&good](const std::function<void(Json&)>& change) {
        return [&good, change] {
            Json definition = Json::parse(good);
            change(definition);
            return definition.dump();
        };
    };
    const Case cases[] = {
        {.name = "truncated", .definition = [&] { return good.substr(0, good.size() / 2); }},
        {.name = "empty", .definition = [] { return std::string(); }},
        {.name = "no engine", .definition = edited([](Json& d) { d.erase("engine"); })},
        {.name = "an engine that does not exist",
         .definition = edited([](Json& d) { d["engine"] = "Steam"; })},
        {.name = "no graphics", .definition = edited([](Json& d) { d["graphicsAssets"] = Json::array(); })},
        {.name = "an HTML page served with 200",
         .definition = [] { return std::string(); },
         .html = "<!DOCTYPE html><html><body>Not here</body></html>"},
    };
    std::size_t errors = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(FileUtil::getInstance()->removeLoadedFolder("dynamic_resources"));
        if (c.html) {
            server->respond("/content/games/lantern_sevens/1.0/config.json", 200, c.html,
                            DevServer::untilCleared, "text/html");
        } else {
            writeFile(folder() / "config.json", c.definition());
        }
        {
            // The version is recorded as stored: only a missing file is fetched.
            auto game = plainGame("1.0");
            // 6004 sets a definition that arrived but was refused apart from 6001, which stands
            // for one that could not be fetched.
            ASSERT_NO_FATAL_FAILURE(expectFailedStart(*game, errors, 6004));
            EXPECT_TRUE(game->getDynamicConfig()->isRefused());
            EXPECT_FALSE(std::filesystem::exists(storedFile("config.json"))) << "a refused file is not kept";
            game->destroy();
        }

        // Both ways of serving the bad definition are undone: clear removes the HTML answer, and
        // the write below puts the good file back.
        server->clear();
        writeFile(folder() / "config.json", good);
        auto game = plainGame("1.0");
        game->init(nullptr, nullptr);
        ASSERT_TRUE(pumpUntil([&] { return game->getDynamicConfig()->isLoaded(); }))
            << "the next start fetches the definition again";
        EXPECT_EQ(engineOf(*game)->inits, 1);
        // Loading alone does not show that the reels have something to draw, so each symbol of the
        // definition is also looked up in the bundles.
        EXPECT_EQ(symbolsMissing(*game->getDynamicConfig()), std::vector<std::string>{});
        EXPECT_EQ(bytesOfFile(storedFile("config.json")), good);
        game->destroy();
    }
}

// A definition the reader refuses that is already stored goes too, so that the next start fetches
// it instead of refusing the same copy again.
TEST_F(EditedGameTest, AStoredDefinitionThatIsRefusedIsRemoved) {
    std::filesystem::create_directories(storedFile("").parent_path());
    std::filesystem::copy(folder(), storedFile(""), std::filesystem::copy_options::recursive);
    // Valid JSON, so it is not the parsing that fails: the engine it names does not exist and the
    // rest of the definition is missing.
    writeFile(storedFile("config.json"), "{\"engine\": \"Steam\"}");
    {
        auto game = plainGame("1.0");
        // No pumping comes before this check, as a stored definition is read and judged inside the
        // constructor. Its removal has to be finished by then too.
        EXPECT_TRUE(game->getDynamicConfig()->isRefused()) << "refused inside the constructor";
        EXPECT_FALSE(std::filesystem::exists(storedFile("config.json")));
        game->destroy();
    }
    // The same recorded version as before. The definition is fetched this time because the first
    // start removed it, and the load completes although init is not called.
    auto game = plainGame("1.0");
    ASSERT_TRUE(pumpUntil([&] { return game->getDynamicConfig()->isLoaded(); }));
    EXPECT_EQ(bytesOfFile(storedFile("config.json")), bytesOfFile(folder() / "config.json"));
    game->destroy();
}

}  // namespace
}  // namespace velloran::test
