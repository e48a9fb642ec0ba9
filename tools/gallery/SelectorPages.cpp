// The pages of choosing and downloading games: the game selector over the whole catalogue with
// its badges, a tile while its game downloads, the game download dialog in its three states, and
// the alert of a failed download.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "GalleryPages.h"
#include "asset/AssetBundleLoaders.h"
#include "asset/UIAssetsFactory.h"
#include "common/FileUtil.h"
#include "common/GameConfig.h"
#include "common/GameData.h"
#include "common/InstanceManager.h"
#include "common/SizeConfig.h"
#include "common/SlotSignals.h"
#include "common/loader/LoadUtil.h"
#include "components/gameselector/GameSelector.h"
#include "components/gameselector/LoadGameDialog.h"
#include "error/AlertPresenter.h"
#include "error/UiAlertPresenter.h"
#include "main/GamePreloader.h"
#include "platform/core/Clock.h"
#include "platform/display/Stage.h"
#include "platform/ui/ScrollContainer.h"
#include "reward/IRewardHandler.h"
#include "ui/ThemedButton.h"

namespace velloran::gallery {

namespace {

namespace fs = std::filesystem;
using Keep = std::vector<std::shared_ptr<void>>;

// The player holds free spins of these games.
class PageRewards : public IRewardHandler {
public:
    bool hasFreespins(const std::string& game) override { return games.contains(game); }
    std::shared_ptr<FreespinGrant> getFreespins(const std::string&, double) override { return nullptr; }
    std::vector<FreespinGrant> getFreespinsBetLevels(const std::string&) override { return {}; }
    std::set<std::string> games{"ember_rush"};
};

struct Catalogue {
    std::shared_ptr<AssetBundleLoaders> loaders;
    std::shared_ptr<GameData> notStored;  // lantern_sevens, offered for download
};

// The UI set up on the stage at the app's screen metrics, and the catalogue of the stand-in
// server: the eight built-in ids, coral_tide stored, lantern_sevens not. Every icon lies in a
// storage folder of the page's own, the one of the game to download too, so that the page shows
// it under the download look (the app fetches that one from the content server).
Catalogue setUpCatalogue(pf::display::Stage& stage, const GalleryPaths& paths, Keep& keep,
                         const std::shared_ptr<pf::core::ManualClock>& clock) {
    const auto width = static_cast<int32_t>(stage.stageWidth());
    const auto height = static_cast<int32_t>(stage.stageHeight());
    SizeConfig::measureScreen(width, height, 132);
    setUpUi(stage, keep, clock);
    const fs::path storage =
        fs::temp_directory_path() / ("velloran-gallery-selector-" + std::to_string(::getpid()));
    fs::remove_all(storage);
    fs::create_directories(storage / "game_icons");
    for (const auto& entry : fs::directory_iterator(fs::path(paths.content) / "game_icons")) {
        fs::copy_file(entry.path(), storage / "game_icons" / entry.path().filename());
    }
    FileUtil::getInstance()->init(storage);
    InstanceManager::init(FileUtil::getInstance(), LoadUtil::getInstance(), nullptr, nullptr, nullptr);
    keep.insert(keep.begin() + 1, std::shared_ptr<void>(nullptr, [storage](void*) {
                    GameConfig::resetInstance();
                    SizeConfig::resetForTests();
                    std::error_code ignored;
                    fs::remove_all(storage, ignored);
                }));

    GameConfig& config = GameConfig::getInstance();
    for (const char* id : {"osmultistep", "noble_hues", "grey_jasper", "violet_garnets", "osbigsix",
                           "ember_rush", "os_velloran_2x", "prism"}) {
        config.games.push_back(std::make_shared<GameData>(id, GameData::PRELOADED, "1.0", "1.0"));
    }
    Catalogue made;
    for (const auto& [id, version] : {std::pair{"coral_tide", "1.1"}, std::pair{"lantern_sevens", "1.0"}}) {
        const fs::path icon = fs::path("games") / id / version / "icon.jpg";
        fs::create_directories((storage / icon).parent_path());
        fs::copy_file(fs::path(paths.content) / icon, storage / icon);
        config.games.push_back(std::make_shared<GameData>(id, GameData::DOWNLOADABLE, version, version));
    }
    made.notStored = config.games.back();
    config.newGames = {"lantern_sevens", "ember_rush"};
    config.hotGames = {"noble_hues", "coral_tide"};
    config.backGames = {"prism"};
    made.loaders = std::make_shared<AssetBundleLoaders>();
    keep.push_back(made.loaders);
    return made;
}

// The selector opened by CHANGE SLOT, its icons in; `progress` above 0 shows lantern_sevens' tile
// that far into its download.
void selectorPage(pf::display::Stage& stage, const GalleryPaths& paths, Keep& keep, double progress) {
    auto clock = std::make_shared<pf::core::ManualClock>();
    const Catalogue catalogue = setUpCatalogue(stage, paths, keep, clock);
    auto rewards = std::make_shared<PageRewards>();
    auto selector = std::make_shared<GameSelector>(
        GameSelector::Definition{.bundleLoaders = catalogue.loaders,
                                 .assetFactory = UIAssetsFactory::getInstance(),
                                 .rewardHandler = rewards,
                                 .gameConfig = nullptr});
    // The icon files were listed while the game counted as stored; now it is one to download.
    catalogue.notStored->setLoadedVersion(std::nullopt);
    keep.push_back(selector);
    keep.push_back(rewards);
    selector->show();
    for (int frame = 0; frame < 120 && !selector->iconsCreated(); ++frame) advance(*clock, 10);
    if (progress > 0) {
        SlotSignals::preloadGame.dispatch(catalogue.notStored);
        SlotSignals::preloadProgress.dispatch(catalogue.notStored, progress);
        // Scrolled down to the last row, where the tile is.
        selector->content()->validate();
        selector->scrollArea()->validate();
        selector->scrollArea()->setVerticalScrollPosition(
            selector->scrollArea()->maxVerticalScrollPosition());
    }
    keep.insert(keep.begin() + 2, std::shared_ptr<void>(nullptr, [selector](void*) { selector->close(); }));
}

enum class DialogState { offered, downloading, stored };

void loadGameDialogPage(pf::display::Stage& stage, const GalleryPaths& paths, Keep& keep, DialogState state) {
    auto clock = std::make_shared<pf::core::ManualClock>();
    const Catalogue catalogue = setUpCatalogue(stage, paths, keep, clock);
    caption(stage, "Game download dialog",
            state == DialogState::offered       ? "a launch link named a game that is not stored"
            : state == DialogState::downloading ? "DOWNLOAD pressed: the icon uncovered to 40 %"
                                                : "the game is stored: PLAY starts it");
    auto dialog = std::make_shared<LoadGameDialog>(catalogue.notStored);
    keep.push_back(dialog);
    dialog->show();
    catalogue.notStored->setLoadedVersion(std::nullopt);
    for (int frame = 0; frame < 60 && !dialog->gameIcon(); ++frame) advance(*clock, 10);
    if (state != DialogState::offered) {
        dialog->button()->onTriggered.dispatch();
        SlotSignals::preloadProgress.dispatch(catalogue.notStored, 0.4);
    }
    if (state == DialogState::stored) {
        catalogue.notStored->setLoadedVersion("1.0");
        SlotSignals::preloadGameComplete.dispatch(catalogue.notStored);
    }
    dialog->validate();
    keep.insert(keep.begin() + 2,
                std::shared_ptr<void>(nullptr, [dialog](void*) { dialog->closeByButton(); }));
}

// A download whose game cannot be fetched, over the selector it was started from.
void failedDownloadPage(pf::display::Stage& stage, const GalleryPaths& paths, Keep& keep) {
    selectorPage(stage, paths, keep, 0);
    auto clock = std::make_shared<pf::core::ManualClock>();
    pf::core::Clock::setRuntime(clock);
    AlertPresenter::install(std::make_shared<UiAlertPresenter>());
    keep.insert(keep.begin(),
                std::shared_ptr<void>(nullptr, [](void*) { AlertPresenter::install(nullptr); }));
    // A game id the storage layer refuses: the download fails on the next turn, as any failure would.
    auto preloader = std::make_shared<GamePreloader>(
        std::make_shared<GameData>("../lantern_sevens", GameData::DOWNLOADABLE, "1.0"),
        GamePreloader::Services{.fileUtil = InstanceManager::fileUtil(),
                                .loadUtil = InstanceManager::loadUtil(),
                                .errorHandler = nullptr,
                                .configFileName = "config.bin",
                                .useEncryption = true,
                                .configKey = "",
                                .maxGameBytes = GamePreloader::MAX_GAME_BYTES});
    keep.push_back(preloader);
    preloader->preloadGame();
    advance(*clock, 20);
}

}  // namespace

std::vector<GalleryPage> selectorPages() {
    return {
        {"game_selector",
         "CHANGE SLOT: every game of the catalogue, NEW / HOT / BACK badges, FREE SPIN, a game to download",
         [](pf::display::Stage& stage, const GalleryPaths& paths, Keep& keep) {
             selectorPage(stage, paths, keep, 0);
         }},
        {"game_selector_downloading",
         "a tile 40 % into its download: the overlay uncovers the icon from the top",
         [](pf::display::Stage& stage, const GalleryPaths& paths, Keep& keep) {
             selectorPage(stage, paths, keep, 0.4);
         }},
        {"load_game_dialog_offered", "the game download dialog as it opens",
         [](pf::display::Stage& stage, const GalleryPaths& paths, Keep& keep) {
             loadGameDialogPage(stage, paths, keep, DialogState::offered);
         }},
        {"load_game_dialog_downloading", "the game download dialog while the game downloads",
         [](pf::display::Stage& stage, const GalleryPaths& paths, Keep& keep) {
             loadGameDialogPage(stage, paths, keep, DialogState::downloading);
         }},
        {"load_game_dialog_stored", "the game download dialog once the game is stored",
         [](pf::display::Stage& stage, const GalleryPaths& paths, Keep& keep) {
             loadGameDialogPage(stage, paths, keep, DialogState::stored);
         }},
        {"game_download_failed_alert", "a download failed: the alert over the selector, with its one OK",
         failedDownloadPage},
    };
}

const GalleryPageSet kSelectorPages{"SelectorPages", selectorPages};

}  // namespace velloran::gallery
