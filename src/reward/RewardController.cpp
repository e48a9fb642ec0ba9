/*
 * Turns server records into gifts shown one at a time, claims them and keeps the free-spin
 * inventory. Records pass through showReward(), which shows a gift or queues it while
 * rewardDialogShowing_ is set; closeRewardDialog brings up the next one or reports that the
 * splashes are over. A claim is sent with the tracked balance and ends in claimRewardSuccess or
 * claimFailed. The inventory is replaced as a whole from the server, and the bet level follows it
 * when the current game has spins left. Server callbacks run through guard_, which the destructor
 * revokes.
 */
#include "reward/RewardController.h"

#include <cmath>
#include <stdexcept>
#include <utility>

#include "common/BetLevelConfig.h"
#include "common/ClientConfig.h"
#include "common/DebugConsole.h"
#include "common/ProtectedNumber.h"
#include "common/SlotSignals.h"
#include "common/UpstartSignal.h"
#include "error/AlertPresenter.h"
#include "error/ErrorIds.h"
#include "network/RequestLoader.h"
#include "network/requests/ClaimRewardRequest.h"
#include "platform/runtime/Runtime.h"
#include "player/Player.h"
#include "reward/Reward.h"

namespace velloran {

namespace {

// Gift ids travel in queries and claims; a real one is a few dozen characters.
constexpr std::size_t MAX_ID_LENGTH = 256;
// The gift text shown in the dialog; a longer one is cut.
constexpr std::size_t MAX_MESSAGE_LENGTH = 1024;

// A missing member and one that is not text both give nothing, while an empty text is returned as
// it is. Callers that need content check for that themselves.
std::optional<std::string> textOf(const pf::json::Value& record, const char* key) {
    if (!record.is_object()) return std::nullopt;
    const auto found = record.find(key);
    if (found == record.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

// A whole number in (0, limit], or nothing.
std::optional<double> amountOf(const pf::json::Value& record, const char* key, double limit,
                               bool zeroAllowed) {
    if (!record.is_object()) return std::nullopt;
    const auto found = record.find(key);
    if (found == record.end() || !found->is_number()) return std::nullopt;
    const double amount = found->get<double>();
    // Fractions are refused, not rounded: 5.0 passes and 2.5 gives nothing. An amount above the
    // limit is likewise dropped and not lowered to it.
    if (!std::isfinite(amount) || amount != std::trunc(amount) || amount > limit) return std::nullopt;
    // Zero passes when the caller allows it, as for a grant's remaining spins. A new gift must be
    // worth more than that.
    if (amount < 0 || (amount == 0 && !zeroAllowed)) return std::nullopt;
    return amount;
}

// A game id given as a text or, as gift records carry it, as a list whose first element is it.
std::optional<std::string> gameOf(const pf::json::Value& game) {
    if (game.is_string()) return game.get<std::string>();
    // For ["a", "b"] the game is "a"; an empty list or a first element that is not text gives
    // nothing.
    if (game.is_array() && !game.empty() && game.front().is_string()) return game.front().get<std::string>();
    return std::nullopt;
}

std::string cutMessage(std::string message) {
    if (message.size() <= MAX_MESSAGE_LENGTH) return message;
    // The limit counts bytes. If a three-byte character starts at byte 1023, byte 1024 is a
    // continuation byte, so the end steps back to 1023 and the whole character is dropped.
    std::size_t end = MAX_MESSAGE_LENGTH;
    // Never inside a UTF-8 sequence.
    while (end > 0 && (static_cast<unsigned char>(message[end]) & 0xC0) == 0x80) --end;
    message.resize(end);
    return message;
}

// Without a known player the field is a JSON null, so the query keeps its playerId key.
pf::json::Value playerIdField() {
    return Player::myPlayerId ? pf::json::Value(*Player::myPlayerId) : pf::json::Value();
}

}  // namespace

std::shared_ptr<RewardController> RewardController::getInstance() {
    if (!instance_) instance_ = std::make_shared<RewardController>();
    return instance_;
}

void RewardController::resetInstance() {
    // Drops the controller's own reference; an instance still held elsewhere lives on with its
    // signal connections.
    instance_.reset();
}

RewardController::RewardController()
    : balance_(std::make_unique<ProtectedNumber>(0.0)),
      claimRewardRequest_(std::make_unique<ClaimRewardRequest>()) {
    connections_ += SlotSignals::playerData.add([this] { getValidFreespins(); });
    connections_ += SlotSignals::rewardData.add([this](const pf::json::Value& list) { onRewardData(list); });
    connections_ += SlotSignals::getReward.add(
        [this](const std::string& id, bool rewardInForeground) { onGetReward(id, rewardInForeground); });
    connections_ += SlotSignals::closeRewardDialog.add([this] { onCloseRewardDialog(); });
    connections_ +=
        SlotSignals::claimReward.add([this](const std::shared_ptr<Reward>& gift) { onClaimReward(gift); });
    // Follows announced balances so that the next claim is sent with the latest one.
    connections_ += SlotSignals::updateBalance.add([this](double balance, const std::string&) {
        balance_ = std::make_unique<ProtectedNumber>(balance);
    });
    connections_ += SlotSignals::updateCurrentGame.add([this](const std::string& game) {
        // Stored first, because the check below looks up the grants of currentGame_.
        currentGame_ = game;
        checkForFreespinsInCurrentGame();
    });
}

RewardController::~RewardController() {
    // Answers to requests still under way must not run on a destroyed controller, so their guard
    // is revoked first.
    guard_.revoke();
    connections_.disconnectAll();
}

RewardController& RewardController::init(double currentBalance) {
    balance_ = std::make_unique<ProtectedNumber>(currentBalance);
    return *this;
}

bool RewardController::hasFreespins(const std::string& game) {
    const auto found = freespins_.find(game);
    if (found == freespins_.end()) return false;
    for (const std::shared_ptr<FreespinGrant>& grant : found->second) {
        // The slot machine counts grants down in place, so a used-up grant can still be listed.
        // One with an empty value or 0 does not count here.
        if (grant->value && *grant->value > 0) return true;
    }
    return false;
}

std::shared_ptr<FreespinGrant> RewardController::getFreespins(const std::string& game, double betAmount) {
    const auto found = freespins_.find(game);
    if (found == freespins_.end()) return nullptr;
    for (const std::shared_ptr<FreespinGrant>& grant : found->second) {
        // Exact comparison works because applyFreespins() accepts whole amounts only. A matching
        // grant is returned even with no spins left, and as the shared record, so the caller's
        // countdown reaches the inventory.
        if (grant->betLevel == betAmount) return grant;
    }
    return nullptr;
}

std::vector<FreespinGrant> RewardController::getFreespinsBetLevels(const std::string& game) {
    std::vector<FreespinGrant> copies;
    const auto found = freespins_.find(game);
    if (found == freespins_.end()) return copies;
    for (const std::shared_ptr<FreespinGrant>& grant : found->second) {
        // The grant's id is left empty in the copies, and changing a copy does not affect the
        // inventory.
        copies.push_back(FreespinGrant{.betLevel = grant->betLevel, .value = grant->value, .rewardId = {}});
    }
    return copies;
}

void RewardController::onGetReward(const std::string& id, bool rewardInForeground) {
    // An unusable id ends here without a request, and the state of the dialogs stays as it was.
    if (id.empty() || id.size() > MAX_ID_LENGTH) {
        DebugConsole::getInstance().warn("a gift id of " + std::to_string(id.size()) +
                                         " characters is not asked for");
        return;
    }
    DebugConsole::getInstance().debug("fetch gift " + id);
    RequestLoader::GET(
        ClientConfig::serverUrl + "/getReward",
        guard_.whileAlive([this, rewardInForeground](const pf::json::Value& answer) {
            showReward(answer, rewardInForeground);
        }),
        false, ErrorIds::NR_REWARD_RESPONSE,
        pf::json::Value{{"playerId", playerIdField()}, {"reward", id}, {"claimFreespins", false}},
        [](const NetworkError&) { DebugConsole::getInstance().warn("getReward failed: no gift shown"); });
}

void RewardController::onRewardData(const pf::json::Value& list) {
    if (!list.is_array()) return;
    std::size_t taken = 0;
    for (const pf::json::Value& record : list) {
        // Unusable records count towards the limit too, which bounds the work done for one list,
        // not just the number of gifts.
        if (++taken > MAX_RECORDS) {
            DebugConsole::getInstance().warn("state block gifts past " + std::to_string(MAX_RECORDS) +
                                             " are left");
            break;
        }
        // Passing true keeps claimed or expired gifts in the state block from raising an alert;
        // those alerts belong to gifts asked for in the background.
        showReward(record, true);
    }
}

void RewardController::showReward(const pf::json::Value& record, bool rewardInForeground) {
    const std::optional<std::string> status = textOf(record, "status");
    const std::optional<std::string> type = textOf(record, "type");
    // A missing type compares unequal to both names, so such a record is not taken as a gift.
    const bool coins = type == Reward::COINS;
    const bool freeSpins = type == Reward::FREESPINS;
    if (status == "SUCCESS" && (coins || freeSpins)) {
        const std::optional<std::string> id = textOf(record, "id");
        // The upper limit depends on the kind: coins may reach the largest protected number, free
        // spins end at MAX_FREESPINS.
        const std::optional<double> value = amountOf(
            record, "value", coins ? static_cast<double>(ProtectedNumber::MAX_VALUE) : MAX_FREESPINS, false);
        const std::optional<std::string> game =
            record.contains("game") ? gameOf(record["game"]) : std::optional<std::string>();
        // Free spins need a game to be played in, while a coin gift is accepted without one.
        if (id && !id->empty() && id->size() <= MAX_ID_LENGTH && value && (coins || game)) {
            // The balance of -1 marks a gift not yet claimed; readClaimAnswer() later makes a new
            // Reward with the real balance.
            auto gift = std::make_shared<Reward>(*id, *value, *type, -1,
                                                 cutMessage(textOf(record, "message").value_or("")),
                                                 freeSpins ? game : std::nullopt);
            if (rewardDialogShowing_) {
                rewardsToShow_.put(*id, std::move(gift));
            } else {
                // Set before the dispatch, so that a gift arriving while listeners run is queued
                // and does not open a second dialog.
                rewardDialogShowing_ = *id;
                SlotSignals::showReward.dispatch(gift);
            }
            return;
        }
        DebugConsole::getInstance().warn("a gift record without a usable id, value or game is not shown");
    } else if (!rewardInForeground && status == "CLAIMED") {
        alertWhenActive("Already claimed", "This reward has already been claimed.");
    } else if (!rewardInForeground && status == "EXPIRED") {
        alertWhenActive("EXPIRED", "This reward has expired");
    }
    // A dialog the player looks at stays: only the display without one ends here.
    if (rewardDialogShowing_) return;
    // With nothing on display, this runs onCloseRewardDialog(), which shows a waiting gift or
    // reports the splashes complete. Without it, a start-up waiting for that report would not go
    // on after an unusable record.
    SlotSignals::closeRewardDialog.dispatch();
}

void RewardController::alertWhenActive(const std::string& title, const std::string& text) {
    // The texts are captured by value because the alert may run after this call has returned.
    // Keeping the connection in connections_ lets the destructor drop an alert still waiting.
    connections_ += pf::runtime::Runtime::instance().runWhenActive([title, text] {
        AlertPresenter::current().show(
            AlertSpec{.title = title, .text = text, .buttons = {AlertButton{.label = "OK"}}});
    });
}

void RewardController::onCloseRewardDialog() {
    if (rewardDialogShowing_) {
        DebugConsole::getInstance().debug("gift dialog ended " + *rewardDialogShowing_);
        // A shown gift can be in the queue again if its record arrived a second time meanwhile.
        // Removing it by id keeps the same gift from reopening right after it was closed.
        rewardsToShow_.pop(*rewardDialogShowing_);
    }
    if (!rewardsToShow_.empty()) {
        const std::string id = rewardsToShow_.keys().front();
        std::shared_ptr<Reward> gift = rewardsToShow_.pop(id);
        // The next gift takes over the marker before it is announced, so the display counts as
        // occupied throughout the dispatch.
        rewardDialogShowing_ = id;
        SlotSignals::showReward.dispatch(gift);
        return;
    }
    // The marker is cleared before the completion signal, so a gift arriving during that signal is
    // shown at once and not queued.
    rewardDialogShowing_.reset();
    UpstartSignals::showSplashComplete.dispatch();
}

void RewardController::onClaimReward(const std::shared_ptr<Reward>& gift) {
    if (!gift) return;
    DebugConsole::getInstance().debug("claim gift " + gift->getType() + " " + gift->getId());
    std::shared_ptr<Reward> claimed = gift;
    // An answer from the server goes to onClaimAnswer(), which may still find a refusal in it. A
    // request that fails reports claimFailed with false, which lets the dialog offer COLLECT
    // again.
    claimRewardRequest_->exec(gift->getId(), gift->getType(), *balance_)
        .then(guard_.whileAlive(
                  [this, claimed](const pf::json::Value& answer) { onClaimAnswer(claimed, answer); }),
              guard_.whileAlive([this, claimed](const std::string& reason) {
                  DebugConsole::getInstance().warn("claim of " + claimed->getId() + " failed: " + reason);
                  claimFailed.dispatch(claimed->getId(), false);
              }));
}

void RewardController::onClaimAnswer(const std::shared_ptr<Reward>& gift, const pf::json::Value& answer) {
    const std::shared_ptr<Reward> claimed = readClaimAnswer(*gift, answer);
    if (!claimed) {
        DebugConsole::getInstance().warn("claim of " + gift->getId() + " refused");
        // True tells the dialog that trying again is pointless, and it closes.
        claimFailed.dispatch(gift->getId(), true);
        return;
    }
    if (claimed->getType() == Reward::COINS) {
        // The current balance goes out before the success, so listeners to the success already
        // work with the new amount.
        SlotSignals::updateCurrentBalance.dispatch(std::make_shared<ProtectedNumber>(claimed->getBalance()));
        SlotSignals::claimRewardSuccess.dispatch(claimed);
        return;
    }
    SlotSignals::claimRewardSuccess.dispatch(claimed);
    // The claim answer does not change the inventory itself; this reload fetches the grants anew
    // and ends in freespinsUpdated.
    getValidFreespins();
}

std::shared_ptr<Reward> RewardController::readClaimAnswer(const Reward& gift, const pf::json::Value& answer) {
    const std::optional<std::string> result = textOf(answer, "result");
    const std::optional<std::string> xbal = textOf(answer, "xbal");
    std::unique_ptr<ProtectedNumber> newBalance;
    // A missing result counts as "OK", but another text is a refusal. The balance must be present
    // as text in either case, also for free spins.
    if ((!result || *result == "OK") && xbal) {
        try {
            newBalance = std::make_unique<ProtectedNumber>(*xbal);
        } catch (const std::range_error&) {
            // A balance that ProtectedNumber rejects with a range_error is treated like a missing
            // one, so the claim counts as refused.
            newBalance.reset();
        }
    }
    if (!newBalance) return nullptr;
    const pf::json::Value reward =
        answer.is_object() && answer.contains("reward") ? answer["reward"] : pf::json::Value();
    // Falls back to the gift's own id, because the dialogs compare ids to recognise their claim.
    const std::string id = textOf(reward, "id").value_or(gift.getId());
    const bool coins = gift.getType() == Reward::COINS;
    const double limit = coins ? static_cast<double>(ProtectedNumber::MAX_VALUE) : MAX_FREESPINS;
    // Zero is accepted from the answer and replaces the gift's value; the fallback applies when
    // the value is missing or unusable. A gift of 500 with no value in the answer stays at 500.
    const double value = amountOf(reward, "value", limit, true).value_or(gift.getValue());
    const std::string message = cutMessage(textOf(reward, "message").value_or(gift.getMessage()));
    if (coins) return std::make_shared<Reward>(id, value, Reward::COINS, newBalance->getValue(), message);
    std::optional<std::string> game =
        reward.is_object() && reward.contains("game") ? gameOf(reward["game"]) : std::nullopt;
    if (!game) game = gift.getGame();
    return std::make_shared<Reward>(id, value, Reward::FREESPINS, newBalance->getValue(), message, game);
}

// Runs when player data arrives and after a free-spin claim. A failed request leaves the present
// inventory untouched, since clearing happens in applyFreespins().
void RewardController::getValidFreespins() {
    RequestLoader::GET(ClientConfig::serverUrl + "/getValidFreespins",
                       guard_.whileAlive([this](const pf::json::Value& answer) { applyFreespins(answer); }),
                       false, ErrorIds::NR_VALID_FREESPINS_RESPONSE,
                       pf::json::Value{{"playerId", playerIdField()}}, [](const NetworkError&) {
                           DebugConsole::getInstance().warn("getValidFreespins failed: the free spins stay");
                       });
}

void RewardController::applyFreespins(const pf::json::Value& answer) {
    // The list itself, or the member that carries it in an object answer.
    const pf::json::Value* list = &answer;
    if (answer.is_object()) {
        const auto member = answer.find("freespins");
        // An object without the member gives null, which is handled below like an empty list.
        list = member == answer.end() ? nullptr : &*member;
    }
    // Cleared whatever the answer holds, so games it does not mention lose their grants. A record
    // someone still holds is then detached from the inventory, and counting it down no longer
    // shows here.
    freespins_.clear();
    if (list && list->is_array()) {
        std::size_t taken = 0;
        for (const pf::json::Value& record : *list) {
            if (++taken > MAX_RECORDS) break;
            const std::optional<std::string> game = textOf(record, "game");
            const std::optional<std::string> id = textOf(record, "id");
            const std::optional<double> betLevel =
                amountOf(record, "betLevel", static_cast<double>(ProtectedNumber::MAX_VALUE), false);
            // Zero is allowed here: the grant is listed, but hasFreespins() answers false for it.
            const std::optional<double> value = amountOf(record, "value", MAX_FREESPINS, true);
            if (!game || !id || !betLevel || !value) {
                DebugConsole::getInstance().warn(
                    "a free-spin record without game, id, bet or count is left out");
                continue;
            }
            // One grant per game: a later record of the game replaces an earlier one.
            freespins_[*game] = {std::make_shared<FreespinGrant>(
                FreespinGrant{.betLevel = *betLevel, .value = *value, .rewardId = *id})};
        }
    }
    DebugConsole::getInstance().debug("free spins of " + std::to_string(freespins_.size()) + " games");
    // The bet level is settled before freespinsUpdated, so listeners asking for the grant of the
    // current bet find the matching amount.
    checkForFreespinsInCurrentGame();
    SlotSignals::freespinsUpdated.dispatch();
}

void RewardController::checkForFreespinsInCurrentGame() {
    // Besides skipping games without spins, this guarantees that the lookup below finds a list
    // with at least one grant, which front() requires.
    if (!hasFreespins(currentGame_)) return;
    const std::shared_ptr<FreespinGrant>& first = freespins_[currentGame_].front();
    // An amount the bet table lacks gives -1, which the table reads as its first bet.
    BetLevelConfig::setBetLevel(BetLevelConfig::getBetLevelIndex(first->betLevel));
    SlotSignals::updateBetLevel.dispatch();
}

}  // namespace velloran
