#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "config/DeploymentSettings.h"
#include "games/common/ISlotMachine.h"
#include "games/common/SlotMachine.h"
#include "tests/src/main/GameLoaderTestSupport.h"

namespace velloran::test {
namespace {

// The loader over the generated sample games stored in the app's storage, built for real as
// DynamicGames on their engines.
class GameLoaderDownloadedGameTest : public GameLoaderTest {
protected:
    void SetUp() override {
        GameLoaderTest::SetUp();
        if (IsSkipped()) return;
        const std::filesystem::path root = pf::io::Storage::instance().root();
        for (const auto& [id, version] : kSamples) {
            const std::filesystem::path from =
                std::filesystem::path(VELLORAN_CONTENT_DIR) / "games" / id / version;
            std::filesystem::create_directories(root / "dynamic_resources/games" / id);
            std::filesystem::copy(from, root / "dynamic_resources/games" / id,
                                  std::filesystem::copy_options::recursive);
            // The overlay's icon of a downloaded game, stored where the icon loader keeps it.
            std::filesystem::create_directories(root / "games" / id / version);
            std::filesystem::copy_file(from / "icon.jpg", root / "games" / id / version / "icon.jpg");
        }
        std::ofstream(root / "games.json")
            << R"({"lantern_sevens": {"type": "downloadable", "version": "1.0"},)"
               R"( "coral_tide": {"type": "downloadable", "version": "1.1"}})";
        auto settings =
            DeploymentSettings::fromFile(std::filesystem::path(VELLORAN_SOURCE_DIR) / "config/dev.json");
        ASSERT_TRUE(settings) << settings.error();
        GameConfig::getInstance().configKey = settings->gameDefinitionKey();
    }

    // The server's catalogue as /gameConfig sends it, applied as the configuration load does.
    static void applyCatalogueAnswer() {
        pf::json::Value games = pf::json::Value::array();
        for (const auto& [id, version] : kSamples) {
            games.push_back(
                {{"name", id},
                 {"type", "downloadable"},
                 {"versions",
                  {{{"gameVersion", version}, {"minClientVersion", "0.0.0"}, {"maxClientVersion", ""}}}}});
        }
        GameConfig::getInstance().loadComplete({{"result", "OK"},
                                                {"betLevels", {100, 200, 500}},
                                                {"contentUrlV2", "http://127.0.0.1:9/content"},
                                                {"_games", games}});
    }

    bool runUntil(const std::function<bool()>& done, double seconds = 5) {
        for (double t = 0; t < seconds && !done(); t += 1.0 / 60) {
            advance(1.0 / 60);
        }
        return done();
    }

    std::shared_ptr<pf::display::DisplayObject> shown() const {
        return gameLayer->numChildren() == 1 ? gameLayer->getChildAt(0) : nullptr;
    }

    static inline const std::vector<std::pair<std::string, std::string>> kSamples = {
        {"lantern_sevens", "1.0"}, {"coral_tide", "1.1"}};
};

// The start game comes up from its stored files, a swipe builds the other sample in its place,
// and a second catalogue answer while a game is on screen leaves that game whole.
TEST_F(GameLoaderDownloadedGameTest, StoredSampleGamesStartSwitchAndOutliveARebuiltCatalogue) {
    applyCatalogueAnswer();
    ASSERT_EQ(GameConfig::getInstance().loadedGames.size(), 2u);
    makeLoader();
    loader->start();
    SlotSignals::componentLoaded.dispatch("UI");
    SlotSignals::componentLoaded.dispatch("PARTICLES");
    ASSERT_TRUE(runUntil([&] { return minimalLoaderCompletes == 1; })) << log->all();
    ASSERT_NE(shown(), nullptr);
    EXPECT_EQ(shown(), loader->game()->getDisplayObject());
    EXPECT_EQ(loader->game()->getReelLayouts().size(), 3u);
    EXPECT_EQ(configsLoaded, 1);

    // The configuration is loaded again (a login): the catalogue's entries are new ones.
    const std::shared_ptr<ISlotMachine> live = loader->game();
    applyCatalogueAnswer();
    EXPECT_EQ(live->getName(), "lantern_sevens") << "the shown game keeps its catalogue entry";
    EXPECT_EQ(loader->game(), live);

    SlotSignals::previousGame.dispatch();
    ASSERT_TRUE(runUntil([&] { return enables == 1; })) << log->all();
    ASSERT_NE(loader->game(), nullptr);
    EXPECT_EQ(loader->game()->getName(), "coral_tide");
    EXPECT_EQ(shown(), loader->game()->getDisplayObject());
    EXPECT_EQ(loader->game()->getReelLayouts().size(), 5u);
    EXPECT_EQ(loader->builtGameIds(), (std::vector<std::string>{"coral_tide"}));
    EXPECT_EQ(loader->getGameSequenceId(), 2);
    EXPECT_EQ(currentGames, (std::vector<std::string>{"lantern_sevens", "coral_tide"}));
    EXPECT_TRUE(runUntil([&] { return !overlay->visible(); }));
}

}  // namespace
}  // namespace velloran::test
