// The reel effect features as a downloaded definition switches them on: the generated five-reel
// sample coral_tide, read by DynamicConfig from its version folder, lights its scatter chests and
// shakes its reels on a line of three chests.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "asset/GameSymbol.h"
#include "common/GameData.h"
#include "games/dynamicgame/DynamicConfig.h"
#include "games/features/ReelShaker.h"
#include "games/features/WinLights.h"
#include "platform/skel/Animation.h"
#include "platform/skel/Armature.h"
#include "tests/src/games/features/ReelEffectsTestSupport.h"
#include "tests/support/FolderLoadUtil.h"

namespace velloran::test {
namespace {

class ReelEffectsDefinitionTest : public ReelEffectsTest {
protected:
    // The engine destroys its definition with itself.
    void TearDown() override {
        watch.reset();
        ReelEffectsTest::TearDown();
    }

    std::shared_ptr<DynamicConfig> definition;
    std::unique_ptr<ShakeWatch> watch;
};

TEST_F(ReelEffectsDefinitionTest, TheDownloadedSampleLightsItsScattersAndShakesOnItsLine) {
    definition = DynamicConfig::create(DynamicConfig::Setup{
        .loader = std::make_shared<FolderLoadUtil>(contentRoot() / "games/coral_tide/1.1"),
        .configFileName = "config.json",
        .useEncryption = false,
        .configKey = {},
        .engines = {{DynamicConfig::OLD_SCHOOL_FIVE_REEL_ENGINE, nullptr}},
        .reportErrors = false});
    definition->load(std::make_shared<GameData>("coral_tide", GameData::DOWNLOADABLE, "1.1", "1.1"));
    ASSERT_TRUE(definition->isLoaded())
        << (definition->isRefused() ? definition->faults().lines().front() : "");
    std::shared_ptr<WinLights> lights;
    std::shared_ptr<ReelShaker> shaker;
    for (const auto& feature : *definition->features()) {
        lights = lights ? lights : std::dynamic_pointer_cast<WinLights>(feature);
        shaker = shaker ? shaker : std::dynamic_pointer_cast<ReelShaker>(feature);
    }
    ASSERT_TRUE(lights && shaker);

    ASSERT_TRUE(startGame<OldSchoolFiveReelEngine>(definition, "coral_tide"));
    EXPECT_EQ(lights->winLights().size(), 5 * WinLights::LIGHTS_PER_REEL);
    watch = std::make_unique<ShakeWatch>(*engine->reelsView());
    hub->showWinnings.add([this](double, double, SlotMachineSignals::Positions, SlotMachineSignals::Points,
                                 ReelLine) { watch->armAll(); });
    spin({5, 7, 8, 1, 1});  // chests on the centre of reels 1 to 3, none elsewhere in sight
    ASSERT_EQ(five().scatterWins().size(), 3u);
    for (std::size_t k = 0; k < lights->winLights().size(); ++k) {
        const GameSymbol& light = *lights->winLights()[k];
        const bool lit = light.getArmature()->animation().lastAnimationName() == "play";
        EXPECT_EQ(lit, k < 3) << k;
        if (k < 3) {
            EXPECT_EQ(light.sprite()->parent(), five().scatterWins()[k]->getParent().get()) << k;
        }
    }
    EXPECT_EQ(watch->moves(), (std::vector<int>{4, 4, 4, 0, 0}));
}

}  // namespace
}  // namespace velloran::test
