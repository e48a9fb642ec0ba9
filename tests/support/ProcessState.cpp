/*
 * Clears the app's process-wide state in one fixed sequence of static calls. Objects that call
 * others go before the ones they call, so whatever a reset sets off still finds its target in
 * place. Nothing is passed in or returned, and no step checks whether there is something to clear.
 * A new singleton, seam or hub needs its own line here, placed above everything it may reach while
 * it goes and below everything that may reach it; otherwise its state leaks from one test case
 * into the next.
 */
#include "tests/support/ProcessState.h"

#include "ane/velloranutils/VelloranUtils.h"
#include "asset/EmbeddedAsset.h"
#include "asset/UIAssetsFactory.h"
#include "bonus/BonusController.h"
#include "bonus/IBonusController.h"
#include "boot/Upstart.h"
#include "common/ActionLogger.h"
#include "common/BetLevelConfig.h"
#include "common/ClientConfig.h"
#include "common/DebugConsole.h"
#include "common/FileUtil.h"
#include "common/GameConfig.h"
#include "common/InstanceManager.h"
#include "common/LogRedactor.h"
#include "common/LoggedPlayer.h"
#include "common/LogglyClient.h"
#include "common/SignalingPopUpManager.h"
#include "common/Signals.h"
#include "common/SizeConfig.h"
#include "common/SlotSignals.h"
#include "common/UpstartSignal.h"
#include "common/Util.h"
#include "common/loader/LoadUtil.h"
#include "common/sound/SoundPlayer.h"
#include "components/loadscreen/LoaderAssets.h"
#include "components/ui/UIDialogOpeners.h"
#include "config/DeploymentSettings.h"
#include "error/AlertPresenter.h"
#include "error/ErrorHandler.h"
#include "events/EventHandler.h"
#include "events/IEventHandler.h"
#include "events/IEventImageLoader.h"
#include "games/common/GameState.h"
#include "games/common/reels/ReelEase.h"
#include "keepAlive/KeepAlive.h"
#include "level/LevelController.h"
#include "network/NetworkRequest.h"
#include "network/SessionNetworkRequest.h"
#include "network/SessionPlayer.h"
#include "network/StateBlock.h"
#include "network/requests/UpdateBalanceRequest.h"
#include "particlesystem/ParticleHandler.h"
#include "platform/anim/FrameClock.h"
#include "platform/anim/Transitions.h"
#include "platform/core/CallbackGuard.h"
#include "platform/core/Clock.h"
#include "platform/core/Random.h"
#include "platform/ext/ExtensionContext.h"
#include "platform/ext/InAppPurchase.h"
#include "platform/ext/NetworkState.h"
#include "platform/ext/SocialNetwork.h"
#include "platform/io/Storage.h"
#include "platform/net/HttpClient.h"
#include "platform/runtime/Runtime.h"
#include "platform/sound/SoundSystem.h"
#include "platform/ui/PopUpManager.h"
#include "platform/ui/StyleNameTheme.h"
#include "player/Balance.h"
#include "player/Player.h"
#include "preferences/UserPreferences.h"
#include "reward/RewardController.h"
#include "store/CoinController.h"
#include "store/purchase/PurchaseSignals.h"
#include "theme/VelloranTheme.h"
#include "tournaments/ProfilePictureCache.h"
#include "tournaments/TournamentWinAnimation.h"
#include "tournaments/TournamentsHandler.h"
#include "tracking/EventTracker.h"
#include "ui/BalanceContainerFactory.h"
#include "version/VersionConfig.h"

namespace velloran::test {

// Fixtures run this both before and after a test, so every call has to work when nothing was
// installed and when it is repeated at once. Nothing is caught here: an exception from one step
// would skip all the steps after it.
void resetAll() {
    // What calls out: a cancelled call still reports to the services below.
    pf::net::HttpClient::setInstance(nullptr);
    // NetworkRequest lets go of its log client here, well before LogglyClient itself is reset
    // among the core services.
    NetworkRequest::setLogglyClient(nullptr);
    SessionNetworkRequest::setKeySource(nullptr);

    // The seams and controllers that hold app objects.
    EventHandler::resetForTests();
    // Two calls for one service: the line above resets the concrete class, this one empties the
    // interface's seam, where a test may have installed a double. The bonus controller below is
    // handled the same way.
    IEventHandler::install(nullptr);
    BonusController::resetInstance();
    IBonusController::install(nullptr);
    TournamentWinAnimation::install(nullptr);
    IEventImageLoader::install(nullptr);
    KeepAlive::resetInstance();
    RewardController::resetInstance();
    pf::ext::SocialNetwork::setInstance(nullptr);
    VelloranUtils::resetInstance();
    pf::ext::ExtensionContext::uninstallAll();
    pf::ext::NetworkState::setInstance(nullptr);
    Upstart::resetForTests();
    VelloranTheme::resetForTests();
    pf::anim::FrameClock::main().reset();
    EmbeddedAsset::setResourceRoot({});

    // The game and player state, and the factories and caches of the screen.
    GameConfig::resetInstance();
    UpstartSignals::resetForTests();
    GameState::resetForTests();
    UpdateBalanceRequest::resetForTests();
    Balance::resetForTests();
    // A static member cleared directly, so another static added to Player would need a line of its
    // own.
    Player::myPlayerId.reset();
    // Listeners are cleared per hub type. The SlotSignals and Signals hubs keep theirs until the
    // core services go, further down.
    HubRegistry<EventTracker>::removeAllListeners();
    StateBlock::reset();
    SessionPlayer::reset();
    FileUtil::resetInstance();
    LoadUtil::resetInstance();
    // Puts default settings in place instead of null, so code that reads them before a test sets
    // its own still finds an object.
    DeploymentSettings::setCurrent(DeploymentSettings());
    ParticleHandler::resetInstance();
    BetLevelConfig::resetForTests();
    LevelController::resetInstance();
    TournamentsHandler::resetForTests();
    ProfilePictureCache::resetForTests();
    CoinController::resetInstance();
    PurchaseSignals::resetForTests();
    pf::ext::InAppPurchase::setInstance(nullptr);
    UIDialogOpeners::resetForTests();
    BalanceContainerFactory::resetInstance();
    SoundPlayer::resetInstance();
    pf::sound::SoundSystem::setInstance(nullptr);
    UIAssetsFactory::resetInstance();
    DialogsAssetFactory::resetInstance();
    LoaderAssets::destroyLoaderAsset();
    ReelEase::destroy();
    pf::ui::PopUpManager::resetForTests();
    SignalingPopUpManager::resetForTests();
    pf::ui::StyleNameTheme::setCurrent(nullptr);
    pf::anim::Transitions::resetToBuiltIns();
    SizeConfig::resetForTests();
    VersionConfig::resetForTests();
    Util::resetForTests();
    pf::core::Random::setInstance(nullptr);

    // The core services, which the objects above report to while they go.
    ActionLogger::resetInstance();
    ErrorHandler::resetInstance();
    LogglyClient::resetInstance();
    UserPreferences::resetInstance();
    DebugConsole::resetInstance();
    InstanceManager::resetForTests();
    HubRegistry<SlotSignals>::removeAllListeners();
    HubRegistry<Signals>::removeAllListeners();
    // Stays below the resets of the loggers and the error handler, so the secrets are still
    // registered while those send their last messages.
    LogRedactor::clearSecrets();
    LoggedPlayer::reset();
    ClientConfig::resetForTests();
    AlertPresenter::install(nullptr);
    // Last of this group, so an exception from a callback that the resets above set off still
    // reaches the installed handler.
    pf::core::setUncaughtHandler(nullptr);

    // What everything above may still touch.
    pf::runtime::Runtime::resetInstance();
    // Storage stays set until the runtime is gone, so work that ends with the runtime can still
    // reach it.
    pf::io::Storage::setInstance(nullptr);
    pf::core::Clock::setRuntime(nullptr);
}

}  // namespace velloran::test
