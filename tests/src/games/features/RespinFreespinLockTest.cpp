// Respins, free spins and reel locks on the real three-reel engine and its reels view: what each
// spin reports, what is announced and animated, when the next spin starts by itself, which reels
// stand still, and that nothing starts once the game is destroyed.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "games/common/paylines/MultipleWildMultiplierPayLine.h"
#include "games/features/FreespinFeature.h"
#include "games/features/ReelLock.h"
#include "games/features/RespinFeature.h"
#include "games/features/SpinReport.h"
#include "tests/src/games/features/SpinFeaturesTestSupport.h"

namespace velloran::test {
namespace {

// Strips of the three-reel sample:
//   reel 1: SEVEN BLANK BAR BLANK CHERRY BLANK WILD BAR
//   reel 2: BAR BLANK SEVEN CHERRY BLANK WILD BLANK BAR
//   reel 3: BLANK SEVEN BLANK BAR WILD CHERRY BAR BLANK
const std::vector<int32_t> kCherriesOneAndThree = {4, 1, 5};  // pays 5 on reels 1 and 3, grants a respin
const std::vector<int32_t> kSevenOnTwo = {1, 2, 0};           // loses; the last rule sees its seven
const std::vector<int32_t> kBlanks = {1, 1, 0};               // loses, grants nothing
const std::vector<int32_t> kBarOnOne = {2, 1, 0};             // loses, grants nothing; a bar on reel 1

std::shared_ptr<IPayLine> payRule(std::vector<int32_t> entries, double factor, bool respinOnWin = false,
                                  int32_t respinSymbol = -1) {
    return std::make_shared<MultipleWildMultiplierPayLine>(nullptr, std::move(entries), 0, factor, false,
                                                           respinOnWin, respinSymbol);
}

// The three-reel sample with rules that grant respins: two cherries anywhere on the line pay 5 and
// grant one; a last rule that never pays (no stars on these strips) grants one whenever a seven
// stands on a losing line.
std::shared_ptr<SampleEngineConfig> respinSample(const std::filesystem::path& content) {
    auto c = threeReelEngineSample(content);
    c->record().payoutTable = std::make_shared<ISlotMachineConfig::PayLines>(ISlotMachineConfig::PayLines{
        payRule({maskOf(WILD), maskOf(WILD), maskOf(WILD)}, 500),
        payRule({maskOf(BAR), maskOf(BAR), maskOf(BAR)}, 10),
        payRule({maskOf(CHERRY), maskOf(CHERRY)}, 5, true),
        payRule({maskOf(STAR), maskOf(STAR), maskOf(STAR)}, 1000, false, maskOf(SEVEN))});
    return c;
}

class RespinFreespinLockTest : public SpinFeaturesTest {};

TEST_F(RespinFreespinLockTest, ARespinIsAnnouncedAfterTheWinDisplayAndReportedFree) {
    struct Case {
        const char* name;
        RespinFeature::Params params;
        std::vector<std::vector<int32_t>> script;
        int paid;
        int free;
        std::vector<std::string> animations;  // "animate", "ticktock" and "shake" entries in order
    };
    const std::vector<Case> cases = {
        {"a winning rule's respin: paid spin, respin free, the winning reels animate",
         {},
         {kCherriesOneAndThree, kBlanks},
         1,
         1,
         {"animate respin 0", "animate respin 2"}},
        {"a respin that grants again is followed by another; only the first spin is paid",
         {},
         {kCherriesOneAndThree, kCherriesOneAndThree, kBlanks},
         1,
         2,
         {"animate respin 0", "animate respin 2", "animate respin 0", "animate respin 2"}},
        {"a losing spin's respin symbol: only the first reel showing it animates",
         {.delay = 0.5, .shake = 3, .tickTock = true},
         {kSevenOnTwo, kBlanks},
         1,
         1,
         {"shake 3", "animate respin 1", "ticktock 1"}},
        {"tick-tock and shake for a winning rule's reels",
         {.delay = 2, .shake = 2, .tickTock = true},
         {kCherriesOneAndThree, kBlanks},
         1,
         1,
         {"shake 2", "animate respin 0", "ticktock 0", "animate respin 2", "ticktock 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto respin = std::make_shared<RespinFeature>(c.params);
        ASSERT_TRUE(startWith(respinSample(contentRoot()), {respin}));
        log.entries.clear();
        script = c.script;
        next = 0;
        freeSpins = 0;
        results = 0;
        press();
        advance(20);

        EXPECT_EQ(results, c.paid);
        EXPECT_EQ(freeSpins, c.free);
        EXPECT_EQ(log.count("preSpin"), c.paid + c.free) << "no spin after the chain";
        std::vector<std::string> animations;
        for (const SpinLog::Entry& e : log.entries) {
            if (e.what.rfind("animate", 0) == 0 || e.what.rfind("ticktock", 0) == 0 ||
                e.what.rfind("shake", 0) == 0) {
                animations.push_back(e.what);
            }
        }
        EXPECT_EQ(animations, c.animations);
        for (const std::string& f : log.startingWith("free")) {
            EXPECT_EQ(f.substr(f.size() - 4), " 1 1") << "count 1 of 1, no gift";
        }
        EXPECT_EQ(log.count("message RESPIN"), c.free);
        EXPECT_EQ(log.count("sound respin"), c.free);
        EXPECT_EQ(log.count("banner play respin 0"), c.free);
        // Buttons off when the reels stop, the announcement after the win display, then after the
        // delay the buttons back on and the respin.
        for (int k = 0; k < c.free; ++k) {
            const double announced = log.nth("message RESPIN", k);
            EXPECT_GT(announced, log.nth("win display", k));
            EXPECT_LT(log.nth("buttons off", k), log.nth("win display", k));
            EXPECT_NEAR(log.nth("preSpin", k + 1) - announced, c.params.delay, 2 * kStep);
            EXPECT_NEAR(log.nth("buttons on", k), log.nth("preSpin", k + 1), 1e-9);
        }
        EXPECT_FALSE(respin->respinActive());
        engine->destroy();
        engine.reset();
        loaded = false;
    }
}

TEST_F(RespinFreespinLockTest, ASpinThatGrantsARespinIsNeverRewrittenIntoANearMiss) {
    struct Case {
        const char* name;
        std::vector<int32_t> stops;
        bool rewritten;
    };
    const std::vector<Case> cases = {
        {"a losing spin without a grant becomes a near miss", {2, 1, 2}, true},
        {"a losing spin that grants a respin stays as drawn", kSevenOnTwo, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto definition = respinSample(contentRoot());
        // A near miss on every losing spin: every reel onto a blank.
        SlotMachineDefinition& d = definition->record();
        d.weighStops = true;
        d.weightMax = 0;
        d.weightFactorLimit = 1;
        d.weighStopsSymbols =
            std::make_shared<ISlotMachineConfig::IntLists>(ISlotMachineConfig::IntLists{{BLANK}});
        d.weighStopsSymbolCombos =
            std::make_shared<ISlotMachineConfig::IntLists>(ISlotMachineConfig::IntLists{{0, 0, 0}});
        d.weights = std::make_shared<ISlotMachineConfig::Numbers>(ISlotMachineConfig::Numbers{1});
        ASSERT_TRUE(
            startWith(definition, {std::make_shared<RespinFeature>(RespinFeature::Params{.delay = 0.2})}));
        stopsAtWin.clear();
        script = {c.stops, kBlanks};
        next = 0;
        press();
        advance(4);
        ASSERT_FALSE(stopsAtWin.empty());
        EXPECT_EQ(stopsAtWin[0] != c.stops, c.rewritten);
        engine->destroy();
        engine.reset();
        loaded = false;
    }
}

TEST_F(RespinFreespinLockTest, FreeSpinsCountPerReelAndEndWithTheLongestCount) {
    struct Case {
        const char* name;
        std::vector<FreespinFeature::Params::Grant> grants;
        std::vector<std::vector<int32_t>> script;
        int free;
        std::vector<std::string> animations;  // the free-spin animation after each spin, in order
    };
    const std::vector<Case> cases = {
        {"rounds 3 on reel 2 give exactly three; the symbol during them adds nothing",
         {{maskOf(SEVEN), 3}},
         {kSevenOnTwo, kSevenOnTwo, kBlanks, kSevenOnTwo, kBlanks},
         3,
         {"animate freespin 1", "animate freespin 1", "animate freespin 1"}},
        {"rounds 2 on reel 1 and 5 on reel 3: five, animated on reel 1 until its count ends",
         {{maskOf(WILD), 2}, {maskOf(CHERRY), 5}},
         {{6, 1, 5}, kBlanks},
         5,
         {"animate freespin 0", "animate freespin 0", "animate freespin 2", "animate freespin 2",
          "animate freespin 2"}},
        {"a grant on no centre gives nothing", {{maskOf(STAR), 4}}, {kBlanks}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto freespin = std::make_shared<FreespinFeature>(
            FreespinFeature::Params{.symbols = c.grants, .spinDelay = 0.6, .animateDelay = 0.2});
        ASSERT_TRUE(startWith(threeReelEngineSample(contentRoot()), {freespin}));
        log.entries.clear();
        script = c.script;
        next = 0;
        freeSpins = 0;
        results = 0;
        press();
        advance(30);

        EXPECT_EQ(results, 1);
        EXPECT_EQ(freeSpins, c.free);
        EXPECT_EQ(log.count("preSpin"), 1 + c.free);
        EXPECT_EQ(log.startingWith("animate freespin"), c.animations);
        EXPECT_EQ(log.count("sound freespin"), c.free);
        EXPECT_EQ(log.count("banner symbol freespin"), c.free);
        EXPECT_TRUE(freespin->freespinRounds().empty());
        for (int k = 0; k < c.free; ++k) {
            const double done = log.nth("spinCompletelyDone", k);
            EXPECT_NEAR(log.nth("sound freespin", k) - done, 0.2, 2 * kStep);
            EXPECT_NEAR(log.nth("preSpin", k + 1) - done, 0.6, 2 * kStep);
        }
        // Buttons off while counts run (at every win display but the last), back on once the run
        // has ended.
        if (c.free > 0) {
            EXPECT_GE(log.count("buttons off"), c.free);
            const auto buttons = log.startingWith("buttons");
            EXPECT_EQ(buttons.back(), "buttons on");
            EXPECT_GT(log.nth("buttons on", static_cast<int>(log.startingWith("buttons on").size()) - 1),
                      log.nth("win display", c.free));
        }
        engine->destroy();
        engine.reset();
        loaded = false;
    }
}

TEST_F(RespinFreespinLockTest, AutoSpinWaitsThroughAFreeSpinRunAndResumesAfterIt) {
    auto freespin = std::make_shared<FreespinFeature>(
        FreespinFeature::Params{.symbols = {{maskOf(SEVEN), 2}}, .spinDelay = 1.5, .animateDelay = 0.1});
    ASSERT_TRUE(startWith(threeReelEngineSample(contentRoot()), {freespin}));
    log.entries.clear();
    script = {kSevenOnTwo, kBlanks};
    SlotSignals::spinButtonHeld.dispatch();  // auto-spin
    advance(16);
    SlotSignals::stopAutoSpin.dispatch();
    advance(4);
    std::vector<std::string> reports;
    for (const SpinLog::Entry& e : log.entries) {
        if (e.what.rfind("paid", 0) == 0 || e.what.rfind("free", 0) == 0) {
            reports.push_back(e.what.substr(0, 4));
        }
    }
    ASSERT_GE(reports.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(reports.begin(), reports.begin() + 4),
              (std::vector<std::string>{"paid", "free", "free", "paid"}));
    // The free spins keep the run's pace, not auto-spin's: each starts 1.5 s after the spin before.
    EXPECT_NEAR(log.nth("preSpin", 1) - log.nth("spinCompletelyDone", 0), 1.5, 2 * kStep);
    EXPECT_NEAR(log.nth("preSpin", 2) - log.nth("spinCompletelyDone", 1), 1.5, 2 * kStep);
    // The run's end hands back to auto-spin at once.
    EXPECT_NEAR(log.nth("preSpin", 3) - log.nth("spinCompletelyDone", 2), 0, 2 * kStep);
}

TEST_F(RespinFreespinLockTest, ARespinInsideAFreeSpinRunIsReportedOnceAndStartsOneSpin) {
    // The factory gives both plug-ins of a game one report; here they are made as it makes them.
    auto report = std::make_shared<SpinReport>();
    auto freespin = std::make_shared<FreespinFeature>(
        FreespinFeature::Params{.symbols = {{maskOf(BAR), 2}}, .spinDelay = 0.5, .animateDelay = 0.1},
        report);
    // Due long after the free spin has started and ended: the free spin is the respin.
    auto respin = std::make_shared<RespinFeature>(RespinFeature::Params{.delay = 4}, report);
    ASSERT_TRUE(startWith(respinSample(contentRoot()), {freespin, respin}));
    log.entries.clear();
    // A bar on reel 1 starts two free spins; the first grants a respin, which the second is.
    script = {kBarOnOne, kCherriesOneAndThree, kBlanks};
    press();
    advance(25);
    EXPECT_EQ(results, 1);
    EXPECT_EQ(freeSpins, 2);
    EXPECT_EQ(log.count("preSpin"), 3) << "no spin after the run";
    EXPECT_EQ(log.count("message RESPIN"), 1);
    EXPECT_FALSE(respin->respinActive());
    EXPECT_FALSE(respin->respinScheduled());
}

TEST_F(RespinFreespinLockTest, ALockKeepsItsReelStillForExactlyItsRounds) {
    struct Case {
        int rounds;
        std::vector<int32_t> reel2StopAtWin;  // reel 2's stop at each win display
    };
    // The script forces a seven on reel 2 first, blanks afterwards: a locked reel keeps its seven.
    const std::vector<Case> cases = {
        {1, {2, 2, 1, 1}},
        {2, {2, 2, 2, 1}},
        {3, {2, 2, 2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rounds);
        auto lock = std::make_shared<ReelLock>(ReelLock::Params{.symbols = {{maskOf(SEVEN), c.rounds}}});
        ASSERT_TRUE(startWith(threeReelEngineSample(contentRoot()), {lock}));
        log.entries.clear();
        stopsAtWin.clear();
        script = {kSevenOnTwo, kBlanks};
        next = 0;
        for (std::size_t spin = 0; spin < c.reel2StopAtWin.size(); ++spin) {
            press();
            advance(4);
        }
        ASSERT_EQ(stopsAtWin.size(), c.reel2StopAtWin.size());
        std::vector<int32_t> reel2;
        for (const auto& stops : stopsAtWin) {
            reel2.push_back(stops[1]);
        }
        EXPECT_EQ(reel2, c.reel2StopAtWin);
        // Locked once, at the first win display; released at the last locked spin's, and the seven
        // still on the centre does not lock the reel again in that pass.
        EXPECT_EQ(log.startingWith("lock"), std::vector<std::string>{"lock 1"});
        if (static_cast<std::size_t>(c.rounds) < c.reel2StopAtWin.size()) {
            EXPECT_EQ(log.startingWith("unlock"), std::vector<std::string>{"unlock 1"});
            EXPECT_NEAR(log.nth("unlock 1", 0), log.nth("win display", c.rounds), 1e-9);
        } else {
            EXPECT_TRUE(log.startingWith("unlock").empty());
        }
        EXPECT_EQ(log.count("paid 0"), static_cast<int>(c.reel2StopAtWin.size()));
        engine->destroy();
        engine.reset();
        loaded = false;
    }
}

TEST_F(RespinFreespinLockTest, DestroyWithARespinOrFreeSpinPendingStartsNothingAfterwards) {
    struct Case {
        const char* name;
        bool freespin;
    };
    for (const Case& c : {Case{"a respin announced", false}, Case{"a free spin due", true}}) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<IFeature> feature;
        if (c.freespin) {
            feature = std::make_shared<FreespinFeature>(
                FreespinFeature::Params{.symbols = {{maskOf(SEVEN), 5}}, .spinDelay = 2, .animateDelay = 1});
        } else {
            feature = std::make_shared<RespinFeature>(RespinFeature::Params{.delay = 2});
        }
        ASSERT_TRUE(startWith(respinSample(contentRoot()), {feature}));
        log.entries.clear();
        script = {kSevenOnTwo};
        next = 0;
        press();
        for (int i = 0; i < 600 && !log.has("spinCompletelyDone"); ++i) {
            advance(kStep);
        }
        ASSERT_TRUE(log.has("spinCompletelyDone"));
        engine->destroy();
        engine.reset();
        loaded = false;
        advance(6);
        EXPECT_EQ(log.count("preSpin"), 1);
        EXPECT_EQ(log.count("spin"), 1) << "no spin request after destroy";
        EXPECT_FALSE(log.has("sound freespin"));
    }
}

}  // namespace
}  // namespace velloran::test
