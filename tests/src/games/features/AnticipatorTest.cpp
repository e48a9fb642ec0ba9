// The anticipation on the three-reel sample: the pattern test, the longer spin with its own
// sound, the near-miss veto and the reel symbols told to anticipate.

#include "games/features/Anticipator.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "games/common/reels/Symbol.h"
#include "tests/src/games/features/ReelEffectsTestSupport.h"
#include "tests/support/ProcessState.h"
#include "tests/support/ScriptedRandom.h"

namespace velloran::test {
namespace {

class AnticipatorTest : public ReelEffectsTest {
protected:
    // The random source is process-wide, so a scripted one left in place would feed its draws to
    // the tests that follow.
    void TearDown() override {
        pf::core::Random::setInstance(nullptr);
        ReelEffectsTest::TearDown();
    }

    // Starts the three-reel sample with an Anticipator built from params as its only feature. The
    // listener is added only after a successful start and records how many symbols each
    // anticipation signal carries. Callers assert the result before they spin.
    bool startAnticipator(Anticipator::Params params) {
        anticipator = std::make_shared<Anticipator>(std::move(params));
        const bool started = startWith<OldSchoolEngine>(threeReelEngineSample(contentRoot()), {anticipator});
        if (started) {
            hub->animateAnticipation.add(
                [this](SlotMachineSignals::ReelSymbols symbols) { anticipations.push_back(symbols.size()); });
        }
        return started;
    }
    // Seconds from the press to the end of the spin.
    double spinSeconds(const std::vector<int32_t>& stops) {
        // Clearing first makes the "reelsStopped" entry and the sounds read afterwards belong to
        // this spin alone. The stops have to be forced before the press, and six seconds leave
        // ample room for the longest duration used here, 2.4.
        log.entries.clear();
        force(stops);
        const double pressed = pf::anim::FrameClock::main().elapsed();
        press();
        advance(6);
        return log.at("reelsStopped") - pressed;
    }
    // The spin sounds played since the last spinSeconds: the engine's own ("spin") or the feature's.
    std::vector<std::string> sounds() const {
        // The log holds other events too, so only these names pass the filter, and a sound with a
        // new name must be added here to be seen.
        static const std::set<std::string> spinSounds = {"sound spin", "sound anticipationSpin", "sound a",
                                                         "sound b", "sound c"};
        std::vector<std::string> out;
        for (const std::string& name : log.names()) {
            if (spinSounds.count(name)) {
                // Cuts the six characters of "sound ", so "sound spin" becomes "spin".
                out.push_back(name.substr(6));
            }
        }
        return out;
    }

    std::shared_ptr<Anticipator> anticipator;
    // One entry per signal, holding its symbol count. It is not cleared between spins, so it grows
    // over a whole test.
    std::vector<std::size_t> anticipations;
};

// Bar on reel 1 and a seven on reel 2 (indexes as the sample's ids): {2, 2, 0} bar seven blank
// matches; {0, 0, 0} seven bar blank does not. Both lose.
const Anticipator::Params kBarThenSeven = {.symbolHits = {{{BAR}, {SEVEN}}}, .spinDurations = {2, 2.2, 2.4}};

TEST_F(AnticipatorTest, AMatchingLineSpinsLongerWithItsOwnSoundAndIsNeverANearMiss) {
    ASSERT_TRUE(startAnticipator(kBarThenSeven));
    const double anticipated = spinSeconds({2, 2, 0});
    EXPECT_GT(anticipated, 2.4);
    // The last reel's duration is 2.4, and the half second on top is slack for what passes between
    // the press and the end of the spin.
    EXPECT_LT(anticipated, 2.4 + 0.5);
    EXPECT_EQ(sounds(), (std::vector<std::string>{Anticipator::DEFAULT_SPIN_SOUND}));
    EXPECT_TRUE(anticipator->stopWeighingStops(engine->getLine()));
    EXPECT_EQ(anticipations, (std::vector<std::size_t>{3}));  // with the centre symbol of each reel

    const double normal = spinSeconds({0, 0, 0});
    EXPECT_LT(normal, 1.0 + 0.5);  // the definition's durations again
    EXPECT_EQ(sounds(), (std::vector<std::string>{"spin"}));
    EXPECT_FALSE(anticipator->stopWeighingStops(engine->getLine()));
    // Still the one entry from the first spin: the line that does not match sent no signal.
    EXPECT_EQ(anticipations.size(), 1u);
}

TEST_F(AnticipatorTest, SpinSoundsPlayInTurnOrAtRandom) {
    struct Case {
        const char* name;
        bool random;
        std::vector<double> draws;
        std::vector<std::string> played;
    };
    // In turn, the fourth spin wraps round to "a", which shows that the position carries over from
    // spin to spin. At random, a draw is scaled by the three sounds: 0.9 gives 2.7 and so entry 2,
    // "c", while 0.5 gives 1.5 and so entry 1, "b".
    const std::vector<Case> cases = {
        {"in turn, across spins", false, {}, {"a", "b", "c", "a"}},
        {"at random", true, {0.9, 0.1, 0.5, 0.99}, {"c", "a", "b", "c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pf::core::Random::setInstance(std::make_shared<ScriptedRandom>(c.draws));
        Anticipator::Params params = kBarThenSeven;
        params.spinSounds = {"a", "b", "c"};
        params.randomSpinSounds = c.random;
        ASSERT_TRUE(startAnticipator(params));
        std::vector<std::string> played;
        for (std::size_t i = 0; i < c.played.size(); ++i) {
            // The time is not needed here; the call is made for the sounds it leaves in the log.
            spinSeconds({2, 2, 0});
            const auto s = sounds();
            played.insert(played.end(), s.begin(), s.end());
        }
        EXPECT_EQ(played, c.played);
        // Each case starts an engine of its own, so this one is taken down and the flag reset
        // before the next start.
        engine->destroy();
        engine.reset();
        loaded = false;
    }
}

// Centre lines made by hand, for patterns that do not fit the reels.
class PatternTest : public ProcessStateTest {
protected:
    // Builds a centre line with one cell per index, where a negative index leaves the cell without
    // a symbol. The cells and symbols live in the fixture and the next call replaces them, so a
    // line has to be used before another is made.
    ReelLine line(const std::vector<int32_t>& indexes) {
        symbols.clear();
        cells.clear();
        pointers.clear();
        for (const int32_t index : indexes) {
            symbols.push_back(index < 0 ? nullptr : std::make_unique<Symbol>(100, 100, "s", "reels", index));
        }
        for (std::size_t i = 0; i < symbols.size(); ++i) {
            cells.push_back(ReelCell{.row = 2, .col = static_cast<int32_t>(i), .symbol = symbols[i].get()});
        }
        // Addresses are taken only once cells is full, because a push_back that reallocates would
        // leave earlier pointers dangling.
        for (auto& cell : cells) {
            pointers.push_back(&cell);
        }
        return ReelLine(pointers);
    }

    std::vector<std::unique_ptr<Symbol>> symbols;
    std::vector<ReelCell> cells;
    std::vector<ReelCell*> pointers;
};

TEST_F(PatternTest, APatternTestsTheReelsItNamesAndOnlyThose) {
    struct Case {
        const char* name;
        // From the outside in: the patterns, the reels of a pattern from the left, and the symbol
        // indexes accepted on that reel.
        std::vector<std::vector<std::vector<int32_t>>> patterns;
        std::vector<int32_t> centre;  // symbol indexes; -1: an empty cell
        bool matches;
    };
    // In the first case 2 and 3 fit the two reels named, and the 7 on the third is not looked at.
    // In the fourth, {9} fails on reel 1 and the second pattern still matches.
    const std::vector<Case> cases = {
        {"two leading reels", {{{2}, {3}}}, {2, 3, 7}, true},
        {"reels in the other order", {{{2}, {3}}}, {3, 2, 7}, false},
        {"one of several symbols", {{{1, 2}, {3, 5}}}, {1, 5, 1}, true},
        {"a later pattern", {{{9}}, {{4}, {4}, {4}}}, {4, 4, 4}, true},
        {"longer than the reels", {{{2}, {3}, {4}, {5}}}, {2, 3, 4}, false},
        {"an empty cell", {{{2}, {3}}}, {2, -1, 3}, false},
        {"no patterns", {}, {2, 3, 4}, false},
    };
    for (const Case& c : cases) {
        Anticipator anticipator(c.patterns, {1, 1, 1});
        EXPECT_EQ(anticipator.matches(line(c.centre)), c.matches) << c.name;
    }
}

}  // namespace
}  // namespace velloran::test
