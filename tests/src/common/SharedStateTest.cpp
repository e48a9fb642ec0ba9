/*
 * Exercises the static, process-wide settings of the game: login data, the bet table, screen
 * measurements and the registry of shared objects. As these live in static members, a write in one
 * test would be seen by the next, and several tests begin by asserting start values, so they
 * depend on a clean state at their start. Bet level changes are also announced through a signal,
 * which the tests record to tell silent reads from announced writes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "common/BetLevelConfig.h"
#include "common/ClientConfig.h"
#include "common/InstanceManager.h"
#include "common/SizeConfig.h"
#include "common/SlotSignals.h"
#include "tests/support/ProcessState.h"
#include "version/IVersionConfig.h"
#include "version/VersionConfig.h"

namespace velloran {
namespace {

class SharedStateTest : public test::ProcessStateTest {
protected:
};

// A reset is not a return to the start values: guest begins as true and is false afterwards. The
// fields are filled with non-default values first, so that each one checked later shows whether
// reset touched it.
TEST_F(SharedStateTest, ClientConfigResetClearsTheLoginButKeepsAddressAndLeavesGuestFalse) {
    EXPECT_TRUE(ClientConfig::guest);
    EXPECT_FALSE(ClientConfig::enableTournaments);
    EXPECT_EQ(ClientConfig::serverTimeDiff, 0);
    EXPECT_TRUE(ClientConfig::latestResultV2.is_null());

    ClientConfig::enableTournaments = true;
    ClientConfig::serverUrl = "http://127.0.0.1:8080";
    ClientConfig::serverTimeDiff = 1234;
    ClientConfig::latestResultV2 = {{"keepAlive", true}};
    ClientConfig::coinPromotions = {{"coin", 10, 1.5}};
    ClientConfig::diamondPromotions = {{"pick", 5, 3}};
    ClientConfig::xpLevels = {100, 200};
    ClientConfig::bonusAmounts = {1000, 2000};
    ClientConfig::mergeAccounts = true;
    ClientConfig::desktopClient = true;

    // The fields are static, so calling reset on a temporary object clears them for the whole
    // process.
    ClientConfig().reset();
    EXPECT_FALSE(ClientConfig::guest);
    EXPECT_FALSE(ClientConfig::enableTournaments);
    EXPECT_EQ(ClientConfig::serverTimeDiff, 0);
    EXPECT_EQ(ClientConfig::player, nullptr);
    EXPECT_TRUE(ClientConfig::latestResultV2.is_null());
    EXPECT_TRUE(ClientConfig::coinPromotions.empty());
    EXPECT_TRUE(ClientConfig::diamondPromotions.empty());
    EXPECT_TRUE(ClientConfig::xpLevels.empty());
    EXPECT_TRUE(ClientConfig::bonusAmounts.empty());
    EXPECT_FALSE(ClientConfig::mergeAccounts);
    // The server address and the desktop flag describe the installation rather than the login, and
    // they survive the reset.
    EXPECT_EQ(ClientConfig::serverUrl, "http://127.0.0.1:8080");
    EXPECT_TRUE(ClientConfig::desktopClient);
}

TEST_F(SharedStateTest, BetLevelReadRepairsAnOutOfRangeIndexToTheFirstBetSilently) {
    std::vector<double> changes;
    SlotSignals::betLevelChanged.add([&](double index) { changes.push_back(index); });
    BetLevelConfig::setBetLevels({100, 200, 500, 1000, 2000});
    changes.clear();

    struct Case {
        double stored;
        double read;
    };
    // Five bets make 0 to 4 the valid indexes. 5 is the first one past the end, and NaN is
    // included because it compares false with both bounds.
    for (const Case c : {Case{7, 0}, Case{5, 0}, Case{-1, 0}, Case{NAN, 0}, Case{4, 4}, Case{0, 0}}) {
        BetLevelConfig::setBetLevel(c.stored);
        // Drops the announcement of the write just made, so whatever is recorded afterwards can
        // only come from the reads.
        changes.clear();
        EXPECT_EQ(BetLevelConfig::betLevel(), c.read) << c.stored;
        EXPECT_EQ(BetLevelConfig::betLevel(), c.read) << "the repair is stored";
        EXPECT_TRUE(changes.empty()) << "a repairing read dispatches nothing";
    }
    // The amount lookup goes through the same repair: index 7 yields the first bet, 100, and not a
    // read past the table.
    BetLevelConfig::setBetLevel(7);
    EXPECT_EQ(BetLevelConfig::getBetLevelAmount(), 100);
}

TEST_F(SharedStateTest, BetLevelWriteAlwaysAnnouncesAndTableLookupsWork) {
    std::vector<double> changes;
    SlotSignals::betLevelChanged.add([&](double index) { changes.push_back(index); });
    EXPECT_EQ(BetLevelConfig::getMaxBetLevelAmount(), 0);

    // The table is unsorted on purpose: the maximum must be found by value, 2000 at index 2, and
    // not taken from the last entry, 1000.
    BetLevelConfig::setBetLevels({500, 100, 2000, 1000});
    EXPECT_EQ(BetLevelConfig::getMaxBetLevelAmount(), 2000);
    EXPECT_EQ(BetLevelConfig::betLevel(), BetLevelConfig::DEFAULT_BET_LEVEL);
    BetLevelConfig::setBetLevel(2);
    BetLevelConfig::setBetLevel(2);
    // Writing the same index twice announces it twice, so listeners must cope with repeats. The
    // list also shows that loading the table and reading the level announced nothing.
    EXPECT_EQ(changes, (std::vector<double>{2, 2}));
    EXPECT_EQ(BetLevelConfig::getBetLevelAmount(), 2000);
    EXPECT_EQ(BetLevelConfig::getBetLevelIndex(1000), 3);
    // An amount that is not in the table gives -1; there is no search for the nearest bet.
    EXPECT_EQ(BetLevelConfig::getBetLevelIndex(300), -1);

    BetLevelConfig::setBetLevels({10, 20});
    EXPECT_EQ(BetLevelConfig::getMaxBetLevelAmount(), 20);

    BetLevelConfig::setBetLevels({});
    EXPECT_EQ(BetLevelConfig::getMaxBetLevelAmount(), 0);
    // The maximum of an empty table is 0, but the current amount is NaN. NaN equals nothing,
    // itself included, so callers need std::isnan to detect it.
    EXPECT_TRUE(std::isnan(BetLevelConfig::getBetLevelAmount())) << "no wager without a table";
}

// The short side is capped at 1536 and the long side shrinks by the same factor: 3000x2000 is
// scaled by 0.768 to 2304x1536. The UI scale is the resulting height over 768, so 1080 gives
// 1.40625. Ratios of 1.5 and above count as widescreen in these rows and get the 159 bar, those
// near 4:3 get 169.
TEST_F(SharedStateTest, ScreenMetricsCapTheShortSideAndPickTheBottomBar) {
    struct Case {
        int32_t width;
        int32_t height;
        int32_t gameWidth;
        int32_t gameHeight;
        double uiScale;
        bool widescreen;
        int32_t bottomBar;
        const char* orientation;
    };
    const Case cases[] = {
        {3000, 2000, 2304, 1536, 2, true, 159, "HORIZONTAL"},
        {2048, 1536, 2048, 1536, 2, false, 169, "HORIZONTAL"},
        {1920, 1080, 1920, 1080, 1.40625, true, 159, "HORIZONTAL"},
        {1024, 768, 1024, 768, 1, false, 169, "HORIZONTAL"},
        // Portrait: the long side is still the game width.
        {1080, 1920, 1920, 1080, 1.40625, true, 159, "VERTICAL"},
        {2732, 2048, 2049, 1536, 2, false, 169, "HORIZONTAL"},
    };
    for (const Case& c : cases) {
        SizeConfig::measureScreen(c.width, c.height, 160);
        // Adds the screen size to the failures of this pass, since the checks below do not name
        // their row.
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        EXPECT_EQ(SizeConfig::GAME_WIDTH, c.gameWidth);
        EXPECT_EQ(SizeConfig::STAGE_WIDTH, c.gameWidth);
        EXPECT_EQ(SizeConfig::GAME_HEIGHT, c.gameHeight);
        EXPECT_EQ(SizeConfig::STAGE_HEIGHT, c.gameHeight);
        EXPECT_DOUBLE_EQ(SizeConfig::UI_SCALE_FACTOR, c.uiScale);
        EXPECT_DOUBLE_EQ(SizeConfig::DIALOG_SCALE_FACTOR, c.uiScale);
        EXPECT_EQ(SizeConfig::WIDESCREEN, c.widescreen);
        EXPECT_EQ(SizeConfig::BOTTOM_BAR_HEIGHT, c.bottomBar);
        EXPECT_DOUBLE_EQ(SizeConfig::BOTTOM_BAR_AREA, c.bottomBar / 768.0);
        EXPECT_EQ(SizeConfig::TOP_BAR_HEIGHT, 130);
        // The orientation follows the screen as given, while the game sides are ordered long then
        // short. A portrait 1080x1920 screen is "VERTICAL" and still has a game width of 1920.
        EXPECT_EQ(SizeConfig::ORIENTATION, c.orientation);
        EXPECT_EQ(SizeConfig::getLongSide(), c.gameWidth);
        EXPECT_EQ(SizeConfig::getShortSide(), c.gameHeight);
    }
    // The diagonal of 3000 by 4000 pixels is 5000, and 5000 / 200 dots per inch is 25 inches.
    SizeConfig::measureScreen(3000, 4000, 200);
    EXPECT_DOUBLE_EQ(SizeConfig::SCREEN_SIZE_INCHES, 25);

    // Resizing the stage updates the stage size and the orientation only. The game height is still
    // 1536 from the measurement above, where the short side of 3000 was capped.
    SizeConfig::setStageSize(700, 900);
    EXPECT_EQ(SizeConfig::STAGE_WIDTH, 700);
    EXPECT_EQ(SizeConfig::ORIENTATION, "VERTICAL");
    EXPECT_EQ(SizeConfig::GAME_HEIGHT, 1536) << "the game area stays as measured";
}

TEST_F(SharedStateTest, RegistryHandsOutWhatInitStoredAndVersionComesFromTheBuild) {
    struct FixedVersion : IVersionConfig {
        std::string getBuildNumber() override { return "2.4.1"; }
    };
    EXPECT_EQ(InstanceManager::versionConfig(), nullptr);
    auto version = std::make_shared<FixedVersion>();
    // Only the version is read back here, so the other four entries may stay null.
    InstanceManager::init(nullptr, nullptr, nullptr, nullptr, version);
    EXPECT_EQ(InstanceManager::versionConfig()->getBuildNumber(), "2.4.1");

    EXPECT_EQ(VersionConfig::getInstance(), VersionConfig::getInstance());
    EXPECT_EQ(VersionConfig::getInstance()->getBuildNumber(), VELLORAN_VERSION);
    EXPECT_EQ(VersionConfig("1.40.2").getBuildNumber(), "1.40.2");
    // The constant is a C string, so its characters are compared and not the pointers.
    EXPECT_STREQ(VersionConfig::MIN_SERVER_VERSION, "1.33.0");
}

}  // namespace
}  // namespace velloran
