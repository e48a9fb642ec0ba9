/*
 * Turns tournament blocks, spins and bet changes into a running score, countdowns and prize
 * claims, driven by the SlotSignals listeners set up in the constructor. A block's records go to
 * handleRecord, at once or after the spin in progress, where they are compared with the record
 * held for their track and lead to a start, an update or a finish. playerScoreAndPosition_ is the
 * shared score: blocks merge into it, spins add to it, a track change replaces it. Blocks take
 * effect only after start(), and a spin scores only when gameResult came before postSpin.
 */
#include "tournaments/TournamentsHandler.h"

#include <cmath>
#include <ctime>
#include <limits>
#include <utility>

#include "common/BetLevelConfig.h"
#include "common/ClientConfig.h"
#include "common/DebugConsole.h"
#include "common/NumberFormatUtil.h"
#include "common/SlotSignals.h"
#include "error/ErrorIds.h"
#include "network/RequestLoader.h"
#include "network/requests/ClaimTournamentPrize.h"
#include "platform/core/Clock.h"
#include "player/Player.h"
#include "preferences/UserPreferences.h"
#include "time/TickEvent.h"
#include "time/Ticker.h"
#include "tournaments/TournamentPrice.h"
#include "tournaments/TournamentResult.h"

namespace velloran {

namespace {

// Stands for "no number here", so that an absent score stays distinct from a score of 0.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// The order matters: updateBetLevel() takes the first of these whose held record fits the bet.
constexpr const char* kTracks[] = {"low", "mid", "high"};

bool isNumber(const pf::json::Value& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_number();
}

double numberOr(const pf::json::Value& object, const char* key, double fallback) {
    return isNumber(object, key) ? object[key].get<double>() : fallback;
}

// A score that counts: a number other than 0 and NaN.
bool hasScore(const pf::json::Value& object) {
    const double score = numberOr(object, "score", kNaN);
    return !std::isnan(score) && score != 0;
}

// Used for log text only. The floor keeps times before 1970 in the right second: 1500 ms gives
// second 1, and -1 ms gives second -1, which is 23:59:59 on 1969-12-31.
std::string dateText(double serverMs) {
    // Casting NaN, an infinity or a huge double to time_t is undefined, so these are printed as
    // plain numbers. At the 1e15 ms limit the year has five digits, which still fits the buffer
    // below.
    if (!std::isfinite(serverMs) || std::fabs(serverMs) > 1e15)
        return NumberFormatUtil::toPlainText(serverMs);
    const auto seconds = static_cast<std::time_t>(std::floor(serverMs / 1000));
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char buffer[40];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S UTC", &parts);
    return buffer;
}

}  // namespace

// The first call also subscribes the engine to its signals, so blocks and spins count only from
// then on.
TournamentsHandler& TournamentsHandler::getInstance() {
    if (!instance_) instance_ = std::make_unique<TournamentsHandler>();
    return *instance_;
}

void TournamentsHandler::resetForTests() {
    instance_.reset();
}

TournamentsHandler::TournamentsHandler() {
    // This listener has a set of its own so that start() can replace it without cutting the other
    // subscriptions.
    blockListener_ += SlotSignals::tournamentResults.add([this](const pf::json::Value& block) {
        // Until start() only the last block is kept.
        initTournamentResults_ = block;
    });
    connections_ += SlotSignals::updateBetLevel.add([this] { updateBetLevel(); });
    // Opens the window in which handleOrHold() queues blocks; scoreSpin() closes it. The factor
    // and wager are kept because postSpin brings no values of its own.
    connections_ += SlotSignals::gameResult.add([this](const std::string&, double winFactor, double wager) {
        winFactor_ = winFactor;
        wager_ = wager;
        onPostSpinHandled_ = false;
    });
    connections_ += SlotSignals::postSpin.add([this] { scoreSpin(); });
    // Closing one prize view triggers the next claim, which is how the list of unclaimed prizes is
    // worked off one by one.
    connections_ += SlotSignals::hideTournamentWinView.add([this] { claimNextUnclaimed(); });
    connections_ += SlotSignals::logout.add([this] { teardown(); });
    connections_ += SlotSignals::connectedWithFacebook.add([this](const std::string&) { teardown(); });
    connections_ += keepAliveTicker_.onTimer.add([this] { fireKeepAlive(); });
}

// The guard goes first: request callbacks hold a raw this pointer, and their token is what tells
// them that it is no longer valid.
TournamentsHandler::~TournamentsHandler() {
    guard_.revoke();
    connections_.disconnectAll();
    blockListener_.disconnectAll();
    keepAliveTicker_.reset();
    tournamentTick_.disconnect();
    cooldownTick_.disconnect();
}

void TournamentsHandler::start() {
    DebugConsole::getInstance().debug("start");
    if (!started_) {
        started_ = true;
        blockListener_.disconnectAll();
        blockListener_ +=
            SlotSignals::tournamentResults.add([this](const pf::json::Value& block) { handleOrHold(block); });
    }
    // The kept block is handled again at every start (a reload keeps the engine and its block),
    // then what a spin cut short by the reload still held; final records are handled again too.
    finalRecordHandled_.clear();
    // The listener that filled this block is gone after the first start, so a later start handles
    // the same block again.
    if (initTournamentResults_) handleTournamentResults(*initTournamentResults_);
    handleHeldBlocks();
    askUnclaimedPrices();
}

void TournamentsHandler::handleOrHold(const pf::json::Value& block) {
    if (onPostSpinHandled_) {
        handleTournamentResults(block);
        return;
    }
    // Checked before the push, so the list never grows past the limit: with 32 blocks held, the
    // next arrival removes the first and the size stays 32.
    if (heldDuringSpin_.size() >= MAX_BLOCKS_HELD) {
        DebugConsole::getInstance().warn("too many tournament blocks held during a spin; the oldest dropped");
        heldDuringSpin_.erase(heldDuringSpin_.begin());
    }
    heldDuringSpin_.push_back(block);
}

void TournamentsHandler::handleHeldBlocks() {
    // In arrival order: a block may end one tournament and the next start the following one.
    const std::vector<pf::json::Value> held = std::exchange(heldDuringSpin_, {});
    // The member was emptied before this loop, so a block queued by a listener meanwhile lands in
    // the new list and cannot invalidate the one being walked.
    for (const pf::json::Value& block : held) handleTournamentResults(block);
}

std::shared_ptr<TournamentResult> TournamentsHandler::heldRecord(const std::string& track) const {
    const auto found = tournamentResults_.find(track);
    return found != tournamentResults_.end() ? found->second : nullptr;
}

std::shared_ptr<TournamentResult> TournamentsHandler::getActiveTournamentResult() const {
    return activeTrack_ ? heldRecord(*activeTrack_) : nullptr;
}

std::optional<std::string> TournamentsHandler::playerId() const {
    if (!ClientConfig::player) return std::nullopt;
    return ClientConfig::player->getId();
}

// Returns a reference to the member, so its content changes with later blocks and spins. If the
// refresh finds no entry for the player, the result is an empty object.
const pf::json::Value& TournamentsHandler::playerScoreAndPosition() {
    if (!hasScore(playerScoreAndPosition_)) {
        if (const std::shared_ptr<TournamentResult> active = getActiveTournamentResult()) {
            playerScoreAndPosition_ = getScoreAndPosition(*active);
        }
    }
    return playerScoreAndPosition_;
}

pf::json::Value TournamentsHandler::getScoreAndPosition(const TournamentResult& record) const {
    pf::json::Value result = pf::json::Value::object();
    const std::optional<std::string> id = playerId();
    if (!id) return result;
    // Walks backwards with an unsigned index: the test compares before it decrements, so a list of
    // three visits 2, 1, 0 and an empty list visits nothing. The place comes from the list order
    // alone; a match at index 2 gives position 3.
    for (std::size_t i = record.list.size(); i-- > 0;) {
        if (record.list[i].playerId == *id) {
            result["position"] = static_cast<double>(i + 1);
            result["score"] = record.list[i].score;
            break;
        }
    }
    return result;
}

double TournamentsHandler::betIndex(double wager) {
    for (std::size_t i = 0; i < BET_INDEX_TABLE.size(); ++i) {
        // Exact comparison: 500 gives index 2, while 300 lies between two entries and gives -1. A
        // NaN wager also gives -1.
        if (BET_INDEX_TABLE[i] == wager) return static_cast<double>(i);
    }
    return -1;
}

void TournamentsHandler::handleTournamentResults(const pf::json::Value& block) {
    if (!block.is_object()) return;
    for (const auto& [key, value] : block.items()) {
        // The one key that holds no record. The other keys are not used either, because a record
        // names its own track.
        if (key == "timestamp") continue;
        handleRecord(TournamentResult::fromJson(value));
    }
    // Runs after the loop because handleRecord() compiles a formula even for a record that is then
    // not kept.
    forgetUnheldFormulas();
}

// Files one record and acts on it. For the active track a record counts only if it is newer, and
// it drives messages, score and countdown; for another track it is only stored, apart from a prize
// claim.
void TournamentsHandler::handleRecord(const std::shared_ptr<TournamentResult>& record) {
    const std::shared_ptr<TournamentResult> held = heldRecord(record->track);
    // A record with the same timestamp as the held one is not newer, so a repeated block neither
    // restarts nor updates the active tournament.
    const bool newer = !held || record->timestamp > held->timestamp;
    // The result is not used here; the call compiles the formula now, so that the first spin finds
    // it ready.
    formulaOf(*record);
    bool finalAgain = false;
    if (record->isFinished && newer) {
        // A reference into the map, so the comparison has to come before the assignment. Two newer
        // final records with the same id give finalAgain false, then true.
        std::string& handled = finalRecordHandled_[record->track];
        finalAgain = handled == record->id;
        handled = record->id;
    }

    if (activeTrack_ && record->track == *activeTrack_) {
        if (newer) {
            const pf::json::Value entry = getScoreAndPosition(*record);
            // Held first, so that listeners of what follows read this record as the active one.
            tournamentResults_[record->track] = record;
            if (record->isFinished) {
                // A repeated final record still replaces the held one above, but brings no second
                // message, cool-down or claim.
                if (!finalAgain) finishedCase(record, entry);
            } else if (!held || held->id != record->id) {
                // A first record or a new tournament id means a start, which resets the score; the
                // same id means an update, which keeps it.
                startCase(record);
            } else {
                updateCase(record, entry);
            }
        }
        // Done for a record that is not newer as well. That does no harm to a nearer aim, since
        // aimKeepAlive() only ever shortens the wait.
        aimKeepAlive(record->isFinished ? record->cooldownEnd() : record->endTime);
        return;
    }
    // The player may have won on a track that is not the current bet's, so the prize is claimed
    // here without any finish announcement.
    const std::optional<std::string> id = playerId();
    if (record->isFinished && id && newer && !finalAgain && record->isWinner(*id)) claim(record->id);
    // Another track's record is held even when it is older than the one before.
    tournamentResults_[record->track] = record;
}

// Ends the active tournament: last score, finish signal, claim, then the countdown through the
// cool-down. The caller has already stored the record as the held one.
void TournamentsHandler::finishedCase(const std::shared_ptr<TournamentResult>& record,
                                      const pf::json::Value& entry) {
    tournamentTick_.disconnect();
    if (tournamentTicker_) tournamentTicker_->dispose();
    // Cleared, not just stopped: updateCase() takes a null countdown as the sign that it must
    // start one.
    tournamentTicker_.reset();
    const std::string message = record->name + " finished.";
    DebugConsole::getInstance().debug(message);
    SlotSignals::showMessage.dispatch(message, false, 3);
    // Without a listed score the update is skipped, but tournamentFinished still goes out, then
    // with an entry that may be empty.
    if (hasScore(entry)) {
        mergeScore(entry, true);
        SlotSignals::tournamentUpdate.dispatch(record, playerScoreAndPosition_);
    }
    SlotSignals::tournamentFinished.dispatch(record, entry);
    const std::optional<std::string> id = playerId();
    if (id && record->isWinner(*id)) claim(record->id);
    // startCooldownTicker() overwrites the pointer without disposing of the previous countdown, so
    // that one has to be dropped first.
    dropCooldownTicker();
    startCooldownTicker(record->cooldownEnd());
}

void TournamentsHandler::startCase(const std::shared_ptr<TournamentResult>& record) {
    DebugConsole::getInstance().debug(record->name + " started. Will end at " + dateText(record->endTime));
    SlotSignals::showMessage.dispatch(record->name + " started.", false, 3);
    playerScoreAndPosition_ = pf::json::Value::object();
    // Text on purpose: mergeScore() reads a place that is not a number as "not ranked yet" and
    // then accepts the first score from the standings.
    playerScoreAndPosition_["position"] = "--";
    playerScoreAndPosition_["score"] = 0.0;
    stopTournamentTicker();
    if (timeToNextTournamentTicker_) {
        cooldownTick_.disconnect();
        timeToNextTournamentTicker_->dispose();
    }
    startTournamentTicker(record->endTime);
    // Sent last, so that listeners find the score reset and the new countdown in place.
    SlotSignals::tournamentStarted.dispatch(record, playerScoreAndPosition_);
}

void TournamentsHandler::updateCase(const std::shared_ptr<TournamentResult>& record,
                                    const pf::json::Value& entry) {
    // Null after finishedCase() dropped the countdown; one that was merely stopped does not count
    // as missing.
    if (!tournamentTicker_) {
        DebugConsole::getInstance().debug("Tournament running without ticker, start it");
        startTournamentTicker(record->endTime);
        SlotSignals::tournamentStarted.dispatch(record, playerScoreAndPosition_);
    }
    mergeScore(entry, false);
    SlotSignals::tournamentUpdate.dispatch(record, playerScoreAndPosition_);
}

// Merges standings into the score kept on the device. Once a numeric place is held, an ordinary
// update changes only the place. With place 4 and score 120 held, an entry of place 3 and score
// 150 gives 3 and 120, or 3 and 150 when final. An entry without a score changes nothing, not even
// the place.
void TournamentsHandler::mergeScore(const pf::json::Value& entry, bool final) {
    if (!hasScore(entry)) return;
    const double incoming = entry["score"].get<double>();
    if (final || !isNumber(playerScoreAndPosition_, "position")) {
        const double held = numberOr(playerScoreAndPosition_, "score", kNaN);
        // A held score is never lowered: a final entry of 90 against 120 leaves 120.
        if (std::isnan(held) || held == 0 || incoming > held) playerScoreAndPosition_["score"] = incoming;
    }
    if (const auto position = entry.find("position"); position != entry.end()) {
        playerScoreAndPosition_["position"] = *position;
    }
}

void TournamentsHandler::updateBetLevel() {
    // While no low record is held, the active track stays as it is, whatever the bet.
    if (!heldRecord("low")) return;
    const double amount = BetLevelConfig::getBetLevelAmount();
    std::optional<std::string> track;
    for (const char* candidate : kTracks) {
        const std::shared_ptr<TournamentResult> record = heldRecord(candidate);
        if (record && record->fitsBet(amount)) {
            track = candidate;
            break;
        }
    }
    // Two empty values are equal as well, so noTournament goes out once when the bet leaves all
    // tracks, not at every further bet change.
    if (track == activeTrack_) return;
    stopTournamentTicker();
    activeTrack_ = track;
    const std::shared_ptr<TournamentResult> record = track ? heldRecord(*track) : nullptr;
    if (!record) {
        SlotSignals::noTournament.dispatch(nullptr);
        return;
    }
    if (!record->isFinished) startTournamentTicker(record->endTime);
    DebugConsole::getInstance().debug("Changed Tournament");
    // The score starts over from the new track's standings. If the player is not listed there it
    // is an empty object, and the next spin counts from 0.
    playerScoreAndPosition_ = getScoreAndPosition(*record);
    SlotSignals::tournamentUpdate.dispatch(record, playerScoreAndPosition_);
}

// The reference points into a std::map, so adding formulas leaves it valid; it ends when
// forgetUnheldFormulas() erases the entry.
const ScoreFormula& TournamentsHandler::formulaOf(const TournamentResult& record) {
    // Compiled when the tournament is first seen, kept while a track holds it.
    auto found = formulas_.find(record.id);
    if (found == formulas_.end()) {
        found = formulas_.emplace(record.id, ScoreFormula::compile(record.scoreFormula)).first;
    }
    return found->second;
}

void TournamentsHandler::forgetUnheldFormulas() {
    // Only the held records' formulas are kept, so the table stays as small as the track count.
    for (auto it = formulas_.begin(); it != formulas_.end();) {
        bool held = false;
        for (const auto& [track, record] : tournamentResults_) held = held || record->id == it->first;
        // erase() returns the entry after the removed one, so the loop goes on without using the
        // invalid iterator.
        it = held ? std::next(it) : formulas_.erase(it);
    }
}

void TournamentsHandler::scoreSpin() {
    // A postSpin with no new gameResult before it is ignored, so one spin cannot score twice.
    if (onPostSpinHandled_) return;
    onPostSpinHandled_ = true;
    // Scoring comes before the held blocks: one of them may start another tournament and reset the
    // score, while this spin belongs to the record that was active as it turned.
    addSpinScore();
    handleHeldBlocks();
}

void TournamentsHandler::addSpinScore() {
    const std::shared_ptr<TournamentResult> record = getActiveTournamentResult();
    // onTournamentTick() sets isFinished when the countdown runs out, so spins stop counting then,
    // even before the final record arrives.
    if (!record || record->isFinished) return;
    // A wager of 500 with factor 2.5 gives a win of 1250, and the formula gets bet index 2.
    const double win = wager_ * winFactor_;
    const double value = formulaOf(*record).evaluate(
        {.betIndex = betIndex(wager_), .wager = wager_, .win = win, .betWinRatio = record->betWinRatio});
    const double held = numberOr(playerScoreAndPosition_, "score", kNaN);
    // A missing score counts as 0; otherwise NaN would spread into every later sum.
    playerScoreAndPosition_["score"] = value + (std::isnan(held) ? 0 : held);
    SlotSignals::tournamentUpdate.dispatch(record, playerScoreAndPosition_);
}

// Turns a moment in server time into a timer delay. serverTimeDiff is device time minus server
// time: with the device at 1000000, a difference of 2000 and a target of 1003000, the server is at
// 998000 and the delay is 5000 ms.
void TournamentsHandler::aimKeepAlive(double serverTargetMs) {
    const double serverNow =
        static_cast<double>(pf::core::Clock::runtime().wallMs()) - ClientConfig::serverTimeDiff;
    double delay = serverTargetMs - serverNow;
    // Also a NaN target: never below the floor, so a passed target cannot re-arm in a tight loop.
    if (!(delay >= KEEP_ALIVE_FLOOR)) delay = KEEP_ALIVE_FLOOR;
    // Only a delay shorter than the one set re-arms the timer. A repeated aim at the floor
    // therefore does not push the shot back, and a target beyond the resting delay arms nothing.
    if (!(delay < static_cast<double>(keepAliveTicker_.delay()))) return;
    keepAliveTicker_.reset();
    // Rounded up so that a fraction of a millisecond cannot make it fire before the target.
    keepAliveTicker_.setDelay(static_cast<int64_t>(std::ceil(delay)));
    keepAliveTicker_.start();
}

void TournamentsHandler::fireKeepAlive() {
    keepAliveTicker_.reset();
    // Without the resting delay back in place, the last short one would make aimKeepAlive() refuse
    // later, longer aims.
    keepAliveTicker_.setDelay(TICKER_MAX_VALUE);
    SlotSignals::keepAlive.dispatch(nullptr, true);
}

void TournamentsHandler::startTournamentTicker(double endTime) {
    tournamentTick_.disconnect();
    if (tournamentTicker_) tournamentTicker_->dispose();
    tournamentTicker_ = std::make_unique<Ticker>(endTime);
    tournamentTick_ = tournamentTicker_->addEventListener(TickEvent::EVENT, [this](pf::core::Event& event) {
        if (auto* tick = dynamic_cast<TickEvent*>(&event)) {
            auto shared = std::make_shared<TickEvent>(*tick);
            // The second argument tells listeners which countdown this is: false for the
            // tournament, true for the cool-down. They get a shared copy, which they may keep
            // after the dispatch.
            SlotSignals::updateTournamentTime.dispatch(shared, false);
            onTournamentTick(tick->timeLeft);
        }
    });
}

// Ends the tournament on the device alone. finalRecordHandled_ is left untouched, so a newer final
// record still runs finishedCase() with its message and claim.
void TournamentsHandler::onTournamentTick(double timeLeft) {
    if (timeLeft > 0) return;
    if (const std::shared_ptr<TournamentResult> active = getActiveTournamentResult())
        active->isFinished = true;
    stopTournamentTicker();
    SlotSignals::updateTournamentTime.dispatch(std::make_shared<TickEvent>("", 0), false);
}

void TournamentsHandler::stopTournamentTicker() {
    // The countdown stays as a stopped one: an update then starts no new countdown.
    if (tournamentTicker_) tournamentTicker_->dispose();
}

void TournamentsHandler::startCooldownTicker(double end) {
    timeToNextTournamentTicker_ = std::make_unique<Ticker>(end);
    cooldownTick_ =
        timeToNextTournamentTicker_->addEventListener(TickEvent::EVENT, [this](pf::core::Event& event) {
            if (auto* tick = dynamic_cast<TickEvent*>(&event)) {
                SlotSignals::updateTournamentTime.dispatch(std::make_shared<TickEvent>(*tick), true);
                onCooldownTick(tick->timeLeft);
            }
        });
}

void TournamentsHandler::onCooldownTick(double timeLeft) {
    if (timeLeft > 0) return;
    // Dropped after the dispatch below has left the countdown's own listener.
    dropCooldownTicker();
    SlotSignals::updateTournamentTime.dispatch(std::make_shared<TickEvent>("", 0), true);
}

void TournamentsHandler::dropCooldownTicker() {
    cooldownTick_.disconnect();
    if (timeToNextTournamentTicker_) timeToNextTournamentTicker_->dispose();
    timeToNextTournamentTicker_.reset();
}

void TournamentsHandler::askUnclaimedPrices() {
    const std::optional<std::string> id = playerId();
    pf::json::Value fields = pf::json::Value::object();
    fields["playerId"] = id.value_or("");
    RequestLoader::GETList(
        ClientConfig::serverUrl + "/getUnClaimedTournamentPrices",
        [token = guard_.token(), this](const pf::json::Value& answer) {
            // The answer may come after the engine is gone; nothing of this may be touched before
            // the token is checked.
            if (!token) return;
            // Replaced, not extended, so that asking again at another start queues no prize twice.
            unclaimedPrices_.clear();
            if (answer.is_array()) {
                for (const pf::json::Value& prize : answer) {
                    const auto found = prize.find("tournamentId");
                    if (found != prize.end() && found->is_string())
                        unclaimedPrices_.push_back(found->get<std::string>());
                }
            }
            claimNextUnclaimed();
        },
        true, ErrorIds::NR_GET_UNCLAIMED_TOURNAMENT_PRICES, std::move(fields));
}

void TournamentsHandler::claimNextUnclaimed() {
    if (unclaimedPrices_.empty()) return;
    DebugConsole::getInstance().debug("Claim unclaimed price");
    // Copied before pop_back() destroys the element. Prizes go from the back, so A, B, C are
    // claimed as C, B, A. The id leaves the list before the claim, so a failed claim is not tried
    // again from it.
    const std::string id = unclaimedPrices_.back();
    unclaimedPrices_.pop_back();
    claim(id);
}

// Locks the controls only if the win animation is to be shown, then sends the claim. Every path
// that presents no prize has to unlock them again.
void TournamentsHandler::claim(const std::string& tournamentId) {
    if (UserPreferences::getInstance().showTournamentWinAnimation()) {
        SlotSignals::disableGameButtons.dispatch();
        SlotSignals::pauseAutoSpin.dispatch();
    }
    const auto giveControlsBack = [] {
        SlotSignals::unpauseAutoSpin.dispatch();
        SlotSignals::enableGameButtons.dispatch();
    };
    ClaimTournamentPrize()
        .exec(tournamentId,
              // A claim that failed for good leaves its error alert on screen; the controls come
              // back so that the player is not locked out behind it.
              [token = guard_.token(), giveControlsBack](const NetworkError&) {
                  if (token) giveControlsBack();
              })
        .then([token = guard_.token(), giveControlsBack](const pf::json::Value& reply) {
            if (!token) return;
            const auto flag = reply.find("claimed");
            const auto status = reply.find("status");
            const bool claimed = flag != reply.end() && *flag == true;
            const bool failed = status != reply.end() && *status == "failed";
            // These replies leave nothing to present, so the controls come back at once. Any other
            // reply is announced as a prize, and the controls are not released here.
            if (claimed || failed || !reply.is_object()) {
                giveControlsBack();
                return;
            }
            SlotSignals::tournamentPriceClaimed.dispatch(TournamentPrice::fromClaim(reply));
        });
}

void TournamentsHandler::teardown() {
    // Runs inside a listener of this engine: the engine goes once it has cut everything.
    connections_.disconnectAll();
    blockListener_.disconnectAll();
    keepAliveTicker_.reset();
    stopTournamentTicker();
    if (timeToNextTournamentTicker_) timeToNextTournamentTicker_->dispose();
    heldDuringSpin_.clear();
    // The move empties instance_ before the destructor runs, and the engine is destroyed at the
    // end of this statement, so nothing after it may use a member. An engine that is not the
    // shared instance is only stopped.
    if (instance_.get() == this) std::unique_ptr<TournamentsHandler> self = std::move(instance_);
}

}  // namespace velloran
