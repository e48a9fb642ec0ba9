/*
 * Runs the start of the app as named steps, each tied to the signals it must wait for, so the
 * order follows from the signals and not from the order in the list. The constructor wires the
 * steps and then dispatches init, which sets off the first ones. Requirements made with
 * requireOnce are heard once, while those made with require can fire again, which lets login,
 * player and game loading repeat after reset() without building the UI again. Steps that never ran
 * are logged when the app exits.
 */
#include "boot/Upstart.h"

#include <algorithm>

#include "asset/AssetBundleLoaders.h"
#include "boot/IMain.h"
#include "common/ClientConfig.h"
#include "common/DebugConsole.h"
#include "common/GameConfig.h"
#include "common/SlotSignals.h"
#include "common/UpstartSignal.h"
#include "components/facebook/ConnectWithFacebookController.h"
#include "events/PlayerEvent.h"
#include "keepAlive/KeepAlive.h"
#include "level/LevelController.h"
#include "network/StateBlock.h"
#include "platform/runtime/Runtime.h"
#include "player/Player.h"
#include "preferences/UserPreferences.h"
#include "theme/VelloranTheme.h"

namespace velloran {

namespace {
using S = UpstartSignals;
}  // namespace

Upstart::Upstart(IMain& main)
    : main_(main), connectWithFacebookController_(std::make_unique<ConnectWithFacebookController>()) {
    wire();
    // The gifts of a state block reach the app once the start is done.
    StateBlock::setStartupDone([] { return S::done.isDispatched(); });
    connections_ += pf::runtime::Runtime::instance().exiting.add(
        [this](pf::runtime::ExitingEvent&) { logStalledSteps(); });
    // Dispatched last, once the steps waiting for it are wired and the exit listener is in place.
    S::init.dispatch();
}

Upstart::~Upstart() {
    connections_.disconnectAll();
}

// Steps are held by pointer, so the returned reference stays valid while the vector grows;
// loadPlayer_ relies on this.
UpstartStep& Upstart::addStep(const std::string& name) {
    steps_.push_back(std::make_unique<UpstartStep>(name));
    return *steps_.back();
}

void Upstart::wire() {
    // 1
    addStep("addLoader").requireOnce(S::init).execute([this] {
        // Waits for the app to be active. The connection is kept so that the destructor can cut a
        // call still outstanding, which holds a plain this.
        connections_ += pf::runtime::Runtime::instance().runWhenActive([this] { main_.createLoader(); });
    });
    // 2
    addStep("initEventTracker")
        .requireOnce(S::configLoaded)
        .requireOnce(S::minimalLoaderComplete)
        .execute([this] { main_.initEventTracker(); });
    // 3
    addStep("initBundleLoaders").requireOnce(S::init).execute([this] {
        // The three signals handed over are the ones the theme, upgrade and UI steps wait for, so
        // those steps follow from the loading itself.
        main_.setBundleLoaders(AssetBundleLoaders::createAppLoaders(S::uiAssetsLoaded, S::themeAssetsLoaded,
                                                                    S::dialogAssetsLoaded));
        // Sent after the loaders are handed to main, so a listener can already fetch them there.
        S::bundleLoadersCreated.dispatch();
    });
    // 4
    addStep("initTheme").requireOnce(S::themeAssetsLoaded).execute([this] {
        // Without loaders the theme is left uninitialised, but the debug console still starts.
        if (std::shared_ptr<AssetBundleLoaders> loaders = main_.getBundleLoaders()) {
            VelloranTheme::getInstance().init(*loaders);
        }
        DebugConsole::getInstance().init();
    });
    // 5
    addStep("upgradePrompt")
        .requireOnce(S::uiAssetsLoaded)
        .requireOnce(S::configLoaded)
        .requireOnce(S::versionCheckLoaded)
        .execute([this] { main_.showUpgradeDialog(); });
    // 6
    addStep("loginToFacebookBecauseOfMerge")
        .requireOnce(S::initFacebookComplete)
        .requireOnce(S::themeLoaded)
        .requireOnce(S::versionCheckComplete)
        .execute([this] { connectWithFacebookController_->checkIfMergeAccountIsOngoing(); });
    // 7
    addStep("initUI")
        .requireOnce(S::mainInitComplete)
        .requireOnce(S::uiAssetsLoaded)
        .requireOnce(S::dialogAssetsLoaded)
        .requireOnce(S::themeLoaded)
        .requireOnce(S::themeAssetsLoaded)
        .requireOnce(S::checkedMergedAccounts)
        .execute([this] { main_.initUI(); });
    // 8
    addStep("startControllers")
        .requireOnce(S::playerLoaded)
        .requireOnce(S::configLoaded)
        .requireOnce(S::done)
        .execute([this] { startControllers(); });
    // 9
    addStep("mergeAccounts")
        .requireOnce(S::initUIComplete)
        .requireOnce(S::initFacebookComplete)
        .execute([this] { connectWithFacebookController_->mergeAccounts(); });
    // 10
    addStep("login")
        .requireOnce(S::initUIComplete)
        .requireOnce(S::mergedAccounts)
        .require(S::initFacebookComplete)
        .execute([this] { main_.login(); });
    // 11
    loadPlayer_ =
        &addStep("loadPlayer").requireOnce(S::configLoaded).require(S::loginComplete).execute([this] {
            main_.loadPlayer();
        });
    // 12
    addStep("loadGame").require(S::playerLoaded).execute([this] { main_.startGameLoader(); });
    // 13
    addStep("initAll")
        .requireOnce(S::versionCheckComplete)
        .require(S::minimalLoaderComplete)
        .require(S::playerLoaded)
        .execute([this] {
            // Both persistent triggers may fire for one load (the game loader answers from inside
            // the dispatch of playerLoaded when the game is still built): one initAll per load.
            if (initAllDone_) return;
            // Set before the call, because initAll() dispatches signals and a trigger firing from
            // inside it must find the flag already set. reset() clears it for the next load.
            initAllDone_ = true;
            main_.initAll();
        });
    // 14
    addStep("showWelcomeScreen").require(S::done).execute([this] { showWelcomeScreen(); });
    // 15
    addStep("showPickingGame").require(S::welcomeScreenShown).execute([] {
        SlotSignals::checkPickingGame.dispatch();
    });
    // Keeps the latest start event for showSplash(), which may run much later.
    connections_ += SlotSignals::setStartEvent.add(
        [this](const std::shared_ptr<PlayerEvent>& event) { startEvent_ = event; });
    // 16
    addStep("showSplash")
        .requireOnce(S::handleStartEventComplete)
        .requireOnce(S::storeInitialized)
        .require(S::pickingGameComplete)
        .execute([this] { showSplash(); });
    // 17
    addStep("initTournamentsHandler").require(S::loginComplete).execute([this] {
        main_.initTournamentsHandler();
    });
    // 18
    addStep("startKeepAlive").requireOnce(S::loginComplete).require(S::done).execute([this] {
        main_.startTournaments();
        // Called only so that the instance exists before the signal below goes out; the result is
        // not needed.
        KeepAlive::getInstance();
        SlotSignals::enableKeepAlive.dispatch();
    });
}

void Upstart::startControllers() {
    main_.startBonusController();
    LevelController::getInstance().reset();
    // Skipped without a player record, while the signal that the controllers are ready is still
    // sent.
    if (ClientConfig::player) SlotSignals::updateXP.dispatch(ClientConfig::player->xp);
    S::controllersInitialized.dispatch();
}

void Upstart::showWelcomeScreen() {
    const std::shared_ptr<Player>& player = ClientConfig::player;
    // Exactly one path is taken: a first session gets the welcome dialog, a connected player the
    // reward, and everyone else goes straight on.
    if (player && player->numberOfSessions == 1) {
        SlotSignals::sendToLoggly.dispatch("newPlayer", pf::json::Value());
        main_.showWelcomeDialog();
    } else if (GameConfig::getInstance().connectedWithFacebook) {
        SlotSignals::showFacebookReward.dispatch();
    } else {
        // Nothing is shown on this path, so the step's completion is reported here; otherwise
        // showSplash would go on waiting for it.
        S::pickingGameComplete.dispatch();
    }
}

// Picks a single branch by priority: start reward, rating prompt, splash event, game load dialog,
// and last the daily offer. Only the last branch can do two things, passing on a start event as
// well as showing the offer.
void Upstart::showSplash() {
    DebugConsole& console = DebugConsole::getInstance();
    console.debug("showSplash");
    double splashShown = 0;
    // The stored count is looked up only when the event sets a limit. With a limit of 3, a count
    // of 2 still allows the splash and a count of 3 does not; without a limit the count plays no
    // part.
    if (startEvent_ && startEvent_->splashDisplayCount) {
        splashShown = UserPreferences::getInstance().getEventDisplayCount(startEvent_->id);
    }
    const std::shared_ptr<Player>& player = ClientConfig::player;
    if (startReward) {
        console.debug("Show start reward");
        // Copied and cleared before the dispatch, so the reward is handed out once from here and a
        // later run moves on to the next branch.
        const std::string reward = *startReward;
        startReward.reset();
        SlotSignals::getReward.dispatch(reward);
    } else if (player && player->shouldAskForRating() &&
               (player->backAfterWinningSession || player->numberOfSessions == 3)) {
        SlotSignals::askForRating.dispatch("startup");
    } else if (startEvent_ && startEvent_->hasFeature("splash") &&
               (!startEvent_->splashDisplayCount || splashShown < *startEvent_->splashDisplayCount)) {
        console.debug("show start event");
        SlotSignals::createEvent.dispatch("splash", startEvent_);
    } else if (std::shared_ptr<GameData> game = main_.notLoadedStartGame()) {
        console.debug("show game load dialog");
        SlotSignals::showGameLoadDialog.dispatch(game);
    } else {
        if (startEvent_) {
            console.debug("dispatch startEvent");
            SlotSignals::event.dispatch(startEvent_);
        }
        console.debug("showDailyOffer");
        main_.showDailyOffer();
    }
}

void Upstart::reset() {
    // Only signals that a reload brings again are cleared. Those for the assets, the theme, the
    // version check and the finished UI keep their state, so the steps of a reload still find them
    // met.
    for (UpstartSignal* signal :
         {&S::configLoaded, &S::storeInitialized, &S::pickingGameComplete, &S::welcomeScreenShown,
          &S::loginComplete, &S::initFacebookComplete, &S::uiLoaded, &S::playerLoaded,
          &S::minimalLoaderComplete, &S::handleStartEventComplete, &S::done}) {
        signal->setIsDispatched(false);
    }
    // The step listens for configLoaded just once, so it is armed again here; the player record
    // then waits for the newly loaded config as well as for the login.
    loadPlayer_->requireOnceAgain(S::configLoaded);
    initAllDone_ = false;
}

// An absent parameter leaves the earlier value in place. A present one is stored before its signal
// goes out, so a listener that reads the field sees the new value.
void Upstart::setStartParameters(const StartParameters& parameters) {
    if (parameters.reward) {
        startReward = parameters.reward;
        SlotSignals::getReward.dispatch(*parameters.reward);
    }
    if (parameters.game) {
        startGame = parameters.game;
        SlotSignals::switchGame.dispatch(*parameters.game);
    }
    if (parameters.promoCode) {
        startPromoCode = parameters.promoCode;
        SlotSignals::updatePromoCode.dispatch(*parameters.promoCode);
    }
}

std::vector<std::string> Upstart::stalledSteps() const {
    std::vector<std::string> lines;
    for (const std::unique_ptr<UpstartStep>& step : steps_) {
        // One run is enough to leave a step out, even if it is waiting to run again after reset().
        if (step->runs() > 0) continue;
        std::string line = step->name() + " waits for";
        const std::vector<UpstartSignal*> missing = step->missing();
        for (std::size_t i = 0; i < missing.size(); ++i) {
            // Joins the names into one line, such as "login waits for A, B" when two signals are
            // missing.
            line += (i == 0 ? " " : ", ") + missing[i]->name();
        }
        // Every requirement met, but the trigger that would run it is spent (a one-shot trigger
        // heard its signal before the rest had come).
        if (missing.empty()) line += " a signal it no longer listens to";
        lines.push_back(std::move(line));
    }
    return lines;
}

void Upstart::logStalledSteps() const {
    const std::vector<std::string> lines = stalledSteps();
    // Logs nothing at all when every step has run at least once.
    if (lines.empty()) return;
    DebugConsole& console = DebugConsole::getInstance();
    console.warn("Boot steps that never ran: " + std::to_string(lines.size()));
    for (const std::string& line : lines) console.warn("  " + line);
}

// Clears just the stored start parameters; the dispatched state of the signals is left as it is.
void Upstart::resetForTests() {
    startGame.reset();
    startReward.reset();
    startPromoCode.reset();
}

}  // namespace velloran
