/*
 * Puts a real GameLoader over plain sprites and lets a test drive it by dispatching signals and
 * stepping the frame clocks by hand. SetUp clears the process-wide state and connects the
 * recorders; a test then fills the catalogue, calls makeLoader and starts the loader. What
 * happened is read back from the counters and lists that record() fills, from the log the test
 * titles write to, and from the children of the game layer.
 */
#pragma once

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "asset/AssetBundleLoaders.h"
#include "common/BetLevelConfig.h"
#include "common/Components.h"
#include "common/FileUtil.h"
#include "common/GameConfig.h"
#include "common/GameData.h"
#include "common/Signals.h"
#include "common/SlotSignals.h"
#include "common/UpstartSignal.h"
#include "components/loadscreen/LoaderAssets.h"
#include "games/common/SlotMachine.h"
#include "main/GameLoader.h"
#include "platform/anim/FrameClock.h"
#include "platform/display/Sprite.h"
#include "platform/io/Storage.h"
#include "platform/skel/WorldClock.h"
#include "tests/src/StageFixture.h"
#include "tests/src/asset/AssetTestSupport.h"
#include "tests/support/TestTitle.h"

namespace velloran::test {

// The game loader over the main controller's layers on a real stage, with the built-in ids
// "noble_hues", "grey_jasper" and "violet_garnets" played by test titles.
class GameLoaderTest : public AssetLoaderTest<StageTest> {
protected:
    // The order matters: titleCatalogue() keeps it as the swipe order, so the first id is the
    // default start game, previousGame leads from it to the second and nextGame wraps to the
    // third.
    static inline const std::vector<std::string> kTitles = {"noble_hues", "grey_jasper", "violet_garnets"};

    void SetUp() override {
        AssetLoaderTest<StageTest>::SetUp();
        // A skip in the base SetUp only returns from that function, so each level has to check for
        // itself before it goes on.
        if (IsSkipped()) return;
        GameConfig::resetInstance();
        Signals::resetForTests();
        LoaderAssets::destroyLoaderAsset();
        pf::skel::WorldClock::main().clear();
        BetLevelConfig::isFreeSpinBetLevel = false;
        FileUtil::getInstance()->init(pf::io::Storage::instance().root());
        // The built-in titles' icons as the app keeps them: stored copies, read without a download.
        const std::filesystem::path icons = pf::io::Storage::instance().root() / "game_icons";
        std::filesystem::create_directories(icons);
        for (const auto& entry : std::filesystem::directory_iterator(
                 std::filesystem::path(VELLORAN_CONTENT_DIR) / "game_icons")) {
            // copy_file throws when the target exists, so this relies on a storage root without
            // these icons.
            std::filesystem::copy_file(entry.path(), icons / entry.path().filename());
        }
        for (const std::string& id : kTitles) {
            // The factory runs when a game is built, not here, so a test may still set
            // reportsInInit after SetUp.
            GameConfig::registerGameClass(
                id, [this, id] { return std::make_shared<TestTitle>(id, &titles, reportsInInit); });
        }
        gameLayer = pf::display::Sprite::create();
        overlay = pf::display::Sprite::create();
        payTables = pf::display::Sprite::create();
        stage->addChild(gameLayer);
        stage->addChild(overlay);
        // Recording starts before any loader exists, so a signal sent as early as its constructor
        // is counted.
        record();
    }

    void TearDown() override {
        if (IsSkipped()) return;
        // The loader was given the address of the GameConfig instance, so it has to go before
        // resetInstance() below.
        loader.reset();
        recorded.disconnectAll();
        // The factories captured this fixture; empty functions take their place so that none is
        // left pointing to it.
        for (const std::string& id : kTitles) GameConfig::registerGameClass(id, {});
        LoaderAssets::destroyLoaderAsset();
        pf::skel::WorldClock::main().clear();
        GameConfig::resetInstance();
        Signals::resetForTests();
        BetLevelConfig::isFreeSpinBetLevel = false;
        AssetLoaderTest<StageTest>::TearDown();
    }

    // The catalogue: built-in entries are stored; downloadable ones when `stored`.
    static std::shared_ptr<GameData> builtIn(const std::string& id) {
        return std::make_shared<GameData>(id, GameData::PRELOADED, "1.0", "1.0");
    }
    // Without a stored version the entry is in the catalogue but not among the loaded games, so it
    // cannot be swiped or switched to.
    static std::shared_ptr<GameData> downloadable(const std::string& id, const std::string& version,
                                                  bool stored) {
        return std::make_shared<GameData>(id, GameData::DOWNLOADABLE, version,
                                          stored ? std::optional<std::string>(version) : std::nullopt);
    }
    // Sets both lists directly and may be called again within a test. Loaded games keep the
    // catalogue's order and share its entries: four built-in entries and one downloadable not
    // stored give five games and four loaded ones. A built-in id counts as loaded even if no title
    // is registered for it.
    static void catalogue(const std::vector<std::shared_ptr<GameData>>& entries) {
        GameConfig& config = GameConfig::getInstance();
        config.games = entries;
        config.loadedGames.clear();
        for (const auto& entry : entries) {
            if (entry->type() == GameData::PRELOADED || entry->isCurrentVersionLoaded()) {
                config.loadedGames.push_back(entry);
            }
        }
    }
    static void titleCatalogue() {
        catalogue({builtIn(kTitles[0]), builtIn(kTitles[1]), builtIn(kTitles[2])});
    }

    GameLoader& makeLoader(std::optional<std::string> startGame = std::nullopt) {
        // The new loader is constructed before the assignment destroys the old one, so tests that
        // make several reset the loader first; otherwise both would exist for a moment.
        loader = std::make_unique<GameLoader>(GameLoader::Definition{
            .bundleLoaders = bundleLoaders,
            .gameLayer = gameLayer,
            .loadingOverlay = overlay,
            .gameConfig = &GameConfig::getInstance(),
            .startTime = 0,
            .payTableContainer = payTables,
            .startGame = std::move(startGame),
            .rewardHandler = nullptr,
            .soundManager = nullptr,
            .preloadGame = nullptr,
        });
        return *loader;
    }

    // The start road to the shown start game: the hub, the particles and the game report.
    void startAndShow() {
        loader->start();
        SlotSignals::componentLoaded.dispatch(Components::UI);
        SlotSignals::componentLoaded.dispatch(Components::PARTICLES);
        // The game is chosen in start(), so its id can only be read afterwards, and the catalogue
        // must hold a playable game.
        ready(*loader->currentGame());
        // The count is not reset here: a test that calls this again zeroes it first. A failed
        // assertion leaves only this helper, not the test.
        ASSERT_EQ(minimalLoaderCompletes, 1);
    }

    static void ready(const std::string& id) { SlotSignals::gameLoaded.dispatch(id); }

    // The frame clock in 1/60 s frames; checks after every frame that the game layer holds at most
    // one game.
    void advance(double seconds) {
        // Time passes in whole frames, rounded up: 0.05 s is three frames, 0.01 s is one. The
        // small tolerance keeps rounding in the sum from adding a frame, such as a seventh for 0.1
        // s.
        for (double done = 0; done < seconds - 1e-9; done += 1.0 / 60) {
            pf::anim::FrameClock::main().advanceTime(1.0 / 60);
            pf::skel::WorldClock::main().advanceTime(1.0 / 60);
            ASSERT_LE(gameLayer->numChildren(), 1);
        }
    }

    // The names of the titles in the game layer.
    std::vector<std::string> layer() const {
        std::vector<std::string> names;
        for (const auto& child : gameLayer->children()) names.push_back(child->name());
        return names;
    }

    void record() {
        recorded += UpstartSignals::minimalLoaderComplete.add([this] { ++minimalLoaderCompletes; });
        recorded +=
            SlotSignals::updateCurrentGame.add([this](const std::string& id) { currentGames.push_back(id); });
        recorded += SlotSignals::enableGameButtons.add([this] { ++enables; });
        recorded += SlotSignals::disableGameButtons.add([this] { ++disables; });
        recorded += SlotSignals::slotMachineConfigLoaded.add(
            [this](const std::shared_ptr<ISlotMachineConfig>&) { ++configsLoaded; });
        recorded += SlotSignals::showGameLoadDialog.add(
            [this](const std::shared_ptr<GameData>& game) { loadDialogs.push_back(game); });
        recorded +=
            SlotSignals::sendToLoggly.add([this](const std::string& action, const pf::json::Value& data) {
                // A swipe reads "previousGame noble_hues>grey_jasper"; a missing "from" or "to"
                // leaves its side empty.
                events.push_back(action + " " + data.value("from", std::string()) + ">" +
                                 data.value("to", std::string()));
            });
        recorded += SlotSignals::updateBetLevel.add([this] { ++betLevelUpdates; });
        recorded += Signals::disposeGameIcons.add([this] { ++iconDisposals; });
    }

    // Test titles hold a pointer to this log, so it is declared before the layers and the loader
    // and destroyed after them.
    TitleLog titles;
    bool reportsInInit = false;
    std::shared_ptr<AssetBundleLoaders> bundleLoaders = std::make_shared<AssetBundleLoaders>();
    std::shared_ptr<pf::display::Sprite> gameLayer;
    std::shared_ptr<pf::display::Sprite> overlay;
    std::shared_ptr<pf::display::Sprite> payTables;
    std::unique_ptr<GameLoader> loader;

    // The counts run through the whole test, across several loaders, until the test zeroes them.
    int minimalLoaderCompletes = 0;
    int enables = 0;
    int disables = 0;
    int configsLoaded = 0;
    int betLevelUpdates = 0;
    int iconDisposals = 0;
    std::vector<std::string> currentGames;
    // A null entry records a request for the dialog without a game.
    std::vector<std::shared_ptr<GameData>> loadDialogs;
    std::vector<std::string> events;
    pf::core::ConnectionSet recorded;
};

}  // namespace velloran::test
