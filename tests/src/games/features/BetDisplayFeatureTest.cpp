// The bet display on the test banner's bet clip (layers "bet0" to "bet9"), made by the real top
// banner: the layer of the current bet index is the one shown.

#include "games/features/BetDisplayFeature.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "asset/GameSymbol.h"
#include "common/BetLevelConfig.h"
#include "common/SlotSignals.h"
#include "games/common/SlotMachineSignals.h"
#include "games/common/topbanner/DynamicTopBanner.h"
#include "platform/display/Sprite.h"
#include "platform/runtime/Runtime.h"
#include "platform/skel/Armature.h"
#include "platform/skel/Slot.h"
#include "platform/skel/WorldClock.h"
#include "tests/src/StageFixture.h"
#include "tests/src/asset/AssetTestSupport.h"
#include "tests/src/games/ReelArtTestSupport.h"
#include "tests/support/SampleBannerConfig.h"

namespace velloran::test {
namespace {

// Runs a BetDisplayFeature against a top banner built in each test from a sample config with the
// clip "bets" flagged for use in features. Feature and banner are joined through the shared hub,
// so both tests give the feature its signals before build() makes the clip. From then on
// betLevelChanged drives the layers, and shown() reads back which are visible.
class BetDisplayFeatureTest : public AssetLoaderTest<StageTest> {
protected:
    void SetUp() override {
        AssetLoaderTest<StageTest>::SetUp();
        // A skip in the base SetUp only returns from that function, so it has to be checked here
        // before the rest is set up.
        if (IsSkipped()) {
            return;
        }
        pf::runtime::Runtime::resetInstance();
        pf::skel::WorldClock::main().clear();
        BetLevelConfig::resetForTests();
        // Fourteen levels against ten layers: indices 10 to 13 are real bets without a layer of
        // their own.
        BetLevelConfig::setBetLevels(
            {100, 200, 500, 1000, 2000, 5000, 10000, 20000, 50000, 100000, 200000, 500000, 1000000, 2000000});
        config = threeReelBanner(VELLORAN_TEST_BUNDLES_DIR);
        config->setAsset("bets", "banner/bets");
        config->addClip(
            {.resourceName = "bets", .relativeXPos = 0.7, .relativeYPos = 0.2, .usedInFeature = true});
        background = pf::display::Sprite::create();
        stage->addChild(background);
    }
    void TearDown() override {
        if (feature) {
            feature->destroy();
        }
        if (banner) {
            banner->destroy();
        }
        pf::skel::WorldClock::main().clear();
        pf::runtime::Runtime::resetInstance();
        BetLevelConfig::resetForTests();
        AssetLoaderTest<StageTest>::TearDown();
    }

    void build() {
        banner = std::make_shared<DynamicTopBanner>(config, background, *hub, 1.0);
        stage->addChild(banner);
        advanceClocks(0.2);
        // A failed assertion here returns from build() only; the caller goes on and needs its own
        // check.
        ASSERT_TRUE(banner->isBuilt());
    }
    // The numbers of the bet layers shown, "bet0" to "bet9".
    std::vector<int> shown() const {
        // Needs an armature, so call it only after a build() that gave the feature one. A list
        // rather than one index also reveals two layers shown together, or none.
        std::vector<int> out;
        for (int i = 0; i < 10; ++i) {
            if (feature->armature()->getSlot("bet" + std::to_string(i))->visible()) {
                out.push_back(i);
            }
        }
        return out;
    }

    std::shared_ptr<SampleBannerConfig> config;
    std::shared_ptr<pf::display::Sprite> background;
    std::shared_ptr<SlotMachineSignals> hub = std::make_shared<SlotMachineSignals>();
    std::shared_ptr<DynamicTopBanner> banner;
    std::shared_ptr<BetDisplayFeature> feature;
};

TEST_F(BetDisplayFeatureTest, ShowsTheLayerOfTheCurrentBetFromTheMomentItsClipExists) {
    feature = std::make_shared<BetDisplayFeature>(BetDisplayFeature::Params{.resourceName = "bets"});
    feature->setSignals(hub);
    BetLevelConfig::setBetLevel(3);  // before the clip: nothing to show it on
    EXPECT_FALSE(feature->armature());
    build();
    ASSERT_TRUE(feature->armature());
    EXPECT_EQ(shown(), (std::vector<int>{3}));

    struct Case {
        double index;
        std::vector<int> shown;
    };
    // 12 is past the last layer, -1 before the first and 2.5 between two; each hides all ten
    // instead of rounding or keeping the old layer. The 7 at the end checks that a layer comes
    // back after that.
    const std::vector<Case> cases = {{4, {4}}, {0, {0}}, {9, {9}}, {12, {}}, {-1, {}}, {2.5, {}}, {7, {7}}};
    for (const Case& c : cases) {
        SlotSignals::betLevelChanged.dispatch(c.index);
        EXPECT_EQ(shown(), c.shown) << c.index;
    }
    BetLevelConfig::setBetLevel(1);  // as the bottom bar changes it
    EXPECT_EQ(shown(), (std::vector<int>{1}));

    // TearDown destroys the feature again, so destroy() has to bear a second call.
    feature->destroy();
    SlotSignals::betLevelChanged.dispatch(5);
    EXPECT_FALSE(feature->armature());
}

TEST_F(BetDisplayFeatureTest, AResourceNameNoFlaggedClipHasStaysInert) {
    // Ends in "bets" but is not the clip's name, so a partial match would show up here.
    feature = std::make_shared<BetDisplayFeature>(BetDisplayFeature::Params{.resourceName = "logo_bets"});
    feature->setSignals(hub);
    build();
    EXPECT_FALSE(feature->armature());
    SlotSignals::betLevelChanged.dispatch(2);
    EXPECT_FALSE(feature->armature());
}

}  // namespace
}  // namespace velloran::test
