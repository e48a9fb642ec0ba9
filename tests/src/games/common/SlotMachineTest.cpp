// The spin cycle on the manual frame clock, with recording fakes of the reels view, top banner,
// frame, sound player, features and free-spin inventory: the order and timing of one spin, the
// balance gate, auto-spin, reward free spins, the pay table and destroying a running game.

#include "games/common/SlotMachine.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/BetLevelConfig.h"
#include "common/NumberFormatUtil.h"
#include "common/ProtectedNumber.h"
#include "common/SlotSignals.h"
#include "games/common/GameState.h"
#include "games/common/SlotMachineSignals.h"
#include "games/common/reels/ReelDanceData.h"
#include "games/common/sound/SlotMachineSoundPlayer.h"
#include "games/common/sound/SoundData.h"
#include "games/common/sound/SoundMap.h"
#include "games/features/NeutralFeature.h"
#include "games/features/SpinReport.h"
#include "platform/anim/FrameClock.h"
#include "player/Balance.h"
#include "reward/FreespinGrant.h"
#include "tests/src/common/CoreServicesTestSupport.h"
#include "tests/src/games/common/SlotMachineTestSupport.h"

namespace velloran::test {
namespace {

using pf::anim::FrameClock;

// All expected times are multiples of this step or lie within one step of the frame that acts on
// them, hence the tolerance of one step plus a little for rounding.
constexpr double kStep = 0.05;
constexpr double kTolerance = kStep + 1e-6;
constexpr double kMax = std::numeric_limits<double>::max();

// Numbers enter the log as text and are looked up by exact match, so the recording listeners and
// the expectations both have to format them through this function.
std::string num(double value) {
    return NumberFormatUtil::toPlainText(value);
}

// Runs a whole machine on fakes that write into one log, together with the signals the machine
// sends. Tests compare positions in that log for order, and the times of its entries for timing.
class SlotMachineTest : public CoreServicesTest {
protected:
    void SetUp() override {
        CoreServicesTest::SetUp();
        FrameClock::main().reset();
        GameState::resetForTests();
        BetLevelConfig::resetForTests();
        BetLevelConfig::setBetLevels({100, 200, 500});
        BetLevelConfig::setBetLevel(0);
        // The game state, bet table and balance are shared by the whole process, so they are set
        // here and put back in TearDown. The starting point is a bet of 100 with 1000 coins.
        Balance::resetForTests();
        setBalance(1000);
        config = std::make_shared<TestConfig>();
        config->parts().frame = std::make_shared<FakeFrame>(log);
        payLayer = pf::display::Sprite::create();
        rewards = std::make_shared<FakeRewardHandler>();
        // Listening starts before any machine exists, so the signals sent while a game loads and
        // shows are recorded as well.
        listen();
    }

    void TearDown() override {
        // Empty when a test dropped the machine itself. A test that only destroyed it leads to a
        // second destroy() here, which has to be harmless.
        if (machine) {
            machine->destroy();
            machine.reset();
        }
        FrameClock::main().reset();
        GameState::resetForTests();
        BetLevelConfig::resetForTests();
        Balance::resetForTests();
        CoreServicesTest::TearDown();
    }

    static void setBalance(double coins) {
        // Puts a new number in place without sending any signal, so a machine waiting for coins
        // does not react until a test also dispatches updateBalance.
        Balance::currentBalance() = std::make_shared<ProtectedNumber>(coins);
    }

    void listen() {
        // Makes a listener for a signal without arguments. The inner lambda copies the pointer to
        // the name, which stays valid because every name passed in is a string literal.
        auto note = [this](const char* name) { return [this, name] { log.add(name); }; };
        SlotSignals::preSpin.add(note("preSpin"));
        SlotSignals::postSpin.add(note("postSpin"));
        SlotSignals::spinCompletelyDone.add(note("spinCompletelyDone"));
        SlotSignals::autoSpinStarted.add(note("autoSpinStarted"));
        SlotSignals::autoSpinStopped.add(note("autoSpinStopped"));
        SlotSignals::showBuyCoinsDialog.add(note("showBuyCoinsDialog"));
        SlotSignals::resetMessage.add(note("resetMessage"));
        SlotSignals::closePayTable.add(note("closePayTable"));
        SlotSignals::disableGameButtons.add(note("disableGameButtons"));
        SlotSignals::enableGameButtons.add(note("enableGameButtons"));
        SlotSignals::freespinsUpdated.add(note("freespinsUpdated"));
        SlotSignals::gameResult.add([this](const std::string& game, double factor, double bet) {
            log.add("gameResult " + game + " " + num(factor) + " " + num(bet));
        });
        SlotSignals::freeSpin.add([this](const std::string&, double factor, double bet, int32_t count,
                                         int32_t total, const std::optional<std::string>& rewardId) {
            // The entry reads factor, bet, count, total and reward id: "freeSpin 0 100 1 1 g1" is
            // a losing spin at bet 100 paid by grant g1. Without a reward the id is "none".
            log.add("freeSpin " + num(factor) + " " + num(bet) + " " + std::to_string(count) + " " +
                    std::to_string(total) + " " + rewardId.value_or("none"));
        });
        SlotSignals::showWinnings.add([this](double amount, double seconds) {
            log.add("showWinnings " + num(amount) + " " + num(seconds));
        });
        // The keep flag is left out of the entry; the time is its last part.
        SlotSignals::showMessage.add([this](const std::string& text, bool, double seconds) {
            log.add("showMessage " + text + " " + num(seconds));
        });
        SlotSignals::showFreespins.add([this](const pf::json::Value& grant, bool now) {
            log.add("showFreespins " +
                    (grant["value"].is_number() ? num(grant["value"].get<double>()) : "null") +
                    (now ? " now" : " later"));
        });
        SlotSignals::hideFreespins.add(
            [this](bool now) { log.add(std::string("hideFreespins") + (now ? " now" : " later")); });
        SlotSignals::gameLoaded.add([this](const std::string& game) { log.add("gameLoaded " + game); });
    }

    // The returned pointer lets a test set the feature's answers, such as wait or pay, after it
    // has been added. Add features before the machine's init(), which hands them their signals in
    // the order of this list.
    std::shared_ptr<FakeFeature> addFeature(const std::string& name) {
        auto feature = std::make_shared<FakeFeature>(log, name);
        config->parts().features->push_back(feature);
        return feature;
    }

    // Adds one band of win factors with its bounds, each inclusive or not, and names its sound
    // after the action: "winBig" plays "winBigSound". Without dance data the band is an ordinary
    // win, or the jackpot if the action is "jackpot".
    void addBand(double min, bool minIn, double max, bool maxIn, const std::string& action, double winTime,
                 double completeDelay, std::shared_ptr<ReelDanceData> dance = nullptr) {
        config->record().winActions->push_back(std::make_shared<WinAction>(
            min, minIn, max, maxIn, action, winTime, completeDelay, action + "Sound", std::move(dance)));
    }

    // Builds, loads and shows the game.
    void start(std::shared_ptr<TestMachine> made = nullptr) {
        // Uses the recording machine unless the test passes its own. The call replaces whatever
        // `machine` held, so a test that starts a second game destroys the first one beforehand.
        machine = made ? std::move(made) : std::make_shared<TestMachine>(config, log);
        machine->init(payLayer, rewards);
        // The game counts as loaded once both banner and reels are reported, and show() comes
        // after that. Here the banner is first; the loading test takes the other order.
        machine->signals()->topBannerLoaded.dispatch(machine->fakeBanner);
        machine->reelsCreated();
        machine->show();
    }

    static void advance(double seconds) {
        // Adding 0.5 before the cast rounds to the nearest frame: 1.4 / 0.05 can come out just
        // below 28 and would otherwise lose a frame.
        const int frames = static_cast<int>(seconds / kStep + 0.5);
        for (int i = 0; i < frames; ++i) {
            FrameClock::main().advanceTime(kStep);
        }
    }
    // Time since t0 of the first entry named so after index `from`.
    double when(const std::string& what) const { return log.at(what); }

    // Declared ahead of the config and the machine, whose fakes are handed a reference to it.
    // Members are destroyed in reverse order, so the log outlives them.
    SpinLog log;
    std::shared_ptr<TestConfig> config;
    // The container the machine puts its pay table in; its number of children shows whether one is
    // open.
    std::shared_ptr<pf::display::Sprite> payLayer;
    std::shared_ptr<FakeRewardHandler> rewards;
    std::shared_ptr<TestMachine> machine;
};

// --- loading and showing ------------------------------------------------------------------------

TEST_F(SlotMachineTest, LoadsWhenBannerAndReelsAreBuiltAndShowsTheWelcome) {
    addFeature("A");
    addFeature("B");
    machine = std::make_shared<TestMachine>(config, log);
    machine->init(payLayer, rewards);
    EXPECT_LT(log.index("A setSignals"), log.index("B setSignals"));
    // Reels alone are not enough: "gameLoaded" has to wait for the banner, whichever of the two
    // comes last.
    machine->reelsCreated();
    EXPECT_FALSE(log.has("gameLoaded testgame"));
    machine->signals()->topBannerLoaded.dispatch(machine->fakeBanner);
    EXPECT_TRUE(log.has("gameLoaded testgame"));
    machine->show();
    EXPECT_TRUE(log.has("banner play welcome 0"));
    EXPECT_TRUE(log.has("reels idle"));
    EXPECT_TRUE(log.has("music ambientSound"));
    SlotSignals::deviceRotated.dispatch(-90);
    EXPECT_TRUE(log.has("reels moveReels -90"));
}

// --- order and timing of a spin -----------------------------------------------------------------

TEST_F(SlotMachineTest, ASpinReportsBeforeTheReelsMoveAndWaitsForTheFeaturesSummed) {
    // Two different waits tell a sum from a maximum: summed they put postSpin at 1 + 2.5 = 3.5 s,
    // while the longer one alone would give 3 s.
    addFeature("A")->wait = 2;
    addFeature("B")->wait = 0.5;
    start();
    SlotSignals::spinButtonPressed.dispatch();
    // Nothing up to the first advance() needs a frame: the press evaluates the spin, reports it
    // and starts the reels in a single call.
    EXPECT_TRUE(GameState::getInstance().isSpinning);
    EXPECT_LT(log.index("preSpin"), log.index("banner reset"));
    EXPECT_LT(log.index("frame spin"), log.index("gameResult testgame 0 100"));
    EXPECT_LT(log.index("gameResult testgame 0 100"), log.index("reels spin"));
    EXPECT_LT(log.index("sound spinButton"), log.index("sound spin"));
    advance(5);
    // Reels land at 1 s; A and B hold the win display 2.5 s; no win ends 0.35 s later.
    EXPECT_NEAR(when("A postSpinActions"), 1, kTolerance);
    EXPECT_EQ(log.count("B postSpinActions"), 1);
    EXPECT_NEAR(when("postSpin"), 3.5, kTolerance);
    EXPECT_NEAR(when("reels reveal"), 3.5, kTolerance);
    EXPECT_NEAR(when("spinCompletelyDone"), 3.85, kTolerance);
    EXPECT_EQ(log.count("B spinCompletelyDone"), 1);
    EXPECT_EQ(log.count("reels idle"), 2);  // at show, and now
    EXPECT_FALSE(GameState::getInstance().isSpinning);
    EXPECT_TRUE(machine->spinCompletelyDoneFlag());
}

TEST_F(SlotMachineTest, EveryFeatureIsAskedAndTheAnswersCombine) {
    auto a = addFeature("A");
    auto b = addFeature("B");
    // The factors are added, 1.5 + 0.5 = 2. For the yes-or-no answers below one "true" is enough,
    // but it must not cut the round short: B, which answers after A, still has to appear in the
    // log for each question.
    a->pay = 1.5;
    b->pay = 0.5;
    a->reports = true;
    a->ownSpin = true;
    a->continues = true;
    start();
    SlotSignals::spinButtonPressed.dispatch();
    EXPECT_DOUBLE_EQ(machine->getWinFactor(), 2);
    EXPECT_EQ(log.count("B evaluateOutcome"), 1);
    EXPECT_EQ(log.count("B stopWeighingStops"), 1);
    // A reported the spin itself, played its own spin sound and set its own durations.
    EXPECT_EQ(log.count("B dispatchGameResult"), 1);
    EXPECT_FALSE(log.has("gameResult testgame 2 100"));
    EXPECT_EQ(log.count("B spinReels"), 1);
    EXPECT_FALSE(log.has("sound spin"));
    advance(5);
    // A continues the game: no idle display, but B is still asked.
    EXPECT_EQ(log.count("B spinCompletelyDone"), 1);
    EXPECT_EQ(log.count("reels idle"), 1);  // the one from show
    EXPECT_TRUE(log.has("spinCompletelyDone"));
}

// A plug-in that takes over the report of every spin and sends it as a free spin, as the respin
// and free-spin plug-ins do, through the report the plug-ins of a game share.
class ReportTaker : public NeutralFeature {
public:
    // The report is shared between the plug-ins of one game, and whichever asks first takes it for
    // the current spin.
    explicit ReportTaker(std::shared_ptr<SpinReport> report) : report_(std::move(report)) {}
    bool dispatchGameResult(const std::string& gameName, double winFactor, double bet) override {
        // Only the plug-in that gets the report sends the signal. Both return true regardless,
        // since a false from the second would say that it leaves the report to the machine.
        if (report_->take()) {
            SlotSignals::freeSpin.dispatch(gameName, winFactor, bet, 1, 1, std::nullopt);
        }
        return true;
    }

private:
    std::shared_ptr<SpinReport> report_;
};

TEST_F(SlotMachineTest, TwoPlugInsTakingOverOneSpinReportItOnce) {
    // Both plug-ins hold the same object. With one report each, both would succeed in taking it
    // and the spin would be counted twice.
    auto report = std::make_shared<SpinReport>();
    config->parts().features->push_back(std::make_shared<ReportTaker>(report));
    config->parts().features->push_back(std::make_shared<ReportTaker>(report));
    start();
    SlotSignals::spinButtonPressed.dispatch();
    EXPECT_EQ(log.count("freeSpin 0 100 1 1 none"), 1);
    // Lets the first spin run to its end, so that the next press starts a new spin and does not
    // act on the running one.
    advance(5);
    SlotSignals::spinButtonPressed.dispatch();
    EXPECT_EQ(log.count("freeSpin 0 100 1 1 none"), 2);  // the next spin is reported again, once
    EXPECT_FALSE(log.has("gameResult testgame 0 100"));
}

// One win factor with the band it should fall in. The winTime is how long the winnings count up,
// and doneAfter is the band's completeDelay, or the default band's own value if none matches.
struct BandCase {
    const char* name;
    double winFactor;
    std::string action;
    double winTime;
    double doneAfter;  // seconds from the win display to spinCompletelyDone
};

class SlotMachineWinBands : public SlotMachineTest, public ::testing::WithParamInterface<BandCase> {};

TEST_P(SlotMachineWinBands, TheWinDisplayRunsByBandAndPostSpinGoesOutAtItsStart) {
    const BandCase& c = GetParam();
    addFeature("A")->wait = 0.5;
    // The bands cover 0 < f < 5 and 5 < f <= 10, which leaves exactly 5 in neither.
    addBand(0, false, 5, false, "winMedium", 2, 3);
    addBand(5, false, 10, true, "winBig", 4, 6);
    start();
    machine->nextWinFactor = c.winFactor;
    SlotSignals::spinButtonPressed.dispatch();
    advance(10);
    // The reels land at 1 s and feature A holds the display for another 0.5 s. For the factor 2.5
    // that means "showWinnings 250 2" at 1.5 s and the end at 1.5 + 3 = 4.5 s.
    const double display = 1.5;
    const std::string amount = num(c.winFactor * 100);
    const std::string text = "YOU WIN " + NumberFormatUtil::format(c.winFactor * 100) + " COINS!";
    EXPECT_NEAR(when("postSpin"), display, kTolerance);
    EXPECT_NEAR(when("showWinnings " + amount + " " + num(c.winTime)), display, kTolerance);
    EXPECT_TRUE(log.has("frame playWin " + c.action));
    EXPECT_TRUE(log.has("banner playWinAction " + c.action));
    EXPECT_TRUE(log.has("reels playWinAction " + c.action));
    // addBand() appends "Sound" to the action, but the default band is not made by it, so its
    // plain name is accepted as well.
    EXPECT_TRUE(log.has("sound " + c.action + "Sound") || log.has("sound winSmall"));
    EXPECT_TRUE(log.has("reels showWin " + c.action + " " + text));
    // The message stays 3 s longer than the count-up: 5 s for winMedium, 3.1 s for the default
    // band.
    EXPECT_TRUE(log.has("showMessage " + text + " " + num(c.winTime + 3)));
    EXPECT_NEAR(when("spinCompletelyDone"), display + c.doneAfter, kTolerance);
}

// The last argument turns each case's name into the end of its test name. GoogleTest needs these
// to be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Bands, SlotMachineWinBands,
    ::testing::Values(BandCase{"InABand", 2.5, "winMedium", 2, 3},
                      BandCase{"UpperBandInclusive", 10, "winBig", 4, 6},
                      // Above every band, and on a bound both neighbours exclude: the default band.
                      BandCase{"AboveAll", 50, "winSmall", 0.1, 0.9},
                      BandCase{"ExcludedBound", 5, "winSmall", 0.1, 0.9}),
    [](const auto& param) { return std::string(param.param.name); });

// The win shown is the win credited: the factor is paid to hundredths of the bet.
TEST_F(SlotMachineTest, AWinFactorOfAThirdAtBet1000ShowsThe330Credited) {
    BetLevelConfig::setBetLevels({100, 200, 500, 1000});
    BetLevelConfig::setBetLevel(3);
    start();
    // 1/3 cut to hundredths is 0.33, and 0.33 x 1000 = 330, where the raw factor would give 333.
    // No band is set up, so the default one applies, with its count-up of 0.1 s and message of 3.1
    // s.
    machine->nextWinFactor = 1.0 / 3;
    SlotSignals::spinButtonPressed.dispatch();
    advance(2);
    EXPECT_TRUE(log.has("gameResult testgame " + num(1.0 / 3) + " 1000")) << "the factor is reported as is";
    EXPECT_TRUE(log.has("showWinnings 330 0.1"));
    EXPECT_TRUE(log.has("showMessage YOU WIN 330 COINS! 3.1"));
    EXPECT_TRUE(log.has("reels showWin winSmall YOU WIN 330 COINS!"));
}

// The machine keeps no copy of the bet table: a table edited after the game started (a game that
// takes bet amounts out) is charged as the bet field shows it.
TEST_F(SlotMachineTest, ABetTableEditedAfterTheStartIsChargedAsShown) {
    start();
    // The chosen index stays 0 while the table under it changes, so the same level now means 200,
    // not 100.
    BetLevelConfig::setBetLevels({200, 500});
    SlotSignals::spinButtonPressed.dispatch();
    advance(2);
    EXPECT_EQ(BetLevelConfig::getBetLevelAmount(), 200);
    EXPECT_TRUE(log.has("gameResult testgame 0 200"));
    EXPECT_FALSE(log.has("gameResult testgame 0 100"));
}

TEST_F(SlotMachineTest, AJackpotWaitsForTheKnackThenDancesWithTheButtonsDisabled) {
    // A band with the action "jackpot" and no dance data of its own takes its dance from the
    // record's two values below, which appear in the log as "8 0.250000".
    addBand(10, false, kMax, true, "jackpot", 4, 1);
    config->record().reelDanceDistance = 8;
    config->record().reelDanceDuration = 0.25;
    start();
    // Makes the fake player accept "knack" and keep its completion callback until finish() is
    // called, so the test decides when the dance may begin.
    machine->fakeSound->known["knack"] = true;
    machine->nextWinFactor = 20;
    SlotSignals::spinButtonHeld.dispatch();  // auto-spin on: the jackpot stops it
    advance(3);
    EXPECT_NEAR(when("autoSpinStopped"), 1, kTolerance);
    EXPECT_NEAR(when("disableGameButtons"), 1, kTolerance);
    EXPECT_NEAR(when("postSpin"), 1, kTolerance);
    // The reels landed at 1 s and it is now 3 s: the buttons are already disabled and postSpin is
    // out, but the jackpot sound and the dance still wait for the knack to end.
    EXPECT_FALSE(log.has("sound jackpot"));
    machine->fakeSound->finish("knack");
    EXPECT_TRUE(log.has("sound jackpot"));
    EXPECT_TRUE(log.has("reels startReelDance 8 0.250000"));
    // The dance began at 3 s and runs for the band's winTime of 4 s, so 6.95 s is just before its
    // end. The spin is then done 0.35 s after the dance; the band's completeDelay of 1 plays no
    // part.
    advance(3.95);
    EXPECT_FALSE(log.has("reels stopReelDance"));
    advance(0.1);
    EXPECT_NEAR(when("reels stopReelDance"), 7, kTolerance);
    EXPECT_NEAR(when("enableGameButtons"), 7, kTolerance);
    advance(1);
    EXPECT_NEAR(when("spinCompletelyDone"), 7.35, kTolerance);
    // Auto-spin was stopped when the reels landed, so no second spin follows the jackpot.
    EXPECT_EQ(log.count("preSpin"), 1);
}

TEST_F(SlotMachineTest, AReelDanceWinDancesAfterItsDelay) {
    auto dance = std::make_shared<ReelDanceData>();
    dance->distance = 6;
    dance->duration = 0.5;
    // The knack sound plays as the reels land at 1 s, and the dance with the band's own sound
    // follows this delay later, at 2 s. It lasts the winTime of 2 s, until 4 s, and the spin is
    // done 0.35 s after that.
    dance->delay = 1;
    dance->knackSound = "drum";
    addBand(0, false, kMax, true, "dance", 2, 1, dance);
    start();
    machine->nextWinFactor = 3;
    SlotSignals::spinButtonPressed.dispatch();
    advance(1.5);
    EXPECT_NEAR(when("sound drum"), 1, kTolerance);
    EXPECT_FALSE(log.has("reels startReelDance 6 0.500000"));
    advance(1);
    EXPECT_NEAR(when("reels startReelDance 6 0.500000"), 2, kTolerance);
    EXPECT_NEAR(when("sound danceSound"), 2, kTolerance);
    advance(3);
    EXPECT_NEAR(when("reels stopReelDance"), 4, kTolerance);
    EXPECT_NEAR(when("spinCompletelyDone"), 4.35, kTolerance);
}

TEST_F(SlotMachineTest, ANewSpinDuringTheWinDisplayCancelsItsEnd) {
    addBand(0, false, kMax, true, "win", 1, 3);
    auto a = addFeature("A");
    start();
    machine->nextWinFactor = 1;
    SlotSignals::spinButtonPressed.dispatch();
    advance(2);  // postSpin at 1 s; the end is due at 4 s
    ASSERT_TRUE(log.has("postSpin"));
    SlotSignals::spinButtonPressed.dispatch();
    EXPECT_EQ(log.count("preSpin"), 2);
    // Now at 4.5 s, past the first spin's end at 4 s. The second spin lands at 3 s and would end
    // at 6 s, so an entry here could only come from the timer the new spin should have cancelled.
    advance(2.5);
    EXPECT_FALSE(log.has("A spinCompletelyDone"));
}

// --- balance gate -------------------------------------------------------------------------------

struct GateCase {
    // A paid spin needs the bet once for itself and once for each spin still being accounted: 100
    // with none, 200 with one. Too few coins lead to the store only if nothing is being accounted;
    // otherwise the press is ignored, since the balance may still change.
    const char* name;
    double balance;
    int32_t semaphore;
    double freeSpins;     // 0: no grant
    const char* outcome;  // "spin", "store", "ignored"
};

class SlotMachineGate : public SlotMachineTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(SlotMachineGate, RefusesOrIgnoresBySpinsBeingAccounted) {
    const GateCase& c = GetParam();
    // The grant has to be in the inventory before the start, when the machine looks up what it
    // holds for the current bet.
    if (c.freeSpins > 0) {
        rewards->grants["testgame"].push_back(std::make_shared<FreespinGrant>(
            FreespinGrant{.betLevel = 100, .value = c.freeSpins, .rewardId = "g1"}));
    }
    start();
    setBalance(c.balance);
    // Sent after the start, because the machine has to be listening to learn how many spins are
    // still being accounted.
    SlotSignals::updateSem.dispatch(c.semaphore);
    SlotSignals::spinButtonPressed.dispatch();
    const std::string outcome = c.outcome;
    // An ignored press shows neither entry, which is what sets it apart from a refusal that opens
    // the store.
    EXPECT_EQ(log.has("preSpin"), outcome == "spin");
    EXPECT_EQ(log.has("showBuyCoinsDialog"), outcome == "store");
    // With a grant the spin is reported against its reward id and needs no coins, whatever the
    // balance or the number of spins being accounted.
    if (outcome == "spin") {
        EXPECT_TRUE(log.has(c.freeSpins > 0 ? "freeSpin 0 100 1 1 g1" : "gameResult testgame 0 100"));
    }
}

INSTANTIATE_TEST_SUITE_P(Balances, SlotMachineGate,
                         ::testing::Values(GateCase{"EqualToBet", 100, 0, 0, "spin"},
                                           GateCase{"BelowBet", 99, 0, 0, "store"},
                                           GateCase{"OneBeingAccountedBelowTwice", 150, 1, 0, "ignored"},
                                           GateCase{"OneBeingAccountedTwice", 200, 1, 0, "spin"},
                                           GateCase{"FreeSpinWithNoCoins", 0, 0, 2, "spin"},
                                           GateCase{"FreeSpinWhileAccounting", 0, 3, 2, "spin"}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(SlotMachineTest, ARefusedSpinDuringAutoSpinStopsAutoSpin) {
    start();
    SlotSignals::spinButtonHeld.dispatch();
    // The first spin has already been let through at 1000 coins. Only the automatic one due at
    // 1.35 s meets the 50, which is below the bet of 100.
    setBalance(50);
    advance(2);
    EXPECT_TRUE(log.has("showBuyCoinsDialog"));
    EXPECT_TRUE(log.has("autoSpinStopped"));
    EXPECT_EQ(log.count("preSpin"), 1);
}

// --- auto-spin ----------------------------------------------------------------------------------

TEST_F(SlotMachineTest, AutoSpinSpinsOnUntilAPressStopsItAndTheRunningSpin) {
    start();
    SlotSignals::spinButtonHeld.dispatch();
    EXPECT_TRUE(GameState::getInstance().isAutoSpinning);
    EXPECT_FALSE(log.has("sound spinButton"));  // no button sound while auto-spinning
    advance(1.4);                               // lands at 1, ends at 1.35, the next spin starts at once
    EXPECT_EQ(log.count("preSpin"), 2);
    // About 0.35 s into the second spin, whose reels would land by themselves only at 2.35 s. The
    // press therefore both ends auto-spin and cuts this spin short.
    advance(0.3);
    SlotSignals::spinButtonPressed.dispatch();
    EXPECT_TRUE(log.has("autoSpinStopped"));
    EXPECT_TRUE(log.has("reels showResult"));
    advance(0.1);
    EXPECT_EQ(log.count("postSpin"), 2);  // the quick stop landed the reels at once
    advance(3);
    EXPECT_EQ(log.count("preSpin"), 2);
    EXPECT_FALSE(GameState::getInstance().isAutoSpinning);
}

TEST_F(SlotMachineTest, AHoldDuringAutoSpinWhileIdleEndsItAndSpinsOnce) {
    addBand(0, false, kMax, true, "win", 1, 3);
    start();
    machine->nextWinFactor = 1;
    SlotSignals::spinButtonHeld.dispatch();
    advance(2);  // in the win display
    // The reels have landed but the win runs until 4 s, so the machine can take a new spin. The
    // hold switches auto-spin off and starts one last spin, which ends long before the 10 s below
    // are over.
    SlotSignals::spinButtonHeld.dispatch();
    EXPECT_TRUE(log.has("autoSpinStopped"));
    EXPECT_EQ(log.count("preSpin"), 2);
    advance(10);
    EXPECT_EQ(log.count("preSpin"), 2);
}

TEST_F(SlotMachineTest, APauseHoldsBackOnlyTheNextAutomaticSpin) {
    start();
    SlotSignals::spinButtonHeld.dispatch();
    advance(0.5);
    SlotSignals::pauseAutoSpin.dispatch();
    // Now at 2.5 s, well after the spin ended at 1.35 s. The held-back spin is overdue, so lifting
    // the pause starts it at once without another frame.
    advance(2);
    EXPECT_EQ(log.count("postSpin"), 1);  // the running spin finished
    EXPECT_EQ(log.count("preSpin"), 1);
    EXPECT_EQ(log.count("reels idle"), 1);  // paused auto-spin does not idle the reels
    SlotSignals::unpauseAutoSpin.dispatch();
    EXPECT_EQ(log.count("preSpin"), 2);
    // Lifted before the end: the next spin comes at the end of the win display.
    advance(0.5);
    SlotSignals::pauseAutoSpin.dispatch();
    SlotSignals::unpauseAutoSpin.dispatch();
    EXPECT_EQ(log.count("preSpin"), 2);
    // The second spin started at 2.5 s and ends at 3.85 s; this reaches 4 s. Had the unpause above
    // started a spin of its own, the count would already have been 3 before it.
    advance(1);
    EXPECT_EQ(log.count("preSpin"), 3);
}

TEST_F(SlotMachineTest, AnAutomaticSpinHeldBackByAccountingGoesOnWhenTheAccountingMovesOn) {
    // The shell counts each reported spin until its postSpin, as it does.
    int32_t accounted = 0;
    // Nothing in this test lowers the count when a spin ends, so each paid spin leaves one
    // accounted until the test sets it back.
    SlotSignals::gameResult.add(
        [&](const std::string&, double, double) { SlotSignals::updateSem.dispatch(++accounted); });
    start();
    setBalance(150);
    SlotSignals::spinButtonHeld.dispatch();
    advance(2);
    // At the end of the first spin one is still accounted: 100 x 2 > 150 holds the next one back.
    EXPECT_EQ(log.count("preSpin"), 1);
    EXPECT_TRUE(machine->spinCompletelyDoneFlag());
    EXPECT_TRUE(GameState::getInstance().isAutoSpinning);
    // The argument also resets the local counter. With none accounted 150 coins cover the bet of
    // 100, so the waiting spin starts inside this call, and its own report raises the count to 1
    // again.
    SlotSignals::updateSem.dispatch(accounted = 0);
    EXPECT_EQ(log.count("preSpin"), 2);
    // A pause and resume also finds the machine able to spin.
    advance(2);
    // The second spin is over, but with one accounted the next needs 200 and the balance is still
    // 150, so resuming must not get round the gate.
    SlotSignals::pauseAutoSpin.dispatch();
    SlotSignals::unpauseAutoSpin.dispatch();
    EXPECT_EQ(log.count("preSpin"), 2);  // still held back: one accounted
    setBalance(300);                     // a purchase: enough coins for two spins at once
    // The signal prompts the machine to try again, and 300 covers the 200 needed.
    SlotSignals::updateBalance.dispatch(300, "PURCHASE");
    EXPECT_EQ(log.count("preSpin"), 3);
}

// --- reward free spins --------------------------------------------------------------------------

TEST_F(SlotMachineTest, RewardFreeSpinsCountDownInTheInventorysRecord) {
    // The inventory and the test share this one record, so the machine's spending can be read from
    // it directly. With a balance of 0 every spin here has to come from the grant.
    auto grant =
        std::make_shared<FreespinGrant>(FreespinGrant{.betLevel = 100, .value = 2, .rewardId = "g1"});
    rewards->grants["testgame"].push_back(grant);
    start();
    setBalance(0);
    EXPECT_TRUE(log.has("showFreespins 2 now"));
    EXPECT_TRUE(log.has("showMessage 2 FREESPINS LEFT! -1"));
    SlotSignals::spinButtonPressed.dispatch();
    EXPECT_TRUE(log.has("freeSpin 0 100 1 1 g1"));
    EXPECT_EQ(grant->value, 1);
    EXPECT_TRUE(log.has("showMessage 1 FREESPINS LEFT! -1"));
    EXPECT_TRUE(log.has("showFreespins 1 later"));
    advance(2);
    SlotSignals::spinButtonHeld.dispatch();  // the last one, with auto-spin on
    EXPECT_EQ(log.count("freeSpin 0 100 1 1 g1"), 2);
    // Spending the last one empties the value instead of leaving 0: it goes from 2 to 1 to no
    // value at all.
    EXPECT_FALSE(grant->value.has_value());
    EXPECT_TRUE(log.has("freespinsUpdated"));
    EXPECT_TRUE(log.has("hideFreespins later"));
    EXPECT_TRUE(log.has("resetMessage"));
    EXPECT_TRUE(log.has("autoSpinStopped"));
    EXPECT_FALSE(log.has("gameResult testgame 0 100"));
    EXPECT_EQ(machine->heldFreespins(), nullptr);  // the inventory no longer lists it
}

TEST_F(SlotMachineTest, AGrantTheInventoryDroppedIsNeitherSpentNorReported) {
    auto grant =
        std::make_shared<FreespinGrant>(FreespinGrant{.betLevel = 100, .value = 3, .rewardId = "g1"});
    rewards->grants["testgame"].push_back(grant);
    start();
    ASSERT_EQ(machine->heldFreespins(), grant);
    rewards->grants.clear();  // reloaded from the server: no grant any more
    // Clearing the inventory tells the machine nothing; this signal makes it look up its grant
    // again and let go of the old record.
    SlotSignals::freespinsUpdated.dispatch();
    EXPECT_EQ(machine->heldFreespins(), nullptr);
    EXPECT_TRUE(log.has("hideFreespins now"));
    SlotSignals::spinButtonPressed.dispatch();
    EXPECT_TRUE(log.has("gameResult testgame 0 100"));
    EXPECT_FALSE(log.has("freeSpin 0 100 1 1 g1"));
    // The test still holds the dropped record, and its untouched 3 shows that the paid spin did
    // not draw on it.
    EXPECT_EQ(grant->value, 3);
}

TEST_F(SlotMachineTest, ABetWithoutAGrantShowsWhereTheFreeSpinsAre) {
    // The grant is for bet 500 while the game starts at 100, so the machine may not hold it and
    // only says where it can be used.
    rewards->grants["testgame"].push_back(
        std::make_shared<FreespinGrant>(FreespinGrant{.betLevel = 500, .value = 4, .rewardId = "g2"}));
    start();
    EXPECT_EQ(machine->heldFreespins(), nullptr);
    EXPECT_TRUE(log.has("hideFreespins now"));
    EXPECT_TRUE(log.has("showMessage You have 4 freespins on bet level 500! -1"));
    // Index 2 of {100, 200, 500} is the grant's bet. The machine looks again when the signal on
    // the next line arrives.
    BetLevelConfig::setBetLevel(2);
    SlotSignals::updateBetLevel.dispatch();
    ASSERT_NE(machine->heldFreespins(), nullptr);
    EXPECT_EQ(machine->heldFreespins()->rewardId, "g2");
}

// --- pay table ----------------------------------------------------------------------------------

TEST_F(SlotMachineTest, ThePayTableToggleOpensClosesAndReopensAfterClosingItself) {
    start();
    SlotSignals::togglePayTable.dispatch("testgame");
    EXPECT_TRUE(machine->payTableShowing());
    EXPECT_EQ(payLayer->numChildren(), 1);
    SlotSignals::togglePayTable.dispatch("testgame");
    EXPECT_FALSE(machine->payTableShowing());
    EXPECT_EQ(log.count("closePayTable"), 1);
    SlotSignals::togglePayTable.dispatch("testgame");
    EXPECT_EQ(log.count("createPaytable"), 2);
    // The table reports that it has closed without being told to, so no closePayTable goes out.
    // The machine still has to note it, or the next toggle would try to close a table that is gone
    // instead of opening a third.
    SlotSignals::paytableClosed.dispatch();  // it closed itself, at a spin
    EXPECT_FALSE(machine->payTableShowing());
    SlotSignals::togglePayTable.dispatch("testgame");
    EXPECT_EQ(log.count("createPaytable"), 3);
    EXPECT_EQ(log.count("closePayTable"), 1);
}

// --- destroy ------------------------------------------------------------------------------------

TEST_F(SlotMachineTest, DestroyDuringAutoSpinLeavesNothingThatCallsBack) {
    addFeature("A")->wait = 1;
    start();
    SlotSignals::spinButtonHeld.dispatch();
    // The reels landed at 1 s and feature A holds the display until 2 s, so a delayed call is
    // pending when the game is destroyed.
    advance(1.5);  // in the features' wait
    machine->destroy();
    EXPECT_FALSE(GameState::getInstance().isSpinning);
    EXPECT_FALSE(GameState::getInstance().isAutoSpinning);
    // Destroying clears the auto-spin state without announcing it as a stop.
    EXPECT_FALSE(log.has("autoSpinStopped"));
    EXPECT_TRUE(log.has("A destroy"));
    EXPECT_TRUE(log.has("reels destroy"));
    EXPECT_TRUE(log.has("banner destroy"));
    EXPECT_TRUE(log.has("frame destroy"));
    EXPECT_TRUE(log.has("sound destroy"));
    EXPECT_TRUE(config->destroyed);
    EXPECT_EQ(FrameClock::main().numPendingCalls(), 0u);
    // The test's own listeners stay connected, but none of them listens to the four signals below,
    // so a new entry could only come from the destroyed game.
    const std::size_t entries = log.entries.size();
    SlotSignals::reelsStopped.dispatch();
    SlotSignals::spin.dispatch();
    SlotSignals::unpauseAutoSpin.dispatch();
    SlotSignals::updateSem.dispatch(0);
    advance(10);
    EXPECT_EQ(log.entries.size(), entries);
}

TEST_F(SlotMachineTest, ASoundCompletionAfterDestroyReachesNothing) {
    addBand(10, false, kMax, true, "jackpot", 4, 1);
    start();
    machine->fakeSound->known["knack"] = true;
    machine->nextWinFactor = 20;
    SlotSignals::spinButtonPressed.dispatch();
    advance(1.5);
    // Makes sure that the jackpot really is waiting for its knack; without a stored callback the
    // rest of the test would prove nothing.
    ASSERT_EQ(machine->fakeSound->callbacks.count("knack"), 1u);
    // Keeps the player, and with it the stored callback, beyond the machine, as when a sound ends
    // after its game has been dropped. The callback must then neither use the machine nor schedule
    // anything on the clock.
    auto sound = machine->fakeSound;
    machine->destroy();
    machine.reset();  // the game is gone
    sound->finish("knack");
    EXPECT_FALSE(log.has("sound jackpot"));
    EXPECT_EQ(FrameClock::main().numPendingCalls(), 0u);
}

TEST_F(SlotMachineTest, TheNextGameStartsWithAutoSpinOff) {
    start();
    SlotSignals::spinButtonHeld.dispatch();
    machine->destroy();
    // The second game runs on the same config and log, so the preSpin count below covers both
    // games.
    start();
    EXPECT_FALSE(GameState::getInstance().isAutoSpinning);
    SlotSignals::spinButtonPressed.dispatch();
    // The new game's spin is over at 1.35 s, so auto-spin carried over from the first game would
    // have started another by now.
    advance(3);
    EXPECT_EQ(log.count("preSpin"), 2);  // one per game: no automatic spin in the new one
}

// The test game with the game's own sound player over the given lists instead of the recording one.
class SoundedMachine : public TestMachine {
public:
    SoundedMachine(std::shared_ptr<TestConfig> config, SpinLog& log, std::shared_ptr<SoundMap> sounds)
        : TestMachine(std::move(config), log), sounds_(std::move(sounds)) {}
    void init(std::shared_ptr<pf::display::DisplayObjectContainer> payTableContainer,
              std::shared_ptr<IRewardHandler> handler) override {
        TestMachine::init(std::move(payTableContainer), std::move(handler));
        // Set after the base init, so that this player takes the place of the one the test machine
        // came with.
        soundPlayer = std::make_shared<SlotMachineSoundPlayer>(nullptr, sounds_, false);
    }

private:
    std::shared_ptr<SoundMap> sounds_;
};

TEST_F(SlotMachineTest, AJackpotWhoseKnackCannotReportStillDancesAndEnds) {
    addBand(10, false, kMax, true, "jackpot", 4, 1);
    config->record().reelDanceDistance = 8;
    config->record().reelDanceDuration = 0.25;
    // A "knack" that no entry flags, and whose sound did not load.
    auto sounds = std::make_shared<SoundMap>();
    // The entry has no sound data, so playing it can never lead to a completion. The dance must
    // then start as the reels land at 1 s instead of waiting, which gives an end at 1 + 4 = 5 s
    // and a finished spin at 5.35 s.
    sounds->put("knack", {std::make_shared<SoundData>(SoundData::Bytes{}, 1.0)});
    start(std::make_shared<SoundedMachine>(config, log, sounds));
    machine->nextWinFactor = 20;
    SlotSignals::spinButtonPressed.dispatch();
    advance(7);
    EXPECT_NEAR(when("reels startReelDance 8 0.250000"), 1, kTolerance);
    EXPECT_NEAR(when("enableGameButtons"), 5, kTolerance);
    EXPECT_NEAR(when("spinCompletelyDone"), 5.35, kTolerance);
}

}  // namespace
}  // namespace velloran::test
