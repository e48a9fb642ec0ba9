// The generated sample downloadable games as their engines show them, read by DynamicConfig from
// their version folders: the pay table that the engine hands out opens and closes as the bottom
// bar's PAY TABLE button asks (SlotSignals::togglePayTable).

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/GameData.h"
#include "common/SizeConfig.h"
#include "games/common/paytable/DynamicPaytable.h"
#include "games/dynamicgame/DynamicConfig.h"
#include "platform/ui/Label.h"
#include "tests/src/games/engines/oldschool/OldSchoolEngineTestSupport.h"
#include "tests/support/FolderLoadUtil.h"

namespace velloran::test {
namespace {

struct Sample {
    const char* id;
    const char* version;
    bool fiveReels;
};
constexpr Sample kLantern{"lantern_sevens", "1.0", false};
constexpr Sample kCoral{"coral_tide", "1.1", true};

class DownloadedSampleTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        // The reference screen, so that the reels' bundles load at the app's own texture scale.
        SizeConfig::measureScreen(1024, 768, 132);
        connections += SlotSignals::paytableShown.add([this] { ++shown; });
        connections += SlotSignals::paytableClosed.add([this] { ++closed; });
    }
    void TearDown() override {
        connections.disconnectAll();
        EngineTest::TearDown();
    }

    // The sample's engine, started with a pay-table layer of its own; false when the definition
    // was refused or the game never reported itself loaded.
    bool startSample(const Sample& sample) {
        definition = DynamicConfig::create(DynamicConfig::Setup{
            .loader = std::make_shared<FolderLoadUtil>(contentRoot() / "games" / sample.id / sample.version),
            .configFileName = "config.json",
            .useEncryption = false,
            .configKey = {},
            .engines = {{sample.fiveReels ? DynamicConfig::OLD_SCHOOL_FIVE_REEL_ENGINE
                                          : DynamicConfig::OLD_SCHOOL_ENGINE,
                         nullptr}},
            .reportErrors = false});
        definition->load(
            std::make_shared<GameData>(sample.id, GameData::DOWNLOADABLE, sample.version, sample.version));
        if (!definition->isLoaded()) {
            return false;
        }
        game = sample.id;
        if (sample.fiveReels) {
            engine = std::make_shared<OldSchoolFiveReelEngine>(game, definition, parts());
        } else {
            engine = std::make_shared<OldSchoolEngine>(game, definition, parts());
        }
        engine->init(layer, nullptr);
        stage->addChild(layer);
        stage->addChild(engine);
        for (int i = 0; i < 30 && !loaded; ++i) {
            advance(kStep);
        }
        engine->show();
        return loaded;
    }
    void pressPayTable() const { SlotSignals::togglePayTable.dispatch(game); }
    std::shared_ptr<DynamicPaytable> shownTable() const {
        return layer->numChildren() == 1 ? std::dynamic_pointer_cast<DynamicPaytable>(layer->getChildAt(0))
                                         : nullptr;
    }

    std::shared_ptr<DynamicConfig> definition;  // the engine destroys it with itself
    std::string game;
    std::shared_ptr<pf::display::Sprite> layer = pf::display::Sprite::create();
    pf::core::ConnectionSet connections;
    int shown = 0;
    int closed = 0;
};

// ---- The pay table ----

TEST_F(DownloadedSampleTest, APressShowsThePricedArtAndTheNextPressTakesItDown) {
    ASSERT_TRUE(startSample(kLantern));
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        pressPayTable();
        const std::shared_ptr<DynamicPaytable> table = shownTable();
        ASSERT_NE(table, nullptr) << "the layer holds " << layer->numChildren() << " screens";
        EXPECT_EQ(shown, round);
        advance(5 * kStep);
        ASSERT_TRUE(table->isArtReady());
        ASSERT_NE(table->art(), nullptr);
        EXPECT_NE(table->art()->getArmature(), nullptr);
        // Rule 0 (three dragons) pays 500 times the bet of 100.
        ASSERT_NE(table->labelFor(0), nullptr);
        EXPECT_EQ(table->labelFor(0)->text(), "50,000");

        pressPayTable();
        EXPECT_EQ(closed, round);
        EXPECT_TRUE(table->isDestroyed());
        EXPECT_EQ(layer->numChildren(), 0);
        EXPECT_FALSE(engine->payTableShowing());
    }
}

TEST_F(DownloadedSampleTest, ASpinStartClosesTheOpenPayTableAndTheNextPressOpensAFreshOne) {
    ASSERT_TRUE(startSample(kCoral));
    pressPayTable();
    advance(5 * kStep);
    press();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(layer->numChildren(), 0);
    EXPECT_FALSE(engine->payTableShowing());
    advance(6);  // the spin runs to its end
    pressPayTable();
    const std::shared_ptr<DynamicPaytable> table = shownTable();
    ASSERT_NE(table, nullptr);
    advance(5 * kStep);
    EXPECT_TRUE(table->isArtReady());
}

}  // namespace
}  // namespace velloran::test
