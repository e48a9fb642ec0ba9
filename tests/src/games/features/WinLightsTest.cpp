// The win lights on the sample engines: a pool of five lights per reel, placed behind the winning
// centre symbols and the scatter symbols, back to idle at the next spin, never grown.

#include "games/features/WinLights.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "asset/GameSymbol.h"
#include "games/common/reels/symbols/IReelSymbol.h"
#include "platform/skel/Animation.h"
#include "platform/skel/Armature.h"
#include "tests/src/games/features/ReelEffectsTestSupport.h"

namespace velloran::test {
namespace {

// Starts a sample engine with one WinLights feature and reads the result off the lights' animation
// names and their place in the display tree. startLights keeps the feature in `lights`, so a test
// can look into the pool while the engine runs it. After a spin, playing() tells which pool
// entries are lit and expectBehind() checks where one of them stands.
class WinLightsTest : public ReelEffectsTest {
protected:
    template <class Engine>
    bool startLights(std::shared_ptr<SampleEngineConfig> definition, double offset) {
        // The asset has to be in the definition before the game is built from it: with a name the
        // definition lacks, the pool stays empty, as the last test shows.
        definition->record().assets->put("win_light",
                                         std::make_shared<AssetData>("reels/win_light", "reelarea"));
        lights = std::make_shared<WinLights>("win_light", offset);
        return startWith<Engine>(std::move(definition), {lights});
    }

    static std::string state(const GameSymbol& light) {
        return light.getArmature()->animation().lastAnimationName();
    }
    // Indices come out in pool order, so a result of {0, 1} says both that two lights are lit and
    // that they were taken from the front of the pool.
    std::vector<std::size_t> playing() const {
        std::vector<std::size_t> out;
        for (std::size_t k = 0; k < lights->winLights().size(); ++k) {
            if (state(*lights->winLights()[k]) == "play") {
                out.push_back(k);
            }
        }
        return out;
    }
    // Light k stands behind the symbol, level with it plus the offset.
    static void expectBehind(const GameSymbol& light, const IReelSymbol& symbol, double offset) {
        const auto parent = symbol.getParent();
        // An ASSERT here leaves only this helper, not the calling test; it keeps the lines below
        // from going through a null parent.
        ASSERT_TRUE(parent);
        ASSERT_EQ(light.sprite()->parent(), parent.get());
        // Index 0 is the back of the reel's container. Only one child can hold it, so this check
        // suits wins with one light per reel.
        EXPECT_EQ(parent->getChildIndex(light.sprite().get()), 0);
        EXPECT_EQ(light.sprite()->x(), 0);
        // The sum is cut to a whole unit: a symbol at y 100 with the offset 84.5 puts the light at
        // 184, not 184.5.
        EXPECT_EQ(light.sprite()->y(), std::trunc(symbol.getDisplayObject()->y() + offset));
        EXPECT_TRUE(light.getArmature()->animation().isPlaying());
    }

    std::shared_ptr<WinLights> lights;
};

TEST_F(WinLightsTest, LightsTheWinningCentreSymbolsUntilTheNextSpin) {
    ASSERT_TRUE(startLights<OldSchoolEngine>(threeReelEngineSample(contentRoot()), 84.5));
    ASSERT_EQ(lights->winLights().size(), 3 * WinLights::LIGHTS_PER_REEL);
    for (const auto& light : lights->winLights()) {
        EXPECT_EQ(state(*light), "idle");
    }
    spin({4, 3, 0});  // cherry cherry blank: paid on reels 1 and 2
    EXPECT_EQ(playing(), (std::vector<std::size_t>{0, 1}));
    const auto& centre = three().reelWinSymbols();
    expectBehind(*lights->winLights()[0], *centre[0], 84.5);
    expectBehind(*lights->winLights()[1], *centre[1], 84.5);
    const auto* reelOfLight1 = lights->winLights()[1]->sprite()->parent();
    EXPECT_EQ(reelOfLight1, engine->reelsView()->getReels()[1].get());  // made on reel 1, moved to reel 2

    // Forced and pressed by hand, with a single frame after it, because the lights must be idle as
    // soon as the spin starts and not just once the reels have stopped.
    force({1, 1, 0});  // a loss
    press();
    advance(kStep);
    EXPECT_TRUE(playing().empty());
    EXPECT_EQ(state(*lights->winLights()[0]), "idle");
    EXPECT_EQ(lights->winLights()[1]->sprite()->parent(), reelOfLight1);  // it stays until moved again
    advance(3);
    EXPECT_TRUE(playing().empty());
}

TEST_F(WinLightsTest, FiveReelsLightTheScatterSymbols) {
    ASSERT_TRUE(startLights<OldSchoolFiveReelEngine>(fiveReelEngineSample(contentRoot()), 0));
    // Exactly three positions are asked for, so that the lit lights can be named as 0, 1 and 2
    // below.
    const auto stops = firstStopsWhere(*engine, [](const OutcomeCalculator& u) {
        return u.scatterOutcome() && u.scatterOutcome()->hit && u.scatterWinningPositions() &&
               u.scatterWinningPositions()->size() == 3;
    });
    ASSERT_TRUE(stops);
    spin(*stops);
    ASSERT_EQ(five().scatterWins().size(), 3u);
    EXPECT_EQ(playing(), (std::vector<std::size_t>{0, 1, 2}));
    for (std::size_t k = 0; k < 3; ++k) {
        expectBehind(*lights->winLights()[k], *five().scatterWins()[k], 0);
    }
}

TEST_F(WinLightsTest, AWinOfMoreSymbolsThanThePoolHoldsLightsThePoolAndSkipsWhatCannotBeShown) {
    ASSERT_TRUE(startLights<OldSchoolEngine>(threeReelEngineSample(contentRoot()), 0));
    // A losing spin leaves all lights idle, so those playing at the end come from the dispatch
    // below alone.
    spin({1, 1, 0});
    std::vector<std::shared_ptr<IReelSymbol>> centre = three().reelWinSymbols();
    centre.push_back(nullptr);                    // a cell without an object
    std::vector<int32_t> positions = {3, -1, 7};  // an empty cell, then reels the game lacks
    for (int i = 0; i < 20; ++i) {
        // Twenty usable positions follow the three bad ones, more than the 15 lights. Had each bad
        // position used up a light, only 12 would be left to play.
        positions.push_back(i % 3);
    }
    const std::vector<std::shared_ptr<IReelSymbol>> scatters = {nullptr, centre[0]};
    hub->showSymbolWinnings.dispatch(centre, scatters, positions);
    EXPECT_EQ(playing().size(), lights->winLights().size());
    EXPECT_EQ(lights->winLights().size(), 15u);  // never grown
}

TEST_F(WinLightsTest, AnAssetTheGameLacksLeavesThePoolEmptyAndDestroyTakesTheLightsOff) {
    {
        auto definition = threeReelEngineSample(contentRoot());
        lights = std::make_shared<WinLights>("no_such_light", 0);
        ASSERT_TRUE(startWith<OldSchoolEngine>(definition, {lights}));
        EXPECT_TRUE(lights->winLights().empty());
        spin({4, 3, 0});  // the win shows without lights
        EXPECT_TRUE(playing().empty());
        engine->destroy();
        engine.reset();
        // Cleared so that the second start waits for its own game and does not pass on the first
        // one's load.
        loaded = false;
    }
    ASSERT_TRUE(startLights<OldSchoolEngine>(threeReelEngineSample(contentRoot()), 0));
    // A copy of the pointer, since destroy() empties the pool and the sprite must still be there
    // to be asked for its parent.
    const auto sprite = lights->winLights()[0]->sprite();
    ASSERT_TRUE(sprite->parent());
    // Only the feature is destroyed while its engine runs on, so the spin below shows that the
    // feature no longer reacts to the game's signals.
    lights->destroy();
    EXPECT_TRUE(lights->winLights().empty());
    EXPECT_FALSE(sprite->parent());
    spin({4, 3, 0});  // heard no more
}

}  // namespace
}  // namespace velloran::test
