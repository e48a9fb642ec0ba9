// The progressive jackpot of the generated sample dragon_vault, through its engine, its top banner
// (the clip "jackpot" with the slot "jackpot_text" and win layers "win_layer1" to "win_layer4", two
// seconds a cycle) and its pay table label 0. The balance queue is held, so the claim stays in it.

#include "games/features/JackpotFeature.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/BetLevelConfig.h"
#include "common/ClientConfig.h"
#include "games/common/paytable/PayoutTableItem.h"
#include "platform/skel/Slot.h"
#include "tests/src/games/features/SampleFeatureTestSupport.h"
#include "ui/ThemedLabel.h"

namespace velloran::test {
namespace {

using pf::json::Value;

// Centre lines of dragon_vault: three dragons (the jackpot rule, factor 500) and a losing line.
const std::vector<int32_t> kDragons = {10, 12, 8};
const std::vector<int32_t> kLosing = {1, 1, 1};

// Starts the sample with a chosen jackpot factor and bet list, then checks the feature where its
// amount appears: the banner label, the pay table, the win layers and the balance queue. The
// amount is the factor times the current bet. Spins are scripted by their stops, and the shared
// log gives the times at which reels stop and messages appear.
class JackpotFeatureTest : public SampleFeatureTest {
protected:
    void TearDown() override {
        // The state block is static and would hand its factor to the next test.
        ClientConfig::resetForTests();
        SampleFeatureTest::TearDown();
    }

    // Starts the sample with `factor` as the last state block's jackpot for it (none: no block).
    bool startWith(const char* factor, std::vector<double> bets = {100}) {
        // Bets and state block have to be in place before the sample starts, since the first
        // amount is expected without any jackpotData signal.
        BetLevelConfig::setBetLevels(std::move(bets));
        BetLevelConfig::setBetLevel(0);
        if (factor) {
            ClientConfig::latestResultV2 = Value{{"jackpotsV2", {{"dragon_vault", factor}}}};
        }
        if (!startSample("dragon_vault", "1.0", false)) {
            return false;
        }
        jackpot = feature<JackpotFeature>();
        return jackpot != nullptr;
    }
    std::string payTableText() const {
        for (const auto& item : *definition->payoutTableLayout()) {
            if (item->payoutTableIndex() == 0) {
                return item->text().value_or("");
            }
        }
        // No item with index 0 reads the same as an item without text.
        return "";
    }
    // The numbers of the lit win layers.
    std::vector<int> lit() const {
        std::vector<int> out;
        for (std::size_t i = 0; i < jackpot->animationLayers().size(); ++i) {
            if (jackpot->animationLayers()[i]->visible()) {
                // Layers are counted from 1, as in their slot names: index 0 is "win_layer1".
                out.push_back(static_cast<int>(i) + 1);
            }
        }
        return out;
    }

    std::shared_ptr<JackpotFeature> jackpot;
};

TEST_F(JackpotFeatureTest, TheAmountIsShownAtOnceFollowsTheBetAndCountsToNewData) {
    SlotSignals::jackpotData.dispatch(Value{{"dragon_vault", "9"}});  // before the game: not applied
    ASSERT_TRUE(startWith("0.5", {1000, 2500}));
    ASSERT_TRUE(jackpot->jackpotLabel());
    EXPECT_EQ(jackpot->jackpotLabel()->text(), "500") << "the first amount is not counted";
    EXPECT_EQ(payTableText(), "500");
    EXPECT_EQ(jackpot->animationLayers().size(), 4u);
    EXPECT_EQ(lit(), std::vector<int>{});

    BetLevelConfig::setBetLevel(1);
    // 0.5 x the bet of 2500; the bet change alone recalculates both texts.
    EXPECT_EQ(jackpot->labelText(), "1,250");
    EXPECT_EQ(payTableText(), "1,250");

    struct Step {
        const char* name;
        Value data;
        double after;  // seconds
        std::string shown;
    };
    // The steps build on each other. 0.6 x 2500 gives 1,500; at 0.3 s the count is under way, so
    // an empty `shown` means neither the old nor the new amount. The empty object in the second
    // step carries no data and only lets the count run on.
    const std::vector<Step> steps = {
        {"new data counts up", Value{{"dragon_vault", "0.6"}}, 0.3, ""},
        {"and reaches the amount in countSpeed", Value::object(), 1.4, "1,500"},
        {"another game's data is ignored", Value{{"coral_tide", "8"}}, 2, "1,500"},
        {"an empty text is ignored", Value{{"dragon_vault", ""}}, 2, "1,500"},
        {"not a number is ignored", Value{{"dragon_vault", "lots"}}, 2, "1,500"},
        {"a factor of 0 keeps the amount", Value{{"dragon_vault", "0"}}, 2, "1,500"},
    };
    for (const Step& s : steps) {
        SlotSignals::jackpotData.dispatch(s.data);
        advance(s.after);
        if (s.shown.empty()) {
            EXPECT_NE(jackpot->labelText(), "1,250") << s.name;
            EXPECT_NE(jackpot->labelText(), "1,500") << s.name;
        } else {
            EXPECT_EQ(jackpot->labelText(), s.shown) << s.name;
        }
    }
    EXPECT_EQ(payTableText(), "1,500");
    // With 0.6 still in force this bet of 1000 would show 600.
    BetLevelConfig::setBetLevel(0);  // a factor of 0 leaves the amount also across bet changes
    EXPECT_EQ(jackpot->labelText(), "1,500");
}

TEST_F(JackpotFeatureTest, AJackpotSpinClaimsBeforeItsReportPaysTheJackpotAndLightsTheLayers) {
    ASSERT_TRUE(startWith("5000"));
    EXPECT_EQ(jackpot->labelText(), "500,000");
    std::vector<std::string> queuedAtReport;
    // Copies the queue at the moment of the report; looking at it after the spin could not tell
    // whether the claim came first.
    connections += SlotSignals::gameResult.add(
        [&](const std::string&, double, double) { queuedAtReport = queuedPaths(); });

    // 0.05 s is too short for the reels to stop, so the report and the claim are checked while
    // they still turn.
    EXPECT_DOUBLE_EQ(spinWith(kDragons, {}, 0.05), 5000) << "topped up from the rule's 500";
    EXPECT_EQ(queuedAtReport, std::vector<std::string>{"claimJackpot"});
    ASSERT_EQ(UpdateBalanceRequest::queue().size(), 1u);
    const Value& claim = UpdateBalanceRequest::queue().front().fields;
    // The jackpot factor 5000 x the bet of 100.
    EXPECT_EQ(maskedValue(claim["bundleId"]), 500000);
    EXPECT_EQ(maskedValue(claim["option"]), 500000);  // plus the session number, 0 here
    EXPECT_EQ(claim["game"], "dragon_vault");
    EXPECT_EQ(claim["jackpotVersion"], 2);

    // New data during the jackpot spin changes the amount, not the display.
    SlotSignals::jackpotData.dispatch(Value{{"dragon_vault", "6000"}});
    EXPECT_EQ(jackpot->labelText(), "500,000");

    // Bounded, so that a spin that never stops fails the check below instead of hanging the test.
    for (int i = 0; i < 400 && !log.has("reelsStopped"); ++i) {
        advance(kStep);
    }
    const double stopped = log.at("reelsStopped");
    ASSERT_GE(stopped, 0);
    struct Sample {
        double at;  // seconds after the stop
        std::vector<int> lit;
    };
    // Four layers share the two seconds, half a second each. The samples lie 0.1 s after each
    // change, and 2.1 is back at layer 1.
    const std::vector<Sample> cycle = {{0.1, {1}}, {0.6, {2}}, {1.1, {3}},
                                       {1.6, {4}}, {2.1, {1}}, {2.6, {2}}};
    for (const Sample& s : cycle) {
        // Moves to a time counted from the stop, not by a fixed amount, so rounding to clock steps
        // does not add up over the samples.
        advance(stopped + s.at - pf::anim::FrameClock::main().elapsed());
        EXPECT_EQ(lit(), s.lit) << s.at;
    }
    const double message = log.at(std::string("message ") + JackpotFeature::WON_MESSAGE);
    EXPECT_NEAR(message - stopped, 1.5, 2 * kStep);
    // The samples above ran to 2.6 s, into a second cycle, and the message still came once.
    EXPECT_EQ(log.count(std::string("message ") + JackpotFeature::WON_MESSAGE), 1);
    EXPECT_EQ(jackpot->labelText(), "500,000");

    advance(12);  // the jackpot's win display and dance
    EXPECT_DOUBLE_EQ(spinWith(kLosing, {}, 0.05), 0);
    EXPECT_EQ(lit(), std::vector<int>{}) << "the next spin ends the cycle";
    EXPECT_FALSE(jackpot->cycling());
    advance(2);
    // 6000 x 100, from the data that arrived during the jackpot spin.
    EXPECT_EQ(jackpot->labelText(), "600,000") << "counted to at the start of the next spin";
    EXPECT_EQ(UpdateBalanceRequest::queue().size(), 1u) << "a losing spin claims nothing";
}

TEST_F(JackpotFeatureTest, AJackpotRuleWithoutAKnownAmountPaysItsOwnFactorAndClaimsNothing) {
    ASSERT_TRUE(startWith(nullptr));
    EXPECT_EQ(jackpot->labelText(), JackpotFeature::INITIAL_TEXT);
    // 12 s is well past the 1.5 s at which the message would come, so its absence below means
    // something.
    EXPECT_DOUBLE_EQ(spinWith(kDragons, {}, 12), 500);
    EXPECT_TRUE(UpdateBalanceRequest::queue().empty());
    EXPECT_FALSE(log.has(std::string("message ") + JackpotFeature::WON_MESSAGE));
    EXPECT_EQ(lit(), std::vector<int>{});
    EXPECT_EQ(jackpot->labelText(), JackpotFeature::INITIAL_TEXT);
}

TEST_F(JackpotFeatureTest, DestroyWithTheCycleAndMessagePendingStartsNothing) {
    ASSERT_TRUE(startWith("5000"));
    spinWith(kDragons, {}, 0.05);
    for (int i = 0; i < 400 && !log.has("reelsStopped"); ++i) {
        advance(kStep);
    }
    // The cycle has begun, but the message due 1.5 s after the stop is still waiting.
    advance(0.2);
    ASSERT_TRUE(jackpot->cycling());
    // The fixture's own pointer keeps the feature alive, so it can still be questioned after the
    // engine is gone.
    engine->destroy();
    engine.reset();
    EXPECT_FALSE(jackpot->cycling());
    EXPECT_FALSE(jackpot->jackpotLabel());
    advance(3);
    EXPECT_FALSE(log.has(std::string("message ") + JackpotFeature::WON_MESSAGE));
    SlotSignals::jackpotData.dispatch(Value{{"dragon_vault", "1"}});
    BetLevelConfig::setBetLevel(0);
    // A listener still connected would have made this 1 x 100 = 100.
    EXPECT_EQ(jackpot->jackpotAmount(), 500000) << "no listener is left";
}

}  // namespace
}  // namespace velloran::test
