// The three- and five-reel engines with their strip views on the offscreen stage: the five-reel
// view's pay-line list, the win display's second per paying line, the five-reel stop sounds, and
// long runs of automatic spins whose reports agree with the engine's own account.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "games/common/paylines/WinningPayline.h"
#include "tests/src/games/engines/oldschool/OldSchoolEngineTestSupport.h"

namespace velloran::test {
namespace {

class OldSchoolEngineTest : public EngineTest {
protected:
    std::optional<std::vector<int32_t>> findStops(
        const std::function<bool(const OutcomeCalculator&)>& wanted) {
        return firstStopsWhere(*engine, wanted);
    }
};

TEST_F(OldSchoolEngineTest, TheFiveReelViewKeepsThePayLineListAndAScatterEmptiesItInPlace) {
    auto definition = fiveReelEngineSample(contentRoot());
    definition->record().combineLineAndScatterWins = false;
    ASSERT_TRUE(start<OldSchoolFiveReelEngine>(definition));
    const auto lines = engine->outcomeCalculator()->winningPayLines();
    const auto paying =
        findStops([](const OutcomeCalculator& u) { return u.winningPayLines()->size() >= 2; });
    const auto replaced = findStops([](const OutcomeCalculator& u) {
        return u.scatterOutcome() && u.scatterOutcome()->hit && u.winFactor() == 5 &&
               u.winningPayLines()->empty();
    });
    ASSERT_TRUE(paying && replaced);

    force(*paying);
    press();
    advance(1.5);
    EXPECT_EQ(five().winningPayLines(), lines);
    EXPECT_GE(lines->size(), 2u);

    force(*replaced);
    press();
    advance(1.5);
    EXPECT_EQ(five().winningPayLines(), lines);  // the same object, emptied
    EXPECT_TRUE(lines->empty());
    EXPECT_DOUBLE_EQ(engine->getWinFactor(), 5);
    EXPECT_FALSE(five().scatterWins().empty());  // the scatter symbols show the win
}

TEST_F(OldSchoolEngineTest, TheWinDisplayLastsASecondLongerForEveryPayingLine) {
    ASSERT_TRUE(start<OldSchoolFiveReelEngine>(fiveReelEngineSample(contentRoot())));
    for (const std::size_t count : {1u, 2u, 3u}) {
        const auto stops = findStops([count](const OutcomeCalculator& u) {
            return u.winningPayLines()->size() == count && u.winFactor() < 10;  // the "win" band
        });
        ASSERT_TRUE(stops) << count;
        force(*stops);
        log.entries.clear();
        press();
        advance(2 + 0.9 + static_cast<double>(count) + 0.5);
        // postSpin goes out when the win display starts (no feature waits).
        EXPECT_NEAR(log.at("spinCompletelyDone") - log.at("postSpin"), 0.9 + static_cast<double>(count),
                    kStep + 1e-6)
            << count;
    }
}

TEST_F(OldSchoolEngineTest, FiveReelsSoundTheSecondEntryOnReelsTwoToFourAndTheThirdOnReelFive) {
    ASSERT_TRUE(start<OldSchoolFiveReelEngine>(fiveReelEngineSample(contentRoot())));
    force({0, 1, 1, 2, 4});  // sevens on reels 1 to 3
    press();
    advance(1.5);
    std::vector<std::string> sounds;
    for (const std::string& name : log.names()) {
        if ((name.rfind("sound stop", 0) == 0 && name != "sound stop") || name == "sound reelStop") {
            sounds.push_back(name);
        }
    }
    EXPECT_EQ(sounds, (std::vector<std::string>{"sound stopSeven1", "sound stopSeven2", "sound stopSeven2",
                                                "sound stopSeven2", "sound stopSeven3"}));
}

// N automatic spins of each sample under the manual clock: one result, one reelsStopped and one
// postSpin per spin, and the reported win factors add up to the engine's own tally.
class AutomaticSpinsTest : public EngineTest, public ::testing::WithParamInterface<int> {};

TEST_P(AutomaticSpinsTest, ReportsAgreeWithTheEnginesTallyOverAThousandSpins) {
    constexpr int kSpins = 1000;
    const bool fiveReels = GetParam() == 5;
    ASSERT_TRUE(fiveReels ? start<OldSchoolFiveReelEngine>(fiveReelEngineSample(contentRoot()))
                          : start<OldSchoolEngine>(threeReelEngineSample(contentRoot())));
    SlotSignals::postSpin.add([this] {
        if (postSpins >= kSpins) {
            SlotSignals::stopAutoSpin.dispatch();
        }
    });
    SlotSignals::spinButtonHeld.dispatch();
    // Frames of 0.1 s: every spin duration and bounce is longer, so each reel still runs and lands.
    for (int frame = 0; frame < kSpins * 400 && (postSpins < kSpins || GameState::getInstance().isSpinning);
         ++frame) {
        advance(0.1, 0.1);
    }
    advance(30, 0.1);
    EXPECT_EQ(results, kSpins);
    EXPECT_EQ(reelsStopped, kSpins);
    EXPECT_EQ(postSpins, kSpins);
    EXPECT_EQ(engine->spinCount(), kSpins);
    EXPECT_DOUBLE_EQ(reportedFactors, engine->winFactorTotal());
    EXPECT_GT(reportedFactors, 0);
    EXPECT_FALSE(GameState::getInstance().isAutoSpinning);
}

INSTANTIATE_TEST_SUITE_P(Samples, AutomaticSpinsTest, ::testing::Values(3, 5),
                         [](const ::testing::TestParamInfo<int>& p) {
                             return p.param == 3 ? "ThreeReels" : "FiveReels";
                         });

}  // namespace
}  // namespace velloran::test
