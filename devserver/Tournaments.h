#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "devserver/Database.h"
#include "platform/core/Result.h"
#include "tournaments/ScoreFormula.h"

namespace velloran::devserver {

// A made-up rival on a track's leaderboard, whose score grows steadily while a tournament runs.
struct Competitor {
    std::string playerId;
    double pointsPerSecond = 0;
};

// What a track's tournaments are like: scriptable through /_control/tournaments.
struct TrackSettings {
    std::string name;
    std::string color;  // "#" and six hexadecimal digits
    double durationMinutes = 60;
    double cooldownMinutes = 5;  // from the end of one tournament to the start of the next
    int64_t pricePool = 0;
    std::vector<double> priceDistribution;  // prize weights by place, first place first
    double betWinRatio = 1;
    std::string scoreFormula;
    int64_t betLow = 0;  // the bets in coins that play on this track, both ends included
    int64_t betHigh = 0;
    std::vector<Competitor> competitors;
};

// The stand-in server's tournaments: one after another on each of the three bet tracks ("low",
// "mid", "high"), on the server's own clock. A tournament starts, runs for its duration while the
// competitors' scores grow, finishes (the standings are fixed, the winners' prizes put up for the
// players among them, once), and after the cool-down the next one starts with a new id. Nothing
// runs in the background: every call brings the clock up to the time it is given first.
//
// A player's score is kept in the database per tournament: every paid spin reported adds the value
// of the tournament's score formula (the app's own evaluator) for the report's wager and win, on
// the track whose bet limits hold the wager. Free spins score nothing.
//
// Thread safety: every member may be called from any handler thread. The tournaments' own lock is
// never held while the database is used, so a caller may hold the database's lock (a transaction)
// around scoringFor's result; advance() serialises the ends of tournaments by a lock of its own
// taken before the database's.
class Tournaments {
public:
    static constexpr std::array<const char*, 3> kTracks{"low", "mid", "high"};
    // The tournament bet-index table: a wager's index is its betIndex, -1 for any other amount.
    static constexpr std::array<int64_t, 11> kBetIndexTable{100,   250,   500,   1000,   2500,  5000,
                                                            10000, 25000, 50000, 100000, 200000};
    static constexpr std::size_t kMaxListEntries = 50;
    static constexpr std::size_t kMaxCompetitors = 50;
    static constexpr std::size_t kMaxPrizeWeights = 50;
    static constexpr double kMaxMinutes = 7 * 24 * 60;
    static constexpr std::size_t kMaxFormulaBytes = 4096;

    explicit Tournaments(int64_t nowMs);

    // Off, with the default tracks, each starting a new tournament now.
    void restoreDefaults(int64_t nowMs);

    // /_control/tournaments: {"enabled", "tracks": {track: {settings...}}, "restart", "finish"}.
    // A track whose settings change starts a new tournament now, as do all on "restart"; "finish"
    // (a track or a list of tracks) ends the running tournament of each now. Every member is
    // checked before anything changes; the error names the first wrong one.
    pf::core::Status script(const nlohmann::json& change, int64_t nowMs);
    // The scripted settings and the tournaments as they stand, with the player's scores when a
    // player is given.
    nlohmann::json describe(Database& database, const std::string& playerId, int64_t nowMs);

    bool enabled() const;
    void setEnabled(bool enabled);

    // Ends every tournament whose time is over (once) and starts the next after its cool-down.
    void advance(Database& database, int64_t nowMs);

    // The state block's "tournamentResults": one record per track and "timestamp".
    nlohmann::json results(Database& database, int64_t nowMs);

    // The tournament a paid spin of this wager scores toward: the running one of the first track
    // whose limits hold the wager; none when no track holds it or its tournament is over.
    struct Scoring {
        std::string tournamentId;
        ScoreFormula formula;
        double betWinRatio = 0;
    };
    std::optional<Scoring> scoringFor(int64_t wager, int64_t nowMs) const;
    // Adds one paid spin's value to the player's score (run it in the report's transaction). A
    // value that is not a finite number (a formula in error, a logarithm of 0) adds nothing.
    static pf::core::Status addScore(Database& database, const std::string& playerId, const Scoring& scoring,
                                     int64_t wager, int64_t win);
    static double betIndexOf(int64_t wager);

private:
    struct Running {
        std::string id;
        int64_t startMs = 0;
        int64_t endMs = 0;
        bool finished = false;
        nlohmann::json finalList = nlohmann::json::array();
        nlohmann::json winners = nlohmann::json::array();
    };
    struct Track {
        TrackSettings settings;
        ScoreFormula formula;  // compiled once per settings
        Running running;
    };

    void startTrack(Track& track, int64_t nowMs);
    nlohmann::json standings(Database& database, const Track& track, int64_t atMs) const;
    nlohmann::json record(const char* name, const Track& track, const nlohmann::json& list,
                          int64_t nowMs) const;

    mutable std::mutex mutex_;
    std::mutex advancing_;  // taken before the database's lock, never inside it
    bool enabled_ = false;
    std::array<Track, 3> tracks_;
    int64_t started_ = 0;  // tournaments started so far: part of each id
};

}  // namespace velloran::devserver
