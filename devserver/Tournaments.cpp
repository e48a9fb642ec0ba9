/*
 * Runs one tournament at a time on each of three bet tracks, with scripted rivals competing
 * against the players. Settings, compiled formulas and the running tournaments live in memory
 * under mutex_, while players' scores and prizes live in the database under the tournament's id.
 * There is no timer: results and describe first call advance, which closes what has ended and
 * starts what is due. A spin is scored in two steps, scoringFor to find the tournament and
 * addScore to store the points. Database work uses copies, so mutex_ is not held during it.
 */
#include "devserver/Tournaments.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "devserver/ControlInput.h"

namespace velloran::devserver {

namespace {

using Json = nlohmann::json;
using pf::core::Status;

constexpr int64_t kMsPerMinute = 60000;

// Rounds to the nearest millisecond, so fractions work: 0.5 minutes is 30000 ms. A tiny positive
// duration can round to 0, which startTrack raises to 1.
int64_t minutesToMs(double minutes) {
    return static_cast<int64_t>(std::llround(minutes * kMsPerMinute));
}

// The default tracks: an hour each with five minutes between, a pool and a formula of their own,
// and nine rivals; some rivals play as guests (no picture), the others have pictures at the
// picture address.
TrackSettings defaultTrack(std::size_t index) {
    static const char* const kNames[] = {"Bronze Rush", "Silver Sprint", "Golden Race"};
    static const char* const kColors[] = {"#cd7f32", "#c0c0c0", "#ffd700"};
    // The ranges include both ends and leave gaps: a wager of 700 or 3000 belongs to no default
    // track and scores nothing.
    static const int64_t kLimits[][2] = {{100, 500}, {1000, 2500}, {5000, 200000}};
    static const int64_t kPools[] = {100000, 500000, 2500000};
    static const char* const kFormulas[] = {"win/wager*betWinRatio", "win/wager*betWinRatio + betIndex",
                                            "max(win/wager*betWinRatio, 1) + betIndex*2"};
    TrackSettings settings;
    settings.name = kNames[index];
    settings.color = kColors[index];
    settings.pricePool = kPools[index];
    // The weights happen to add up to 100, so they read as percentages here; prizeOf works with
    // any sum.
    settings.priceDistribution = {50, 25, 12, 8, 5};
    settings.betWinRatio = 10;
    settings.scoreFormula = kFormulas[index];
    settings.betLow = kLimits[index][0];
    settings.betHigh = kLimits[index][1];
    static const char* const kRivals[] = {"rival_ada",    "go_rival_ben", "rival_cleo",
                                          "rival_dan",    "de_rival_eve", "rival_finn",
                                          "ap_rival_gus", "rival_hana",   "rival_ivo"};
    // Earlier rivals are faster and higher tracks quicker: the first rival of the first track
    // earns 0.05 * 9 * 1 = 0.45 points a second, 1620 in an hour, the last one 180. The track
    // suffix keeps ids distinct between tracks.
    for (std::size_t i = 0; i < std::size(kRivals); ++i) {
        settings.competitors.push_back(
            {.playerId = std::string(kRivals[i]) + "_" + Tournaments::kTracks[index],
             .pointsPerSecond =
                 0.05 * static_cast<double>(std::size(kRivals) - i) * static_cast<double>(index + 1)});
    }
    return settings;
}

// The position found here indexes tracks_, the default tables and the arrays in script, so they
// must all keep the order of kTracks.
std::optional<std::size_t> trackIndex(const std::string& name) {
    for (std::size_t i = 0; i < Tournaments::kTracks.size(); ++i) {
        if (name == Tournaments::kTracks[i]) return i;
    }
    return std::nullopt;
}

bool isNumber(const Json& value) {
    return value.is_number() && std::isfinite(value.get<double>());
}

// Lays the members of `change` over `settings`; the first wrong member as the failure.
Status applySettings(TrackSettings& settings, const Json& change, const std::string& where) {
    // A failure can leave earlier members already laid over the settings, so the caller must pass
    // a copy it can throw away.
    if (!change.is_object()) return Status::failure(where + " must be an object");
    // These four members are type-checked before the loop, so their branches can read the values
    // directly; the other branches check their own.
    if (auto wrong = wrongType(change, {{"name", Expected::Text},
                                        {"color", Expected::Text},
                                        {"pricePool", Expected::WholeNumber},
                                        {"scoreFormula", Expected::Text}})) {
        return Status::failure(where + "." + *wrong);
    }
    for (const auto& [key, value] : change.items()) {
        const std::string at = where + "." + key;
        if (key == "name") {
            settings.name = value.get<std::string>();
        } else if (key == "color") {
            settings.color = value.get<std::string>();
        } else if (key == "durationMinutes" || key == "cooldownMinutes") {
            // A duration must be above 0, but a cooldown of 0 is allowed and lets the next
            // tournament start on a later call without waiting.
            const bool duration = key == "durationMinutes";
            if (!isNumber(value) || value.get<double>() > Tournaments::kMaxMinutes ||
                (duration ? value.get<double>() <= 0 : value.get<double>() < 0)) {
                return Status::failure(at + " must be a number of minutes " +
                                       (duration ? "above 0" : "from 0") + " to " +
                                       std::to_string(static_cast<int>(Tournaments::kMaxMinutes)));
            }
            (duration ? settings.durationMinutes : settings.cooldownMinutes) = value.get<double>();
        } else if (key == "pricePool") {
            if (value.get<int64_t>() < 0) return Status::failure(at + " must not be negative");
            settings.pricePool = value.get<int64_t>();
        } else if (key == "priceDistribution") {
            // An empty list is accepted and means that no place wins anything.
            if (!value.is_array() || value.size() > Tournaments::kMaxPrizeWeights) {
                return Status::failure(at + " must be a list of at most " +
                                       std::to_string(Tournaments::kMaxPrizeWeights) + " weights");
            }
            std::vector<double> weights;
            for (const Json& weight : value) {
                if (!isNumber(weight) || weight.get<double>() < 0 || weight.get<double>() > 1e6) {
                    return Status::failure(at + " must hold numbers from 0 to 1000000");
                }
                weights.push_back(weight.get<double>());
            }
            settings.priceDistribution = std::move(weights);
        } else if (key == "betWinRatio") {
            if (!isNumber(value)) return Status::failure(at + " must be a number");
            settings.betWinRatio = value.get<double>();
        } else if (key == "scoreFormula") {
            // Any text the server might send, errors included, up to a bound of its own.
            if (value.get<std::string>().size() > Tournaments::kMaxFormulaBytes) {
                return Status::failure(at + " must be at most " +
                                       std::to_string(Tournaments::kMaxFormulaBytes) + " bytes");
            }
            settings.scoreFormula = value.get<std::string>();
        } else if (key == "betLimits") {
            // The size is tested first because the later conditions read both elements. Equal
            // limits are allowed and admit a single wager. Overlap with another track is not
            // checked: scoringFor takes the first track that fits.
            if (!value.is_array() || value.size() != 2 ||
                wrongType({{"lo", value[0]}}, {{"lo", Expected::WholeNumber}}) ||
                wrongType({{"hi", value[1]}}, {{"hi", Expected::WholeNumber}}) ||
                value[0].get<int64_t>() > value[1].get<int64_t>()) {
                return Status::failure(at + " must be two whole numbers, the lower first");
            }
            settings.betLow = value[0].get<int64_t>();
            settings.betHigh = value[1].get<int64_t>();
        } else if (key == "competitors") {
            if (!value.is_array() || value.size() > Tournaments::kMaxCompetitors) {
                return Status::failure(at + " must be a list of at most " +
                                       std::to_string(Tournaments::kMaxCompetitors) + " competitors");
            }
            std::vector<Competitor> competitors;
            for (const Json& rival : value) {
                // The order of the conditions matters: reading a missing member of a constant JSON
                // object is undefined, so contains comes before the lookups. A rival without
                // "pointsPerSecond" stays at 0 points.
                if (!rival.is_object() || !rival.contains("playerId") || !rival["playerId"].is_string() ||
                    rival["playerId"].get<std::string>().empty() ||
                    rival["playerId"].get<std::string>().size() > 200 ||
                    !isNumber(rival.value("pointsPerSecond", Json(0))) ||
                    rival.value("pointsPerSecond", Json(0)).get<double>() < 0) {
                    return Status::failure(at +
                                           " must hold {playerId: text, pointsPerSecond: number from 0}");
                }
                competitors.push_back(
                    {.playerId = rival["playerId"].get<std::string>(),
                     .pointsPerSecond = rival.value("pointsPerSecond", Json(0)).get<double>()});
            }
            settings.competitors = std::move(competitors);
        } else {
            // Unknown names fail instead of being skipped, so a misspelt setting in a test shows
            // up at once.
            return Status::failure(at + " is not a setting");
        }
    }
    return Status::success();
}

// Uses the member names that applySettings reads, so a test can send back a setting in the form it
// was shown.
Json settingsJson(const TrackSettings& settings) {
    Json competitors = Json::array();
    for (const Competitor& rival : settings.competitors) {
        competitors.push_back({{"playerId", rival.playerId}, {"pointsPerSecond", rival.pointsPerSecond}});
    }
    return {{"name", settings.name},
            {"color", settings.color},
            {"durationMinutes", settings.durationMinutes},
            {"cooldownMinutes", settings.cooldownMinutes},
            {"pricePool", settings.pricePool},
            {"priceDistribution", settings.priceDistribution},
            {"betWinRatio", settings.betWinRatio},
            {"scoreFormula", settings.scoreFormula},
            {"betLimits", {settings.betLow, settings.betHigh}},
            {"competitors", competitors}};
}

// The prize of place `place` (1 = first): the pool shared out by the weights, rounded up.
int64_t prizeOf(const TrackSettings& settings, std::size_t place) {
    double sum = 0;
    // The sum covers every weight, even those of places nobody reaches, so an unfilled place does
    // not raise the other prizes.
    for (double weight : settings.priceDistribution) sum += weight;
    // The sum test also prevents a division by zero when all weights are 0.
    if (place == 0 || place > settings.priceDistribution.size() || sum <= 0) return 0;
    // A pool of 100000 with the default weights gives second place 100000 * 25 / 100 = 25000.
    // Rounding up can pay out slightly more than the pool: 100 over three equal weights gives 34
    // each, 102 together.
    return static_cast<int64_t>(
        std::ceil(static_cast<double>(settings.pricePool) * settings.priceDistribution[place - 1] / sum));
}

}  // namespace

Tournaments::Tournaments(int64_t nowMs) {
    restoreDefaults(nowMs);
}

// Also the constructor's way to set up the tracks. Scores in the database are left alone; they
// stop counting because the new tournaments have new ids.
void Tournaments::restoreDefaults(int64_t nowMs) {
    std::lock_guard lock(mutex_);
    // The methods below do not consult this flag, so tournaments keep running and scoring while it
    // is off; callers have to ask enabled() themselves.
    enabled_ = false;
    for (std::size_t i = 0; i < tracks_.size(); ++i) {
        tracks_[i].settings = defaultTrack(i);
        tracks_[i].formula = ScoreFormula::compile(tracks_[i].settings.scoreFormula);
        startTrack(tracks_[i], nowMs);
    }
}

// The caller must hold mutex_, since this changes the counter and the track without locking.
void Tournaments::startTrack(Track& track, int64_t nowMs) {
    ++started_;
    // The index comes from the element's address, so the argument must be an element of tracks_
    // itself, never a copy.
    const std::size_t index = static_cast<std::size_t>(&track - tracks_.data());
    // Replacing the whole record drops the previous standings and winners. The id joins track,
    // start time and counter, as in "low-5000-4"; the counter keeps two starts within one
    // millisecond apart, which matters because scores and prizes are stored by id.
    track.running = Running{
        .id = std::string(kTracks[index]) + "-" + std::to_string(nowMs) + "-" + std::to_string(started_),
        .startMs = nowMs,
        .endMs = nowMs + std::max<int64_t>(1, minutesToMs(track.settings.durationMinutes))};
}

bool Tournaments::enabled() const {
    std::lock_guard lock(mutex_);
    return enabled_;
}

void Tournaments::setEnabled(bool enabled) {
    std::lock_guard lock(mutex_);
    enabled_ = enabled;
}

// Works in two passes under one lock: the first checks every member and collects the changes in
// local copies, the second applies them and has no failure return. A refused script therefore
// changes nothing.
Status Tournaments::script(const Json& change, int64_t nowMs) {
    if (!change.is_object()) return Status::failure("the script must be an object");
    std::lock_guard lock(mutex_);
    std::array<TrackSettings, 3> settings;
    std::array<bool, 3> changed{};
    // Changes are laid over the current settings, not the defaults, so successive scripts add up.
    for (std::size_t i = 0; i < tracks_.size(); ++i) settings[i] = tracks_[i].settings;
    std::array<bool, 3> finish{};
    for (const auto& [key, value] : change.items()) {
        if (key == "enabled") {
            // Only the type is checked here; the value is applied after the loop, when the
            // remaining members have passed too.
            if (!value.is_boolean()) return Status::failure("enabled must be true or false");
        } else if (key == "restart") {
            if (!value.is_boolean()) return Status::failure("restart must be true or false");
        } else if (key == "tracks") {
            if (!value.is_object()) return Status::failure("tracks must be an object");
            for (const auto& [name, trackChange] : value.items()) {
                const auto index = trackIndex(name);
                if (!index) return Status::failure("tracks." + name + " is not a track (low, mid, high)");
                if (auto applied = applySettings(settings[*index], trackChange, "tracks." + name); !applied) {
                    return applied;
                }
                // Being named is enough: an empty object or unchanged values still mark the track
                // and start a new tournament.
                changed[*index] = true;
            }
        } else if (key == "finish") {
            // A single name is wrapped into a list so that both forms share one loop; an empty
            // list finishes nothing.
            const Json names = value.is_array() ? value : Json::array({value});
            for (const Json& name : names) {
                const auto index = name.is_string() ? trackIndex(name.get<std::string>()) : std::nullopt;
                if (!index) return Status::failure("finish must name tracks (low, mid, high)");
                finish[*index] = true;
            }
        } else {
            return Status::failure(key + " is not a member of the script (enabled, tracks, restart, finish)");
        }
    }
    if (change.contains("enabled")) enabled_ = change["enabled"].get<bool>();
    const bool restart = change.value("restart", false);
    for (std::size_t i = 0; i < tracks_.size(); ++i) {
        if (changed[i]) {
            tracks_[i].settings = std::move(settings[i]);
            // The formula is compiled again with its settings, because spins are scored with the
            // compiled form and not the text.
            tracks_[i].formula = ScoreFormula::compile(tracks_[i].settings.scoreFormula);
        }
        if (changed[i] || restart) {
            startTrack(tracks_[i], nowMs);
        }
        // This only moves the end time; the next advance works out winners and prizes. An end
        // already past is kept by the minimum, and a finished tournament is skipped so that its
        // cooldown is not counted anew. With "restart" in the same script, the new tournament is
        // the one that ends.
        if (finish[i] && !tracks_[i].running.finished) {
            tracks_[i].running.endMs = std::min(tracks_[i].running.endMs, nowMs);
        }
    }
    return Status::success();
}

void Tournaments::advance(Database& database, int64_t nowMs) {
    // Held for the whole pass, and taken before mutex_. A method that holds mutex_ must not call
    // advance, or it would wait for a lock it already owns.
    std::lock_guard serial(advancing_);
    for (std::size_t i = 0; i < tracks_.size(); ++i) {
        Track copy;
        {
            std::lock_guard lock(mutex_);
            Track& track = tracks_[i];
            // This test precedes the closing step, so a tournament closed by this call gets its
            // successor from a later call at the earliest. With an end at 3600000 and five minutes
            // of cooldown, that is possible from 3900000 on.
            if (track.running.finished &&
                nowMs >= track.running.endMs + minutesToMs(track.settings.cooldownMinutes)) {
                // Tournaments missed while nobody asked are skipped: the next one starts now.
                startTrack(track, nowMs);
            }
            if (track.running.finished || nowMs < track.running.endMs) continue;
            // The copy allows the slow database work to run without mutex_, so spins and scripts
            // are not held up by it.
            copy = track;
        }
        // The end, handled once (the advancing lock keeps a second caller out until it is marked):
        // the standings at the end time, the winners by place, their prizes put up.
        const Json list = standings(database, copy, copy.running.endMs);
        Json winners = Json::array();
        bool stored = true;
        for (std::size_t place = 1; place <= list.size() && place <= copy.settings.priceDistribution.size();
             ++place) {
            const int64_t price = prizeOf(copy.settings, place);
            // A place with weight 0 is passed over, but the places after it keep their numbers and
            // prizes.
            if (price <= 0) continue;
            const std::string playerId = list[place - 1]["playerId"];
            winners.push_back({{"playerId", playerId}, {"price", price}});
            // Rivals are listed among the winners but get no prize row, because there is no player
            // to claim it.
            const bool rival = std::any_of(copy.settings.competitors.begin(), copy.settings.competitors.end(),
                                           [&](const Competitor& c) { return c.playerId == playerId; });
            if (!rival) {
                // After one failed insert the remaining ones are skipped, and the tournament stays
                // unfinished.
                stored = stored && database.exec(
                                       "INSERT OR IGNORE INTO tournament_prizes (player_id, tournament_id, "
                                       "price, track, name, "
                                       "color, position) VALUES (?, ?, ?, ?, ?, ?, ?)",
                                       {playerId, copy.running.id, price, kTracks[i], copy.settings.name,
                                        copy.settings.color, static_cast<int64_t>(place)});
            }
        }
        if (!stored) {
            continue;  // tried again by the next call; a prize put up already is not put up twice
        }
        std::lock_guard lock(mutex_);
        Running& running = tracks_[i].running;
        // A script or reset may have started another tournament while mutex_ was free; comparing
        // ids keeps this outcome from being written over the new one.
        if (running.id == copy.running.id) {
            running.finished = true;
            // The list is frozen here, so points stored later do not alter the published
            // standings.
            running.finalList = list;
            running.winners = std::move(winners);
        }
    }
}

// Takes no lock, so callers pass their own copy of the track. The standings are worked out afresh
// on each call from the rivals' rates and the stored scores.
Json Tournaments::standings(Database& database, const Track& track, int64_t atMs) const {
    struct Entry {
        std::string playerId;
        double score;
    };
    std::vector<Entry> entries;
    // The clamp gives 0 seconds before the start and stops at the end. At 90000 ms a rival with
    // 0.45 points a second has 40.5, shown as 40.
    const double seconds = static_cast<double>(std::clamp(atMs, track.running.startMs, track.running.endMs) -
                                               track.running.startMs) /
                           1000;
    for (const Competitor& rival : track.settings.competitors) {
        entries.push_back({rival.playerId, std::floor(rival.pointsPerSecond * seconds)});
    }
    if (auto rows = database.query("SELECT player_id, score FROM tournament_scores WHERE tournament_id = ?",
                                   {track.running.id})) {
        for (const Json& row : *rows) {
            entries.push_back({row["player_id"].get<std::string>(), row["score"].get<double>()});
        }
    }
    // The stable sort keeps equal scores in the order they were added, so a player level with a
    // rival is placed below the rival.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.score > b.score; });
    Json list = Json::array();
    for (std::size_t i = 0; i < entries.size() && i < kMaxListEntries; ++i) {
        list.push_back({{"playerId", entries[i].playerId}, {"score", entries[i].score}});
    }
    return list;
}

// Units differ between members: "endTime" and "timestamp" are milliseconds, "cooldown" is minutes.
// "winners" is filled in by advance when the tournament closes.
Json Tournaments::record(const char* name, const Track& track, const Json& list, int64_t nowMs) const {
    return {{"id", track.running.id},
            {"track", name},
            {"name", track.settings.name},
            {"color", track.settings.color},
            {"endTime", track.running.endMs},
            {"timestamp", nowMs},
            {"finished", track.running.finished},
            {"cooldown", track.settings.cooldownMinutes},
            {"pricePool", track.settings.pricePool},
            {"priceDistribution", track.settings.priceDistribution},
            {"betWinRatio", track.settings.betWinRatio},
            {"betLimits", {track.settings.betLow, track.settings.betHigh}},
            {"scoreFormula", track.settings.scoreFormula},
            {"list", list},
            {"winners", track.running.winners}};
}

Json Tournaments::results(Database& database, int64_t nowMs) {
    // Must come before the copies are taken, or the reply could show an ended tournament as still
    // running.
    advance(database, nowMs);
    std::array<Track, 3> copies;
    {
        std::lock_guard lock(mutex_);
        copies = tracks_;
    }
    Json block = {{"timestamp", nowMs}};
    for (std::size_t i = 0; i < copies.size(); ++i) {
        // A finished tournament shows its frozen list; a running one is ranked as of now.
        const Json list =
            copies[i].running.finished ? copies[i].running.finalList : standings(database, copies[i], nowMs);
        block[kTracks[i]] = record(kTracks[i], copies[i], list, nowMs);
    }
    return block;
}

// Only the first track whose limits hold the wager is considered. If its tournament is over, the
// spin scores nothing, even if a later track would also fit.
std::optional<Tournaments::Scoring> Tournaments::scoringFor(int64_t wager, int64_t nowMs) const {
    std::lock_guard lock(mutex_);
    for (const Track& track : tracks_) {
        if (wager < track.settings.betLow || wager > track.settings.betHigh) continue;
        // The clock is compared as well because nothing here calls advance, so an ended tournament
        // may not be marked finished yet.
        if (track.running.finished || nowMs >= track.running.endMs) return std::nullopt;
        // Id, formula and ratio are returned as copies, so the spin is scored by the rules found
        // here even if the track changes before addScore runs.
        return Scoring{.tournamentId = track.running.id,
                       .formula = track.formula,
                       .betWinRatio = track.settings.betWinRatio};
    }
    return std::nullopt;
}

double Tournaments::betIndexOf(int64_t wager) {
    // Only an exact table entry has an index, counted from 0; another wager gives -1, which the
    // formula then uses as its betIndex.
    const auto found = std::find(kBetIndexTable.begin(), kBetIndexTable.end(), wager);
    return found == kBetIndexTable.end() ? -1 : static_cast<double>(found - kBetIndexTable.begin());
}

Status Tournaments::addScore(Database& database, const std::string& playerId, const Scoring& scoring,
                             int64_t wager, int64_t win) {
    // With "win/wager*betWinRatio", a wager of 100, a win of 250 and a ratio of 10 score 25
    // points.
    const double value = scoring.formula.evaluate({.betIndex = betIndexOf(wager),
                                                   .wager = static_cast<double>(wager),
                                                   .win = static_cast<double>(win),
                                                   .betWinRatio = scoring.betWinRatio});
    // A result that is no finite number adds nothing, yet counts as success, so a scripted formula
    // that cannot be worked out does not fail the spin. It also keeps the running total from being
    // spoiled for good.
    if (!std::isfinite(value)) return Status::success();
    // The first score makes the row and later ones add to it: 25 and then 5 leave 30. A repeated
    // call adds again, so the caller must pass each spin once. The conflict clause needs a unique
    // key over tournament and player.
    return database.exec(
        "INSERT INTO tournament_scores (tournament_id, player_id, score) VALUES (?, ?, ?) "
        "ON CONFLICT (tournament_id, player_id) DO UPDATE SET score = score + excluded.score",
        {scoring.tournamentId, playerId, value});
}

Json Tournaments::describe(Database& database, const std::string& playerId, int64_t nowMs) {
    advance(database, nowMs);
    std::array<Track, 3> copies;
    bool on = false;
    {
        std::lock_guard lock(mutex_);
        copies = tracks_;
        // Read under the same lock as the tracks, so the flag and the settings in one reply belong
        // together.
        on = enabled_;
    }
    Json tracks = Json::object();
    for (std::size_t i = 0; i < copies.size(); ++i) {
        Json track = settingsJson(copies[i].settings);
        track["id"] = copies[i].running.id;
        track["startTime"] = copies[i].running.startMs;
        track["endTime"] = copies[i].running.endMs;
        track["finished"] = copies[i].running.finished;
        track["winners"] = copies[i].running.winners;
        if (!playerId.empty()) {
            auto rows = database.query(
                "SELECT score FROM tournament_scores WHERE tournament_id = ? AND player_id = ?",
                {copies[i].running.id, playerId});
            // The member is null rather than 0 when no score is found, which tells a player
            // without a stored score from one who scored 0.
            track["playerScore"] = rows && !rows->empty() ? rows->front()["score"] : Json(nullptr);
        }
        tracks[kTracks[i]] = std::move(track);
    }
    return {{"enabled", on}, {"tracks", tracks}};
}

}  // namespace velloran::devserver
