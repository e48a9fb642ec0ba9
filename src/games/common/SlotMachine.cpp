/*
 * Drives the spin cycle of a slot game. Button signals become spin requests, which are checked
 * against the balance and sent out as the spin signal; its listener, added in show, runs spin.
 * There the features add their pay and the result is reported before the reels start, so the
 * outcome is settled while they still turn. The reelsStopped signal ends the reel phase, and
 * spinCompletelyDone closes the cycle and may request the next spin. init must run before show,
 * since the request methods use the shared GameState it stores.
 */
#include "games/common/SlotMachine.h"

#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "common/BetLevelConfig.h"
#include "common/DebugConsole.h"
#include "common/NumberFormatUtil.h"
#include "common/ProtectedNumber.h"
#include "common/SlotSignals.h"
#include "common/SpinAmounts.h"
#include "common/Util.h"
#include "error/NotImplementedError.h"
#include "games/common/GameState.h"
#include "games/common/IFeature.h"
#include "games/common/ITopBanner.h"
#include "games/common/NearMissGate.h"
#include "games/common/SlotMachineSignals.h"
#include "games/common/paylines/WinningPayline.h"
#include "games/common/reels/IReels.h"
#include "games/common/slotmachineconfig/WinAction.h"
#include "platform/core/Random.h"
#include "platform/display/Stage.h"
#include "player/Balance.h"
#include "reward/IRewardHandler.h"

namespace velloran {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The fallback for a win factor that no configured action covers. It is built once and shared, and
// its range runs from 0 to the largest double.
std::shared_ptr<const WinAction> defaultWinAction() {
    static const auto action = std::make_shared<const WinAction>(0, false, std::numeric_limits<double>::max(),
                                                                 true, "winSmall", 0.1, 0.9, "winSmall");
    return action;
}

pf::json::Value grantJson(const FreespinGrant& grant) {
    pf::json::Value json = pf::json::Value::object();
    json["betLevel"] = grant.betLevel;
    // A used-up grant has no value and is sent as an empty JSON value rather than as 0.
    json["value"] = grant.value ? pf::json::Value(*grant.value) : pf::json::Value();
    json["rewardId"] = grant.rewardId;
    return json;
}

}  // namespace

// winFactor starts as NaN, which marks that no outcome has been calculated yet, and the reel stops
// start as three zeros.
SlotMachine::SlotMachine(std::shared_ptr<ISlotMachineConfig> machineConfig)
    : winFactor(kNaN),
      config(std::move(machineConfig)),
      reelStops(std::make_shared<std::vector<int32_t>>(3, 0)),
      slotMachineSignals(std::make_shared<SlotMachineSignals>()) {}

SlotMachine::~SlotMachine() = default;

std::shared_ptr<pf::display::DisplayObject> SlotMachine::getDisplayObject() {
    // The machine is its own display object, so it must already be owned by a shared_ptr when this
    // is called.
    return shared_from_this();
}

void SlotMachine::init(std::shared_ptr<pf::display::DisplayObjectContainer> payTableContainer,
                       std::shared_ptr<IRewardHandler> handler) {
    gameState = &GameState::getInstance();
    paytableContainer = std::move(payTableContainer);
    rewardHandler = std::move(handler);
    if (config) {
        features = config->features();
        if (features) {
            // Features receive the hub before the configuration is dispatched on it, so the
            // listeners they add in setSignals can hear that dispatch.
            for (const std::shared_ptr<IFeature>& feature : *features) {
                feature->setSignals(slotMachineSignals);
            }
        }
    }
    slotMachineSignals->slotMachineConfig.dispatch(config);
    topBannerLoaded = false;
    reelsLoaded = false;
    gameConnections_ += slotMachineSignals->topBannerLoaded.add([this](const std::shared_ptr<ITopBanner>&) {
        topBannerLoaded = true;
        loadCompleted();
    });
    if (config) {
        if (pf::display::Stage* stage = pf::display::Stage::current()) {
            stage->setColor(config->backgroundColor());
        }
    }
    freespinCheck();
}

void SlotMachine::reelsCreated() {
    // The reels and the top banner may finish in either order; whichever comes last makes
    // loadCompleted announce the game.
    reelsLoaded = true;
    loadCompleted();
}

void SlotMachine::loadCompleted() {
    if (topBannerLoaded && reelsLoaded) {
        SlotSignals::gameLoaded.dispatch(gameName);
        freespinCheck();
    }
}

void SlotMachine::setup() {
    // These listeners last until destroy, whereas the control listeners added in show are cut by
    // hide. A hidden game therefore still follows bet, balance and accounting changes.
    setupConnections_ += SlotSignals::updateBetLevel.add([this] { betChanged(); });
    setupConnections_ += SlotSignals::updateSem.add([this](int32_t count) { semaphoreChanged(count); });
    setupConnections_ += SlotSignals::togglePayTable.add([this](const std::string&) { togglePayTable(); });
    setupConnections_ += SlotSignals::paytableClosed.add([this] { isPayTableShowing = false; });
    setupConnections_ +=
        SlotSignals::updateBalance.add([this](double, const std::string&) { retryWaitingAutoSpin(); });
    // Publishes the current bet to the pay table and looks up its free spins without waiting for a
    // first bet change.
    betChanged();
}

void SlotMachine::show() {
    controlConnections_ += SlotSignals::spinButtonPressed.add([this] { press(); });
    controlConnections_ += SlotSignals::spinButtonHeld.add([this] { hold(); });
    controlConnections_ += SlotSignals::stopAutoSpin.add([this] { stopAutoSpin(); });
    controlConnections_ += SlotSignals::pauseAutoSpin.add([this] { pauseAutoSpin(); });
    controlConnections_ += SlotSignals::unpauseAutoSpin.add([this] { unpauseAutoSpin(); });
    controlConnections_ += SlotSignals::deviceRotated.add([this](double angle) { deviceRotated(angle); });
    controlConnections_ += SlotSignals::spin.add([this] { spin(); });
    controlConnections_ += SlotSignals::freespinsUpdated.add([this] { freespinCheck(); });
    playTopBanner("welcome", 0);
    if (reels) {
        reels->idle();
    }
}

void SlotMachine::hide() {
    // Runs while the control listeners are still connected, so reels in motion are told to stop
    // before the game goes deaf to the buttons.
    stopEarly();
    controlConnections_.disconnectAll();
}

void SlotMachine::destroy() {
    if (destroyed_) {
        return;
    }
    // Set before the first signal goes out, so a listener that calls destroy again returns at
    // once.
    destroyed_ = true;
    SlotSignals::closePayTable.dispatch();
    // Clearing both flags here turns the stopEarly call inside hide into a no-op: no reel stop or
    // auto-spin signal leaves a game that is being torn down.
    if (gameState) {
        gameState->isSpinning = false;
        gameState->isAutoSpinning = false;
    }
    gameConnections_.disconnectAll();
    setupConnections_.disconnectAll();
    spinCompletelyDoneCall.cancel();
    autoSpinWaiting_ = false;
    hide();
    // Cut before the reels are destroyed, so that a late reelsStopped cannot start postSpinActions
    // on a machine without reels.
    reelsStoppedConnection_.disconnect();
    if (reels) {
        reels->destroy();
    }
    if (topBanner) {
        topBanner->destroy();
    }
    reels.reset();
    topBanner.reset();
    features.reset();
    rewardHandler.reset();
    paytableContainer.reset();
    freespinsCurrentBetlevel.reset();
    payline.reset();
    spinSemaphore = 0;
    if (config) {
        config->destroy();
    }
    if (winningPayLines) {
        winningPayLines->destroy();
        winningPayLines.reset();
    }
    // Makes the token held by a running spin() false, which ends that spin at its next check.
    alive_.revoke();
}

ISlotMachine::Strips SlotMachine::getReelLayouts() const {
    // The base has no strips or outcome of its own. This method and the three after it throw until
    // a subclass overrides them; weighStops and calculateOutcome are reached as soon as a near
    // miss is due.
    throw NotImplementedError();
}

void SlotMachine::overrideReelStop(int32_t, double) {
    throw NotImplementedError();
}

void SlotMachine::calculateOutcome() {
    throw NotImplementedError();
}

void SlotMachine::weighStops() {
    throw NotImplementedError();
}

void SlotMachine::deviceRotated(double zAngle) {
    if (reels) {
        reels->moveReels(zAngle);
    }
}

double SlotMachine::currentBet() const {
    return BetLevelConfig::getBetLevelAmount();
}

bool SlotMachine::holdsFreeSpin() const {
    return freespinsCurrentBetlevel && freespinsCurrentBetlevel->value &&
           *freespinsCurrentBetlevel->value > 0;
}

// --- spin requests ------------------------------------------------------------------------------

void SlotMachine::press() {
    // During auto-spin a press ends the series and stops the running reels, but starts nothing
    // new. Otherwise it asks for a spin, which spinRequest turns into an early stop if the reels
    // are turning.
    if (gameState->isAutoSpinning) {
        stopAutoSpin();
        stopEarly();
    } else {
        spinRequest();
    }
}

void SlotMachine::hold() {
    // Holding toggles auto-spin when it is on or the machine is idle. Over a single running spin
    // it starts no series, and the request below only stops the reels early.
    if (gameState->isAutoSpinning) {
        stopAutoSpin();
    } else if (!gameState->isSpinning) {
        startAutoSpin();
    }
    spinRequest();
}

void SlotMachine::spinRequest() {
    // Remembered because the flag is cleared at once, yet a request that has to wait must put it
    // back.
    const bool wasDone = isSpinCompletelyDone;
    isSpinCompletelyDone = false;
    autoSpinWaiting_ = false;
    const double bet = currentBet();
    const double balance = Balance::currentBalance()->getValue();
    const bool free = holdsFreeSpin();
    // The balance matters only for a new paid spin. Stopping turning reels and playing a granted
    // free spin skip both checks.
    if (!gameState->isSpinning && !free) {
        if (bet > balance) {
            SlotSignals::showBuyCoinsDialog.dispatch();
            stopAutoSpin();
            return;
        }
        // Spins still being accounted may not have left the balance yet, so each reserves one bet.
        // With a bet of 100, a balance of 250 and two such spins, 300 is needed and the request is
        // held back, although one bet alone would fit.
        if (bet * (spinSemaphore + 1) > balance) {
            // Earlier spins are still being accounted. The previous spin's end stays standing, so
            // that a resume or the next accounting step can start an automatic spin again.
            isSpinCompletelyDone = wasDone || gameState->isAutoSpinning;
            // Only an automatic spin is remembered and retried later; a manual request is dropped
            // and the player presses again.
            if (gameState->isAutoSpinning) {
                autoSpinWaiting_ = true;
                DebugConsole::getInstance().debug(
                    "auto-spin waits: bet times spins being accounted exceeds balance");
            }
            return;
        }
    }
    if (!gameState->isSpinning) {
        // The spin starts through the signal rather than a direct call, so other senders of the
        // signal and this request take the same path into spin().
        SlotSignals::spin.dispatch();
    } else {
        stopEarly();
    }
}

void SlotMachine::stopEarly() {
    // gameState is null until init, so this can be called on a machine that was never initialised.
    if (gameState && gameState->isSpinning) {
        slotMachineSignals->stopReels.dispatch();
        stopReels();
    }
    if (gameState && gameState->isAutoSpinning) {
        stopAutoSpin();
    }
}

void SlotMachine::semaphoreChanged(int32_t count) {
    spinSemaphore = count;
    retryWaitingAutoSpin();
}

void SlotMachine::retryWaitingAutoSpin() {
    // Called on each accounting and balance update, so most calls must do nothing. It acts only
    // when a held-back auto-spin is still wanted, not paused, and the last spin is over;
    // spinRequest then repeats the balance checks and may set the waiting mark again.
    if (autoSpinWaiting_ && gameState->isAutoSpinning && !isAutoSpinPaused && !gameState->isSpinning &&
        isSpinCompletelyDone) {
        spinRequest();
    }
}

// --- auto-spin ----------------------------------------------------------------------------------

void SlotMachine::startAutoSpin() {
    gameState->isAutoSpinning = true;
    isAutoSpinPaused = false;
    SlotSignals::autoSpinStarted.dispatch();
}

void SlotMachine::stopAutoSpin() {
    autoSpinWaiting_ = false;
    // The stop signal goes out only on a real change, so repeated calls stay silent.
    if (gameState && gameState->isAutoSpinning) {
        gameState->isAutoSpinning = false;
        SlotSignals::autoSpinStopped.dispatch();
    }
}

void SlotMachine::pauseAutoSpin() {
    // A pause leaves isAutoSpinning on and lets the current spin finish; only the request for the
    // next one is withheld.
    isAutoSpinPaused = true;
}

void SlotMachine::unpauseAutoSpin() {
    isAutoSpinPaused = false;
    // A spin that ended during the pause requested no successor, so the resume does it. If the
    // spin is still running, spinCompletelyDone will carry on instead.
    if (isSpinCompletelyDone && gameState->isAutoSpinning && !gameState->isSpinning) {
        spinRequest();
    }
}

// --- the spin -----------------------------------------------------------------------------------

void SlotMachine::spin() {
    // A follow-up call pending from the previous spin is dropped, or it would declare this new
    // spin done too early.
    spinCompletelyDoneCall.cancel();
    if (gameState->isSpinning) {
        return;
    }
    // Raised before any signal leaves, so a spin signal sent by one of the listeners returns at
    // the check above.
    gameState->isSpinning = true;
    // A listener of the spin's signals may destroy the game; the steps after that do not run.
    const pf::core::LivenessToken alive = alive_.token();
    preSpinActions();
    if (!alive) {
        return;
    }
    evaluateOutcome();
    reportResult();
    if (!alive) {
        return;
    }
    spinReels();
}

void SlotMachine::preSpinActions() {
    SlotSignals::preSpin.dispatch();
    if (topBanner) {
        topBanner->reset();
    }
    slotMachineSignals->preSpinActions.dispatch();
}

void SlotMachine::evaluateOutcome() {
    const ISlotMachineConfig::Features* list = features.get();
    // The features' share is added on top, so winFactor must already hold this spin's own pay: NaN
    // would stay NaN, and a leftover value would be counted again.
    winFactor += NearMissGate::featuresPay(
        list, outcome, scatterOutcome ? &*scatterOutcome : nullptr, winningPositions,
        scatterWinningPositions ? &*scatterWinningPositions : nullptr, payline.get());
    const bool allowed = NearMissGate::featuresAllow(list, getLine());
    if (config && NearMissGate::nearMissDue(*config, winFactor, allowed, pf::core::Random::instance())) {
        // The stops are changed first and the outcome is then calculated from them, so what is
        // reported and shown matches the new stops.
        weighStops();
        calculateOutcome();
    }
}

void SlotMachine::reportResult() {
    const double bet = currentBet();
    bool taken = false;
    if (features) {
        for (const std::shared_ptr<IFeature>& feature : *features) {
            // Each feature is asked even after one has taken the report. A single true answer
            // suppresses both the free-spin and the normal report, and the grant is then not
            // counted down here.
            if (feature->dispatchGameResult(gameName, winFactor, bet)) {
                taken = true;
            }
        }
    }
    if (taken) {
        return;
    }
    if (holdsFreeSpin()) {
        const std::shared_ptr<FreespinGrant> grant = freespinsCurrentBetlevel;
        SlotSignals::freeSpin.dispatch(gameName, winFactor, bet, 1, 1,
                                       std::optional<std::string>(grant->rewardId));
        // Counted down after the report, since the last spin clears the grant's value and sets off
        // updates of its own.
        countFreeSpinDown();
    } else {
        SlotSignals::gameResult.dispatch(gameName, winFactor, bet);
    }
}

void SlotMachine::spinReels() {
    // Listens for the end of this one spin; postSpinActions removes the listener again.
    reelsStoppedConnection_ = SlotSignals::reelsStopped.add([this] { postSpinActions(); });
}

void SlotMachine::postSpinActions() {
    // Cleared before postSpin is dispatched, so listeners already see the machine as not spinning.
    gameState->isSpinning = false;
    SlotSignals::postSpin.dispatch();
    reelsStoppedConnection_.disconnect();
}

std::shared_ptr<const WinAction> SlotMachine::getWinAction() const {
    if (config) {
        if (const auto actions = config->winActions()) {
            // The first action whose range contains the factor wins, so list order decides where
            // ranges overlap.
            for (const std::shared_ptr<WinAction>& action : *actions) {
                if (action && action->contains(winFactor)) {
                    return action;
                }
            }
        }
    }
    return defaultWinAction();
}

void SlotMachine::showWinnings(double winAmountTime) {
    if (reels) {
        reels->reveal();
    }
    if (winFactor > 0) {
        // What the accounting credits for this factor and bet, so that WIN and COINS show the win
        // the ledger gains (a factor of 1/3 at 1,000 is paid 330).
        const double amount = SpinAmounts::of(winFactor, currentBet()).reportedWin;
        const std::string text = "YOU WIN " + NumberFormatUtil::format(amount) + " COINS!";
        if (reels) {
            reels->showWin(text, winningPositions,
                           scatterWinningPositions ? &*scatterWinningPositions : nullptr,
                           getWinAction()->action());
        }
        // The message outlasts the win count by three seconds: a winAmountTime of 2 keeps it up
        // for 5.
        SlotSignals::showMessage.dispatch(text, false, winAmountTime + 3);
        SlotSignals::showWinnings.dispatch(amount, winAmountTime);
    }
    // The hub signal is sent for losing spins as well, with an empty list standing in when there
    // is no scatter result.
    static const std::vector<ReelPosition> none;
    slotMachineSignals->showWinnings.dispatch(winFactor, winAmountTime, winningPositions,
                                              scatterWinningPositions ? *scatterWinningPositions : none,
                                              getLine());
}

void SlotMachine::playTopBanner(const std::string& label, int32_t playTimes) {
    if (topBanner) {
        topBanner->play(label, playTimes);
    }
}

void SlotMachine::spinCompletelyDone() {
    // Set before a next spin is requested, because spinRequest reads it to restore the state of a
    // request that must wait.
    isSpinCompletelyDone = true;
    spinCompletelyDoneCall.cancel();
    bool handled = false;
    if (features) {
        for (const std::shared_ptr<IFeature>& feature : *features) {
            if (feature->spinCompletelyDone()) {
                handled = true;
            }
        }
    }
    // The end of a spin's whole cycle, and what comes next, for whoever reads the log (the
    // end-to-end runs wait for it before they touch an idle machine).
    const bool autoSpinGoesOn = !handled && gameState->isAutoSpinning && !isAutoSpinPaused;
    const char* next = handled ? "a feature goes on" : autoSpinGoesOn ? "auto-spin goes on" : "idle";
    DebugConsole::getInstance().debug(std::string("spinCompletelyDone: ") + next);
    // While auto-spin is paused, neither branch runs: the reels do not go idle, and
    // unpauseAutoSpin later requests the spin.
    if (autoSpinGoesOn) {
        spinRequest();
    } else if (!handled && !gameState->isAutoSpinning && reels) {
        reels->idle();
    }
    SlotSignals::spinCompletelyDone.dispatch();
}

// --- reward free spins --------------------------------------------------------------------------

void SlotMachine::freespinCheck() {
    // Brings the held grant, the free-spin display and the message in line with the reward
    // inventory for the current bet. It runs after loading, on bet changes and, while the game is
    // shown, on freespinsUpdated.
    if (!rewardHandler) {
        return;
    }
    if (rewardHandler->hasFreespins(gameName)) {
        freespinsCurrentBetlevel = rewardHandler->getFreespins(gameName, currentBet());
        const std::shared_ptr<FreespinGrant>& grant = freespinsCurrentBetlevel;
        if (grant && grant->value && *grant->value != 0) {
            SlotSignals::showFreespins.dispatch(grantJson(*grant), true);
            SlotSignals::showMessage.dispatch(
                NumberFormatUtil::toPlainText(*grant->value) + " FREESPINS LEFT!", false);
        } else {
            SlotSignals::hideFreespins.dispatch(true);
            // There are grants for the game but no spins at this bet, so the message points the
            // player to the first bet level on offer.
            const std::vector<FreespinGrant> grants = rewardHandler->getFreespinsBetLevels(gameName);
            if (!grants.empty()) {
                const FreespinGrant& first = grants.front();
                SlotSignals::showMessage.dispatch(
                    "You have " + NumberFormatUtil::toPlainText(first.value.value_or(0)) +
                    " freespins on bet level " + NumberFormatUtil::toPlainText(first.betLevel) + "!");
            }
        }
    } else {
        // The inventory lists no grant for this game any more: an entry held from before is
        // stale and is never spent or reported.
        freespinsCurrentBetlevel.reset();
        SlotSignals::hideFreespins.dispatch(true);
        SlotSignals::resetMessage.dispatch();
    }
}

void SlotMachine::countFreeSpinDown() {
    // Requires holdsFreeSpin to be true. The local pointer keeps the grant alive if a
    // freespinsUpdated listener replaces the held one. A value of 3 becomes 2 and is announced; a
    // value of 1 reaches 0, is cleared, and ends auto-spin so that the series does not run on into
    // paid spins.
    const std::shared_ptr<FreespinGrant> grant = freespinsCurrentBetlevel;
    grant->value = *grant->value - 1;
    if (*grant->value <= 0) {
        grant->value.reset();
        SlotSignals::freespinsUpdated.dispatch();
        SlotSignals::hideFreespins.dispatch(false);
        SlotSignals::resetMessage.dispatch();
        stopAutoSpin();
    } else {
        SlotSignals::showMessage.dispatch(NumberFormatUtil::toPlainText(*grant->value) + " FREESPINS LEFT!",
                                          false);
        SlotSignals::showFreespins.dispatch(grantJson(*grant), false);
    }
}

// --- bets and pay table -------------------------------------------------------------------------

void SlotMachine::betChanged() {
    // Free spins are granted per bet level, so a new bet needs a new lookup as well as new pay
    // table amounts.
    SlotSignals::updatePayTable.dispatch(currentBet());
    freespinCheck();
}

void SlotMachine::togglePayTable() {
    // The flag is also cleared by the paytableClosed signal, so a table closed by other means
    // opens again on the next toggle.
    if (isPayTableShowing) {
        SlotSignals::closePayTable.dispatch();
        isPayTableShowing = false;
        return;
    }
    std::shared_ptr<pf::display::DisplayObject> table = createPaytable();
    if (table && paytableContainer) {
        paytableContainer->addChild(table);
    }
    payTable_ = table;
    isPayTableShowing = true;
}

}  // namespace velloran
