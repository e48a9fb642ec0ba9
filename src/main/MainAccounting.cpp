// The accounting half of Main: every spin is accounted when the slot machine announces its result,
// before the reels move (the wager leaves the balance, the report goes to the server, the win and
// the experience points are added); the count of spins whose presentation has not ended; the
// server's answers that replace the balance (bonuses, the daily pick, purchases, tournament
// prizes, balance pushes); and the answers to spin reports, held back while the reels turn. A
// refused report is the one answer that moves the balance: once every balance call is answered and
// no spin runs, the balance is read again from the server.
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "bonus/IBonusController.h"
#include "common/BalanceUpdateCause.h"
#include "common/DebugConsole.h"
#include "common/GameConfig.h"
#include "common/LogglyClient.h"
#include "common/NumberFormatUtil.h"
#include "common/ProtectedNumber.h"
#include "common/SlotSignals.h"
#include "common/SpinAmounts.h"
#include "events/IEventHandler.h"
#include "games/common/GameState.h"
#include "level/LevelController.h"
#include "main/Main.h"
#include "network/requests/CrossUpdateRequest.h"
#include "network/requests/FreeSpinRequest.h"
#include "network/requests/UpdateBalanceRequest.h"
#include "platform/skel/WorldClock.h"
#include "player/Balance.h"
#include "player/Player.h"
#include "preferences/UserPreferences.h"
#include "store/purchase/PurchaseResponse.h"
#include "tournaments/TournamentPrice.h"
#include "tournaments/TournamentWinAnimation.h"
#include "tracking/EventTracker.h"

namespace velloran {

namespace {

// Answers held during one spin: far more than the reports one spin can have outstanding. Past it
// the newest are dropped (they only refresh the wager of the remote events).
constexpr std::size_t MAX_HELD_ANSWERS = 256;

double currentBalance() {
    return Balance::currentBalance()->getValue();
}

bool isOk(const pf::json::Value& answer) {
    if (!answer.is_object()) return false;
    const auto result = answer.find("result");
    return result != answer.end() && result->is_string() && result->get<std::string>() == "OK";
}

bool storable(double amount) {
    return std::isfinite(amount) && std::fabs(amount) <= static_cast<double>(ProtectedNumber::MAX_VALUE);
}

// The value of an answer's masked number, or none when it is absent or does not read back as a
// whole number in the masked numbers' range (a balance is then left as it is).
std::optional<double> maskedAmount(const pf::json::Value& answer, const char* key) {
    const auto field = answer.find(key);
    if (field == answer.end() || field->is_null()) return std::nullopt;
    try {
        const double value = ProtectedNumber::fromJson(*field).getValue();
        if (storable(value)) return value;
    } catch (const std::range_error&) {
    }
    DebugConsole::getInstance().error(std::string("unreadable masked number in ") + key);
    return std::nullopt;
}

// The slot machine's win factor as the accounting takes it: a factor that is not a number, or is
// negative, pays nothing.
double acceptedWinFactor(double winFactor) {
    if (std::isfinite(winFactor) && winFactor >= 0) return winFactor;
    DebugConsole::getInstance().error("win factor " + NumberFormatUtil::toPlainText(winFactor) +
                                      " counted as 0");
    return 0;
}

// Whether a spin of that wager and win can be accounted: the wager is a whole, non-negative
// amount and the balance stays in the masked numbers' range.
bool accountable(double wager, const SpinAmounts& amounts, double balance) {
    if (!std::isfinite(wager) || wager < 0) {
        DebugConsole::getInstance().error("refused a spin with the wager " +
                                          NumberFormatUtil::toPlainText(wager));
        return false;
    }
    if (!storable(balance - wager + amounts.reportedWin)) {
        DebugConsole::getInstance().error("refused a spin whose win leaves the balance out of range");
        return false;
    }
    return true;
}

}  // namespace

bool Main::isWinningSession() const {
    return currentBalance() - Balance::sessionBalance()->getValue() > 0;
}

void Main::setGameSequenceSource(std::function<int32_t()> source) {
    gameSequenceSource_ = std::move(source);
}

int32_t Main::gameSequenceId() const {
    return gameSequenceSource_ ? gameSequenceSource_() : 1;
}

void Main::initAccounting() {
    crossUpdate_ = std::make_unique<CrossUpdateRequest>();
    freeSpinRequest_ = std::make_unique<FreeSpinRequest>();
    constructorConnections_ += UpdateBalanceRequest::settled.add([this] { rereadBalanceWhenSettled(); });
    constructorConnections_ +=
        UpdateBalanceRequest::endedWhileHeld.add([this] { rereadBalanceWhenSettled(); });
    constructorConnections_ +=
        SlotSignals::tournamentPriceClaimed.add([this](const std::shared_ptr<TournamentPrice>& prize) {
            if (prize) onTournamentPriceClaimed(prize);
        });
}

void Main::addPaymentListeners() {
    paymentConnections_ += SlotSignals::paymentPerformed.add([](double price, const std::string& currency) {
        EventTracker::trackPurchaseSignal.dispatch(price, currency, GameConfig::getInstance().newPlayer);
    });
    paymentConnections_ +=
        SlotSignals::paymentDone.add([this](const std::shared_ptr<PurchaseResponse>& response) {
            if (response) onPaymentVerified(response, false);
        });
    paymentConnections_ +=
        SlotSignals::paymentRestored.add([this](const std::shared_ptr<PurchaseResponse>& response) {
            if (response) onPaymentVerified(response, true);
        });
    paymentConnections_ += SlotSignals::paymentFailed.add(
        [](const std::string& reason) { EventTracker::trackFailedPurchaseSignal.dispatch(reason); });
}

void Main::addBalanceListeners() {
    initAllConnections_ +=
        SlotSignals::updateCurrentBalance.add([](const std::shared_ptr<ProtectedNumber>& balance) {
            if (balance) Balance::currentBalance() = balance;
        });
    initAllConnections_ += SlotSignals::hourlyBonusCollected.add(
        [this](const pf::json::Value& answer) { onHourlyBonusCollected(answer); });
    initAllConnections_ +=
        SlotSignals::pickResult.add([this](const pf::json::Value& answer) { onPickResult(answer); });
    initAllConnections_ += SlotSignals::levelUp.add([this](double level, double bonus) {
        logglyClient->send("levelUp", pf::json::Value{{"balance", currentBalance()},
                                                      {"level", level},
                                                      {"bonus", bonus},
                                                      {"game", GameConfig::getInstance().getCurrentGame()}});
    });
    initAllConnections_ += SlotSignals::pause.add([this] { setPaused(true); });
    initAllConnections_ += SlotSignals::unpause.add([this] {
        setPaused(false);
        SlotSignals::updateBalance.dispatch(currentBalance(), BalanceUpdateCause::UNPAUSE);
    });
    initAllConnections_ += SlotSignals::resetSem.add([this] { spinSemaphore_ = 0; });
    if (freeSpinRequest_) {
        initAllConnections_ += freeSpinRequest_->completed.add(
            [this](const pf::json::Value& answer) { onSpinAnswer(answer, false); });
    }
}

void Main::addSpinListeners() {
    // Once per record: a record applied again (after a forced social login) must not account a
    // spin twice.
    spinConnections_.disconnectAll();
    spinConnections_ +=
        SlotSignals::gameResult.add([this](const std::string& game, double winFactor, double wager) {
            onGameResult(game, winFactor, wager);
        });
    spinConnections_ += SlotSignals::freeSpin.add([this](const std::string& game, double winFactor,
                                                         double wager, int32_t count, int32_t total,
                                                         const std::optional<std::string>& giftId) {
        onFreeSpin(game, winFactor, wager, count, total, giftId);
    });
    spinConnections_ +=
        SlotSignals::crossUpdate.add([this](const pf::json::Value& answer) { onSpinAnswer(answer, true); });
    spinConnections_ += SlotSignals::postSpin.add([this] { onPostSpin(); });
}

void Main::announceSemaphore(int32_t value) {
    spinSemaphore_ = value < 0 ? 0 : value;
    SlotSignals::updateSem.dispatch(spinSemaphore_);
}

void Main::onGameResult(const std::string& game, double winFactor, double wager) {
    if (Balance::currentBalance()->isLess(wager)) {
        SlotSignals::showBuyCoinsDialog.dispatch();
        return;
    }
    const SpinAmounts amounts = SpinAmounts::of(acceptedWinFactor(winFactor), wager);
    if (!accountable(wager, amounts, currentBalance())) return;

    announceSemaphore(spinSemaphore_ + 1);
    if (amounts.factor > 0) {
        DebugConsole::getInstance().debug("factorX: " + NumberFormatUtil::toPlainText(amounts.factor));
    }
    Balance::currentBalance()->subtract(wager);
    wager_ = std::make_shared<ProtectedNumber>(wager);
    SlotSignals::updateBalance.dispatch(currentBalance(), BalanceUpdateCause::GAME_RESULT);
    // The report reads the balance now: after the wager, before the win.
    crossUpdate_->exec(*Balance::currentBalance(), {.wager = wager,
                                                    .winAmount = amounts.reportedWin,
                                                    .winFactor = amounts.reportedFactor,
                                                    .sessionID = player->sessionID(),
                                                    .stops = nullptr,
                                                    .game = GameConfig::getInstance().getCurrentGame(),
                                                    .gameSequence = static_cast<double>(gameSequenceId())});
    Balance::currentBalance()->add(amounts.reportedWin);

    double xp = wager;
    // While the level boost runs; an event without a usable multiplier boosts at 1.
    const double boost = IEventHandler::getInstance().getLevelBoostMultiplier();
    if (boost != 1) xp = std::trunc(xp * boost);
    SlotSignals::updateXP.dispatch(xp);

    logglyClient->send(
        "spin",
        pf::json::Value{
            {"game", game}, {"wager", wager}, {"winFactor", amounts.factor}, {"balance", currentBalance()}});
}

void Main::onFreeSpin(const std::string& game, double winFactor, double wager, int32_t count, int32_t total,
                      const std::optional<std::string>& giftId) {
    const SpinAmounts amounts = SpinAmounts::of(acceptedWinFactor(winFactor), wager);
    // A free spin takes no wager: only the win must fit.
    if (!accountable(0, amounts, currentBalance())) return;

    announceSemaphore(spinSemaphore_ + 1);
    wager_ = std::make_shared<ProtectedNumber>(storable(wager) ? wager : 0);
    logglyClient->send("freeSpin",
                       pf::json::Value{{"game", game},
                                       {"count", count},
                                       {"totalCount", total},
                                       {"wager", wager},
                                       {"winFactor", amounts.factor},
                                       {"balance", currentBalance()},
                                       {"level", LevelController::getInstance().geCurrentLevel()}});
    if (freeSpinRequest_) {
        freeSpinRequest_->exec(*Balance::currentBalance(),
                               {.wager = wager,
                                .winAmount = amounts.reportedWin,
                                .winFactor = amounts.reportedFactor,
                                .sessionID = player->sessionID(),
                                .game = GameConfig::getInstance().getCurrentGame(),
                                .gameSequence = static_cast<double>(gameSequenceId()),
                                .rewardId = giftId});
    }
    Balance::currentBalance()->add(amounts.reportedWin);
}

void Main::onPostSpin() {
    logglyClient->send("postSpin", pf::json::Value{{"game", GameConfig::getInstance().getCurrentGame()},
                                                   {"balance", currentBalance()}});
    announceSemaphore(spinSemaphore_ - 1);
    if (spinSemaphore_ == 0 && announceBalanceAfterSpin_) {
        announceBalanceAfterSpin_ = false;
        SlotSignals::updateBalance.dispatch(currentBalance(), BalanceUpdateCause::CROSS_RESULT);
    }
    rereadBalanceWhenSettled();
}

void Main::onSpinAnswer(const pf::json::Value& answer, bool paid) {
    if (GameState::getInstance().isSpinning) {
        std::vector<pf::json::Value>& held = paid ? delayedResult_ : delayedFreespinResult_;
        if (held.size() >= MAX_HELD_ANSWERS) {
            DebugConsole::getInstance().error("too many spin answers held; one dropped");
            return;
        }
        held.push_back(answer);
        pf::core::Connection& replay = paid ? delayedResultReplay_ : delayedFreespinReplay_;
        if (!replay.connected()) {
            replay = SlotSignals::postSpin.add([this, paid] { replayHeldAnswers(paid); });
        }
        return;
    }
    if (!isOk(answer)) {
        onSpinReportRefused(answer, paid);
        return;
    }
    if (const std::optional<double> echoed = maskedAmount(answer, "qack")) {
        wager_ = std::make_shared<ProtectedNumber>(*echoed);
    }
    logglyClient->send(
        paid ? "xResult" : "freeSpinResult",
        pf::json::Value{{"wager", wager_ ? wager_->getValue() : 0}, {"balance", currentBalance()}});
}

void Main::replayHeldAnswers(bool paid) {
    (paid ? delayedResultReplay_ : delayedFreespinReplay_).disconnect();
    std::vector<pf::json::Value> held = std::move(paid ? delayedResult_ : delayedFreespinResult_);
    (paid ? delayedResult_ : delayedFreespinResult_).clear();
    for (const pf::json::Value& answer : held) {
        onSpinAnswer(answer, paid);
    }
}

void Main::onSpinReportRefused(const pf::json::Value& answer, bool paid) {
    const auto reason = answer.is_object() ? answer.find("error") : answer.end();
    DebugConsole::getInstance().error(std::string(paid ? "v2/crossUpdate" : "v2/freeSpin") + " refused (" +
                                      (reason != answer.end() && reason->is_string()
                                           ? reason->get<std::string>()
                                           : std::string("no reason")) +
                                      "): the balance is read again once the reports are settled");
    balanceRereadPending_ = true;
    rereadBalanceWhenSettled();
}

void Main::rereadBalanceWhenSettled() {
    if ((!balanceRereadPending_ && !sessionRefreshPending_) || balanceRereadOnItsWay_ || !appLoadComplete_)
        return;
    // The record is read only while no spin runs and no call is on its way: a call answered under
    // the old session after the read would be refused. A re-read after a refused report also waits
    // for the waiting reports to be answered; a session refresh holds them instead, and they leave
    // under the new session once the record is applied.
    if (spinSemaphore_ > 0 || GameState::getInstance().isSpinning || !UpdateBalanceRequest::ready()) return;
    if (!sessionRefreshPending_ && !UpdateBalanceRequest::isSettled()) return;
    balanceRereadPending_ = false;
    sessionRefreshPending_ = false;
    balanceRereadOnItsWay_ = true;
    // The read gives the player a new session on the server: calls issued meanwhile wait for it.
    UpdateBalanceRequest::suspend();
    player->updateSession(
        rereadGuard_.whileAlive([this](const pf::json::Value& record) { onBalanceReread(record); }));
}

void Main::onBalanceReread(const pf::json::Value& record) {
    balanceRereadOnItsWay_ = false;
    const auto ledger = record.is_object() ? record.find("balance") : record.end();
    if (ledger == record.end() || !ledger->is_number() || !storable(ledger->get<double>())) {
        DebugConsole::getInstance().error("the balance read again is unreadable; the balance is kept");
        UpdateBalanceRequest::resumeUnderSession(player->sessionID());
        return;
    }
    takeServerBalance(ledger->get<double>());
    // While the reels turn the shown balance still counts up to this spin's win: it is set at
    // the end of the spin instead.
    if (spinSemaphore_ > 0 || GameState::getInstance().isSpinning) {
        announceBalanceAfterSpin_ = true;
    } else {
        SlotSignals::updateBalance.dispatch(currentBalance(), BalanceUpdateCause::CROSS_RESULT);
    }
}

void Main::takeServerBalance(double ledger) {
    // Read before the queue moves on: the head leaves the queue as it is sent.
    const double waiting = UpdateBalanceRequest::queuedSpinAmount();
    Balance::currentBalance() = std::make_shared<ProtectedNumber>(ledger);
    if (waiting != 0 && storable(ledger + waiting)) Balance::currentBalance()->add(waiting);
    UpdateBalanceRequest::resumeUnderSession(player->sessionID());
}

// A bonus answer carries the ledger as it stood before the spin reports still waiting behind it:
// their wagers and wins, already shown, stay in the balance. Returns the balance now shown.
double Main::takeBonusBalance(double ledger) {
    const double waiting = UpdateBalanceRequest::queuedSpinAmount();
    Balance::currentBalance() = std::make_shared<ProtectedNumber>(ledger);
    if (waiting != 0 && storable(ledger + waiting)) Balance::currentBalance()->add(waiting);
    return Balance::currentBalance()->getValue();
}

void Main::onHourlyBonusCollected(const pf::json::Value& answer) {
    if (!isOk(answer)) return;
    const std::optional<double> balance = maskedAmount(answer, "xfeed");
    if (!balance) return;
    const double oldBalance = currentBalance();
    const double shown = takeBonusBalance(*balance);
    SlotSignals::updateBalance.dispatch(shown, BalanceUpdateCause::HOURLY_BONUS_COLLECTED);
    logglyClient->send("hourlyBonusCollected",
                       pf::json::Value{{"oldBalance", oldBalance}, {"newBalance", shown}});
}

void Main::onPickResult(const pf::json::Value& answer) {
    if (!isOk(answer)) return;
    const std::optional<double> balance = maskedAmount(answer, "xbal");
    if (!balance) return;
    IBonusController::getInstance().updateTimeToNextDailyBonus();
    const double oldBalance = currentBalance();
    const double shown = takeBonusBalance(*balance);
    logglyClient->send("pickResult", pf::json::Value{{"oldBalance", oldBalance}, {"newBalance", shown}});
    SlotSignals::updateBalance.dispatch(shown, BalanceUpdateCause::PICK_RESULT);
    IBonusController::getInstance().scheduleDailyBonusNotification();
}

void Main::onPaymentVerified(const std::shared_ptr<PurchaseResponse>& response, bool restored) {
    DebugConsole& console = DebugConsole::getInstance();
    const char* suffix = restored ? "_restored" : "";
    if (!response->success) {
        console.debug((restored ? "Payment restore " : "Payment ") + response->productId + " FAILED");
        logglyClient->send(std::string("paymentVerificationFailed") + suffix, response->toJson());
        return;
    }
    console.debug("Payment " + response->productId + (restored ? " RESTORED" : " SUCCEEDED"));
    logglyClient->send(std::string("paymentVerified") + suffix, response->toJson());
    if (storable(response->balance)) {
        applyPurchaseBalance(*response);
        if (!restored) {
            // A purchase starts the session's count anew: bought coins are no win.
            Balance::sessionBalance() = std::make_shared<ProtectedNumber>(currentBalance());
        }
        SlotSignals::updateBalance.dispatch(currentBalance(), restored ? BalanceUpdateCause::PURCHASE_RESTORED
                                                                       : BalanceUpdateCause::PURCHASE);
    } else {
        console.error("payment answer with an unreadable balance; the balance is kept");
    }
    if (!restored) SlotSignals::hideDailyOffer.dispatch();
    EventTracker::trackPurchaseCompletedSignal.dispatch(response->price, response->currency,
                                                        GameConfig::getInstance().newPlayer, response);
}

void Main::applyPurchaseBalance(const PurchaseResponse& response) {
    // The payment call is answered outside the balance queue: while spin reports wait or a spin
    // runs, the server's balance lacks what they will apply, so only the coins bought are added.
    const bool spinsOutstanding =
        spinSemaphore_ > 0 || GameState::getInstance().isSpinning || !UpdateBalanceRequest::isSettled();
    const double bought = response.balance - response.prevBalance;
    if (response.heldBehindNewer) {
        // A newer answer was applied first. Its balance already holds these coins, unless it was
        // applied as the coins it added: never go back to this older, lower balance.
        if (!lastPurchaseSetBalance_ && storable(currentBalance() + bought) && bought > 0) {
            Balance::currentBalance()->add(bought);
        }
        return;
    }
    if (spinsOutstanding) {
        if (storable(currentBalance() + bought) && bought > 0) Balance::currentBalance()->add(bought);
        lastPurchaseSetBalance_ = false;
        return;
    }
    Balance::currentBalance() = std::make_shared<ProtectedNumber>(response.balance);
    lastPurchaseSetBalance_ = true;
}

void Main::onTournamentPriceClaimed(const std::shared_ptr<TournamentPrice>& claimed) {
    // The claim's balance is the ledger as the claim found it. A spin accounted on the device
    // since (one running, or its report waiting behind the claim) is not in it yet: the prize is
    // then added to the balance the device holds, as the server will have it.
    std::shared_ptr<TournamentPrice> prize = claimed;
    const bool spinsOutstanding =
        spinSemaphore_ > 0 || GameState::getInstance().isSpinning || !UpdateBalanceRequest::queue().empty();
    if (spinsOutstanding && storable(currentBalance() + claimed->price) && claimed->price >= 0) {
        prize = std::make_shared<TournamentPrice>(*claimed);
        prize->balance = std::make_shared<ProtectedNumber>(currentBalance() + claimed->price);
    }
    // The animation sets and announces the balance itself.
    if (!GameState::getInstance().isAutoSpinning &&
        UserPreferences::getInstance().showTournamentWinAnimation() &&
        TournamentWinAnimation::create(prize)) {
        return;
    }
    if (prize->balance) {
        SlotSignals::updateCurrentBalance.dispatch(prize->balance);
        SlotSignals::updateBalance.dispatch(prize->balance->getValue(),
                                            BalanceUpdateCause::CLAIMED_TOURNAMENT_PRICE);
    }
    const std::string message = "TOURNAMENT PRIZE CLAIMED FOR " +
                                NumberFormatUtil::toPlainText(prize->position) + " PLACE! YOU WIN " +
                                NumberFormatUtil::toPlainText(prize->price) + " COINS!";
    DebugConsole::getInstance().debug("Tournament prize credited at once: " + message);
    SlotSignals::showMessage.dispatch(message, true, 3);
    SlotSignals::unpauseAutoSpin.dispatch();
    SlotSignals::enableGameButtons.dispatch();
    // The message stands for the presentation: its end lets the engine claim the next prize, as
    // the animation's closing would, so that no prize waits for a view that never comes.
    SlotSignals::hideTournamentWinView.dispatch();
}

void Main::setPaused(bool paused) {
    paused_ = paused;
    pf::skel::WorldClock::main().setPaused(paused);
}

}  // namespace velloran
