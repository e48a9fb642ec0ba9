#include "main/Main.h"

#include <cmath>
#include <utility>

#include "ane/velloranutils/VelloranUtils.h"
#include "ane/velloranutils/VelloranUtilsLogEvent.h"
#include "asset/AssetBundleLoaders.h"
#include "asset/UIAssetsFactory.h"
#include "bonus/BonusController.h"
#include "bonus/BonusDialog.h"
#include "boot/Upstart.h"
#include "common/ActionLogger.h"
#include "common/BalanceUpdateCause.h"
#include "common/ClientConfig.h"
#include "common/DebugConsole.h"
#include "common/FileUtil.h"
#include "common/FrameClockUtil.h"
#include "common/GameConfig.h"
#include "common/InstanceManager.h"
#include "common/LogglyClient.h"
#include "common/ProtectedNumber.h"
#include "common/SignalingPopUpManager.h"
#include "common/SizeConfig.h"
#include "common/SlotSignals.h"
#include "common/UpstartSignal.h"
#include "common/loader/LoadUtil.h"
#include "common/sound/SoundManager.h"
#include "components/GaffControls.h"
#include "components/MainClickArea.h"
#include "components/bigwin/BigWinWidget.h"
#include "components/bottombar/BottomBar.h"
#include "components/dialogs/DialogOpeners.h"
#include "components/dialogs/RatingController.h"
#include "components/dialogs/RatingDialog.h"
#include "components/facebook/ConnectWithFacebookDialog.h"
#include "components/facebook/FacebookRewardDialog.h"
#include "components/facebook/LoginWithFacebookDialog.h"
#include "components/gameselector/GameSelector.h"
#include "components/gameselector/LoadGameDialog.h"
#include "components/loadscreen/Loader.h"
#include "components/loadscreen/LoaderAssets.h"
#include "components/ui/UI.h"
#include "components/ui/UIDialogOpeners.h"
#include "config/DeploymentSettings.h"
#include "environmentconfig/EnvironmentConfig.h"
#include "environmentconfig/EnvironmentConfigRequest.h"
#include "error/ErrorHandler.h"
#include "events/EventFactory.h"
#include "events/EventHandler.h"
#include "games/BuiltInGames.h"
#include "level/LevelController.h"
#include "main/GameDownloads.h"
#include "main/GameLoader.h"
#include "main/LoggedCapabilities.h"
#include "network/NetworkRequest.h"
#include "network/requests/CrossUpdateRequest.h"
#include "network/requests/FreeSpinRequest.h"
#include "particlesystem/ParticleHandler.h"
#include "pickinggame/PickingGame.h"
#include "pickinggame/PickingGameController.h"
#include "platform/core/Clock.h"
#include "platform/runtime/Runtime.h"
#include "platform/skel/WorldClock.h"
#include "player/Balance.h"
#include "player/Player.h"
#include "reward/RewardController.h"
#include "reward/RewardDialogFactory.h"
#include "store/CoinController.h"
#include "store/dialogs/DailyOfferDialog.h"
#include "store/dialogs/StoreDialog.h"
#include "store/purchase/PurchaseSignals.h"
#include "theme/VelloranTheme.h"
#include "tournaments/TournamentWinAnimation.h"
#include "tournaments/TournamentsHandler.h"
#include "tracking/EventTracker.h"
#include "version/VersionCheck.h"
#include "version/VersionConfig.h"

namespace velloran {

namespace {

double nowMs() {
    return static_cast<double>(pf::core::Clock::runtime().nowMs());
}

}  // namespace

Main::Main() : clientConfig_(std::make_unique<ClientConfig>()) {
    startTime_ = nowMs();
    registerBuiltInGames();
    DebugConsole& console = DebugConsole::getInstance();

    // The remote log first, so that everything after can report: "PreMobile" marks the events sent
    // before the environment is known.
    logglyClient = LogglyClient::getInstance();
    logglyClient->init(DeploymentSettings::current().logCustomerToken(), "PreMobile");
    NetworkRequest::setLogglyClient(logglyClient);
    ActionLogger::instance().init(logglyClient);

    deviceUtils_ = VelloranUtils::getInstance();
    deviceUtils_->setLogEnabled(true);
    constructorConnections_ +=
        deviceUtils_->addEventListener(VelloranUtilsLogEvent::LOG, [](pf::core::Event& event) {
            if (auto* line = dynamic_cast<VelloranUtilsLogEvent*>(&event)) {
                DebugConsole::getInstance().debug(line->getMessage());
            }
        });

    pf::ext::SocialNetwork::instance().setLogging(true);

    player = std::make_shared<Player>();

    constructorConnections_ += SlotSignals::reload.add([this] { reloadApplication(); });
    constructorConnections_ += SlotSignals::stopApplication.add([this] { stopped_ = true; });
    constructorConnections_ +=
        SlotSignals::connectedWithFacebook.add([this](const std::string&) { reloadApplication(); });
    constructorConnections_ +=
        SlotSignals::autoSpinStarted.add([] { pf::runtime::Runtime::instance().setKeepAwake(true); });
    constructorConnections_ +=
        SlotSignals::autoSpinStopped.add([] { pf::runtime::Runtime::instance().setKeepAwake(false); });
    constructorConnections_ += SlotSignals::inactive.add([] { SlotSignals::disableGameButtons.dispatch(); });
    constructorConnections_ += SlotSignals::resume.add([this] { onResume(); });
    constructorConnections_ +=
        SlotSignals::slotMachineConfigLoaded.add([this](const std::shared_ptr<ISlotMachineConfig>& config) {
            slotMachineConfig_ = config;
            if (ui) ui->setSlotMachineConfig(config);
        });
    constructorConnections_ += SignalingPopUpManager::addedPopUp.add([this] { onPopUpAdded(); });
    constructorConnections_ +=
        SignalingPopUpManager::removedPopUp.add([this](int32_t remaining) { onPopUpRemoved(remaining); });

    errorHandler_ = ErrorHandler::getInstance();
    // Every fatal alert ends with the environment's name, also after a reload has reset the
    // configuration (the reload sets the name again).
    errorHandler_->setEnvironmentSource([] { return GameConfig::getInstance().environment.value_or(""); });
    InstanceManager::init(FileUtil::getInstance(), LoadUtil::getInstance(), errorHandler_,
                          VelloranTheme::instancePtr(), VersionConfig::getInstance());

    // The promotion handler hears every state block, from the first server answer on.
    EventHandler::getInstance();

    environmentConfigRequest_ =
        std::make_shared<EnvironmentConfigRequest>(DeploymentSettings::current().environmentServerUrl());
    constructorConnections_ += environmentConfigRequest_->completed.add(
        [this](const std::shared_ptr<EnvironmentConfig>& environment) { environmentLoaded(environment); });
    environmentConfigRequest_->load();
    console.debug("Main: environment requested");
}

Main::~Main() {
    guard_.revoke();
    resumeConnection_.disconnect();
    playerDataConnection_.disconnect();
    constructorConnections_.disconnectAll();
    playerConnections_.disconnectAll();
    spinConnections_.disconnectAll();
    paymentConnections_.disconnectAll();
    initAllConnections_.disconnectAll();
    delayedResultReplay_.disconnect();
    delayedFreespinReplay_.disconnect();
    TournamentWinAnimation::install(nullptr);
    upstart_.reset();
    versionCheck_.reset();
    eventTracker_.reset();
    // The openers of this controller's dialogs go with it.
    UIDialogOpeners::table().connectWithFacebook = nullptr;
    UIDialogOpeners::table().facebookReward = nullptr;
    // The published record is this run's player: it goes with its owner, before the statics that
    // its destruction still talks to (the log redactor).
    if (ClientConfig::player == player) {
        ClientConfig::player.reset();
    }
    // The animation clock is shared by the run: it does not stay stopped by a controller that is gone.
    if (paused_) pf::skel::WorldClock::main().setPaused(false);
}

double Main::loadTime() const {
    return nowMs() - startTime_;
}

void Main::environmentLoaded(const std::shared_ptr<EnvironmentConfig>& environment) {
    environmentConfig_ = environment;
    ClientConfig::serverUrl = environment->getServerUrl();
    GameConfig& gameConfig = GameConfig::getInstance();
    gameConfig.updateEndpointUrl();
    applyEnvironmentNames();
    DebugConsole::getInstance().debug("loadConfig");
    gameConfig.load();
    init();
}

void Main::applyEnvironmentNames() {
    GameConfig& gameConfig = GameConfig::getInstance();
    gameConfig.appId = environmentConfig_->getAppId();
    gameConfig.environment = environmentConfig_->getEnvironment();
}

void Main::init() {
    // The boot graph first: its init signal puts up the load screen and starts the bundle loaders.
    upstart_ = std::make_unique<Upstart>(*this);
    DebugConsole& console = DebugConsole::getInstance();
    console.setLogLevel(environmentConfig_->getLogLevel());

    logglyClient->init(DeploymentSettings::current().logCustomerToken(),
                       environmentConfig_->getLogglyEnvironment());
    logglyClient->send("appStart", LoggedCapabilities::toJson());

    versionCheck_ = std::make_unique<VersionCheck>(VersionCheck::Definition{
        .buildNumber = VersionConfig::getInstance()->getBuildNumber(),
        .minServerVersion = MIN_SERVER_VERSION,
        .serverUrl = ClientConfig::serverUrl,
    });
    versionCheck_->load();

    gameContainer_ = std::make_shared<pf::display::Sprite>();
    gameContainer_->setName("gameContainer");
    payTableContainer_ = std::make_shared<pf::display::Sprite>();
    payTableContainer_->setName("payTableContainer");
    const pf::runtime::Capabilities& capabilities = pf::runtime::Runtime::instance().capabilities();
    console.debug("Manufacturer: " + capabilities.manufacturer);
    console.debug("OS: " + capabilities.os);
    console.debug("Device: " + deviceUtils_->getDevice().value_or("null"));

    pf::ext::SocialNetwork::instance().init(GameConfig::getInstance().appId.value_or(""),
                                            guard_.whileAlive([this] { initFacebook(); }),
                                            ClientConfig::serverUrl + "/");

    soundManager_ = std::make_unique<SoundManager>();
    UpstartSignals::mainInitComplete.dispatch();
}

void Main::createLoader() {
    loader_ = Loader::createOn(*this);
}

void Main::initEventTracker() {
    if (!eventTracker_ && environmentConfig_) {
        eventTracker_ = std::make_unique<EventTracker>(*environmentConfig_, GameConfig::getInstance());
    }
}

void Main::setBundleLoaders(std::shared_ptr<AssetBundleLoaders> loaders) {
    bundleLoaders = std::move(loaders);
}

void Main::showUpgradeDialog() {
    if (versionCheck_) versionCheck_->showUpgradeDialog();
}

// The economy controllers come with their own parts of the app; until then these steps have
// nothing to do.

void Main::startGameLoader() {
    if (gameLoader_) gameLoader_->start();
}

void Main::showWelcomeDialog() {
    if (ui) ui->showWelcomeDialog();
}

void Main::showDailyOffer() {
    if (ui) ui->showDailyOffer();
}

std::shared_ptr<GameData> Main::notLoadedStartGame() const {
    return gameLoader_ ? gameLoader_->notLoadedStartGame() : nullptr;
}

void Main::startBonusController() {
    BonusController& bonus = BonusController::getInstance();
    bonus.start(player);
    bonus.lowFrequence();
}

void Main::initTournamentsHandler() {
    TournamentsHandler::getInstance();
}

void Main::startTournaments() {
    TournamentsHandler::getInstance().start();
}

void Main::initUI() {
    DebugConsole::getInstance().debug("initUI");
    overlayContainer_ = std::make_shared<pf::display::Sprite>();
    overlayContainer_->setName("overlayContainer");
    gameDownloads_ = std::make_unique<GameDownloads>();
    GameDownloads* downloads = gameDownloads_.get();
    // The gift controller hooks its signals before any gift dialog does; every game spends its
    // free-spin inventory.
    std::shared_ptr<RewardController> rewards = RewardController::getInstance();
    rewards->init(Balance::currentBalance() ? Balance::currentBalance()->getValue() : 0);
    // The loader first: the screen hub reports "UI" from its constructor.
    gameLoader_ = std::make_unique<GameLoader>(GameLoader::Definition{
        .bundleLoaders = bundleLoaders,
        .gameLayer = gameContainer_,
        .loadingOverlay = overlayContainer_,
        .gameConfig = &GameConfig::getInstance(),
        .startTime = startTime_,
        .payTableContainer = payTableContainer_,
        .startGame = Upstart::startGame,
        .rewardHandler = rewards,
        .soundManager = soundManager_.get(),
        .preloadGame = [downloads](const std::shared_ptr<GameData>& game) { downloads->start(game); },
    });
    GameSelector::busyAnimation = {.addAndPlayCentered = &LoaderAssets::addAndPlayCentered,
                                   .stopAndRemove = &LoaderAssets::stopAndRemove};
    // A launch link to a game that is not stored offers its download.
    UIDialogOpeners::table().loadGame = [](const std::shared_ptr<AssetBundleLoaders>& loaders,
                                           const std::shared_ptr<GameData>& game) {
        LoadGameDialog::open(loaders, game);
    };
    ui = std::make_shared<UI>(*this, environmentConfig_);
    if (!rewardDialogFactory_) rewardDialogFactory_ = std::make_unique<RewardDialogFactory>(bundleLoaders);
    UIDialogOpeners& openers = UIDialogOpeners::table();
    if (!openers.connectWithFacebook) {
        openers.connectWithFacebook = guard_.whileAlive([this] {
            connectDialog_ = std::make_shared<ConnectWithFacebookDialog>();
            connectDialog_->show();
        });
    }
    if (!openers.facebookReward) {
        openers.facebookReward = guard_.whileAlive([this] {
            rewardDialog_ = std::make_shared<FacebookRewardDialog>();
            rewardDialog_->show();
        });
    }
    // The coin store controller makes the purchase facade, which initialises the store at every
    // player load.
    CoinController::getInstance();
    StoreDialog::busyAnimation() = {.playCentered = &LoaderAssets::addAndPlayCentered,
                                    .stopAndRemove = &LoaderAssets::stopAndRemove};
    UIDialogOpeners::table().dailyOffer = [](AssetFactory&, const std::shared_ptr<Coin>& offer) {
        auto dialog = std::make_shared<DailyOfferDialog>(DialogsAssetFactory::getInstance());
        dialog->setSpecialOffer(offer);
        dialog->show();
    };
    EventHandler::getInstance().init(bundleLoaders);
    eventFactory_ = std::make_unique<EventFactory>(bundleLoaders);
    GameLoader* loader = gameLoader_.get();
    // Every spin report carries the loader's count of games shown.
    setGameSequenceSource([loader] { return loader->getGameSequenceId(); });
    clickArea_ = std::make_shared<MainClickArea>(
        MainClickAreaDef{.gameSwitchPending = [loader] { return loader->isSwitchPending(); }});
    addChild(ui);
    addChild(clickArea_);
    addChild(overlayContainer_);
    addChild(payTableContainer_);
    addGaffControls();
    ParticleHandler::getInstance().create();
    installDialogOpeners();
    // The listeners of a collected pick run in this order: the pick's next count and result, the
    // bonus controller's daily countdown, then the rating prompt, which reads the next count.
    if (!pickingGameController_) pickingGameController_ = std::make_unique<PickingGameController>();
    BonusController::getInstance();
    UIDialogOpeners::table().bonus = [](AssetFactory&) {
        std::make_shared<BonusDialog>(DialogsAssetFactory::getInstance())->show();
    };
    UIDialogOpeners::table().pickingGame = [](AssetFactory&, const UIDialogOpeners::PickingGameArgs& game) {
        auto dialog = std::make_shared<PickingGame>(DialogsAssetFactory::getInstance());
        dialog->init(game.bagsToPick, game.startValues, game.winningBags, game.bigDiamondValue).show();
    };
    ratingController_ = std::make_unique<RatingController>();
    constructorConnections_ += SlotSignals::askForRating.add([](const std::string& context) {
        if (const std::shared_ptr<AssetFactory> assets = DialogsAssetFactory::getInstance()) {
            std::make_shared<RatingDialog>(*assets, context)->show();
        }
    });
    constructorConnections_ += SlotSignals::rated.add([](int32_t rating) {
        if (const std::shared_ptr<AssetFactory> assets = DialogsAssetFactory::getInstance()) {
            std::make_shared<FeedbackDialog>(*assets, rating)->show();
        }
    });
    // Each claimed prize is shown by its animation (while the player wants it and auto-spin is off).
    TournamentWinAnimation::install(
        [](const std::shared_ptr<TournamentPrice>& prize) { TournamentWinAnimation::open(prize); });
    initAccounting();
    UpstartSignals::initUIComplete.dispatch();
}

// The developer bar, in development and staging environments only, lies over the pay table. It
// stands just above the bottom bar: over it, its pickers of five reels would cover PAY TABLE, and
// the pay table could then be closed only by a spin.
void Main::addGaffControls() {
    if (!environmentConfig_ || !GaffControls::isWanted(environmentConfig_->getEnvironment())) return;
    if (!gaffControls_) {
        gaffControls_ = GaffControls::create([this] { return gameLoader_ ? gameLoader_->game() : nullptr; });
        gaffControls_->setY(SizeConfig::STAGE_HEIGHT -
                            (GaffControls::kHeight + BottomBar::BACKGROUND_HEIGHT) *
                                SizeConfig::UI_SCALE_FACTOR);
    }
    addChild(gaffControls_);
}

void Main::initAll() {
    if (ui) ui->init(slotMachineConfig_);
    // The level is worked out afresh from the record's XP at every start and reload: the keeper
    // would otherwise add the record's XP to what it holds, and report the sum to the server.
    LevelController::getInstance().reset();
    ParticleHandler::getInstance().init();
    CoinController::getInstance().init(ui ? ui->getBundleLoader() : nullptr);
    addPaymentListeners();
    if (const std::shared_ptr<ProtectedNumber>& balance = Balance::currentBalance()) {
        SlotSignals::updateBalance.dispatch(balance->getValue(), BalanceUpdateCause::INIT);
    }
    addBalanceListeners();
    BonusController::getInstance().start(player);
    initAllConnections_ += SlotSignals::logout.add([this] { onLogout(); });
    initAllConnections_ +=
        SlotSignals::updatePromoCode.add([this](const std::string& code) { updatePromoCode(code); });
    initAllConnections_ += SlotSignals::appActivated.add([this] {
        DebugConsole::getInstance().debug("onAppActivated");
        if (!appLoadComplete_) return;
        GameConfig::getInstance().updateValues();
        // Purchases left unfinished while the app was away, unless a purchase is under way.
        PurchaseSignals::resolvePayments.dispatch(false);
    });
    initAllConnections_ += SlotSignals::appDeactivated.add([] { SlotSignals::stopAutoSpin.dispatch(); });
    if (player && !std::isnan(player->xp)) {
        SlotSignals::updateXP.dispatch(player->xp);
    }
    GameConfig::getInstance().connectedWithFacebookBonus =
        ConnectWithFacebookDialog::getConnectWithFacebookBonus(player ? player->userCategory : NAN);
    logglyClient->send(reload_ ? "reloadInitialLoaderComplete" : "initialLoaderComplete",
                       pf::json::Value{{"loadTime", loadTime()}});
    addChildAt(gameContainer_, 0);
    if (loader_) {
        loader_->stop();
        removeChild(loader_.get());
    }
    appLoadComplete_ = true;
    DebugConsole::getInstance().debug("Main.initAll - Done");
    if (soundManager_) soundManager_->dispatchIfMuted();
    if (!bigWinWidget_) {
        // One celebration of each kind for the whole run, big first: they hear their triggers from
        // now on. Idle, a widget draws nothing; a celebration shows it among the pop-ups.
        bigWinWidget_ = std::make_shared<BigWinWidget>(SizeConfig::UI_SCALE_FACTOR);
        bigWinWidget_->create(BigWinWidget::BIG_WIN);
        megaWinWidget_ = std::make_shared<BigWinWidget>(SizeConfig::UI_SCALE_FACTOR);
        megaWinWidget_->create(BigWinWidget::MEGA_WIN);
    }
    UpstartSignals::done.dispatch();
    GameConfig::getInstance().connectedWithFacebook = false;
}

}  // namespace velloran
