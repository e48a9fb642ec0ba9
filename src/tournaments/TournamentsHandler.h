#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Connection.h"
#include "platform/core/LivenessGuard.h"
#include "platform/core/Timer.h"
#include "platform/json/Json.h"
#include "tournaments/ScoreFormula.h"

namespace velloran {

class Ticker;
class TournamentResult;

// The tournament engine, one for the run (getInstance()). It keeps the latest record of each bet
// track ("low", "mid", "high") from the state block's tournament block, follows the track of the
// current bet (the active track), adds the score of every paid spin by the formula of the active
// record, runs the countdown to the end of the tournament and then through the cool-down, aims a
// forced keep-alive at those moments so that the next records arrive on time, and claims every
// prize the player won, one claim per closed prize presentation. Everything it announces goes out
// on SlotSignals; the views read the active record and the player's score and place from it.
//
// Until start() it only keeps the last block that arrived. From then on a block that arrives while
// the reels of a paid spin turn (after its gameResult, before the postSpin that scores it) is held
// and handled right after that spin is scored: such a block is usually the spin report's own
// answer, whose standings already count the spin, and taking them over before the device has
// scored the spin would count it twice. Each record is scored with its own
// formula, compiled once per tournament id: a bet that moves to another track is scored by that
// track's tournament. logout and connectedWithFacebook tear it down: its listeners, timer and
// countdowns end and the next getInstance() makes a new engine.
class TournamentsHandler {
public:
    static constexpr int64_t TICKER_MAX_VALUE = 1000000;  // the keep-alive timer's resting delay, ms
    static constexpr int64_t KEEP_ALIVE_FLOOR = 1000;     // the shortest aim, ms
    static constexpr std::size_t MAX_BLOCKS_HELD = 32;    // during one spin; past it the oldest goes
    static constexpr std::array<double, 11> BET_INDEX_TABLE = {100,   250,   500,   1000,   2500,  5000,
                                                               10000, 25000, 50000, 100000, 200000};

    static TournamentsHandler& getInstance();
    static bool hasInstance() { return instance_ != nullptr; }
    // Tests only: drops the engine without a teardown's signals.
    static void resetForTests();

    TournamentsHandler();
    ~TournamentsHandler();
    TournamentsHandler(const TournamentsHandler&) = delete;
    TournamentsHandler& operator=(const TournamentsHandler&) = delete;

    // Handles the kept block, then every later block at once, and asks for the prizes not yet
    // claimed. Runs again after a reload that keeps the engine.
    void start();

    // The record held for the active track; null without one.
    std::shared_ptr<TournamentResult> getActiveTournamentResult() const;
    // The player's score and place ({position, score}); first refreshed from the active record
    // while the score is 0, NaN or absent.
    const pf::json::Value& playerScoreAndPosition();
    // {position: index + 1, score} of the player's (last) entry in the record's list; {} without a
    // player or an entry.
    pf::json::Value getScoreAndPosition(const TournamentResult& record) const;
    // The wager's index in BET_INDEX_TABLE; -1 for any other amount.
    static double betIndex(double wager);

    const std::optional<std::string>& activeTrack() const { return activeTrack_; }
    const pf::core::Timer& keepAliveTicker() const { return keepAliveTicker_; }
    const std::vector<std::string>& unclaimedPrices() const { return unclaimedPrices_; }

private:
    void handleTournamentResults(const pf::json::Value& block);
    void handleOrHold(const pf::json::Value& block);
    void handleHeldBlocks();
    void handleRecord(const std::shared_ptr<TournamentResult>& record);
    void finishedCase(const std::shared_ptr<TournamentResult>& record, const pf::json::Value& entry);
    void startCase(const std::shared_ptr<TournamentResult>& record);
    void updateCase(const std::shared_ptr<TournamentResult>& record, const pf::json::Value& entry);
    void mergeScore(const pf::json::Value& entry, bool final);
    void updateBetLevel();
    void scoreSpin();
    void addSpinScore();
    void aimKeepAlive(double serverTargetMs);
    void fireKeepAlive();
    void startTournamentTicker(double endTime);
    void startCooldownTicker(double end);
    void onTournamentTick(double timeLeft);
    void onCooldownTick(double timeLeft);
    void stopTournamentTicker();
    void dropCooldownTicker();
    void askUnclaimedPrices();
    void claimNextUnclaimed();
    void claim(const std::string& tournamentId);
    void teardown();
    const ScoreFormula& formulaOf(const TournamentResult& record);
    void forgetUnheldFormulas();
    std::shared_ptr<TournamentResult> heldRecord(const std::string& track) const;
    std::optional<std::string> playerId() const;

    inline static std::unique_ptr<TournamentsHandler> instance_;

    std::optional<std::string> activeTrack_ = std::string("low");
    std::map<std::string, std::shared_ptr<TournamentResult>> tournamentResults_;
    std::optional<pf::json::Value> initTournamentResults_;
    std::vector<pf::json::Value> heldDuringSpin_;
    bool started_ = false;
    // A stopped countdown stays (it still counts as existing) until it is replaced or dropped.
    std::unique_ptr<Ticker> tournamentTicker_;
    std::unique_ptr<Ticker> timeToNextTournamentTicker_;
    pf::core::Connection tournamentTick_;
    pf::core::Connection cooldownTick_;
    pf::core::Timer keepAliveTicker_{TICKER_MAX_VALUE};
    std::map<std::string, ScoreFormula> formulas_;  // by tournament id
    // By track, the tournament whose final record was handled last: the server sends that record
    // again with every answer (its timestamp moving on), and each claim's answer brings it once
    // more; it ends the tournament and claims its prize once, so no claim follows from its answer.
    std::map<std::string, std::string> finalRecordHandled_;
    double winFactor_ = std::numeric_limits<double>::quiet_NaN();
    double wager_ = std::numeric_limits<double>::quiet_NaN();
    bool onPostSpinHandled_ = true;
    pf::json::Value playerScoreAndPosition_ = pf::json::Value::object();
    std::vector<std::string> unclaimedPrices_;
    pf::core::ConnectionSet connections_;
    pf::core::ConnectionSet blockListener_;
    pf::core::LivenessGuard guard_;
};

}  // namespace velloran
