// The balance display: which updates count, for how long and with which sound, timed on the manual
// clock with the common sound player on the silent backend.
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/BalanceUpdateCause.h"
#include "common/NumberFormatUtil.h"
#include "common/ProtectedNumber.h"
#include "common/SlotSignals.h"
#include "platform/sound/Sound.h"
#include "platform/ui/Panel.h"
#include "player/Balance.h"
#include "tests/src/ui/UiTestSupport.h"
#include "ui/AlignableLabel.h"
#include "ui/BalanceContainer.h"

namespace velloran::test {
namespace {

// NaN compares unequal to everything, itself included, so code that meets this marker has to test
// it with std::isnan and not with ==.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

class BalanceTest : public UiTest {
protected:
    // A skip raised in the base SetUp returns from that function alone, so it is checked again
    // here before the factory is given uiFactory, which the base may not have built.
    void SetUp() override {
        UiTest::SetUp();
        if (IsSkipped()) return;
        BalanceContainerFactory::getInstance().init(uiFactory, SoundPlayer::getInstance(),
                                                    UIAssets::NUMBER_FIELD);
    }

    // The listener is attached before the container is handed out, so every announcement a test
    // provokes lands in updates, in order.
    std::shared_ptr<BalanceContainer> display() {
        auto made = BalanceContainerFactory::getInstance().createBalanceContainer();
        made->balanceContainerUpdated.add([this](double balance, const std::string& cause, double seconds) {
            updates.push_back({balance, cause, seconds});
        });
        stage->addChild(made);
        return made;
    }

    static std::string lit(const BalanceContainer& d) { return d.balanceLabel()->text(); }

    struct Update {
        double balance;
        std::string cause;
        double seconds;
    };
    std::vector<Update> updates;
};

// One balance change and the reaction expected of it. NaN in from leaves the counter untouched,
// and NaN in seconds goes together with a null sound.
struct BandCase {
    const char* name;
    double from;  // NaN: the counter was never set
    double to;
    const char* cause;
    double seconds;     // NaN: shown at once
    const char* sound;  // null: none
};

// Lets GoogleTest print the case's name in failure messages instead of the raw bytes of the
// struct.
void PrintTo(const BandCase& c, std::ostream* out) {
    *out << c.name;
}

class BalanceBands : public BalanceTest, public ::testing::WithParamInterface<BandCase> {};

TEST_P(BalanceBands, CountOverTheBandsDurationWithItsSound) {
    const BandCase& c = GetParam();
    const auto shown = display();
    // Setting the counter directly is not announced: the size check after the dispatch still finds
    // a single update.
    if (!std::isnan(c.from)) shown->balance(c.from);
    SoundPlayer& player = SoundPlayer::getInstance();

    SlotSignals::updateBalance.dispatch(c.to, c.cause);
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0].balance, c.to);
    EXPECT_EQ(updates[0].cause, c.cause);
    // The getter gives the target as soon as the count starts, while the label's text lags behind.
    // That is why the text is read separately through lit().
    EXPECT_EQ(shown->balance(), c.to) << "the value counted to, at once";

    if (std::isnan(c.seconds)) {
        EXPECT_TRUE(std::isnan(updates[0].seconds)) << updates[0].seconds;
        EXPECT_TRUE(player.soundUtil().soundEffects().empty());
        EXPECT_EQ(lit(*shown), NumberFormatUtil::format(c.to)) << "shown at once";
        return;
    }
    EXPECT_DOUBLE_EQ(updates[0].seconds, c.seconds);
    ASSERT_EQ(player.soundUtil().soundEffects().size(), 1u) << "one count sound, started first";
    // Loaded just for its length, which serves below to tell which sound was played.
    auto expected = pf::sound::Sound::fromResource(c.sound, *this->sounds);
    ASSERT_TRUE(expected.ok()) << expected.error();

    // For 0.9 seconds this is 900: the text is sampled at 450 ms and must be final at 960 ms, 60
    // ms after the nominal end. Half of totalMs has to be a multiple of 10, or the loop never
    // takes the midway sample.
    const int64_t totalMs = static_cast<int64_t>(c.seconds * 1000);
    std::string midway;
    int64_t quietAt = -1;
    for (int64_t t = 10; t <= 8000; t += 10) {
        run(10);
        if (t == totalMs / 2) midway = lit(*shown);
        if (t == totalMs + 60) {
            EXPECT_EQ(lit(*shown), NumberFormatUtil::format(c.to)) << "at the end of the count";
        }
        // Keeps the first moment at which no effect is left. The loop runs on to 8000 ms whatever
        // the count's length, to give the sound time to end as well.
        if (quietAt < 0 && player.soundUtil().soundEffects().empty()) quietAt = t;
    }
    EXPECT_NE(midway, NumberFormatUtil::format(c.to)) << "still counting midway";
    // Differing from both the start and the target shows that the text really passes through
    // values in between. An unset counter starts from 0.
    EXPECT_NE(midway, NumberFormatUtil::format(std::isnan(c.from) ? 0 : c.from)) << "counting midway";
    EXPECT_NEAR(static_cast<double>(quietAt), expected.value()->length(), 20) << "the sound of that band";
}

// With a set counter the rise relative to the old balance picks the band: 400 on 10000 is 4% and
// short, 900 on 1000 is 90% and medium, 4000 on 1000 is 400% and long. RatioDecides adds 50000,
// far more than LargeRise, yet at 50% it stays medium. From an unset counter the amount itself
// decides, with 1000 still medium and 1001 already long.
INSTANTIATE_TEST_SUITE_P(
    Cases, BalanceBands,
    ::testing::Values(
        BandCase{"SmallRise", 10000, 10400, BalanceUpdateCause::PURCHASE, 0.9, SoundPlayer::COUNT_SHORT},
        BandCase{"MediumRise", 1000, 1900, BalanceUpdateCause::HOURLY_BONUS_COLLECTED, 2,
                 SoundPlayer::COUNT_MEDIUM},
        BandCase{"LargeRise", 1000, 5000, BalanceUpdateCause::PICK_RESULT, 4, SoundPlayer::COUNT_LONG},
        BandCase{"RatioDecides", 100000, 150000, BalanceUpdateCause::CLAIMED_REWARD, 2,
                 SoundPlayer::COUNT_MEDIUM},
        BandCase{"ZeroCounterSmall", kNaN, 500, BalanceUpdateCause::PURCHASE, 0.9, SoundPlayer::COUNT_SHORT},
        BandCase{"ZeroCounterMedium", kNaN, 1000, BalanceUpdateCause::CROSS_LINK, 2,
                 SoundPlayer::COUNT_MEDIUM},
        BandCase{"ZeroCounterLarge", kNaN, 1001, BalanceUpdateCause::LEVEL_BONUS_COLLECTED, 4,
                 SoundPlayer::COUNT_LONG},
        BandCase{"GameResultNeverCounts", 1000, 500000, BalanceUpdateCause::GAME_RESULT, kNaN, nullptr},
        BandCase{"LoweringPurchase", 5000, 1000, BalanceUpdateCause::PURCHASE, kNaN, nullptr}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(BalanceTest, RepeatedInitAnnouncesEachTimeButARepeatedPurchaseOnce) {
    const auto shown = display();
    SlotSignals::updateBalance.dispatch(700, BalanceUpdateCause::INIT);
    SlotSignals::updateBalance.dispatch(700, BalanceUpdateCause::INIT);
    EXPECT_EQ(updates.size(), 2u);
    SlotSignals::updateBalance.dispatch(900, BalanceUpdateCause::PURCHASE);
    SlotSignals::updateBalance.dispatch(900, BalanceUpdateCause::PURCHASE);
    EXPECT_EQ(updates.size(), 3u);
    // No time has passed on the manual clock, so a sound started by either INIT would still be
    // listed here. The one found belongs to the first purchase.
    EXPECT_EQ(SoundPlayer::getInstance().soundUtil().soundEffects().size(), 1u);
}

TEST_F(BalanceTest, WinningsCountUpSilentlyAndUnannounced) {
    const auto shown = display();
    shown->balance(1000);
    // The amount is added to the shown balance, 1000 + 250, where updateBalance carries the new
    // total.
    SlotSignals::showWinnings.dispatch(250, 1);
    EXPECT_EQ(shown->balance(), 1250);
    run(1100);
    EXPECT_EQ(lit(*shown), "1,250");
    EXPECT_TRUE(updates.empty());
    EXPECT_TRUE(SoundPlayer::getInstance().soundUtil().soundEffects().empty());
}

TEST_F(BalanceTest, TheFactoryPutsTheCurrentBalanceUnderADialog) {
    // Set before the display is made, since the factory call below is expected to come back with
    // this value already in the text.
    Balance::currentBalance()->set(123456);
    auto panel = pf::ui::Panel::create();
    panel->setSize(400, 300);
    panel->validate();
    auto shown = BalanceContainerFactory::getInstance().createAndAddBalanceContainerToDialog(*panel, 1);
    EXPECT_EQ(lit(*shown), "123,456");
    EXPECT_EQ(shown->balanceBgLabel()->text(), "0,000,000,000");
    EXPECT_TRUE(panel->isRawChild(shown.get()));
    EXPECT_DOUBLE_EQ(shown->x(), (400 - shown->width()) / 2);
    // The panel is 300 high, so the display starts 10 below its bottom edge while still being the
    // panel's raw child.
    EXPECT_DOUBLE_EQ(shown->y(), 310);
}

TEST_F(BalanceTest, TheFactoryBeforeInitIsAClearError) {
    // SetUp has already initialised the factory, so that instance is dropped first to get one
    // without its assets and sound player.
    BalanceContainerFactory::resetInstance();
    try {
        BalanceContainerFactory::getInstance().createBalanceContainerWithCurrentBalance();
        FAIL() << "no error";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), BalanceContainerFactory::NOT_INITIALIZED);
    }
}

}  // namespace
}  // namespace velloran::test
