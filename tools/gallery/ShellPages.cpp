// The pages of the application shell: the load screen over the start picture, the game loader's
// overlay while a game is switched, and the error funnel's alerts over a game.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "VelloranMobile.h"
#include "common/Components.h"
#include "common/FileUtil.h"
#include "common/GameConfig.h"
#include "common/GameData.h"
#include "common/ILogglyClient.h"
#include "common/InstanceManager.h"
#include "common/SizeConfig.h"
#include "common/SlotSignals.h"
#include "common/loader/LoadUtil.h"
#include "components/loadscreen/Loader.h"
#include "components/loadscreen/LoaderAssets.h"
#include "error/AlertPresenter.h"
#include "error/ErrorHandler.h"
#include "error/ErrorIds.h"
#include "error/UiAlertPresenter.h"
#include "games/common/SlotMachine.h"
#include "main/GameLoader.h"
#include "platform/anim/FrameClock.h"
#include "platform/core/Clock.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/skel/WorldClock.h"
#include "tools/gallery/GalleryPages.h"

namespace velloran::gallery {

namespace {

using Keep = std::vector<std::shared_ptr<void>>;

// The whole stage as the device's screen: the root shows the start picture, the load screen
// takes its place and the busy animation turns in the top right corner.
void loadScreenPage(pf::display::Stage& stage, Keep& keep) {
    auto main = std::make_shared<pf::display::Sprite>();
    auto root = std::make_shared<VelloranMobile>(VelloranMobile::Definition{
        .fullWidth = static_cast<int32_t>(stage.stageWidth()),
        .fullHeight = static_cast<int32_t>(stage.stageHeight()),
        .dpi = 132,
        .stage = std::static_pointer_cast<pf::display::DisplayObjectContainer>(stage.shared_from_this()),
        .makeMain = [main] { return main; },
    });
    auto loader = Loader::createOn(*main);
    for (int frame = 0; frame < 120 && !LoaderAssets::getLoaderAsset(); ++frame) {
        pf::anim::FrameClock::main().advanceTime(1.0 / 60);
    }
    pf::skel::WorldClock::main().advanceTime(0.3);  // the ring part-way round
    // Cleared last: the shared animation and the screen metrics go with the page.
    keep.push_back(std::shared_ptr<void>(nullptr, [](void*) {
        LoaderAssets::destroyLoaderAsset();
        SizeConfig::resetForTests();
    }));
    keep.push_back(root);
    keep.push_back(loader);
}

// A built-in title that draws nothing: the page shows only what the loader puts over it.
class BlankTitle : public SlotMachine {
public:
    explicit BlankTitle(const std::string& id) : SlotMachine(nullptr) { gameName = id; }
    void init(std::shared_ptr<pf::display::DisplayObjectContainer>,
              std::shared_ptr<IRewardHandler>) override {}
    void show() override {}
    void destroy() override {}
    ReelLine getLine() override { return {}; }
    std::shared_ptr<pf::display::DisplayObject> createPaytable() override { return nullptr; }

protected:
    void stopReels() override {}
};

// The screen while the player switches from one game to another: the loader's black overlay with
// the target game's icon in the middle and the busy animation in the top left corner.
void gameLoadingOverlayPage(pf::display::Stage& stage, const GalleryPaths& paths, Keep& keep) {
    const auto width = static_cast<int32_t>(stage.stageWidth());
    const auto height = static_cast<int32_t>(stage.stageHeight());
    SizeConfig::measureScreen(width, height, 132);
    SizeConfig::setStageSize(width, height);
    const std::vector<std::string> titles = {"noble_hues", "grey_jasper"};
    // The icons as the app keeps them, in a storage folder of this run's own.
    const std::filesystem::path storage =
        std::filesystem::temp_directory_path() / ("velloran-gallery-overlay-" + std::to_string(::getpid()));
    std::filesystem::remove_all(storage);
    std::filesystem::create_directories(storage / "game_icons");
    for (const std::string& id : titles) {
        std::filesystem::copy_file(std::filesystem::path(paths.content) / "game_icons" / (id + "_thumb.jpg"),
                                   storage / "game_icons" / (id + "_thumb.jpg"));
    }
    FileUtil::getInstance()->init(storage);
    InstanceManager::init(FileUtil::getInstance(), LoadUtil::getInstance(), nullptr, nullptr, nullptr);
    // Cleared last: the titles, the catalogue, the animation and the screen metrics go with the page.
    keep.push_back(std::shared_ptr<void>(nullptr, [storage, titles](void*) {
        for (const std::string& id : titles) GameConfig::registerGameClass(id, {});
        GameConfig::resetInstance();
        LoaderAssets::destroyLoaderAsset();
        SizeConfig::resetForTests();
        std::error_code ignored;
        std::filesystem::remove_all(storage, ignored);
    }));

    auto busy = std::make_shared<LoaderAssets>();
    busy->loadAssets();
    for (int frame = 0; frame < 120 && !LoaderAssets::getLoaderAsset(); ++frame) {
        pf::anim::FrameClock::main().advanceTime(1.0 / 60);
    }
    GameConfig& config = GameConfig::getInstance();
    for (const std::string& id : titles) {
        GameConfig::registerGameClass(id, [id] { return std::make_shared<BlankTitle>(id); });
        auto entry = std::make_shared<GameData>(id, GameData::PRELOADED, "1.0", "1.0");
        config.games.push_back(entry);
        config.loadedGames.push_back(entry);
    }
    auto gameLayer = pf::display::Sprite::create();
    auto overlay = pf::display::Sprite::create();
    stage.addChild(gameLayer);
    stage.addChild(overlay);
    auto loader = std::make_shared<GameLoader>(GameLoader::Definition{
        .bundleLoaders = nullptr,
        .gameLayer = gameLayer,
        .loadingOverlay = overlay,
        .gameConfig = &config,
        .startTime = 0,
        .payTableContainer = pf::display::Sprite::create(),
        .startGame = std::nullopt,
        .rewardHandler = nullptr,
        .soundManager = nullptr,
        .preloadGame = nullptr,
    });
    loader->start();
    SlotSignals::componentLoaded.dispatch(Components::UI);
    SlotSignals::componentLoaded.dispatch(Components::PARTICLES);
    SlotSignals::gameLoaded.dispatch(titles[0]);
    SlotSignals::switchGame.dispatch(titles[1]);
    for (int frame = 0; frame < 120 && loader->iconContainer()->numChildren() == 0; ++frame) {
        pf::anim::FrameClock::main().advanceTime(1.0 / 60);
    }
    pf::skel::WorldClock::main().advanceTime(0.3);  // the ring part-way round
    keep.push_back(busy);
    keep.push_back(loader);
}

// The funnel's remote events go nowhere on a page.
class SilentLoggly : public ILogglyClient {
public:
    using ILogglyClient::send;
    void send(const std::string&, const pf::json::Value&, Callback) override {}
};

enum class FunnelAlert { FatalReport, MultipleSessions };

// The error funnel's alert as a player meets it: over the built-in title's reels (the page
// "osmultistep_reels" as the backdrop), in the theme's alert style, modal, on the app's pop-up
// layer, shown through the same presenter the app installs.
void funnelAlertPage(pf::display::Stage& stage, const GalleryPaths& paths, Keep& keep, FunnelAlert which) {
    for (const GalleryPage& page : galleryPages()) {
        if (page.name == "osmultistep_reels") page.build(stage, paths, keep);
    }
    auto clock = std::make_shared<pf::core::ManualClock>();
    setUpUi(stage, keep, clock);
    AlertPresenter::install(std::make_shared<UiAlertPresenter>());
    auto handler = ErrorHandler::getInstance();
    handler->setLogglyClient(std::make_shared<SilentLoggly>());
    handler->setEnvironmentSource([] { return std::string("Prod"); });
    // Runs first when the page is dropped: the alert and the funnel go before the theme.
    keep.push_back(std::shared_ptr<void>(nullptr, [](void*) {
        if (const auto& up = ErrorHandler::getInstance()->alert()) up->close();
        ErrorHandler::resetInstance();
        AlertPresenter::install(nullptr);
    }));
    if (which == FunnelAlert::FatalReport) {
        handler->handleError(true, false, ErrorIds::SNR_CROSS_UPDATE, "httpStatus", -1, 500,
                             "http://127.0.0.1/v2/crossUpdate", "", [] {});
    } else {
        handler->handleMultipleSessionsError();
    }
    advance(*clock, 100);
}

}  // namespace

std::vector<GalleryPage> shellPages() {
    return {
        {"load_screen", "the load screen over the start picture, with its busy animation",
         [](pf::display::Stage& stage, const GalleryPaths&, Keep& keep) { loadScreenPage(stage, keep); }},
        {"game_loading_overlay",
         "the game loader's overlay while a game is switched: its icon and the busy animation",
         gameLoadingOverlayPage},
        {"error_alert",
         "a spin report failed three times: the error alert over the game, RELOAD and OK (try again)",
         [](pf::display::Stage& stage, const GalleryPaths& paths, Keep& keep) {
             funnelAlertPage(stage, paths, keep, FunnelAlert::FatalReport);
         }},
        {"multiple_sessions_alert",
         "the server answered SESSION: the opaque multiple-sessions alert with its one RELOAD",
         [](pf::display::Stage& stage, const GalleryPaths& paths, Keep& keep) {
             funnelAlertPage(stage, paths, keep, FunnelAlert::MultipleSessions);
         }},
    };
}

const GalleryPageSet kShellPages{"ShellPages", shellPages};

}  // namespace velloran::gallery
