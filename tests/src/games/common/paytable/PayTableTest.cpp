/*
 * Checks how the pay table screen fits its art into the game area and how it prices, waits and
 * closes. The fit cases are plain arithmetic on the static SizeConfig values. The screen tests
 * share one path: a definition with rules, scatters and labels is handed to the screen, the screen
 * goes on the stage, frames pass so its art can load, and the bet signal then reprices the labels.
 * Bet level, runtime state and signals are shared by the whole process, so each fixture puts back
 * what it touched. Activation matters too: a deactivated runtime holds back both building and
 * closing.
 */
#include <gtest/gtest.h>

#include "common/BetLevelConfig.h"
#include "common/SizeConfig.h"
#include "common/SlotSignals.h"
#include "games/common/asset/AssetData.h"
#include "games/common/asset/AssetDataMap.h"
#include "games/common/asset/GraphicAsset.h"
#include "games/common/paytable/DynamicPaytable.h"
#include "games/common/paytable/PayoutTableItem.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Label.h"
#include "tests/src/games/ReelArtTestSupport.h"
#include "tests/support/ProcessState.h"

namespace velloran::test {
namespace {

struct FitCase {
    // Size of the art before scaling. The scale is limited by whichever side of the room is
    // tighter.
    double refWidth, refHeight;
    int32_t gameWidth, gameHeight;
    // Expected result. x and y name the top left corner of the scaled art, so the bottom edge is y
    // + refHeight x scale.
    double scale, x, y;
};

class PayTableFitRule : public ::velloran::test::ProcessStateTest,
                        public ::testing::WithParamInterface<FitCase> {
protected:
    // The sizes are static and the test overwrites them, so they go back to the reference screen
    // before the base fixture finishes. Otherwise a later test would compute its layout from this
    // case's screen.
    void TearDown() override {
        SizeConfig::GAME_WIDTH = SizeConfig::UI_REF_WIDTH;
        SizeConfig::GAME_HEIGHT = SizeConfig::UI_REF_HEIGHT;
        SizeConfig::BOTTOM_BAR_HEIGHT = 169;
        SizeConfig::UI_SCALE_FACTOR = 1;
        ProcessStateTest::TearDown();
    }
};

TEST_P(PayTableFitRule, CentresTheArtWithItsBottomEdgeAboveTheBottomBar) {
    const FitCase c = GetParam();
    SizeConfig::GAME_WIDTH = c.gameWidth;
    SizeConfig::GAME_HEIGHT = c.gameHeight;
    // With a bar of 159 and a margin of 10 on each side, the room is 1024 - 20 = 1004 wide and 768
    // - 159 - 20 = 589 high. First case: 1004 / 628.15 is about 1.598, the art becomes about 470
    // high, and y = 589 - 470 + 10 is about 129, which puts its bottom at 599, 10 above the bar.
    SizeConfig::BOTTOM_BAR_HEIGHT = 159;
    SizeConfig::UI_SCALE_FACTOR = 1;
    const PayTableFit fit = fitPayTable(c.refWidth, c.refHeight);
    // The scale has a tighter tolerance than the position because an error in it is multiplied by
    // the art's size, up to 628 units here.
    EXPECT_NEAR(fit.fixedScale, c.scale, 1e-3);
    EXPECT_NEAR(fit.x, c.x, 0.1);
    EXPECT_NEAR(fit.y, c.y, 0.1);
}

INSTANTIATE_TEST_SUITE_P(
    Sides, PayTableFitRule,
    ::testing::Values(FitCase{628.15, 294.2, 1024, 768, 1004 / 628.15, 10, 589 - 294.2 * 1004 / 628.15 + 10},
                      // Too tall for the width's scale: the height limits it.
                      FitCase{400, 600, 1024, 768, 589.0 / 600, 512 - 200 * 589.0 / 600, 10}));

// A definition with the sample game's pay table: three pay rules, two scatters (one without a
// factor), and labels for each plus a fixed text.
class PaytableConfig : public SampleSlotConfig {
public:
    PaytableConfig()
        : SampleSlotConfig({
              .payoutTable = std::make_shared<PayLines>(
                  PayLines{rule({maskOf(SEVEN), maskOf(SEVEN), maskOf(SEVEN)}, 100),
                           rule({maskOf(BAR), maskOf(BAR), maskOf(BAR)}, 20),
                           rule({maskOf(CHERRY), maskOf(CHERRY), maskOf(CHERRY)}, 5)}),
              .scatterTable = std::make_shared<Scatters>(Scatters{
                  std::make_shared<Scatter>(std::vector<int32_t>{maskOf(STAR), maskOf(STAR), maskOf(STAR)},
                                            25.0, false),
                  std::make_shared<Scatter>(std::vector<int32_t>{maskOf(STAR), maskOf(STAR)}, 0.0, false)}),
              .payoutTableLayout = std::make_shared<PayoutTableItems>(),
              .assets = std::make_shared<AssetDataMap>(),
              .paytableGraphicsAssets = std::make_shared<GraphicAssets>(),
              .paytableOrgWidth = 640,
              .paytableOrgHeight = 400,
          }) {
        // The label indexes run through the pay rules first and the scatters after them: 0 to 2
        // are the rules, 3 and 4 the scatters. The labels sit 66 apart, at y = 80, 146, 212, 278
        // and 344.
        for (int32_t i = 0; i < 5; ++i) {
            record().payoutTableLayout->push_back(item(i, 80 + 66 * i));
        }
        // Index 9 lies beyond the five prizes and the item brings its own text, so no price is
        // computed for it. It is the sixth entry of the layout, which is why a test reaches it at
        // position 5.
        record().payoutTableLayout->push_back(std::make_shared<PayoutTableItem>(
            PayoutTableItem::Definition{.styleName = "sample_paytable_fixed",
                                        .fontType = "HEAVY",
                                        .fontSize = 20,
                                        .xPos = 430,
                                        .yPos = 300,
                                        .width = 140,
                                        .payoutTableIndex = 9,
                                        .text = "RESPIN"}));
        // The asset entry and the graphic below name the same bundle, and that name is what links
        // the entry to the bytes.
        record().assets->put("paytable", std::make_shared<AssetData>("paytable/art", kPaytableBundle));
        record().paytableGraphicsAssets->push_back(
            std::make_shared<GraphicAsset>(kPaytableBundle, std::make_shared<const std::vector<uint8_t>>([] {
                                               // The file arrives as a string, while the graphic
                                               // takes a shared constant byte vector, so the bytes
                                               // are copied once here.
                                               const std::string bytes = sampleGameFile("paytable.vlb");
                                               return std::vector<uint8_t>(bytes.begin(), bytes.end());
                                           }()),
                                           true));
    }
    // The text stays unset, which marks the label as one to be filled with a price, unlike the
    // fixed label with its own text.
    static std::shared_ptr<PayoutTableItem> item(int32_t index, int32_t y) {
        return std::make_shared<PayoutTableItem>(
            PayoutTableItem::Definition{.styleName = "sample_paytable_win" + std::to_string(index),
                                        .fontType = "HEAVY",
                                        .fontSize = 24,
                                        .fontColor = 0xFFFFFF,
                                        .xPos = 240,
                                        .yPos = y,
                                        .width = 160,
                                        .height = 42,
                                        .payoutTableIndex = index,
                                        .text = std::nullopt});
    }
};

class DynamicPaytableTest : public ReelArtTest {
protected:
    void SetUp() override {
        ReelArtTest::SetUp();
        // A skip raised in the base SetUp only returns from that function, so this one has to stop
        // by itself. TearDown still runs after a skip and must cope with signals that were never
        // connected.
        if (IsSkipped()) {
            return;
        }
        // Three bets, chosen by position: level 0 is 10, level 1 is 50 and level 2 is 200. Each
        // expected price is the factor times one of these.
        BetLevelConfig::setBetLevels({10, 50, 200});
        BetLevelConfig::setBetLevel(0);
        connections += SlotSignals::paytableShown.add([this] { ++shownCount; });
        connections += SlotSignals::paytableClosed.add([this] { ++closedCount; });
    }
    void TearDown() override {
        // The handlers capture this fixture, so they are disconnected before anything else is
        // taken down.
        connections.disconnectAll();
        BetLevelConfig::resetForTests();
        pf::runtime::Runtime::resetInstance();
        ReelArtTest::TearDown();
    }
    std::shared_ptr<DynamicPaytable> open() {
        auto table = DynamicPaytable::create("sample_slot", config);
        stage->addChild(table);
        // The art loads over several frames. After five of them loading is over, and only the
        // runtime's state can still delay the build.
        passFrames(5);
        return table;
    }
    std::string textOf(const DynamicPaytable& table, int32_t index) const {
        auto label = table.labelFor(index);
        return label ? label->text() : "<none>";
    }

    std::shared_ptr<PaytableConfig> config = std::make_shared<PaytableConfig>();
    pf::core::ConnectionSet connections;
    int shownCount = 0;
    int closedCount = 0;
};

TEST_F(DynamicPaytableTest, PricesEveryPrizeForTheCurrentBetAndAgainWhenTheBetChanges) {
    auto table = open();
    ASSERT_TRUE(table->isArtReady());
    EXPECT_EQ(shownCount, 1);
    // Factor 100 x bet 10, with a thousands separator; index 2 is 5 x 10.
    EXPECT_EQ(textOf(*table, 0), "1,000");
    EXPECT_EQ(textOf(*table, 2), "50");
    EXPECT_EQ(textOf(*table, 3), "250");  // the scatter of factor 25
    EXPECT_EQ(textOf(*table, 4), "");     // a scatter without a factor keeps its label
    EXPECT_EQ(textOf(*table, 9), "RESPIN");
    BetLevelConfig::setBetLevel(2);
    // Setting the level and announcing it are separate steps. After both, index 0 is 100 x 200 and
    // index 3 is 25 x 200.
    SlotSignals::updateBetLevel.dispatch();
    EXPECT_EQ(textOf(*table, 0), "20,000");
    EXPECT_EQ(textOf(*table, 3), "5,000");
    (*config->record().payoutTableLayout)[5]->setText("12,345");
    // The fixed label follows its layout item directly, with no bet signal in between.
    EXPECT_EQ(textOf(*table, 9), "12,345");
    table->destroy();
}

TEST_F(DynamicPaytableTest, ABetChangeWhileTheArtLoadsIsUsedWhenItIsReady) {
    pf::runtime::Runtime::instance().notifyDeactivate();
    auto table = open();
    EXPECT_FALSE(table->isArtReady());  // loaded, but the build waits for the foreground
    BetLevelConfig::setBetLevel(1);
    SlotSignals::updateBetLevel.dispatch();
    // The bet is taken over at once even though there are no labels yet; the later build then
    // prices with it.
    EXPECT_DOUBLE_EQ(table->betAmount(), 50);
    pf::runtime::Runtime::instance().notifyActivate();
    // No frame passes between activation and this check, so the waiting build runs within the
    // activation itself.
    ASSERT_TRUE(table->isArtReady());
    // Factor 20 x bet 50. Pricing with the bet from the time of opening would give 200.
    EXPECT_EQ(textOf(*table, 1), "1,000");
    table->destroy();
}

TEST_F(DynamicPaytableTest, AScreenDestroyedWhileItsBuildWaitsIsNeverBuilt) {
    pf::runtime::Runtime::instance().notifyDeactivate();
    auto table = open();
    table->destroy();
    // Activation is the moment a waiting build would run, so a build that outlived its screen
    // would show up here.
    pf::runtime::Runtime::instance().notifyActivate();
    passFrames(2);
    EXPECT_FALSE(table->isArtReady());
    EXPECT_EQ(table->art(), nullptr);
    EXPECT_EQ(table->parent(), nullptr);
}

TEST_F(DynamicPaytableTest, ASpinStartClosesTheScreenOnlyInTheForeground) {
    auto table = open();
    pf::runtime::Runtime::instance().notifyDeactivate();
    SlotSignals::preSpin.dispatch();
    EXPECT_EQ(closedCount, 0);
    // The request is held, not dropped: the screen stays on the stage until activation.
    EXPECT_NE(table->parent(), nullptr);
    SlotSignals::closePayTable.dispatch();  // a second request while waiting closes it once
    pf::runtime::Runtime::instance().notifyActivate();
    EXPECT_EQ(closedCount, 1);
    EXPECT_TRUE(table->isDestroyed());
    EXPECT_EQ(table->parent(), nullptr);
    BetLevelConfig::setBetLevel(1);
    SlotSignals::updateBetLevel.dispatch();  // no longer listening
    // Still the 10 of level 0, although the level is now 50.
    EXPECT_DOUBLE_EQ(table->betAmount(), 10);
}

}  // namespace
}  // namespace velloran::test
