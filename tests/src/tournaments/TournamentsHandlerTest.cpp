/*
 * Drives the tournaments engine from outside, with dispatched signals, a scripted server and a
 * clock moved by hand, and compares what it announces with expected text lines. The fixture
 * scripts the list of unclaimed prizes, attaches a recorder to the signals and starts the engine;
 * a test then sends blocks, bets, spins or time and reads the recorder or the request log. The
 * engine is one shared instance, so the table-driven tests reset it before each row. Preferences
 * and claim answers must be set before the start, because the start can already lead to a claim.
 */
#include "tournaments/TournamentsHandler.h"

#include <cmath>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "common/BetLevelConfig.h"
#include "common/ClientConfig.h"
#include "common/NumberFormatUtil.h"
#include "common/ProtectedNumber.h"
#include "common/SlotSignals.h"
#include "network/requests/UpdateBalanceRequest.h"
#include "platform/core/Connection.h"
#include "player/Player.h"
#include "preferences/UserPreferences.h"
#include "tests/integration/ServerCallTest.h"
#include "time/TickEvent.h"
#include "tournaments/TournamentPrice.h"
#include "tournaments/TournamentResult.h"

namespace velloran::test {
namespace {

using Json = pf::json::Value;

// One record of a tournament block; times are relative to the server's clock at the moment the
// block is made.
struct Rec {
    // The defaults describe a running tournament on the track the fixture's bet of 250 belongs to,
    // so a case names just the members it changes.
    std::string id = "t1";
    std::string track = "low";
    std::string name = "Low Cup";
    // A negative value puts the end in the past.
    double endInMs = 60000;
    // Orders the records of a track: on the active track a record with an equal or lower value
    // than the held one does not change the standings.
    double timestamp = 1;
    bool finished = false;
    // In minutes, counted from the end: 0.5 with an end 10 s ago leaves 30 - 10 = 20 s.
    double cooldown = 1;
    std::vector<double> limits = {100, 250};
    std::string formula = "wager*2";
    Json list = Json::array();
    Json winners = Json::array();
};

Json entry(const std::string& playerId, double score) {
    return {{"playerId", playerId}, {"score", score}};
}

// "position/score" of a score and place object, "none" for a member that is absent.
std::string standing(const Json& object) {
    // A string is passed through as it is, which keeps the "--" of a player without a place apart
    // from a missing member: position "--" with score 0 gives "--/0", an empty object gives
    // "none/none".
    const auto text = [&](const char* key) -> std::string {
        const auto found = object.find(key);
        if (found == object.end()) return "none";
        if (found->is_string()) return found->get<std::string>();
        return NumberFormatUtil::toPlainText(found->get<double>());
    };
    return text("position") + "/" + text("score");
}

// Everything the engine announces, as lines.
struct Heard {
    // The callbacks hold this object's address, so it must stay where it was built; the fixture
    // therefore keeps it behind a pointer.
    Heard() {
        const auto named = [](const std::shared_ptr<TournamentResult>& record) {
            return record ? record->name : std::string("null");
        };
        // The capture by value copies `named`, a local of this constructor that is gone by the
        // time a signal fires.
        connections += SlotSignals::tournamentStarted.add([=, this](const auto& record, const Json& score) {
            log.push_back("started " + named(record) + " " + standing(score));
        });
        connections += SlotSignals::tournamentUpdate.add([=, this](const auto& record, const Json& score) {
            log.push_back("update " + named(record) + " " + standing(score));
        });
        connections += SlotSignals::tournamentFinished.add([=, this](const auto& record, const Json& score) {
            log.push_back("finished " + named(record) + " " + standing(score));
        });
        connections += SlotSignals::noTournament.add([this](const auto&) { log.push_back("noTournament"); });
        connections += SlotSignals::showMessage.add([this](const std::string& text, bool, double seconds) {
            log.push_back("message " + text + " " + NumberFormatUtil::toPlainText(seconds));
        });
        connections +=
            SlotSignals::updateTournamentTime.add([this](const std::shared_ptr<TickEvent>& tick, bool next) {
                // The " next" suffix tells the countdown to the next tournament from the one to
                // the end of the current one.
                log.push_back("tick '" + tick->timeLeftString + "' " +
                              NumberFormatUtil::toPlainText(tick->timeLeft) + (next ? " next" : ""));
            });
        connections += SlotSignals::keepAlive.add([this](std::nullptr_t, bool forced) {
            log.push_back(forced ? "keepAlive forced" : "keepAlive");
        });
        connections += SlotSignals::disableGameButtons.add([this] { log.push_back("disableGameButtons"); });
        connections += SlotSignals::pauseAutoSpin.add([this] { log.push_back("pauseAutoSpin"); });
        connections += SlotSignals::unpauseAutoSpin.add([this] { log.push_back("unpauseAutoSpin"); });
        connections += SlotSignals::enableGameButtons.add([this] { log.push_back("enableGameButtons"); });
        connections +=
            SlotSignals::tournamentPriceClaimed.add([this](const std::shared_ptr<TournamentPrice>& prize) {
                log.push_back("claimed " + prize->id + " " + prize->name + " " +
                              NumberFormatUtil::toPlainText(prize->price) + " place " +
                              std::to_string(prize->position) + " balance " +
                              NumberFormatUtil::toPlainText(prize->balance->getValue()));
            });
    }
    // Empties the log as it returns it, so each comparison covers just the lines since the
    // previous take.
    std::vector<std::string> take() { return std::exchange(log, {}); }

    // Declared before `connections`, and so destroyed after it: the callbacks' target outlives the
    // set that holds their connections.
    std::vector<std::string> log;
    pf::core::ConnectionSet connections;
};

class TournamentsHandlerTest : public ServerCallTest {
protected:
    void SetUp() override {
        ServerCallTest::SetUp();
        // The id "me" is the one the standings and winners below use for this player; any other id
        // is a rival.
        player = std::make_shared<Player>();
        player->init("me");
        ClientConfig::player = player;
        // Indexes run from 0, so 100 and 250 are levels 0 and 1. The default record covers these
        // two, the mid track of the tests usually 500 and 1000, and 5000 is left without a
        // tournament.
        BetLevelConfig::setBetLevels({100, 250, 500, 1000, 5000});
        BetLevelConfig::setBetLevel(1);  // 250
    }
    void TearDown() override {
        heard.reset();
        player.reset();
        ServerCallTest::TearDown();
    }

    // A started engine whose unclaimed list is `unclaimed` (tournament ids).
    TournamentsHandler& startEngine(const std::vector<std::string>& unclaimed = {}) {
        Json list = Json::array();
        for (const std::string& id : unclaimed) list.push_back({{"tournamentId", id}});
        // Scripted before the start, so that the request finds its answer waiting.
        server->respond("/getUnClaimedTournamentPrices", 200, list.dump(), 1);
        TournamentsHandler& engine = TournamentsHandler::getInstance();
        // Attached before start(), so that nothing the start announces is missed. A new recorder
        // for each start also means a new, empty log.
        heard = std::make_unique<Heard>();
        engine.start();
        // The request and its answer each leave a line in the debug log.
        EXPECT_TRUE(pumpUntil([this] { return linesWith("/getUnClaimedTournamentPrices: ") >= 2; }));
        return engine;
    }
    // Counts lines, not occurrences: a line that holds the text twice adds one.
    std::size_t linesWith(const std::string& text) const {
        std::size_t count = 0;
        for (const RecordingLogOutput::Line& line : log->lines)
            count += line.line.find(text) != std::string::npos;
        return count;
    }

    // The difference is device time minus server time: at a device time of 100000 with a
    // difference of 3000, the server's clock reads 97000.
    double serverNow() const { return static_cast<double>(clock->wallMs()) - ClientConfig::serverTimeDiff; }

    Json record(const Rec& r) const {
        // Starts as an explicit array, so a record without limits carries an empty list and not a
        // null.
        Json limits = Json::array();
        for (double limit : r.limits) limits.push_back(limit);
        // The end is worked out at this call, so two records with the same `endInMs` sent a minute
        // apart end a minute apart.
        return {{"id", r.id},
                {"track", r.track},
                {"name", r.name},
                {"color", "#ff8800"},
                {"endTime", serverNow() + r.endInMs},
                {"timestamp", r.timestamp},
                {"finished", r.finished},
                {"cooldown", r.cooldown},
                {"pricePool", 1000},
                {"priceDistribution", {5, 3, 2}},
                {"betWinRatio", 2},
                {"betLimits", limits},
                {"scoreFormula", r.formula},
                {"list", r.list},
                {"winners", r.winners}};
    }
    // The records lie beside the block's own "timestamp" member under the keys r0, r1 and so on,
    // so the engine has to tell a record from a plain number.
    void send(const std::vector<Rec>& records) const {
        Json block = {{"timestamp", 99}};
        for (std::size_t i = 0; i < records.size(); ++i) block["r" + std::to_string(i)] = record(records[i]);
        SlotSignals::tournamentResults.dispatch(block);
    }
    static void spin(double wager, double winFactor) {
        // The signal takes the win factor before the wager, the reverse of this helper's
        // parameters. The result comes first because a postSpin without a gameResult before it
        // scores nothing.
        SlotSignals::gameResult.dispatch("game", winFactor, wager);
        SlotSignals::postSpin.dispatch();
    }
    static void bet(double amount) {
        // The level must be set before the signal, which carries no amount. The amount has to be
        // one of the fixture's levels: 500 becomes index 2.
        BetLevelConfig::setBetLevel(BetLevelConfig::getBetLevelIndex(amount));
        SlotSignals::updateBetLevel.dispatch();
    }
    // The tournament ids the claims asked for so far, in order, read from the request log (the
    // request's line names its fields, its answer's line does not start with them).
    std::vector<std::string> claimedIds() const {
        // The log quotes the line: {\"playerId\":...,\"tournamentId\":\"B\"}.
        static const std::regex asked(
            R"re(/claimTournamentPrice: \{\\"playerId.*tournamentId\\":\\"([^\\]*))re");
        std::vector<std::string> ids;
        for (const RecordingLogOutput::Line& line : log->lines) {
            std::smatch match;
            // The captured id stops at the backslash before its closing quote, so a line ending in
            // tournamentId\":\"B\"} adds "B". An id claimed twice appears twice, which lets the
            // tests notice a repeated claim.
            if (std::regex_search(line.line, match, asked)) ids.push_back(match[1]);
        }
        return ids;
    }
    // With `claimed` true the answer says that the prize was paid before, and the engine then
    // presents nothing. Name and place are fixed, so the recorded line of a paid claim always
    // reads "Low Cup" and "place 2".
    std::string claimReply(const std::string& id, double price, double balance, bool claimed = false) const {
        return Json{{"claimed", claimed},
                    {"tournamentId", id},
                    {"tournamentName", "Low Cup"},
                    {"track", "low"},
                    {"position", 2},
                    {"price", price},
                    {"color", "#00ff00"},
                    {"xfeed", ProtectedNumber(balance).get()}}
            .dump();
    }

    std::shared_ptr<Player> player;
    std::unique_ptr<Heard> heard;
};

// One step of a block sequence: a block, a bet change, paid spins, extra postSpins or time.
struct Step {
    // Within a step the loop applies the members in this order: block, bet, spins, extra
    // postSpins, time. What needs another order takes several steps.
    std::vector<Rec> block{};
    std::optional<double> bet{};
    std::vector<std::pair<double, double>> spins{};  // wager, win factor
    int postSpins = 0;
    int64_t advanceMs = 0;
    bool onlyTimestamp = false;      // sends a block without records
    // Such a step uses its block and exactly one spin; its other members are not applied.
    bool whileTheReelsTurn = false;  // the block arrives between the one spin's gameResult and postSpin
};

struct SequenceCase {
    const char* name;
    std::vector<Step> steps{};
    // The complete list of lines from the start of the case, in order; an extra line fails the
    // case just as a missing one does.
    std::vector<std::string> expected{};
};

// The player stands second with 50 points, which is announced as "2/50".
const Json kTwoAhead = Json::array({entry("a", 900), entry("me", 50), entry("b", 10)});

// Two scores are in play: the one counted on the device and the one in the record. After a 250
// spin the device has 250*2 = 500; a final record with 300 gives the update "1/500", since the
// greater is kept, while the finished line "1/300" shows the record's own. Standings that arrive
// during a spin wait until it is scored: with 100*2 = 200 on both sides the result is 200, where
// taking them first would end at 400.
TEST_F(TournamentsHandlerTest, BlocksBetsAndSpinsFollowTheActiveTrack) {
    // Its formula doubles the wager, so 100 coins score 200 and 250 coins score 500.
    const Rec low{};
    // In the row with both tracks, a bet of 500 switches here and the spin scores 500 by this
    // formula. At 5000 no track fits, so the spin leaves no line. Back at 100 the low track reads
    // 200, just its own spin: nothing scored elsewhere was added to it.
    const Rec mid{.id = "t2", .track = "mid", .name = "Mid Cup", .limits = {500, 1000}, .formula = "wager"};
    // Scores add up over the spins. In the betIndex row 300 coins give -1, then 200000 gives index
    // 10 and a sum of 9, then 100 gives index 0 and the sum stays 9. The win row scores 250*4 =
    // 1000. A NaN stays, because NaN plus any number is NaN.
    const std::vector<SequenceCase> cases = {
        {.name = "a start shows no place and no score yet",
         .steps = {{.block = {low}}},
         .expected = {"message Low Cup started. 3", "started Low Cup --/0"}},
        {.name = "a block of only its time stamp changes nothing",
         .steps = {{.onlyTimestamp = true}},
         .expected = {}},
        {.name = "the server's score is taken until the player has a place; then only the place follows",
         .steps = {{.block = {low}},
                   {.block = {Rec{.timestamp = 2, .list = kTwoAhead}}},
                   {.block = {Rec{.timestamp = 3, .list = Json::array({entry("me", 70), entry("a", 60)})}}}},
         .expected = {"message Low Cup started. 3", "started Low Cup --/0", "update Low Cup 2/50",
                      "update Low Cup 1/50"}},
        {.name = "a record no newer than the held one is ignored",
         .steps = {{.block = {low}}, {.block = {Rec{.timestamp = 1, .list = kTwoAhead}}}},
         .expected = {"message Low Cup started. 3", "started Low Cup --/0"}},
        {.name = "the spins' score grows on the device; the final record keeps the greater score",
         .steps = {{.block = {low}},
                   {.spins = {{250, 0}}},
                   {.block = {Rec{
                        .timestamp = 2, .finished = true, .list = Json::array({entry("me", 300)})}}}},
         .expected = {"message Low Cup started. 3", "started Low Cup --/0", "update Low Cup --/500",
                      "message Low Cup finished. 3", "update Low Cup 1/500", "finished Low Cup 1/300"}},
        {.name = "a final record with a greater score replaces the device's",
         .steps = {{.block = {low}},
                   {.spins = {{100, 3}}},
                   {.block = {Rec{
                        .timestamp = 2, .finished = true, .list = Json::array({entry("me", 900)})}}},
                   {.spins = {{250, 0}}}},
         .expected = {"message Low Cup started. 3", "started Low Cup --/0", "update Low Cup --/200",
                      "message Low Cup finished. 3", "update Low Cup 1/900", "finished Low Cup 1/900"}},
        {.name = "standings that arrive while the reels turn count the spin: taken after it is scored",
         .steps = {{.block = {low}},
                   {.block = {Rec{.timestamp = 2, .list = Json::array({entry("me", 200)})}},
                    .spins = {{100, 0}},
                    .whileTheReelsTurn = true}},
         .expected = {"message Low Cup started. 3", "started Low Cup --/0", "update Low Cup --/200",
                      "update Low Cup 1/200"}},
        {.name = "only the first postSpin after a gameResult scores",
         .steps = {{.block = {low}}, {.postSpins = 1}, {.spins = {{100, 0}}, .postSpins = 2}},
         .expected = {"message Low Cup started. 3", "started Low Cup --/0", "update Low Cup --/200"}},
        {.name = "betIndex: 300 coins are outside the table, 200000 is its last entry",
         .steps = {{.block = {Rec{.limits = {100, 300000}, .formula = "betIndex"}}},
                   {.spins = {{300, 0}, {200000, 0}, {100, 0}}}},
         .expected = {"message Low Cup started. 3", "started Low Cup --/0", "update Low Cup --/-1",
                      "update Low Cup --/9", "update Low Cup --/9"}},
        {.name = "the win formula adds the win",
         .steps = {{.block = {Rec{.formula = "win"}}}, {.spins = {{250, 4}}}},
         .expected = {"message Low Cup started. 3", "started Low Cup --/0", "update Low Cup --/1000"}},
        {.name = "an empty formula makes the score NaN and keeps it so",
         .steps = {{.block = {Rec{.formula = ""}}}, {.spins = {{100, 1}, {100, 1}}}},
         .expected = {"message Low Cup started. 3", "started Low Cup --/0", "update Low Cup --/NaN",
                      "update Low Cup --/NaN"}},
        {.name = "a formula in error scores NaN",
         .steps = {{.block = {Rec{.formula = "sqrt(-wager)"}}}, {.spins = {{100, 1}}}},
         .expected = {"message Low Cup started. 3", "started Low Cup --/0", "update Low Cup --/NaN"}},
        {.name = "each track's tournament scores by its own formula; no track means no score",
         .steps = {{.block = {low, mid}},
                   {.bet = 250},
                   {.bet = 500},
                   {.spins = {{500, 0}}},
                   {.bet = 5000},
                   {.spins = {{5000, 0}}},
                   {.bet = 100},
                   {.spins = {{100, 0}}}},
         .expected = {"message Low Cup started. 3", "started Low Cup --/0", "update Mid Cup none/none",
                      "update Mid Cup none/500", "noTournament", "update Low Cup none/none",
                      "update Low Cup none/200"}},
        {.name = "a change to a finished track's tournament starts no countdown",
         .steps = {{.block = {Rec{.limits = {}}, Rec{.id = "t2",
                                                     .track = "mid",
                                                     .name = "Mid Cup",
                                                     .finished = true,
                                                     .limits = {250, 250}}}},
                   {.bet = 250},
                   {.advanceMs = 2000},
                   {.spins = {{250, 1}}}},
         .expected = {"message Low Cup started. 3", "started Low Cup --/0", "update Mid Cup none/none"}},
        {.name = "another track's record is kept even when it is older",
         .steps =
             {{.block = {Rec{
                   .id = "t2", .track = "mid", .name = "Mid New", .timestamp = 5, .limits = {500, 500}}}},
              {.block = {Rec{
                   .id = "t3", .track = "mid", .name = "Mid Old", .timestamp = 3, .limits = {500, 500}}}},
              {.block = {low}},
              {.bet = 500}},
         .expected = {"message Low Cup started. 3", "started Low Cup --/0", "update Mid Old none/none"}},
        {.name = "the countdown reaching zero finishes the tournament on the device",
         .steps = {{.block = {Rec{.endInMs = 1500}}}, {.advanceMs = 2000}, {.spins = {{100, 1}}}},
         .expected = {"message Low Cup started. 3", "started Low Cup --/0", "tick '00:00' 1",
                      "keepAlive forced", "tick '00:00' 0", "tick '' 0"}},
        {.name = "after the final record the cool-down counts to the next tournament",
         .steps = {{.block = {low}},
                   {.block = {Rec{.endInMs = -58500, .timestamp = 2, .finished = true}}},
                   {.advanceMs = 2000}},
         .expected = {"message Low Cup started. 3", "started Low Cup --/0", "message Low Cup finished. 3",
                      "finished Low Cup none/none", "tick '00:00' 1 next", "keepAlive forced",
                      "tick '00:00' 0 next", "tick '' 0 next"}},
    };
    // In the two countdown rows 1500 ms are left: directly in the first, and as 60000 - 58500 of
    // the one-minute cool-down in the second. The keep-alive aimed at that moment falls between
    // the tick that shows 1 and the one that shows 0, and a last tick with an empty text ends the
    // countdown.
    for (const SequenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the next row's first record, usually with time stamp 1 again, would meet
        // the one still held and be ignored as no newer.
        TournamentsHandler::resetForTests();
        // Some rows end on another bet, which would start the next row on another track.
        BetLevelConfig::setBetLevel(1);
        startEngine();
        for (const Step& step : c.steps) {
            if (step.whileTheReelsTurn) {
                ASSERT_EQ(step.spins.size(), 1u);
                // The pair holds the wager first, the signal wants the factor first.
                SlotSignals::gameResult.dispatch("game", step.spins[0].second, step.spins[0].first);
                send(step.block);
                // Sent after the block on purpose: this is what scores the spin and lets the
                // waiting standings through.
                SlotSignals::postSpin.dispatch();
                continue;
            }
            // An empty block member means that nothing is sent, so sending a block without records
            // needs its own flag.
            if (!step.block.empty() || step.onlyTimestamp) send(step.block);
            if (step.bet) bet(*step.bet);
            for (const auto& [wager, factor] : step.spins) spin(wager, factor);
            for (int i = 0; i < step.postSpins; ++i) SlotSignals::postSpin.dispatch();
            if (step.advanceMs) clock->advance(step.advanceMs);
        }
        EXPECT_EQ(heard->take(), c.expected);
    }
}

// The delay is the time to the tournament's end, or to the end of the cool-down once it is
// finished, and at least 1000 ms. An end 20 minutes ahead sets no timer, while one 10 minutes
// ahead does.
TEST_F(TournamentsHandlerTest, TheForcedKeepAliveIsAimedAtTheNextMomentWithAOneSecondFloor) {
    struct Case {
        const char* name;
        std::vector<Rec> aims{};  // sent in turn, `gapMs` apart
        int64_t gapMs = 0;
        // TICKER_MAX_VALUE together with a stopped ticker stands for no aim at all.
        int64_t delay;  // the timer's delay after the last aim
        bool running;
    };
    // A new aim is weighed against the delay the ticker was set to, not against the time left on
    // it. After 8 of 10 minutes an aim of 5 minutes still replaces the old one, as 5 is less than
    // 10, though 2 minutes were left; 60 s after 30 s does not.
    const std::vector<Case> cases = {
        {.name = "an end 30 s ahead", .aims = {Rec{.endInMs = 30000}}, .delay = 30000, .running = true},
        {.name = "an end 20 minutes ahead is too far",
         .aims = {Rec{.endInMs = 20 * 60000}},
         .delay = TournamentsHandler::TICKER_MAX_VALUE,
         .running = false},
        {.name = "an end that passed aims 1 s ahead",
         .aims = {Rec{.endInMs = -5000}},
         .delay = 1000,
         .running = true},
        {.name = "a finished record aims at the end of its cool-down",
         .aims = {Rec{.endInMs = -10000, .finished = true, .cooldown = 0.5}},
         .delay = 20000,
         .running = true},
        {.name = "an aim 5 minutes ahead replaces one of 10 minutes with 2 minutes left",
         .aims = {Rec{.endInMs = 10 * 60000}, Rec{.endInMs = 5 * 60000, .timestamp = 2}},
         .gapMs = 8 * 60000,
         .delay = 5 * 60000,
         .running = true},
        {.name = "a later aim does not replace a shorter one",
         .aims = {Rec{.endInMs = 30000}, Rec{.endInMs = 60000, .timestamp = 2}},
         .delay = 30000,
         .running = true},
        {.name = "a record no newer than the held one still aims",
         .aims = {Rec{.endInMs = 90000}, Rec{.endInMs = 40000}},
         .delay = 40000,
         .running = true},
        {.name = "another track's record aims nothing",
         .aims = {Rec{.track = "mid", .endInMs = 30000}},
         .delay = TournamentsHandler::TICKER_MAX_VALUE,
         .running = false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TournamentsHandler::resetForTests();
        const TournamentsHandler& engine = startEngine();
        for (std::size_t i = 0; i < c.aims.size(); ++i) {
            // Time passes between the aims and not after the last, so the delay read below is
            // exactly the one that aim set.
            if (i > 0) clock->advance(c.gapMs);
            send({c.aims[i]});
        }
        EXPECT_EQ(engine.keepAliveTicker().delay(), c.delay);
        EXPECT_EQ(engine.keepAliveTicker().running(), c.running);
    }
}

TEST_F(TournamentsHandlerTest, AFiredKeepAliveRestsAndAPassedTargetNeverFiresFasterThanOncePerSecond) {
    TournamentsHandler& engine = startEngine();
    send({Rec{.endInMs = 30000}});
    // One millisecond short of the end, so that the step below is the one that fires.
    clock->advance(29999);
    heard->take();  // the countdown's ticks
    clock->advance(1);
    // Just the first line is compared, as a countdown tick due at the same moment may follow it.
    EXPECT_EQ(heard->take().front(), "keepAlive forced");
    // After firing the ticker goes back to its resting state, so no second keep-alive follows
    // until another record aims it.
    EXPECT_EQ(engine.keepAliveTicker().delay(), TournamentsHandler::TICKER_MAX_VALUE);
    EXPECT_FALSE(engine.keepAliveTicker().running());

    // Every answer carrying the passed record aims again, one second ahead.
    for (int answer = 0; answer < 3; ++answer) {
        // The time stamp equals the held one's. The record is thus ignored for the standings and
        // still aims the keep-alive.
        send({Rec{.endInMs = -1}});
        clock->advance(999);
        std::vector<std::string> seen = heard->take();
        // The countdown may tick within the same second; those lines say nothing about the
        // keep-alive and are dropped.
        std::erase_if(seen, [](const std::string& line) { return line.starts_with("tick"); });
        EXPECT_TRUE(seen.empty()) << "fired before its second was up";
        clock->advance(1);
        seen = heard->take();
        std::erase_if(seen, [](const std::string& line) { return line.starts_with("tick"); });
        // Exactly one per second, so an answer that keeps bringing the passed record cannot turn
        // into a rapid chain of requests.
        EXPECT_EQ(seen, std::vector<std::string>{"keepAlive forced"});
    }
}

// With the list A, B the claim for B goes out first. The answers are therefore scripted in that
// order, and the balances follow it: 10500 after B, then 10500 + 300 = 10800 after A.
TEST_F(TournamentsHandlerTest, UnclaimedPrizesAreClaimedFromTheEndOnePerClosedPresentation) {
    server->respond("/claimTournamentPrice", 200, claimReply("B", 500, 10500), 1);
    server->respond("/claimTournamentPrice", 200, claimReply("A", 300, 10800), 1);
    startEngine({"A", "B"});
    ASSERT_TRUE(pumpUntil([&] { return heard->log.size() >= 3; }));
    EXPECT_EQ(heard->take(), (std::vector<std::string>{"disableGameButtons", "pauseAutoSpin",
                                                       "claimed B Low Cup 500 place 2 balance 10500"}));
    EXPECT_EQ(claimedIds(), std::vector<std::string>{"B"});

    // Closing the presentation is what sends the next claim; until then A stays unclaimed.
    SlotSignals::hideTournamentWinView.dispatch();
    ASSERT_TRUE(pumpUntil([&] { return heard->log.size() >= 3; }));
    EXPECT_EQ(heard->take(), (std::vector<std::string>{"disableGameButtons", "pauseAutoSpin",
                                                       "claimed A Low Cup 300 place 2 balance 10800"}));
    EXPECT_EQ(claimedIds(), (std::vector<std::string>{"B", "A"}));

    SlotSignals::hideTournamentWinView.dispatch();
    // No condition can be waited for when nothing should happen, so the loop runs for a while to
    // give a stray claim the chance to show up.
    pumpFor(50);
    EXPECT_TRUE(heard->take().empty());
    EXPECT_EQ(claimedIds().size(), 2u);
}

// The controls are released even when the animation is off and they were never taken, so that row
// expects the two releasing lines alone.
TEST_F(TournamentsHandlerTest, AClaimThatIsNotPaidGivesTheControlsBackAndShowsNothing) {
    struct Case {
        const char* name;
        bool animation;
        std::function<void(DevServer&)> script;
        std::vector<std::string> expected;
        std::size_t alerts;
    };
    const std::vector<Case> cases = {
        {.name = "claimed before",
         .animation = true,
         .script =
             [this](DevServer& s) {
                 s.respond("/claimTournamentPrice", 200, claimReply("A", 1, 1, true), 1);
             },
         .expected = {"disableGameButtons", "pauseAutoSpin", "unpauseAutoSpin", "enableGameButtons"},
         .alerts = 0},
        {.name = "failed, without the animation the controls were never taken",
         .animation = false,
         .script = [](DevServer& s) { s.respond("/claimTournamentPrice", 200, R"({"status":"failed"})", 1); },
         .expected = {"unpauseAutoSpin", "enableGameButtons"},
         .alerts = 0},
        {.name = "the call fails for good: its alert is up and the controls come back",
         .animation = true,
         .script = [](DevServer& s) { s.fail("/claimTournamentPrice", 500, 3); },
         .expected = {"disableGameButtons", "pauseAutoSpin", "unpauseAutoSpin", "enableGameButtons"},
         .alerts = 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TournamentsHandler::resetForTests();
        // Shown alerts pile up over the rows, and each row checks its own count.
        alerts->shown.clear();
        // Despite its name this call sets the preference. It has to come before the start, which
        // sends the claim in this test.
        UserPreferences::getInstance().showTournamentWinAnimation(c.animation);
        c.script(*server);
        startEngine({"A"});
        ASSERT_TRUE(pumpUntil([&] { return heard->log.size() >= c.expected.size(); }));
        // The wait above ends as soon as enough lines are there; this extra time lets a surplus
        // line or alert arrive and fail the row.
        pumpFor(20);
        EXPECT_EQ(heard->take(), c.expected);
        EXPECT_EQ(alerts->shown.size(), c.alerts);
        // Drops scripted answers a row left unused, which could otherwise answer the next row's
        // requests.
        server->clear();
    }
}

// Each answer can bring a final record again with a later time stamp, so being newer is not enough
// for a claim: the same tournament id must be claimed once.
TEST_F(TournamentsHandlerTest, WonTournamentsAreClaimedFromTheActiveFinalRecordAndNewerRecordsOfOtherTracks) {
    // One winner entry for this player; the row with the id "other" shows that a prize of someone
    // else is not claimed.
    const Json won = Json::array({{{"playerId", "me"}, {"price", 500}}});
    struct Case {
        const char* name;
        std::vector<std::vector<Rec>> blocks{};
        std::vector<std::string> claims{};
    };
    const std::vector<Case> cases = {
        {.name = "the active track's final record",
         .blocks = {{Rec{}}, {Rec{.timestamp = 2, .finished = true, .winners = won}}},
         .claims = {"t1"}},
        {.name = "a finished record of another track",
         .blocks = {{Rec{.id = "m1", .track = "mid", .finished = true, .winners = won}}},
         .claims = {"m1"}},
        // Every answer, the claim's own included, carries the final record again, later each time.
        {.name = "the active track's final record sent again is claimed once",
         .blocks = {{Rec{}},
                    {Rec{.timestamp = 2, .finished = true, .winners = won}},
                    {Rec{.timestamp = 3, .finished = true, .winners = won}}},
         .claims = {"t1"}},
        {.name = "another track's final record sent again is claimed once",
         .blocks = {{Rec{.id = "m1", .track = "mid", .timestamp = 2, .finished = true, .winners = won}},
                    {Rec{.id = "m1", .track = "mid", .timestamp = 3, .finished = true, .winners = won}}},
         .claims = {"m1"}},
        {.name = "another track's record no newer than the held one claims nothing",
         .blocks = {{Rec{.id = "m1", .track = "mid", .timestamp = 5}},
                    {Rec{.id = "m0", .track = "mid", .timestamp = 4, .finished = true, .winners = won}}},
         .claims = {}},
        {.name = "a finished record that someone else won",
         .blocks = {{Rec{.id = "m1",
                         .track = "mid",
                         .finished = true,
                         .winners = Json::array({{{"playerId", "other"}, {"price", 500}}})}}},
         .claims = {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TournamentsHandler::resetForTests();
        // claimedIds() reads the whole log, so claims of earlier rows would be counted again.
        // Clearing it before the start also lets startEngine() wait for this row's own request and
        // answer.
        log->lines.clear();
        // The prize is reported as claimed before, so no presentation opens that would have to be
        // closed.
        server->respond("/claimTournamentPrice", 200, claimReply("x", 1, 1, true));
        startEngine();
        for (const std::vector<Rec>& block : c.blocks) send(block);
        // For a row without claims the first condition holds at once and the wait rests on
        // isSettled() alone. The result is not checked here; the comparison below reports what is
        // missing.
        pumpUntil(
            [&] { return claimedIds().size() >= c.claims.size() && UpdateBalanceRequest::isSettled(); });
        EXPECT_EQ(claimedIds(), c.claims);
        server->clear();
    }
}

TEST_F(TournamentsHandlerTest, LogoutTearsTheEngineDown) {
    startEngine();
    // Leaves both a countdown and a keep-alive pending, which the logout has to stop.
    send({Rec{.endInMs = 30000}});
    heard->take();
    SlotSignals::logout.dispatch();
    EXPECT_FALSE(TournamentsHandler::hasInstance());
    // A new id with a newer time stamp, then a spin: a live engine would announce the one and
    // score the other.
    send({Rec{.id = "t9", .timestamp = 5}});
    spin(100, 1);
    // Twice the 30 s the pending timers had, so a surviving one would have fired.
    clock->advance(60000);
    EXPECT_TRUE(heard->take().empty()) << "no countdown, keep-alive or listener of the old engine is left";

    // Asking for the instance creates a new one, which must hold no record of the old engine.
    const TournamentsHandler& fresh = TournamentsHandler::getInstance();
    EXPECT_EQ(fresh.getActiveTournamentResult(), nullptr);
    // The track follows from the bet of 250 even while no record is held.
    EXPECT_EQ(fresh.activeTrack(), std::optional<std::string>("low"));
}

}  // namespace
}  // namespace velloran::test
