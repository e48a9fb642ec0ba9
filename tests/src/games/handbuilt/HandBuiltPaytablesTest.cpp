// The pay-table screens of the three hand-built titles over their embedded pictures: the label
// texts at two bets, re-pricing on a bet change, the fit by width and by height, the styles
// registered once, and closing before the build and twice over.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "asset/Asset.h"
#include "common/BetLevelConfig.h"
#include "common/FileUtil.h"
#include "common/ITheme.h"
#include "common/InstanceManager.h"
#include "common/SizeConfig.h"
#include "common/SlotSignals.h"
#include "common/loader/LoadUtil.h"
#include "games/greyjasper/GreyJasperPaytable.h"
#include "games/greyjasper/GreyJasperRules.h"
#include "games/noblehues/NobleHuesPaytable.h"
#include "games/noblehues/NobleHuesRules.h"
#include "games/violetgarnets/VioletGarnetsPaytable.h"
#include "games/violetgarnets/VioletGarnetsRules.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Label.h"
#include "tests/src/StageFixture.h"
#include "tests/src/asset/AssetTestSupport.h"

namespace velloran::test {
namespace {

// The styles registered, with the size they were registered at.
class RecordingTheme : public ITheme {
public:
    // Answers from what createFontStyle has recorded, so a style counts as known from its first
    // registration on, and a later screen that asks first has no need to register it again.
    bool hasTextFormat(const std::string& styleName) override { return sizes.count(styleName) > 0; }
    // The size kept is the scaled one, and a repeated name overwrites it. The counter rises on
    // each call, so a second registration shows even when it brings the same size.
    void createFontStyle(const std::string& styleName, const std::string& /*fontKind*/, double size,
                         double /*colour*/, const std::string& /*alignment*/, double /*alpha*/,
                         double scale) override {
        sizes[styleName] = size * scale;
        ++registrations;
    }
    // Reading a missing name with [] adds it at size 0, after which hasTextFormat would answer
    // true for it.
    std::map<std::string, double> sizes;
    int registrations = 0;
};

enum class Which { VioletGarnets, NobleHues, GreyJasper };

// The screen is only created here, not put on the stage. Its scale and position can be read at
// once, but its labels need the stage and some frames.
std::shared_ptr<HandBuiltPaytable> makeScreen(Which which) {
    switch (which) {
        case Which::VioletGarnets:
            return VioletGarnetsPaytable::create(VioletGarnetsRules::definition().payoutTable,
                                                 "violet_garnets");
        case Which::NobleHues:
            return NobleHuesPaytable::create(NobleHuesRules::definition().payoutTable, "noble_hues");
        case Which::GreyJasper:
            return GreyJasperPaytable::create(GreyJasperRules::definition().payoutTable, "grey_jasper");
    }
    // Each enumerator returns above, so only a value cast from outside the enum gets here.
    return nullptr;
}

// Gives each test a 1024 x 768 game, three bet levels and counters on the shown and closed
// signals. The sizes, bet levels and runtime are global, so TearDown has to put them back for the
// next test.
class HandBuiltPaytableTest : public AssetLoaderTest<StageTest> {
protected:
    void SetUp() override {
        AssetLoaderTest<StageTest>::SetUp();
        // A skip in the base SetUp returns only from that function, so it has to be asked for here
        // before the rest is set up.
        if (IsSkipped()) {
            return;
        }
        // The recording theme is handed over here, before a screen exists, so that the styles the
        // screens register end up in its counters.
        InstanceManager::init(FileUtil::getInstance(), LoadUtil::getInstance(), errors, theme, nullptr);
        SizeConfig::GAME_WIDTH = 1024;
        SizeConfig::GAME_HEIGHT = 768;
        SizeConfig::BOTTOM_BAR_HEIGHT = 169;
        SizeConfig::UI_SCALE_FACTOR = 1;
        BetLevelConfig::setBetLevels({10, 100, 1000});
        // The level is an index into the list above: 2 is a bet of 1000, 1 is 100 and 0 is 10.
        BetLevelConfig::setBetLevel(2);
        connections += SlotSignals::paytableShown.add([this] { ++shown; });
        connections += SlotSignals::paytableClosed.add([this] { ++closed; });
    }
    void TearDown() override {
        // The handlers capture this fixture while the signals outlive it, so they must be off
        // before it is destroyed.
        connections.disconnectAll();
        BetLevelConfig::resetForTests();
        // Some tests deactivate the runtime; a new instance keeps that state, and whatever still
        // waits on it, out of the next test.
        pf::runtime::Runtime::resetInstance();
        SizeConfig::GAME_WIDTH = SizeConfig::UI_REF_WIDTH;
        SizeConfig::GAME_HEIGHT = SizeConfig::UI_REF_HEIGHT;
        SizeConfig::BOTTOM_BAR_HEIGHT = 169;
        AssetLoaderTest<StageTest>::TearDown();
    }
    // Five frames are enough for the bundle to load and, in the foreground, for the screen to be
    // built. With the runtime deactivated the screen comes back loaded but without its labels.
    std::shared_ptr<HandBuiltPaytable> open(Which which) {
        auto screen = makeScreen(which);
        stage->addChild(screen);
        passFrames(5);
        return screen;
    }
    static std::vector<std::string> texts(const HandBuiltPaytable& screen) {
        std::vector<std::string> all;
        // Labels count from 1 and the first null ends the list, so comparing the result with an
        // expected list checks the number of labels as well as their texts.
        for (std::size_t k = 1; screen.winAmount(k); ++k) {
            all.push_back(screen.winAmount(k)->text());
        }
        return all;
    }
    // Takes an index, not an amount. The level is set before the signal goes out, so a handler
    // that reads the configuration during the dispatch finds the new bet.
    static void setBet(int level) {
        BetLevelConfig::setBetLevel(level);
        SlotSignals::updateBetLevel.dispatch();
    }

    // The test framework makes a new fixture for each test, so each one starts with no styles
    // known and a count of 0.
    std::shared_ptr<RecordingTheme> theme = std::make_shared<RecordingTheme>();
    pf::core::ConnectionSet connections;
    int shown = 0;
    int closed = 0;
};

struct PriceCase {
    const char* name;
    Which which;
    // In label order from 1. Each amount is a factor times the bet: a factor of 2000 reads
    // 2,000,000 here and 200,000 in the list for a bet of 100.
    std::vector<std::string> atThousand;
    std::vector<std::string> atHundred;
    const char* wildText;  // null: none
};

// A suite of its own, so that only the price test runs once per title and the plain tests of the
// base fixture are not repeated.
class HandBuiltPaytablePrices : public HandBuiltPaytableTest,
                                public ::testing::WithParamInterface<PriceCase> {};

TEST_P(HandBuiltPaytablePrices, ShowEachRulesFactorTimesTheBetAndRepriceOnABetChange) {
    const PriceCase& c = GetParam();
    auto screen = open(c.which);
    // Fatal, because the lines below dereference what only a built screen has.
    ASSERT_TRUE(screen->isAssetsLoaded());
    EXPECT_EQ(shown, 1);
    ASSERT_NE(screen->payTableAsset(), nullptr);
    EXPECT_NE(screen->payTableAsset()->getArmature(), nullptr);
    EXPECT_EQ(texts(*screen), c.atThousand);
    // Index 1 is the bet of 100, so every amount falls to a tenth while the screen stays open.
    setBet(1);
    EXPECT_DOUBLE_EQ(screen->betLevel(), 100);
    EXPECT_EQ(texts(*screen), c.atHundred);
    if (c.wildText) {
        ASSERT_NE(screen->wildLabel(), nullptr);
        EXPECT_EQ(screen->wildLabel()->text(), c.wildText);
        // The wild text is on top of every amount label.
        EXPECT_EQ(screen->getChildIndex(screen->wildLabel().get()), screen->numChildren() - 1);
    } else {
        EXPECT_EQ(screen->wildLabel(), nullptr);
    }
    screen->destroy();
}

// The case name becomes part of the test name, which allows no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Titles, HandBuiltPaytablePrices,
    ::testing::Values(PriceCase{"VioletGarnets",
                                Which::VioletGarnets,
                                {"TOP WIN = 2,000,000", "200,000", "100,000", "40,000", "20,000", "20,000",
                                 "15,000", "10,000", "10,000", "5,000", "5,000", "2,000"},
                                {"TOP WIN = 200,000", "20,000", "10,000", "4,000", "2,000", "2,000", "1,500",
                                 "1,000", "1,000", "500", "500", "200"},
                                "Garnets are wild and pays 2X winning combination."},
                      PriceCase{"NobleHues",
                                Which::NobleHues,
                                {"100,000", "20,000", "15,000", "12,000", "10,000", "10,000", "7,000",
                                 "5,000", "2,000", "1,000", "1,000", "1,000"},
                                {"10,000", "2,000", "1,500", "1,200", "1,000", "1,000", "700", "500", "200",
                                 "100", "100", "100"},
                                nullptr},
                      PriceCase{"GreyJasper",
                                Which::GreyJasper,
                                {"800,000", "80,000", "40,000", "25,000", "10,000", "10,000", "5,000",
                                 "5,000", "2,000"},
                                {"80,000", "8,000", "4,000", "2,500", "1,000", "1,000", "500", "500", "200"},
                                "Wild and Pays 2X winning combination."}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(HandBuiltPaytableTest, LabelsArePlacedInPictureUnitsTimesTheScaleAndOnlyGivenWidthsAreSet) {
    auto screen = open(Which::VioletGarnets);
    // On 1024 x 768 this is 579 / 373.35, about 1.5508, so the wild text at 190 in the picture
    // stands at about 294.66.
    const double s = screen->fixedScale();
    const auto& layout = VioletGarnetsPaytable::layout();
    for (std::size_t k = 1; k <= 12; ++k) {
        // The layout counts from 0 and the labels from 1.
        const auto& place = layout.amounts[k - 1];
        EXPECT_NEAR(screen->winAmount(k)->x(), place.x * s, 1e-9) << k;
        EXPECT_NEAR(screen->winAmount(k)->y(), place.y * s, 1e-9) << k;
        // The width is optional in the layout; the dereference relies on all twelve labels of this
        // title having one.
        EXPECT_NEAR(screen->winAmount(k)->explicitWidth(), *place.width * s, 1e-6) << k;
    }
    EXPECT_NEAR(screen->wildLabel()->x(), 190 * s, 1e-9);
    EXPECT_NEAR(screen->wildLabel()->y(), 347 * s, 1e-9);
    EXPECT_NEAR(screen->wildLabel()->explicitWidth(), 442 * s, 1e-6);
    screen->destroy();
    // NobleHues' first label has no width: it takes its text's.
    auto noble = open(Which::NobleHues);
    EXPECT_NEAR(noble->winAmount(1)->x(), 600 * noble->fixedScale(), 1e-9);
    // An unset width reads as NaN, which equals nothing, itself included, so it can't be compared
    // with a number.
    EXPECT_TRUE(std::isnan(noble->winAmount(1)->explicitWidth()));
    EXPECT_NEAR(noble->winAmount(2)->explicitWidth(), 290 * noble->fixedScale(), 1e-6);
    noble->destroy();
}

// The scale is the smaller of (width - 20) / picture width and (height - 169 - 20) / picture
// height. GreyJasper on 1024 x 768 gets 1004 / 628.15, about 1.598, and is then some 470 tall,
// within the 579 available.
TEST_F(HandBuiltPaytableTest, IsFittedByWidthWhereItFitsAndByHeightWhereTheWidthWouldMakeItTooTall) {
    struct Case {
        const char* name;
        Which which;
        int32_t width;
        int32_t height;
        double scale;
    } cases[] = {
        // 1004 / 637.75 would be 587.8 tall, above the 579 left over the bottom bar.
        {"VioletGarnets on 1024 x 768, by height", Which::VioletGarnets, 1024, 768, 579 / 373.35},
        {"VioletGarnets on 1024 x 1024, by width", Which::VioletGarnets, 1024, 1024, 1004 / 637.75},
        {"NobleHues on 1024 x 768, by height", Which::NobleHues, 1024, 768, 579 / 539.9},
        {"NobleHues on 1280 x 1280, by width", Which::NobleHues, 1280, 1280, 1260 / 931.5},
        {"GreyJasper on 1024 x 768, by width", Which::GreyJasper, 1024, 768, 1004 / 628.15},
        {"GreyJasper on 1600 x 700, by height", Which::GreyJasper, 1600, 700, 511 / 294.2},
    };
    for (const Case& c : cases) {
        // The size has to be in place before the screen is created, since the fit is read without
        // a stage or a frame passing.
        SizeConfig::GAME_WIDTH = c.width;
        SizeConfig::GAME_HEIGHT = c.height;
        auto screen = makeScreen(c.which);
        EXPECT_NEAR(screen->fixedScale(), c.scale, 1e-9) << c.name;
        // The height less the bottom bar and a margin of 10 at top and bottom: 768 - 169 - 20 =
        // 579.
        const double available = c.height - 169 - 20;
        const auto& layout = c.which == Which::VioletGarnets ? VioletGarnetsPaytable::layout()
                             : c.which == Which::NobleHues   ? NobleHuesPaytable::layout()
                                                             : GreyJasperPaytable::layout();
        // Centred across, its bottom edge 10 above the bottom bar.
        EXPECT_NEAR(screen->x(), c.width / 2.0 - layout.refWidth * c.scale / 2, 1e-6) << c.name;
        // On a height of 768 the bottom edge is at 579 + 10 = 589, and the bar begins at 599.
        EXPECT_NEAR(screen->y() + layout.refHeight * c.scale, available + 10, 1e-6) << c.name;
        screen->destroy();
    }
}

// Styles are shared by name, so the first screen's scale decides their size: 28 * 1.598 is about
// 44.75, and stays so although the second screen's scale is about 2.515.
TEST_F(HandBuiltPaytableTest, TheFirstScreensStylesStayRegisteredAtItsScale) {
    auto first = open(Which::GreyJasper);
    const double firstScale = first->fixedScale();
    EXPECT_EQ(theme->registrations, 4);
    EXPECT_DOUBLE_EQ(theme->sizes["GJ_PAYTABLE_WIN1"], 28 * firstScale);
    EXPECT_DOUBLE_EQ(theme->sizes["GJ_PAYTABLE_WILD_DESC"], 15 * firstScale);
    SlotSignals::closePayTable.dispatch();
    EXPECT_TRUE(first->isDestroyed());
    // Opened again on another screen size: nothing is registered again.
    SizeConfig::GAME_WIDTH = 1600;
    SizeConfig::GAME_HEIGHT = 1200;
    auto second = open(Which::GreyJasper);
    // Without a different scale the unchanged sizes below would prove nothing.
    EXPECT_NE(second->fixedScale(), firstScale);
    EXPECT_TRUE(second->isAssetsLoaded());
    EXPECT_EQ(theme->registrations, 4);
    EXPECT_DOUBLE_EQ(theme->sizes["GJ_PAYTABLE_WIN1"], 28 * firstScale);
    second->destroy();
}

TEST_F(HandBuiltPaytableTest, ABetChangeBeforeTheBuildIsShownWhenItIsBuilt) {
    // Deactivated before the screen opens, so that loading finishes but the build is held back.
    pf::runtime::Runtime::instance().notifyDeactivate();
    auto screen = open(Which::NobleHues);
    EXPECT_FALSE(screen->isAssetsLoaded());  // loaded, but the build waits for the foreground
    setBet(0);
    EXPECT_DOUBLE_EQ(screen->betLevel(), 10);
    // No frame passes between this and the checks, so the waiting build has to run within the
    // call.
    pf::runtime::Runtime::instance().notifyActivate();
    ASSERT_TRUE(screen->isAssetsLoaded());
    // The first factor is 100 and the twelfth is 1, priced at the new bet of 10 rather than the
    // 1000 the screen was opened with.
    EXPECT_EQ(screen->winAmount(1)->text(), "1,000");
    EXPECT_EQ(screen->winAmount(12)->text(), "10");
    screen->destroy();
}

TEST_F(HandBuiltPaytableTest, AScreenClosedBeforeItsBuildReleasesEverythingAndNeverBuilds) {
    // Closed while the bundle is still parsing, and closed while the build waits for the foreground.
    for (int waitingForForeground = 0; waitingForForeground < 2; ++waitingForForeground) {
        // Both rounds share one fixture, so the count of the first must not carry into the second.
        closed = 0;
        auto screen = makeScreen(Which::VioletGarnets);
        stage->addChild(screen);
        if (waitingForForeground) {
            pf::runtime::Runtime::instance().notifyDeactivate();
            passFrames(5);
        }
        SlotSignals::closePayTable.dispatch();
        // Lets anything still held back run, and the frames after it give a late load the chance
        // to finish, so a build that outlived the close would show.
        pf::runtime::Runtime::instance().notifyActivate();
        passFrames(5);
        EXPECT_EQ(closed, 1) << waitingForForeground;
        EXPECT_TRUE(screen->isDestroyed());
        EXPECT_FALSE(screen->isAssetsLoaded());
        EXPECT_EQ(screen->payTableAsset(), nullptr);
        EXPECT_EQ(screen->winAmount(1), nullptr);
        EXPECT_EQ(screen->parent(), nullptr);
        EXPECT_EQ(screen->numChildren(), 0);
        // Counts only from here on, so the check covers the frames that follow.
        theme->registrations = 0;
        passFrames(5);
        EXPECT_EQ(theme->registrations, 0);  // no build ran afterwards
    }
}

TEST_F(HandBuiltPaytableTest, ASpinAndACloseBeforeTheForegroundGateOpensCloseItOnce) {
    auto screen = open(Which::VioletGarnets);
    ASSERT_TRUE(screen->isAssetsLoaded());
    pf::runtime::Runtime::instance().notifyDeactivate();
    // A spin asks for a close too. Both requests come while the runtime is inactive, so neither
    // takes effect yet, and together they may close the screen only once.
    SlotSignals::preSpin.dispatch();
    SlotSignals::closePayTable.dispatch();
    EXPECT_EQ(closed, 0);
    EXPECT_NE(screen->parent(), nullptr);
    pf::runtime::Runtime::instance().notifyActivate();
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(screen->isDestroyed());
    EXPECT_EQ(screen->parent(), nullptr);
    // Later closes, a late destroy and a bet change reach nothing.
    SlotSignals::closePayTable.dispatch();
    screen->destroy();
    setBet(0);
    pf::runtime::Runtime::instance().notifyActivate();
    EXPECT_EQ(closed, 1);
    // The bet is now 10, but the closed screen no longer listens and keeps the 1000 it had.
    EXPECT_DOUBLE_EQ(screen->betLevel(), 1000);
}

}  // namespace
}  // namespace velloran::test
