#include "common/GameConfig.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/BetLevelConfig.h"
#include "common/ClientConfig.h"
#include "common/FileUtil.h"
#include "common/GameData.h"
#include "common/GameDataFactory.h"
#include "common/InstanceManager.h"
#include "common/SlotSignals.h"
#include "common/loader/LoadUtil.h"
#include "tests/src/common/CoreServicesTestSupport.h"
#include "tests/support/DeepJson.h"
#include "version/VersionConfig.h"

namespace velloran::test {
namespace {

using pf::json::Value;

Value version(const std::string& game, const std::string& min, const Value& max = nullptr) {
    Value entry = {{"gameVersion", game}, {"minClientVersion", min}};
    if (!max.is_null()) {
        entry["maxClientVersion"] = max;
    }
    return entry;
}

Value downloadable(const std::string& name, Value versions) {
    return {{"name", name}, {"type", "downloadable"}, {"versions", std::move(versions)}};
}

TEST(GameDataFactoryTest, ChoosesTheGreatestFittingVersion) {
    struct Case {
        const char* what;
        std::string build;
        Value versions;
        std::optional<std::string> chosen;
    };
    const Case cases[] = {
        {"the newer version needs a newer build", "1.35.0",
         Value::array({version("1.0", "1.0.0"), version("1.1", "1.40.0")}), "1.0"},
        {"the newer build takes the newer version", "1.40.0",
         Value::array({version("1.0", "1.0.0"), version("1.1", "1.40.0")}), "1.1"},
        {"a greater version above its maximum does not fit", "1.35.0",
         Value::array({version("2.0", "1.0.0", "1.30.0"), version("1.5", "1.0.0", "")}), "1.5"},
        {"the maximum itself fits", "1.30.0", Value::array({version("2.0", "1.0.0", "1.30.0")}), "2.0"},
        {"among equal versions the first listed wins", "1.35.0",
         Value::array({version("1.2", "1.0.0", "1.99.0"), version("1.2", "1.1.0")}), "1.2"},
        {"a version that folds to 0 is never chosen", "1.35.0", Value::array({version("0", "1.0.0")}),
         std::nullopt},
        {"nothing fits", "1.0.0", Value::array({version("1.0", "1.10.0")}), std::nullopt},
        {"a version that cannot name a folder is passed over", "1.35.0",
         Value::array({version("1.0", "1.0.0"), version("../1.9", "1.0.0")}), "1.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto game = GameDataFactory::createGameData(downloadable("g", c.versions), "0.9", c.build);
        EXPECT_EQ(game->name(), "g");
        EXPECT_EQ(game->type(), "downloadable");
        EXPECT_EQ(game->currentVersion(), c.chosen);
        EXPECT_EQ(game->loadedVersion(), "0.9");
    }
}

TEST(GameDataTest, CurrentVersionIsLoadedWhenTheStoredOneFoldsToTheSameNumber) {
    EXPECT_TRUE(GameData("g", "downloadable", "1.1", "1.1").isCurrentVersionLoaded());
    EXPECT_TRUE(GameData("g", "downloadable", "1.1", "1.01").isCurrentVersionLoaded());
    EXPECT_FALSE(GameData("g", "downloadable", "1.1", "1.0").isCurrentVersionLoaded());
    EXPECT_FALSE(GameData("g", "preloaded", "1.0").isCurrentVersionLoaded())
        << "a built-in game has no stored copy";
    GameData game("g", "downloadable", "1.1", "1.1");
    game.destroy();
    EXPECT_FALSE(game.currentVersion());
    EXPECT_FALSE(game.isCurrentVersionLoaded());
}

class GameConfigTest : public CoreServicesTest {
protected:
    void SetUp() override {
        CoreServicesTest::SetUp();
        GameConfig::resetInstance();
        FileUtil::resetInstance();
        LoadUtil::resetInstance();
        BetLevelConfig::resetForTests();
        InstanceManager::init(nullptr, nullptr, nullptr, nullptr, std::make_shared<VersionConfig>("1.35.0"));
    }
    void TearDown() override {
        GameConfig::resetInstance();
        FileUtil::resetInstance();
        LoadUtil::resetInstance();
        BetLevelConfig::resetForTests();
        CoreServicesTest::TearDown();
    }

    void write(const std::string& relative, const std::string& text) {
        const std::filesystem::path file = dataDir->path() / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    bool present(const std::string& relative) const {
        return std::filesystem::exists(dataDir->path() / relative);
    }

    static std::vector<std::string> names(const std::vector<std::shared_ptr<GameData>>& list) {
        std::vector<std::string> out;
        for (const auto& game : list) {
            out.push_back(game->name());
        }
        return out;
    }

    static Value catalogue() {
        return Value::array({
            "noble_hues",
            downloadable("fresh", Value::array({version("1.1", "1.0.0")})),
            downloadable("stale", Value::array({version("1.1", "1.0.0")})),
            downloadable("future", Value::array({version("2.0", "9.0.0")})),
            downloadable("new", Value::array({version("1.0", "1.0.0")})),
        });
    }

    // Stored copies of fresh (current), stale (an old version) and future (no version fits).
    void storeGames() {
        write("games.json", R"({"fresh": {"type": "downloadable", "version": "1.1"},
                                "stale": {"type": "downloadable", "version": "1.0"},
                                "future": {"type": "downloadable", "version": "1.0"}})");
        for (const char* id : {"fresh", "stale", "future"}) {
            write(std::string("dynamic_resources/games/") + id + "/config.bin", "x");
        }
    }

    static GameConfig& config() { return GameConfig::getInstance(); }
};

TEST_F(GameConfigTest, CatalogueKeepsPlayableGamesAndDeletesStaleCopies) {
    storeGames();
    int loadedSignals = 0;
    GameConfig::configLoaded.add([&] { ++loadedSignals; });
    config().loadComplete({{"_games", catalogue()}, {"contentUrlV2", "http://127.0.0.1:1/content"}});

    EXPECT_TRUE(config().loaded);
    EXPECT_EQ(loadedSignals, 1);
    EXPECT_EQ(names(config().games), (std::vector<std::string>{"noble_hues", "fresh", "stale", "new"}));
    EXPECT_EQ(names(config().loadedGames), (std::vector<std::string>{"noble_hues", "fresh"}));

    EXPECT_TRUE(present("dynamic_resources/games/fresh/config.bin"));
    EXPECT_FALSE(present("dynamic_resources/games/stale")) << "an old stored version is deleted";
    EXPECT_FALSE(present("dynamic_resources/games/future"))
        << "so is a copy of a game this build cannot play";
    EXPECT_TRUE(present("games.json")) << "the record itself is only read";

    auto stale = config().getGameData("stale");
    ASSERT_TRUE(stale);
    EXPECT_EQ(stale->loadedVersion(), "1.0");
    EXPECT_FALSE(stale->isCurrentVersionLoaded());
    auto builtIn = config().getGameData("noble_hues");
    ASSERT_TRUE(builtIn);
    EXPECT_EQ(builtIn->type(), "preloaded");
    EXPECT_EQ(builtIn->currentVersion(), "1.0");
    EXPECT_FALSE(config().gamesContains("future"));
    EXPECT_EQ(LoadUtil::getInstance()->baseUrl(), "http://127.0.0.1:1/content");

    // A second answer rebuilds from scratch; a record of the previous catalogue that someone still
    // holds (the game on screen, a tile) stays whole.
    config().loadComplete({{"_games", Value::array({"prism"})}});
    EXPECT_EQ(names(config().games), (std::vector<std::string>{"prism"}));
    EXPECT_FALSE(config().gamesContains("stale"));
    EXPECT_EQ(stale->name(), "stale") << "a held record of the previous catalogue is not emptied";
    EXPECT_EQ(loadedSignals, 2);
}

TEST_F(GameConfigTest, StoredGamesCountOnlyWithAReadableRecordAndTheResourcesFolder) {
    struct Case {
        const char* what;
        std::optional<std::string> record;  // none: no games.json
        bool folder;
        bool warning;
    };
    const Case cases[] = {
        {"a record without the resources folder", R"({"fresh": {"version": "1.1"}})", false, false},
        {"a record that is not JSON", "{not json", true, true},
        {"a record that is not an object", "[1, 2]", true, true},
        {"a record nested 100,000 deep", test::objectNested(100000, "fresh"), true, true},
        {"no record next to the folder", std::nullopt, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(dataDir->path() / "dynamic_resources");
        std::filesystem::remove(dataDir->path() / "games.json");
        log->lines.clear();
        if (c.record) {
            write("games.json", *c.record);
        }
        if (c.folder) {
            std::filesystem::create_directories(dataDir->path() / "dynamic_resources");
        }
        config().loadComplete({{"_games", catalogue()}});
        EXPECT_EQ(names(config().loadedGames), (std::vector<std::string>{"noble_hues"}));
        EXPECT_EQ(names(config().games), (std::vector<std::string>{"noble_hues", "fresh", "stale", "new"}));
        EXPECT_EQ(log->has("WARN", "games.json"), c.warning) << log->all();
    }
}

TEST_F(GameConfigTest, GameIdsThatCannotNameAFolderAreRefused) {
    write("games.json", R"({"../escape": {"version": "1.0"}, "a/b": {"version": "1.0"}})");
    write("dynamic_resources/keep.txt", "x");
    write("escape/config.bin", "outside the games folder");
    config().loadComplete(
        {{"_games", Value::array({downloadable("../escape", Value::array({version("1.1", "1.0")})),
                                  downloadable("a/b", Value::array({version("1.1", "1.0")})),
                                  downloadable("", Value::array({version("1.1", "1.0")}))})}});
    EXPECT_TRUE(config().games.empty());
    EXPECT_TRUE(present("escape/config.bin"));
    EXPECT_TRUE(log->has("WARN", "game id refused"));
}

TEST_F(GameConfigTest, SharedTablesComeFromTheAnswer) {
    clock->setWallMs(1'000'000);
    config().loadComplete({
        {"serverTime", 900'000},
        {"betLevels", {100, 200, 500}},
        {"promotions", Value::array({{{"type", "coin"}, {"level", 10}, {"value", 1.5}},
                                     {{"type", "pick"}, {"level", 5}, {"value", 7}},
                                     {{"type", "xp"}, {"level", 1}, {"value", 2}},
                                     {{"type", "coin"}, {"level", 50}, {"value", 2}}})},
        {"hot", {"a"}},
        {"new", {"b", "c"}},
        {"back", Value::array()},
        {"xpLevels", {0, 100}},
        {"bonusAmounts", {0, 1000}},
        {"features", {"branch"}},
        {"products", {{{"id", "coins1"}}}},
    });
    EXPECT_EQ(ClientConfig::serverTimeDiff, 100'000);
    EXPECT_EQ(BetLevelConfig::betLevels(), (std::vector<double>{100, 200, 500}));
    ASSERT_EQ(ClientConfig::coinPromotions.size(), 2u);
    EXPECT_EQ(ClientConfig::coinPromotions[0].level, 50) << "highest level first";
    EXPECT_EQ(ClientConfig::coinPromotions[1].level, 10);
    ASSERT_EQ(ClientConfig::diamondPromotions.size(), 1u);
    EXPECT_EQ(ClientConfig::diamondPromotions[0].value, 7);
    EXPECT_EQ(config().hotGames, (std::vector<std::string>{"a"}));
    EXPECT_EQ(config().newGames, (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(ClientConfig::xpLevels, (std::vector<double>{0, 100}));
    EXPECT_EQ(ClientConfig::bonusAmounts, (std::vector<double>{0, 1000}));
    EXPECT_TRUE(config().enableBranch);
    EXPECT_FALSE(config().enableAdjust);
    EXPECT_EQ(config().products[0]["id"], "coins1");
    EXPECT_TRUE(log->has("DEBUG", "betLevels: [100,200,500]"));

    int updates = 0;
    SlotSignals::configUpdated.add([&] { ++updates; });
    clock->setWallMs(2'000'000);
    config().updateComplete({{"serverTime", 1'500'000}, {"betLevels", {1}}});
    EXPECT_EQ(ClientConfig::serverTimeDiff, 500'000);
    EXPECT_EQ(BetLevelConfig::betLevels(), (std::vector<double>{100, 200, 500}))
        << "a refresh moves only the clock";
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(config().raw["betLevels"], Value({1}));
}

TEST_F(GameConfigTest, ResetKeepsTheEnvironmentAndTheCurrentGameFollowsTheBus) {
    config().environment = "Dev";
    config().appId = "app";
    config().newPlayer = true;
    config().loadComplete({{"_games", Value::array({"prism"})}});
    SlotSignals::updateCurrentGame.dispatch("prism");
    EXPECT_EQ(config().getCurrentGame(), "prism");

    config().reset();
    EXPECT_FALSE(config().loaded);
    EXPECT_TRUE(config().games.empty());
    EXPECT_TRUE(config().raw.is_null());
    EXPECT_FALSE(config().appId);
    EXPECT_FALSE(config().newPlayer);
    EXPECT_EQ(config().environment, "Dev");
    EXPECT_EQ(config().configFileName(), "config.bin");
    EXPECT_THROW(GameConfig(), std::logic_error);
}

TEST(GameClassesTest, BuiltInIdsAreListedAndContainedOnceRegistered) {
    EXPECT_EQ(GameConfig::GAME_CLASSES().getKeys(),
              (std::vector<std::string>{"noble_hues", "grey_jasper", "violet_garnets", "osmultistep",
                                        "osbigsix", "ember_rush", "os_velloran_2x", "prism"}));
    EXPECT_THROW(GameConfig::registerGameClass("not_built_in", [] { return nullptr; }),
                 std::invalid_argument);
}

}  // namespace
}  // namespace velloran::test
