// The three-reel strip view driven by its engine on the offscreen stage: landing times and stop
// sounds, the quick stop, locks (the last reel's included), a nudge at the end of a strip and an
// exhausted pool.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "games/common/reels/symbols/IReelSymbol.h"
#include "platform/display/DisplayObject.h"
#include "tests/src/games/engines/oldschool/OldSchoolEngineTestSupport.h"

namespace velloran::test {
namespace {

constexpr double kTolerance = EngineTest::kStep + 1e-6;

class OldSchoolReelsTest : public EngineTest {
protected:
    // Strip positions of three sevens on the sample's strips.
    const std::vector<int32_t> kSevens = {0, 2, 1};

    bool startThree(std::shared_ptr<SampleEngineConfig> definition = nullptr) {
        return start<OldSchoolEngine>(definition ? std::move(definition)
                                                 : threeReelEngineSample(contentRoot()));
    }
    bool inPool(const std::shared_ptr<IReelSymbol>& object, int32_t index) const {
        const auto pool = three().reelSymbolsMap().get(index);
        return object && pool && std::find(pool->begin(), pool->end(), object) != pool->end();
    }
};

TEST_F(OldSchoolReelsTest, EachReelSoundsAtItsRunsEndAndLandsOnItsStopAtItsDuration) {
    ASSERT_TRUE(startThree());
    force(kSevens);
    const double t0 = pf::anim::FrameClock::main().elapsed();
    press();
    advance(1.2);
    // Durations 0.6, 0.8 and 1.0 s with a bounce of 0.15 s.
    EXPECT_NEAR(log.at("sound stopSeven1") - t0, 0.45, kTolerance);
    EXPECT_NEAR(log.at("sound stopSeven2") - t0, 0.65, kTolerance);
    EXPECT_NEAR(log.at("sound stopSeven3") - t0, 0.85, kTolerance);
    EXPECT_NEAR(log.at("reelOneStopped") - t0, 0.6, kTolerance);
    EXPECT_NEAR(log.at("reelTwoStopped") - t0, 0.8, kTolerance);
    EXPECT_NEAR(log.at("reelsStopped") - t0, 1.0, kTolerance);
    EXPECT_EQ(reelsStopped, 1);
    EXPECT_EQ(results, 1);
    EXPECT_DOUBLE_EQ(reportedFactors, 50);
    OldSchoolReels& view = three();
    for (std::size_t r = 0; r < 3; ++r) {
        // Five 120-unit rows centred in the 372-unit window; the stop's own symbol on the centre row.
        EXPECT_DOUBLE_EQ(view.targetYs()[r], -114);
        EXPECT_DOUBLE_EQ(view.getReels()[r]->y(), -114) << r;
        EXPECT_TRUE(inPool(view.reelWinSymbols()[r], SEVEN)) << r;
        EXPECT_EQ(view.resultView(r, 2), view.reelWinSymbols()[r]);
        EXPECT_DOUBLE_EQ(view.reelWinSymbols()[r]->getDisplayObject()->y(), 240);
        EXPECT_EQ(view.reelStopsCurrentPosition()[r], kSevens[r]);
    }
}

TEST_F(OldSchoolReelsTest, AQuickStopLandsTheMovingReelsAtOnceWithoutTheirSounds) {
    ASSERT_TRUE(startThree());
    force(kSevens);
    press();
    advance(0.62);  // reel 1 has landed, reels 2 and 3 are in their runs
    ASSERT_EQ(log.count("reelOneStopped"), 1);
    const double pressed = pf::anim::FrameClock::main().elapsed();
    press();
    EXPECT_EQ(log.count("reelOneStopped"), 1);
    EXPECT_NEAR(log.at("reelTwoStopped"), pressed, 1e-9);
    EXPECT_LT(log.index("reelTwoStopped"), log.index("reelsStopped"));
    EXPECT_EQ(reelsStopped, 1);
    EXPECT_FALSE(log.has("sound stopSeven2"));
    EXPECT_FALSE(log.has("sound stopSeven3"));
    for (std::size_t r = 0; r < 3; ++r) {
        EXPECT_DOUBLE_EQ(three().getReels()[r]->y(), -114) << r;
        EXPECT_FALSE(three().isMoving(r));
    }
    advance(1.0);
    EXPECT_EQ(reelsStopped, 1);
    EXPECT_EQ(log.count("reelTwoStopped"), 1);
}

TEST_F(OldSchoolReelsTest, ALockedReelKeepsItsSymbolsAndEveryLockStillEndsTheSpin) {
    ASSERT_TRUE(startThree());
    force(kSevens);
    press();
    advance(3);
    OldSchoolReels& view = three();
    struct Case {
        std::vector<int32_t> locked;
        double end;  // seconds from the press to reelsStopped
    };
    for (const Case& c : {Case{{1}, 1.0}, Case{{2}, 0.8}, Case{{1, 2}, 0.6}, Case{{0, 1, 2}, 0}}) {
        for (int32_t r : c.locked) {
            hub->lockReel.dispatch(r);
        }
        hub->lockReel.dispatch(c.locked.front());  // a second lock changes nothing
        std::vector<std::shared_ptr<IReelSymbol>> kept;
        for (int32_t r : c.locked) {
            kept.push_back(view.reelWinSymbols()[static_cast<std::size_t>(r)]);
        }
        force({3, 3, 3});
        const int before = reelsStopped;
        const double t0 = pf::anim::FrameClock::main().elapsed();
        log.entries.clear();
        press();
        advance(1.5);
        EXPECT_EQ(reelsStopped, before + 1) << c.locked.size();
        EXPECT_NEAR(log.at("reelsStopped") - t0, c.end, kTolerance) << c.locked.back();
        for (std::size_t i = 0; i < c.locked.size(); ++i) {
            const auto r = static_cast<std::size_t>(c.locked[i]);
            EXPECT_EQ(view.reelWinSymbols()[r], kept[i]);
            EXPECT_EQ(view.resultView(r, 2), kept[i]);
            EXPECT_EQ(view.reelStopsCurrentPosition()[r], kSevens[r]);
            EXPECT_EQ(kept[i]->getParent(), view.getReels()[r]);
        }
        for (std::size_t r = 0; r < 3; ++r) {
            if (std::find(c.locked.begin(), c.locked.end(), static_cast<int32_t>(r)) == c.locked.end()) {
                EXPECT_EQ(view.reelStopsCurrentPosition()[r], 3);
            }
        }
        for (int32_t r : c.locked) {
            hub->unlockReel.dispatch(r);
        }
        EXPECT_TRUE(view.lockedReels().empty());
        force(kSevens);
        press();
        advance(1.5);
    }
    EXPECT_EQ(postSpins, reelsStopped);
}

TEST_F(OldSchoolReelsTest, ANudgeFromTheStripsEndToItsStartMovesOnePlace) {
    ASSERT_TRUE(startThree());
    force({7, 2, 1});  // reel 1 lands on the last position of its strip
    press();
    advance(1.5);
    OldSchoolReels& view = three();
    ASSERT_EQ(view.resultList(0).size(), 5u);
    const auto next = view.resultList(0)[3];  // the object of position 0, below the centre
    for (const int32_t sent : {8, 0}) {       // unwrapped, and wrapped by the sender
        view.getReels()[0]->setY(view.targetYs()[0]);
        (*engine->outcomeCalculator()->reelStops())[0] = 7;
        hub->moveReel.dispatch(0, sent, 0.2);
        advance(0.3);
        EXPECT_DOUBLE_EQ(view.getReels()[0]->y(), view.targetYs()[0] - 120) << sent;
        EXPECT_EQ(view.reelWinSymbols()[0], next);
        EXPECT_EQ((*engine->outcomeCalculator()->reelStops())[0], 0);
        EXPECT_EQ(view.reelStopsCurrentPosition()[0], 0);
    }
    // A locked reel takes no nudge.
    hub->lockReel.dispatch(1);
    const double y = view.getReels()[1]->y();
    hub->moveReel.dispatch(1, 3, 0);
    EXPECT_DOUBLE_EQ(view.getReels()[1]->y(), y);
    // Nor does a reel still spinning: its spin lands and ends as ever.
    hub->unlockReel.dispatch(1);
    press();
    advance(0.1);
    hub->moveReel.dispatch(0, 3, 0.1);
    advance(1.5);
    EXPECT_EQ(reelsStopped, 2);
    EXPECT_DOUBLE_EQ(view.getReels()[0]->y(), view.targetYs()[0]);
}

TEST_F(OldSchoolReelsTest, AnExhaustedPoolLeavesEmptyCellsAndTheSpinGoesOn) {
    auto definition = threeReelEngineSample(contentRoot());
    // Two positions per strip: 3 rounds x 3 reels give 9 sevens, far fewer than a 1 s strip needs.
    *definition->record().reelLayouts = {{SEVEN, BAR}, {SEVEN, BAR}, {SEVEN, BAR}};
    *definition->record().reelWeights = {{1, 1}, {1, 1}, {1, 1}};
    definition->record().spinDurations =
        std::make_shared<SpinDurations>(std::vector<SpinDurations::Durations>{{1.0, 1.0, 1.0}});
    ASSERT_TRUE(startThree(definition));
    OldSchoolReels& view = three();
    EXPECT_EQ(view.pooledSymbols().size(), 18u);
    for (int spin = 0; spin < 3; ++spin) {
        force({spin % 2, 0, 1});
        press();
        advance(1.5);
        EXPECT_EQ(reelsStopped, spin + 1);
        std::size_t placed = 0;
        for (const auto& reel : view.getReels()) {
            placed += static_cast<std::size_t>(reel->numChildren());
        }
        EXPECT_EQ(placed, view.pooledSymbols().size());  // every object in use, none made
        // Reel 1 places first and finds objects; the last reel's window is left with empty cells.
        EXPECT_EQ(view.resultList(0).size(), 5u);
        EXPECT_LT(view.resultList(2).size(), 5u);
    }
    EXPECT_EQ(postSpins, 3);
}

}  // namespace
}  // namespace velloran::test
