/*
 * Runs an AssetBundleLoader over a map of game icons and checks what it downloads, stores, hands
 * out and reports. start() builds a loader whose completion signal raises a counter, and
 * waitForCompletion() drives the network and the frame clock until that counter moves. The tests
 * then judge the result by three things: the errors collected by the recording handler, the files
 * found in the storage folder, and whether the loader gives a FileAsset for a game. The server's
 * answers are bent for single paths to provoke failures, delays or proof that no request was made.
 */
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "asset/AssetBundleLoader.h"
#include "asset/FileAsset.h"
#include "asset/GameIconAssets.h"
#include "asset/StringFileAssetDataMap.h"
#include "asset/UIAssets.h"
#include "common/FileUtil.h"
#include "common/GameData.h"
#include "common/InstanceManager.h"
#include "common/loader/LoadUtil.h"
#include "error/ErrorIds.h"
#include "platform/anim/FrameClock.h"
#include "tests/integration/ServerCallTest.h"
#include "tests/src/asset/RecordingErrorHandler.h"

namespace velloran::test {
namespace {

// The game-icon loader as the game selector makes it, against the stand-in content server with
// the generated content tree; the icons are cached in the test's storage folder.
class GameIconLoaderTest : public ServerCallTest {
protected:
    DevServerOptions serverOptions() override { return {.contentDir = DevServer::generatedContentDir()}; }

    // InstanceManager is initialised after the base set-up, so that errors reach a recorder the
    // tests can read. The version config it already holds is passed in again unchanged.
    void SetUp() override {
        ServerCallTest::SetUp();
        EmbeddedAsset::setResourceRoot(VELLORAN_RESOURCES_DIR);
        errors = std::make_shared<RecordingErrorHandler>();
        InstanceManager::init(FileUtil::getInstance(), LoadUtil::getInstance(), errors, nullptr,
                              InstanceManager::versionConfig());
    }

    // The loader goes first, while the base fixture still stands. The resource root is static
    // state shared with other tests of the process, so it is emptied again.
    void TearDown() override {
        loader.reset();
        EmbeddedAsset::setResourceRoot({});
        ServerCallTest::TearDown();
    }

    // With `stored` the fourth argument repeats the version "1.0"; without it the game carries no
    // such version at all.
    static std::shared_ptr<GameData> builtIn(const std::string& name, bool stored) {
        return std::make_shared<GameData>(name, "preloaded", "1.0",
                                          stored ? std::optional<std::string>("1.0") : std::nullopt);
    }

    // Starts a loader over the game-icon bundle and the icons of `games`.
    void start(std::shared_ptr<StringFileAssetDataMap> files) {
        // Starting from zero makes waitForCompletion() wait for this loader and not return on the
        // count of an earlier start().
        completions = 0;
        // The fixture keeps its own reference, because the parameter is moved into the loader
        // below.
        this->files = files;
        loader = std::make_shared<AssetBundleLoader>(
            std::vector<std::shared_ptr<AssetBundle>>{std::make_shared<AssetBundle>(
                GameIconAssets::GAME_ICON_ASSET_NAME, GameIconAssets::GameIconAsset)},
            1, complete, std::move(files));
        // The signal is a fixture member used by successive loaders. Without removeAll() a second
        // start() would leave two handlers connected, and one completion would count as 2. The
        // handler is in place before loadAssets(), so no completion is missed.
        complete.removeAll();
        complete.add([this] { ++completions; });
        loader->loadAssets();
    }
    void start(const std::vector<std::shared_ptr<GameData>>& games) {
        start(StringFileAssetDataMapFactory::createIconAssetDataMap(games));
    }

    // Runs the loop (HTTP and the frame clock) until the loader has completed.
    bool waitForCompletion() {
        return pumpUntil([this] {
            // Each poll moves the clock by one sixtieth of a second, however much real time has
            // passed.
            pf::anim::FrameClock::main().advanceTime(1.0 / 60);
            return completions > 0;
        });
    }

    // Gives paths relative to the storage folder, with forward slashes on every platform.
    // Directory iteration has no fixed order, so comparing the whole list is only reliable while
    // at most one file is expected.
    std::vector<std::string> storedFiles() const {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dataDir->path())) {
            if (entry.is_regular_file()) {
                found.push_back(std::filesystem::relative(entry.path(), dataDir->path()).generic_string());
            }
        }
        return found;
    }

    // Builds the key in the form the icon map uses, such as "EXPORT/GAME_ICONS/prism". The cast
    // yields null both for a missing asset and for one of another type, so either counts as no
    // icon.
    bool hasIcon(const std::string& game) const {
        auto asset =
            loader->createAssetInterface("EXPORT/GAME_ICONS/" + game, GameIconAssets::GAME_ICON_ASSET_NAME);
        return std::dynamic_pointer_cast<FileAsset>(asset) != nullptr;
    }

    pf::core::Signal<> complete;
    int completions = 0;
    std::shared_ptr<StringFileAssetDataMap> files;
    std::shared_ptr<AssetBundleLoader> loader;
    std::shared_ptr<RecordingErrorHandler> errors;
};

TEST_F(GameIconLoaderTest, IconsAreDownloadedAndCachedThenReadBackWithoutARequest) {
    // The games mix both kinds of builtIn(), yet each icon must end up in storage.
    start({builtIn("prism", true), builtIn("ember_rush", false), builtIn("noble_hues", true)});
    ASSERT_TRUE(waitForCompletion());
    EXPECT_TRUE(errors->reports.empty());
    for (const char* game : {"prism", "ember_rush", "noble_hues"}) {
        EXPECT_TRUE(hasIcon(game)) << game;
        EXPECT_TRUE(FileUtil::getInstance()->exists(std::string("game_icons/") + game + "_thumb.jpg"))
            << game;
    }
    EXPECT_TRUE(loader->filesLoading().empty());

    // Any request of the second start would fail.
    server->fail("/content/*", 500);
    start({builtIn("prism", true), builtIn("ember_rush", true), builtIn("noble_hues", true)});
    ASSERT_TRUE(waitForCompletion());
    EXPECT_TRUE(errors->reports.empty()) << "no request went out";
    EXPECT_TRUE(hasIcon("ember_rush"));
    EXPECT_TRUE(loader->filesLoading().empty());
    // Runs on after the end so that a late second completion would be counted.
    pumpFor(100);
    EXPECT_EQ(completions, 1);
}

TEST_F(GameIconLoaderTest, AMissingIconAndAnEscapingNameFailWithNothingWritten) {
    // Status and content type both claim a good JPEG, so the failure has to come from the bytes
    // themselves.
    server->respond("/content/game_icons/garbled_thumb.jpg", 200, "not a jpeg", DevServer::untilCleared,
                    "image/jpeg");
    // Four of the five must fail: one has no file, one escapes through its name, one through its
    // version, and one cannot be decoded.
    start({builtIn("prism", false), builtIn("no_such_game", false), builtIn("../x", false),
           std::make_shared<GameData>("dl", "downloadable", "../../../x"), builtIn("garbled", false)});
    ASSERT_TRUE(waitForCompletion());
    pumpFor(100);
    EXPECT_EQ(completions, 1) << "one completion, after the last outstanding item";
    ASSERT_EQ(errors->reports.size(), 4u);
    for (const auto& report : errors->reports) {
        EXPECT_EQ(report.errorId, ErrorIds::DOWNLOAD_ERROR);
        EXPECT_FALSE(report.fatal);
        EXPECT_EQ(report.requestType, "ioError");
    }
    // One bundle and five icons make six items; taking away the four failures leaves 2.
    EXPECT_EQ(loader->totalSize(), 2) << "one bundle and one icon left to count";
    EXPECT_TRUE(hasIcon("prism"));
    EXPECT_FALSE(hasIcon("no_such_game"));
    EXPECT_FALSE(hasIcon("garbled"));
    EXPECT_EQ(storedFiles(), (std::vector<std::string>{"game_icons/prism_thumb.jpg"}))
        << "neither the 404 page, the refused paths nor the undecodable picture is kept";
}

TEST_F(GameIconLoaderTest, EntriesSharingAPathEachGetTheirPicture) {
    // The map is filled by hand to give two keys the same path.
    auto shared = std::make_shared<StringFileAssetDataMap>();
    shared->put("EXPORT/GAME_ICONS/first",
                std::make_shared<FileAssetData>("game_icons/prism_thumb.jpg", false));
    shared->put("EXPORT/GAME_ICONS/second",
                std::make_shared<FileAssetData>("game_icons/prism_thumb.jpg", false));
    start(shared);
    // Checked before the loop runs, while both downloads are still outstanding.
    EXPECT_EQ(loader->filesLoading().size(), 2u) << "one entry per download, though both have one URL";
    ASSERT_TRUE(waitForCompletion());
    EXPECT_TRUE(errors->reports.empty());
    EXPECT_TRUE(hasIcon("first"));
    EXPECT_TRUE(hasIcon("second"));
    EXPECT_TRUE(loader->filesLoading().empty());
}

TEST_F(GameIconLoaderTest, DownloadsOfADestroyedLoaderNeverReachIt) {
    // The answer is held back long enough for the loader to be destroyed first, and the loop then
    // runs well past the delay so that a late answer would show itself.
    server->delay("/content/game_icons/prism_thumb.jpg", 300);
    start({builtIn("prism", false)});
    loader->destroy();
    loader.reset();
    pumpFor(800);
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(errors->reports.empty());
    EXPECT_FALSE(FileUtil::getInstance()->exists("game_icons/prism_thumb.jpg"));
}

}  // namespace
}  // namespace velloran::test
