// The mystery multiplier of the generated sample dragon_vault (wild mystery symbols drawing 2, 3, 4
// or 5 with weights 50, 25, 15 and 10 on the centre line; the jackpot rule 0 listed with the action
// "jackpot") and the mystery win of coral_tide (four chests: max 9, values 5, 10, 20 with weights
// 6, 3, 1), through their engines, reels views and top banners.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/common/paylines/Scatter.h"
#include "games/features/MysteryMultiplier.h"
#include "games/features/MysteryWin.h"
#include "tests/src/games/features/SampleFeatureTestSupport.h"

namespace velloran::test {
namespace {

using pf::json::Value;

// The scripted uniform value that Util::randomNumber(0, max) turns into r.
double drawing(int r, int max) {
    // The half aims at the middle of r's share of the range, away from rounding at its edges: r =
    // 60 of 0 to 99 gives 0.605, and 0.605 x 100 lies between 60 and 61.
    return (r + 0.5) / (max + 1);
}

// Spins dragon_vault with scripted stops and draws and logs each multiplier animation as
// "animate", product, action and symbol count. The draws are uniform values consumed by the
// weighted choice, so the tests can fix each multiplier and then check the factor paid, what is
// shown and how long the win display is held back.
class MysteryMultiplierTest : public SampleFeatureTest {
protected:
    bool start() {
        if (!startSample("dragon_vault", "1.0", false)) {
            return false;
        }
        multiplier = feature<MysteryMultiplier>();
        hub->animateMysteryMultiplier.add([this](int32_t product, SlotMachineSignals::ReelSymbols symbols,
                                                 SlotMachineSignals::Text action) {
            // An empty action leaves two spaces in a row, which the expected texts below repeat.
            log.add("animate " + std::to_string(product) + " " + std::string(action) + " " +
                    std::to_string(symbols.size()));
        });
        return multiplier != nullptr;
    }
    std::shared_ptr<MysteryMultiplier> multiplier;
};

TEST_F(MysteryMultiplierTest, TheDrawFollowsTheWeights) {
    ASSERT_TRUE(start());
    struct Case {
        int r;
        int32_t drawn;
    };
    // Both ends of each weight's range: 50, 25, 15 and 10 add up to 100, so 0 to 49 draw 2, 50 to
    // 74 draw 3, 75 to 89 draw 4 and 90 to 99 draw 5.
    const std::vector<Case> cases = {{0, 2}, {49, 2}, {50, 3}, {74, 3}, {75, 4}, {89, 4}, {90, 5}, {99, 5}};
    for (const Case& c : cases) {
        pf::core::Random::setInstance(
            std::make_shared<ScriptedRandom>(std::vector<double>{drawing(c.r, 99)}));
        EXPECT_EQ(multiplier->drawMultiplier(), c.drawn) << c.r;
    }
}

TEST_F(MysteryMultiplierTest, ALineWinPaysTimesTheProductAndTheSymbolsShowIt) {
    ASSERT_TRUE(start());
    // dragon_vault's strips: mystery at reel 1 position 5, reel 2 position 9; sevens at 0, 2, 6;
    // dragons at 10, 12, 8. The seven line pays 100, the dragon (jackpot) line 500.
    struct Case {
        const char* name;
        std::vector<int32_t> stops;
        std::vector<double> draws;
        double factor;
        std::string animation;  // "" for none
        // Seconds from the stop to the win display: the multiplier's 0.8 and the big-win
        // celebration's 7 (from 50) or 9 (from 200).
        double wait;
    };
    // Draw 60 means 3 and draw 95 means 5, so the seven line's 100 becomes 300, or 100 x 3 x 5 =
    // 1500 with two symbols. The listed jackpot rule keeps its 500 and reports product 1, although
    // 95 would have drawn 5. Factors from 200 wait 0.8 + 9 s, while the plain 100 waits for the 7
    // s celebration alone.
    const std::vector<Case> cases = {
        {"one mystery symbol", {5, 2, 6}, {drawing(60, 99)}, 300, "animate 3  3", 9.8},
        {"two multiply", {5, 9, 6}, {drawing(60, 99), drawing(95, 99)}, 1500, "animate 15  3", 9.8},
        {"a listed rule takes its action", {5, 12, 8}, {drawing(95, 99)}, 500, "animate 1 jackpot 3", 9.8},
        {"a losing spin waits for nothing", {5, 1, 1}, {drawing(95, 99)}, 0, "", 0},
        {"no mystery symbol", {0, 2, 6}, {}, 100, "", 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(spinWith(c.stops, c.draws, 25), c.factor);
        const bool shown = !c.animation.empty();
        EXPECT_EQ(log.has(c.animation), shown);
        EXPECT_EQ(log.count("sound " + std::string(MysteryMultiplier::SOUND)), shown ? 1 : 0);
        EXPECT_NEAR(log.at("postSpin") - log.at("reelsStopped"), c.wait, 2 * kStep);
    }
}

TEST_F(MysteryMultiplierTest, TheButtonsComeBackWhenTheSpinIsDone) {
    ASSERT_TRUE(start());
    connections += SlotSignals::disableGameButtons.add([this] { log.add("disable"); });
    connections += SlotSignals::enableGameButtons.add([this] { log.add("enable"); });
    spinWith({5, 2, 6}, {drawing(60, 99)}, 30);
    ASSERT_TRUE(log.has("disable") && log.has("enable"));
    EXPECT_LT(log.index("disable"), log.index("spinCompletelyDone"));
    double lastEnable = -1;
    for (const auto& e : log.entries) {
        // Keeps the last entry, since the buttons may also be enabled earlier in the log.
        lastEnable = e.what == "enable" ? e.at : lastEnable;
    }
    // Half a step of tolerance asks for the same clock step, not just a nearby one.
    EXPECT_NEAR(lastEnable, log.at("spinCompletelyDone"), kStep / 2) << "with the end of the spin";
}

// Checks the mystery win of coral_tide twice over: by calling evaluateOutcome with a hand-made
// scatter result, and by whole spins whose log gives the timeline. The drawn factor counts towards
// the reported win at once, while the banner plays the teaser and reveals the amount only after
// the reels stop.
class MysteryWinTest : public SampleFeatureTest {
protected:
    bool start() {
        if (!startSample("coral_tide", "1.1", true)) {
            return false;
        }
        mystery = feature<MysteryWin>();
        return mystery != nullptr;
    }
    std::shared_ptr<MysteryWin> mystery;
};

// Chests on reels 1 to 4, a pearl on reel 5.
const std::vector<int32_t> kFourChests = {5, 7, 8, 6, 0};

TEST_F(MysteryWinTest, TheDrawFollowsTheWeightsAndIsPartOfTheReportedWin) {
    ASSERT_TRUE(start());
    ScatterResult hit;
    hit.hit = true;
    hit.features = std::make_shared<const Value>(Value::array({"MysteryWin"}));
    // The same arguments a scatter rule would pass: largest draw, values, weights, then texts. The
    // weights add up to 10, one more than the largest draw.
    hit.featureArgs = std::make_shared<const Value>(
        Value::parse(R"([9, [5, 10, 20], [6, 3, 1], "win", "mystery", "mystery_win"])"));
    const std::vector<ReelPosition> none;
    for (int r = 0; r <= 9; ++r) {
        pf::core::Random::setInstance(std::make_shared<ScriptedRandom>(std::vector<double>{drawing(r, 9)}));
        const double drawn = mystery->evaluateOutcome({}, &hit, {}, &none, nullptr);
        // Weights 6, 3 and 1 split the draws into 0 to 5, 6 to 8 and 9 alone.
        EXPECT_EQ(drawn, r <= 5 ? 5 : r <= 8 ? 10 : 20) << r;
        EXPECT_TRUE(mystery->stopWeighingStops({})) << "never a near miss";
        mystery->spinCompletelyDone();
    }
    ScatterResult miss;
    EXPECT_EQ(mystery->evaluateOutcome({}, &miss, {}, nullptr, nullptr), 0);
    // The hits above were each closed by spinCompletelyDone, and a miss must not bring their state
    // back.
    EXPECT_FALSE(mystery->stopWeighingStops({}));

    const double top = spinWith(kFourChests, {drawing(9, 9)}, 12);
    const double bottom = spinWith(kFourChests, {drawing(0, 9)}, 12);
    // Both spins stop at the same place, so whatever else those stops pay cancels out and only the
    // drawn values differ.
    EXPECT_DOUBLE_EQ(top - bottom, 20 - 5) << top << " " << bottom;
}

TEST_F(MysteryWinTest, TheTimelineRunsMysteryTeaserAmountThenTheWin) {
    ASSERT_TRUE(start());
    spinWith(kFourChests, {drawing(9, 9)}, 12);
    const double stopped = log.at("reelsStopped");
    ASSERT_GE(stopped, 0);
    EXPECT_NEAR(log.at("message MYSTERY") - stopped, 0, 2 * kStep);
    std::vector<double> teaser;
    int finalIndex = -1;
    for (std::size_t i = 0; i < log.entries.size(); ++i) {
        const auto& e = log.entries[i];
        if (e.what.rfind("update ", 0) == 0) {
            teaser.push_back(e.at - stopped);
            // Overwritten at each update, so it ends at the revealed amount.
            finalIndex = static_cast<int>(i);
        }
    }
    ASSERT_EQ(teaser.size(), 21u) << "20 teaser amounts and the final one";
    EXPECT_NEAR(teaser.front(), 2.1, 2 * kStep);
    EXPECT_NEAR(teaser.back(), 4, 2 * kStep);
    EXPECT_EQ(log.entries[static_cast<std::size_t>(finalIndex)].what, "update 2,000")
        << "20 x the bet of 100";
    for (std::size_t k = 0; k + 1 < teaser.size(); ++k) {
        // Steps back over the 20 entries just before the final one, which requires that nothing
        // else is logged between the updates. Each teaser has to be one of the three values times
        // the bet of 100.
        const std::string& text = log.entries[static_cast<std::size_t>(finalIndex) - 20 + k].what;
        EXPECT_TRUE(text == "update 500" || text == "update 1,000" || text == "update 2,000") << text;
    }
    const double win = log.at("postSpin") - stopped;
    // One second after the final amount at 4 s.
    EXPECT_NEAR(win, 5, 2 * kStep);
    EXPECT_EQ(log.count("sound mystery_win"), 1);
}

TEST_F(MysteryWinTest, DestroyWithTheTeaserPendingStartsNothing) {
    ASSERT_TRUE(start());
    spinWith(kFourChests, {drawing(9, 9)}, 0.05);
    for (int i = 0; i < 400 && !log.has("reelsStopped"); ++i) {
        advance(kStep);
    }
    // One second after the stop lies before the first teaser at 2.1 s, so no amount has been shown
    // yet.
    advance(1);
    ASSERT_TRUE(mystery->pending());
    engine->destroy();
    engine.reset();
    EXPECT_FALSE(mystery->pending());
    // Runs past the 4 s at which the final amount would have appeared.
    advance(5);
    EXPECT_EQ(log.count("update 2,000"), 0);
    for (const auto& e : log.entries) {
        // rfind with position 0 matches at the start only, so this rules out every update,
        // whatever its amount.
        EXPECT_NE(e.what.rfind("update ", 0), 0u) << e.what;
    }
}

}  // namespace
}  // namespace velloran::test
