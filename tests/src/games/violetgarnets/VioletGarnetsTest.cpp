// VioletGarnets played on the offscreen stage over its embedded bundles, with the frame clock, the
// skeletal clock and the sound system's clock advanced by hand and the draws scripted: the order
// its init stacks and loads in, the reels' geometry and turn, reelsStopped once per spin (quick
// stops included), the win display, the border's blinking, the spin-sound rotation, and the
// jackpot with sounds that play and with a sound layer that cannot play, auto-spin and destroy.

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "common/BetLevelConfig.h"
#include "common/ProtectedNumber.h"
#include "common/SlotSignals.h"
#include "games/common/GameState.h"
#include "games/common/SlotMachineSignals.h"
#include "games/common/reels/ReelDance.h"
#include "games/common/reels/symbols/AnimatedReelSymbol.h"
#include "games/handbuilt/HandBuiltReelsBorder.h"
#include "games/handbuilt/HandBuiltSoundPlayer.h"
#include "games/violetgarnets/Reels.h"
#include "games/violetgarnets/TopBanner.h"
#include "games/violetgarnets/VioletGarnets.h"
#include "platform/anim/FrameClock.h"
#include "platform/core/Random.h"
#include "platform/display/ColorMatrixFilter.h"
#include "platform/skel/Armature.h"
#include "platform/skel/WorldClock.h"
#include "platform/sound/SoundSystem.h"
#include "player/Balance.h"
#include "preferences/UserPreferences.h"
#include "tests/src/StageFixture.h"
#include "tests/src/asset/AssetTestSupport.h"
#include "tests/src/games/handbuilt/HandBuiltTestSupport.h"

namespace velloran::test {
namespace {

using R = VioletGarnetsRules;

// Draws handed out in turn; past the end, a value that draws stop 1 and keeps the gate closed.
class QueuedRandom : public pf::core::Random {
public:
    // Takes the front value and drops it, so the order in the queue must match the order in which
    // the game draws. A spin scripted with script() uses four values; one that finds the queue
    // empty runs on the fallback instead of failing.
    double uniform() override {
        if (values.empty()) {
            return 0.999;
        }
        const double v = values.front();
        values.pop_front();
        return v;
    }
    std::deque<double> values;
};

// Stops on which every reel shows the gem, and one losing and one small line.
constexpr std::array<int32_t, 3> kGems = {0, 15, 1};
constexpr std::array<int32_t, 3> kGemCherryBlank = {0, 9, 0};  // gem, cherry, blank: pays 10 on [0, 1]

// A test runs in a fixed order: useSounds() installs the sound system, start() builds and loads
// the game, script() queues the draws, press() starts the spin and advance() lets time pass.
// Nothing moves between calls to advance(), so a check placed right after press() sees just what
// the signal did synchronously.
class VioletGarnetsTest : public AssetLoaderTest<StageTest> {
public:
    static constexpr double kStep = 1.0 / 60;

protected:
    // Clears global state before a game exists: the skeletal clock, the game state, the bet levels
    // and the balance are process-wide singletons, and leftovers from an earlier test would change
    // the outcome of this one.
    void SetUp() override {
        AssetLoaderTest<StageTest>::SetUp();
        // A skip raised in the base SetUp returns from that function alone, so it has to be
        // checked again here. TearDown still runs after a skip, which is why it tolerates a null
        // game.
        if (IsSkipped()) {
            return;
        }
        pf::skel::WorldClock::main().clear();
        GameState::resetForTests();
        BetLevelConfig::resetForTests();
        BetLevelConfig::setBetLevels({100});
        BetLevelConfig::setBetLevel(0);
        Balance::resetForTests();
        Balance::currentBalance() = std::make_shared<ProtectedNumber>(1.0e12);
        pf::sound::SoundSystem::setResourceRoot(VELLORAN_RESOURCES_DIR);
        // Builds a listener that appends a name to the log. One shared log keeps the order across
        // different signals, which indexOf() relies on. The pointer is kept as it is, so the name
        // must be a string literal or something else that outlives the connection.
        const auto record = [this](const char* what) { return [this, what] { log.push_back(what); }; };
        // Counted as well as logged, because several tests compare the number of stops with the
        // number of spins.
        connections += SlotSignals::reelsStopped.add([this] {
            ++reelsStopped;
            log.push_back("reelsStopped");
        });
        connections += SlotSignals::postSpin.add(record("postSpin"));
        connections += SlotSignals::spinCompletelyDone.add(record("spinCompletelyDone"));
        connections += SlotSignals::disableGameButtons.add(record("disableGameButtons"));
        connections += SlotSignals::enableGameButtons.add(record("enableGameButtons"));
        connections += SlotSignals::hideOverlayObjects.add(record("hideOverlayObjects"));
        connections += SlotSignals::showOverlayObjects.add(record("showOverlayObjects"));
        connections += SlotSignals::autoSpinStopped.add(record("autoSpinStopped"));
        connections += SlotSignals::gameResult.add(
            [this](const std::string&, double factor, double) { factors.push_back(factor); });
        // start() polls this id to learn that loading has ended.
        connections += SlotSignals::gameLoaded.add([this](const std::string& id) { loadedId = id; });
    }

    // The game is destroyed while the listeners and the sound system are still there, so that
    // whatever it sends or stops on the way out finds them. The listeners capture this fixture and
    // must be disconnected before it goes away.
    void TearDown() override {
        if (game) {
            // destroy() is called explicitly because the stage holds a reference to the game too;
            // dropping this pointer alone would not end it.
            game->destroy();
            game.reset();
        }
        connections.disconnectAll();
        pf::skel::WorldClock::main().clear();
        pf::sound::SoundSystem::setInstance(nullptr);
        pf::sound::SoundSystem::setResourceRoot({});
        UserPreferences::resetInstance();
        GameState::resetForTests();
        BetLevelConfig::resetForTests();
        Balance::resetForTests();
        AssetLoaderTest<StageTest>::TearDown();
    }

    // A silent sound system on the test's clock; 0 channels is a sound layer that cannot play.
    void useSounds(int channels) {
        auto made = pf::sound::SoundSystem::create(
            {.backend = pf::sound::SoundBackend::Silent, .maxChannels = channels, .clock = clock.get()});
        ASSERT_TRUE(made.ok()) << made.error();
        pf::sound::SoundSystem::setInstance(made.value());
    }

    // Gives loading at most 60 frames, one simulated second, and returns false if the id has not
    // arrived by then or is another game's. loadedId must be empty on entry: an id left from an
    // earlier game would end the wait at once.
    bool start() {
        game = std::make_shared<VioletGarnets>(random);
        game->init(pf::display::Sprite::create(), nullptr);
        stage->addChild(game);
        for (int i = 0; i < 60 && loadedId.empty(); ++i) {
            advance(kStep);
        }
        game->show();
        return loadedId == R::GAME_ID;
    }

    // The draws of one spin that lands on these stops, gate closed.
    void script(const std::array<int32_t, 3>& stops) {
        for (std::size_t r = 0; r < 3; ++r) {
            const int32_t draw = firstDrawOf(R::definition().reelWeights[r], stops[r]);
            random.values.push_back(uniformFor(draw, R::DRAW_RANGE));
        }
        random.values.push_back(uniformFor(9, 10));
    }

    // Every clock in frames of `step`: sound completions, then the frame clock, then the skeleton.
    void advance(double seconds, double step = kStep) {
        for (double done = 0; done < seconds - 1e-9; done += step) {
            clock->advance(static_cast<int64_t>(std::lround(step * 1000)));
            pf::anim::FrameClock::main().advanceTime(step);
            pf::skel::WorldClock::main().advanceTime(step);
        }
    }

    // The same signal starts a spin when the game is idle and quick-stops one that is running, so
    // its effect depends on how far the test has advanced.
    static void press() { SlotSignals::spinButtonPressed.dispatch(); }

    // Needs a started game. The reference cast throws std::bad_cast if the game holds another kind
    // of reels, which fails the test instead of reading through a wrong type.
    violetgarnets::Reels& view() const { return dynamic_cast<violetgarnets::Reels&>(*game->getReels()); }
    HandBuiltReelsBorder& border() const { return *game->getReelsBorder(); }

    // Where the centre of reelSymbols[index] stands below the top of the clip window.
    double centreOf(std::size_t index) const {
        const auto& symbol = view().reelSymbols()[index];
        const auto object = symbol->getDisplayObject();
        const auto reel = symbol->getParent();
        const int32_t value = view().reelSymbolValues()[index];
        // Heights differ by symbol value, so half of the symbol's own height is added to its top
        // edge. That makes the centres of a tall and a flat symbol comparable with the same line.
        const double height = view().layout().symbols[static_cast<std::size_t>(value)].height;
        return reel->y() + object->y() + height / 2;
    }

    int count(const std::string& what) const {
        return static_cast<int>(std::count(log.begin(), log.end(), what));
    }
    // Returns the log's size for a name that was not logged. A check that a comes before b
    // therefore also holds when b is absent, and fails when both are; tests that need b to have
    // happened check its count as well.
    std::size_t indexOf(const std::string& what) const {
        return static_cast<std::size_t>(std::find(log.begin(), log.end(), what) - log.begin());
    }

    QueuedRandom random;
    std::shared_ptr<VioletGarnets> game;
    pf::core::ConnectionSet connections;
    std::vector<std::string> log;
    std::vector<double> factors;
    std::string loadedId;
    int reelsStopped = 0;
};

// The height of the centre line in the coordinates centreOf() returns, measured from the top of
// the clip window.
constexpr double kCentreLine = 122;

TEST_F(VioletGarnetsTest, InitStacksBackgroundBannerReelsAndLoadsOnceBothAreBuilt) {
    useSounds(8);
    ASSERT_TRUE(start());
    // Child index is drawing order, so index 0 lies at the bottom: background container, then
    // banner, then reels.
    ASSERT_EQ(game->numChildren(), 3);
    EXPECT_EQ(game->getChildAt(0).get(), game->getBackgroundContainer().get());
    EXPECT_EQ(game->getChildAt(1).get(),
              dynamic_cast<pf::display::DisplayObject*>(game->getTopBanner().get()));
    EXPECT_EQ(game->getChildAt(2).get(), &view());
    EXPECT_TRUE(view().built());
    EXPECT_TRUE(dynamic_cast<violetgarnets::TopBanner&>(*game->getTopBanner()).built());
    // The banner drew the screen background into the container below everything.
    EXPECT_GT(game->getBackgroundContainer()->numChildren(), 0);
    // 3 reels, each with 3 copies of a strip of 36 positions: 324 symbols in one flat list, 108
    // for each reel.
    EXPECT_EQ(view().reelSymbols().size(), 3U * 3 * 36);
}

TEST_F(VioletGarnetsTest, FirstViewShowsTheBlankOfPositionOneUnderTheGem) {
    useSounds(8);
    ASSERT_TRUE(start());
    // Reel 1's column: position 1 of the second copy on the centre line, position 0 (the gem) above.
    const std::size_t centre = 36 + 1;
    EXPECT_EQ(view().reelSymbolValues()[centre], 8);
    EXPECT_EQ(view().reelSymbolValues()[centre - 1], 0);
    EXPECT_DOUBLE_EQ(centreOf(centre), kCentreLine);
    // Neighbouring centres are 113 apart here, so the gem's centre is at 122 - 113 = 9, still
    // inside the window.
    EXPECT_DOUBLE_EQ(centreOf(centre - 1), kCentreLine - 113);
    for (std::size_t r = 0; r < 3; ++r) {
        // With 108 symbols a reel, the checked indexes are 37, 145 and 253: the same strip
        // position on each reel.
        EXPECT_DOUBLE_EQ(centreOf(r * 108 + 37), kCentreLine) << "reel " << r + 1;
    }
}

TEST_F(VioletGarnetsTest, EverySpinLandsTheTargetValueOnTheCentreLineAndStopsOnce) {
    useSounds(8);
    ASSERT_TRUE(start());
    // The targets include 34, 35 and 0, the ends of the strip, where the neighbouring rows come
    // from the next or the previous copy.
    const std::array<int32_t, 3> targets[] = {{1, 1, 1}, {2, 0, 35}, {20, 34, 10}, {10, 33, 34}, {34, 35, 0}};
    int spins = 0;
    for (const auto& stops : targets) {
        script(stops);
        press();
        advance(2.5);
        ++spins;
        ASSERT_EQ(reelsStopped, spins);
        for (std::size_t r = 0; r < 3; ++r) {
            // reelWins() gives, for each reel, the flat index of the symbol that stands on the
            // centre line after the stop.
            const auto index = static_cast<std::size_t>(view().reelWins()[r]);
            const auto& strip = R::definition().reelLayouts[r];
            // Compares symbol values and not indexes, which leaves open in which of the three
            // copies of the strip the reel comes to rest.
            EXPECT_EQ(view().reelSymbolValues()[index], strip[static_cast<std::size_t>(stops[r])])
                << "spin " << spins << " reel " << r + 1;
            EXPECT_NEAR(centreOf(index), kCentreLine, 1e-6) << "spin " << spins << " reel " << r + 1;
        }
        // Leaves time for what follows the stop, so that the next press begins a new spin.
        advance(6);
    }
}

TEST_F(VioletGarnetsTest, QuickStopLandsEveryMovingReelAndReportsTheStopOnce) {
    useSounds(8);
    ASSERT_TRUE(start());
    // The three moments fall before the first stop, between the first and the second, and between
    // the second and the third. In each of them reel 3 is still moving, so the stop has not been
    // reported yet.
    struct Case {
        const char* name;
        double after;  // seconds into the spin
    };
    const Case cases[] = {
        {.name = "all moving", .after = 0.1},
        {.name = "reel 1 stopped", .after = 1.0},
        {.name = "reels 1 and 2 stopped", .after = 1.8},
    };
    int spins = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        script({5, 6, 7});
        press();
        advance(c.after);
        EXPECT_EQ(reelsStopped, spins);
        press();  // stops the running spin
        ++spins;
        // No time passes between the press and these checks: landing the reels, reporting the stop
        // and sending postSpin all happen inside the dispatch.
        EXPECT_EQ(reelsStopped, spins);
        for (std::size_t r = 0; r < 3; ++r) {
            EXPECT_FALSE(view().isMoving(r));
            EXPECT_NEAR(centreOf(static_cast<std::size_t>(view().reelWins()[r])), kCentreLine, 1e-6);
        }
        EXPECT_EQ(count("postSpin"), spins);
        // Runs past the moment when the reels would have stopped by themselves, to show that the
        // normal stop does not report a second time.
        advance(3);
        EXPECT_EQ(reelsStopped, spins);
        advance(3);
    }
}

TEST_F(VioletGarnetsTest, WinPlaysOnTheWinningCentreSymbolsAndThePayLine) {
    useSounds(8);
    ASSERT_TRUE(start());
    script(kGemCherryBlank);
    press();
    advance(2.5);
    ASSERT_EQ(factors.back(), 10);
    EXPECT_EQ(game->getWinningPositions(), (std::vector<int32_t>{0, 1}));
    // Reads the animation last started on the symbol that a reel shows on the centre line. The
    // index is looked up on each call, so it follows the reels into the next spin.
    const auto stateOf = [this](std::size_t r) {
        const auto& symbol = view().reelSymbols()[static_cast<std::size_t>(view().reelWins()[r])];
        return symbol->armature()->animation().lastAnimationName();
    };
    EXPECT_EQ(stateOf(0), "win");
    EXPECT_EQ(stateOf(1), "win");
    EXPECT_NE(stateOf(2), "win");
    ASSERT_TRUE(view().payLineSymbol());
    EXPECT_TRUE(view().winCheckRunning());
    // The next spin puts everything back.
    advance(2);
    script({5, 6, 7});
    press();
    // Checked without advancing the clocks, so the win display must be taken down by the press
    // itself and not by a later frame.
    EXPECT_FALSE(view().winCheckRunning());
    EXPECT_EQ(stateOf(0), "normal");
}

TEST_F(VioletGarnetsTest, BorderBlinksAnEvenNumberOfTimesAndEndsLit) {
    useSounds(8);
    ASSERT_TRUE(start());
    struct Case {
        double interval;
        double time;
        int toggles;
    };
    // The expected counts equal time / interval rounded down to an even number: 0.612 / 0.5 is 1.2
    // and gives 0, 1.53 / 0.3 is 5.1 and gives 4, 4.74 / 0.2 is 23.7 and gives 22. An even count
    // brings the border back to the bright filter it started with.
    const Case cases[] = {
        {.interval = 0.5, .time = 0.306, .toggles = 0},
        {.interval = 0.5, .time = 0.612, .toggles = 0},
        {.interval = 0.3, .time = 1.53, .toggles = 4},
        {.interval = 0.2, .time = 4.74, .toggles = 22},
    };
    HandBuiltReelsBorder& b = border();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        b.reset();
        b.win(c.interval, c.time);
        int toggles = 0;
        auto last = b.filter();
        EXPECT_EQ(last, b.getBrightnessFilter());
        // Samples every 0.05 s, well below the shortest interval of 0.2 s, so two toggles cannot
        // hide between samples. The two extra seconds would catch blinking that goes on too long.
        for (double t = 0; t < c.time + 2; t += 0.05) {
            advance(0.05, 0.05);
            if (b.filter() != last) {
                ++toggles;
                last = b.filter();
            }
        }
        EXPECT_EQ(toggles, c.toggles);
        EXPECT_EQ(b.filter(), b.getBrightnessFilter());
    }
    // A spin during the blinking darkens at once and the blinking stops.
    b.win(0.2, 4.74);
    advance(0.5);
    b.spin();
    EXPECT_EQ(b.filter(), b.getDarkenFilter());
    // One second is five intervals of 0.2 s, enough for a blink timer that survived spin() to
    // change the filter again.
    advance(1);
    EXPECT_EQ(b.filter(), b.getDarkenFilter());
}

TEST_F(VioletGarnetsTest, TheNinthSpinStartsTheRotationAgainWithSpinOne) {
    useSounds(8);
    ASSERT_TRUE(start());
    HandBuiltSoundPlayer& sounds = *game->getSoundPlayer();
    std::vector<std::string> played;
    for (int i = 0; i < 9; ++i) {
        // The name is read first because playSpinSound() moves the rotation on. The cycle is eight
        // long, 1 2 3 4 and then 1 4 3 2, so the ninth play is SPIN1 again.
        played.push_back(sounds.nextSpinSound());
        sounds.playSpinSound();
    }
    EXPECT_EQ(played, (std::vector<std::string>{"SPIN1", "SPIN2", "SPIN3", "SPIN4", "SPIN1", "SPIN4", "SPIN3",
                                                "SPIN2", "SPIN1"}));
    // Each spin stops what the player still plays: one spin sound at a time.
    EXPECT_EQ(sounds.soundUtil().soundEffects().size(), 1U);
}

// The jackpot's end, in the order the signals went out, with the dance and the buttons.
struct JackpotCase {
    const char* name;
    int channels;      // 0: a sound layer that cannot play
    double untilDone;  // seconds from the stop to spinCompletelyDone, at most
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes; it must stay in the namespace of JackpotCase.
void PrintTo(const JackpotCase& c, std::ostream* os) {
    *os << c.name;
}

class VioletGarnetsJackpot : public VioletGarnetsTest, public ::testing::WithParamInterface<JackpotCase> {};

TEST_P(VioletGarnetsJackpot, EndsWithButtonsEnabledOverlaysShownAndTheDanceStopped) {
    const JackpotCase& c = GetParam();
    useSounds(c.channels);
    ASSERT_TRUE(start());
    script(kGems);
    press();
    advance(2.2);
    ASSERT_EQ(factors.back(), 2000);
    ASSERT_EQ(count("reelsStopped"), 1);
    // postSpin goes out when the reels stop, before the buttons are taken and the dance starts.
    ASSERT_LT(indexOf("postSpin"), indexOf("disableGameButtons"));
    // Without channels the buttons must already be back, in strict order. With sounds the added 1
    // also accepts equal indexes, which happens when neither signal has been logged.
    EXPECT_LT(indexOf("disableGameButtons"), indexOf("enableGameButtons") + (c.channels == 0 ? 0 : 1));
    advance(c.untilDone);
    EXPECT_EQ(count("disableGameButtons"), 1);
    EXPECT_EQ(count("hideOverlayObjects"), 1);
    EXPECT_EQ(count("enableGameButtons"), 1);
    EXPECT_EQ(count("showOverlayObjects"), 1);
    EXPECT_LT(indexOf("disableGameButtons"), indexOf("enableGameButtons"));
    EXPECT_LT(indexOf("hideOverlayObjects"), indexOf("showOverlayObjects"));
    EXPECT_EQ(count("spinCompletelyDone"), 1);
    EXPECT_FALSE(view().reelDance()->dancing());
    EXPECT_FALSE(game->jackpotRunning());
    // The dance moves the reels, so this checks that they are back on the centre line and not left
    // where the last movement put them.
    for (std::size_t r = 0; r < 3; ++r) {
        EXPECT_NEAR(centreOf(static_cast<std::size_t>(view().reelWins()[r])), kCentreLine, 1e-6);
    }
}

// The same ending is checked on both paths. With no channels half a second must be enough, so the
// jackpot cannot be waiting for a completion that never comes. The case names become part of the
// test names, which allow no spaces.
INSTANTIATE_TEST_SUITE_P(
    Sounds, VioletGarnetsJackpot,
    ::testing::Values(JackpotCase{.name = "SoundCannotPlay", .channels = 0, .untilDone = 0.5},
                      JackpotCase{.name = "SoundsPlay", .channels = 8, .untilDone = 30}),
    [](const ::testing::TestParamInfo<JackpotCase>& p) { return std::string(p.param.name); });

TEST_F(VioletGarnetsTest, JackpotDancesWhileItsSoundsPlayWithTheButtonsTaken) {
    useSounds(8);
    ASSERT_TRUE(start());
    script(kGems);
    press();
    advance(2.2);
    ASSERT_EQ(count("disableGameButtons"), 1);
    // The knack first, then the dance with the jackpot sound; the buttons stay taken meanwhile.
    bool danced = false;
    // The resting heights are taken before the dance begins and compared exactly afterwards, so
    // even a small leftover offset on a reel fails.
    std::array<double, 3> restY{};
    for (std::size_t r = 0; r < 3; ++r) {
        restY[r] = view().getReels()[r]->y();
    }
    // Goes frame by frame and ends on the very frame that gives the buttons back, with 30 seconds
    // as the limit. The timing checks below count from that frame.
    for (int i = 0; i < 30 * 60 && count("enableGameButtons") == 0; ++i) {
        advance(kStep);
        danced = danced || view().reelDance()->dancing();
    }
    EXPECT_TRUE(danced);
    EXPECT_EQ(count("enableGameButtons"), 1);
    for (std::size_t r = 0; r < 3; ++r) {
        EXPECT_DOUBLE_EQ(view().getReels()[r]->y(), restY[r]) << "reel " << r + 1;
    }
    EXPECT_EQ(count("spinCompletelyDone"), 0);
    // Brackets the delay between the buttons' return and the end of the spin: nothing after 0.3 s,
    // done by 0.4 s.
    advance(0.3);
    EXPECT_EQ(count("spinCompletelyDone"), 0);
    advance(0.1);
    EXPECT_EQ(count("spinCompletelyDone"), 1);
}

TEST_F(VioletGarnetsTest, AutoSpinStopsAtTheJackpotOnlyWhenThePreferenceSaysSo) {
    struct Case {
        bool stopOnJackpot;
        bool goesOn;
    };
    for (const Case c :
         {Case{.stopOnJackpot = true, .goesOn = false}, Case{.stopOnJackpot = false, .goesOn = true}}) {
        SCOPED_TRACE(c.stopOnJackpot);
        // Both cases share one fixture, so the previous game and the recorded state are cleared by
        // hand. loadedId matters most, since start() would otherwise not wait for the new game to
        // load.
        if (game) {
            game->destroy();
            game.reset();
        }
        log.clear();
        loadedId.clear();
        reelsStopped = 0;
        // With no channels the jackpot ends quickly, so the half second below is enough to see
        // whether auto-spin goes on.
        useSounds(0);
        UserPreferences::getInstance().stopAutospinOnJackpot(c.stopOnJackpot);
        ASSERT_TRUE(start());
        // Only the jackpot spin is scripted. A spin that auto-spin starts afterwards takes its
        // draws from the fallback of QueuedRandom.
        script(kGems);
        SlotSignals::spinButtonHeld.dispatch();  // auto-spin
        ASSERT_TRUE(GameState::getInstance().isAutoSpinning);
        advance(2.2);
        ASSERT_EQ(count("disableGameButtons"), 1);
        if (c.stopOnJackpot) {
            EXPECT_LT(indexOf("autoSpinStopped"), indexOf("disableGameButtons"));
        }
        advance(0.5);
        EXPECT_EQ(GameState::getInstance().isAutoSpinning, c.goesOn);
        // One reported stop while the game is spinning means that a second spin is under way,
        // which is what going on looks like.
        EXPECT_EQ(reelsStopped == 1 && GameState::getInstance().isSpinning, c.goesOn);
    }
}

TEST_F(VioletGarnetsTest, DestroyedDuringItsJackpotItGivesBackButtonsAndOverlaysAndLeavesNothing) {
    useSounds(8);
    ASSERT_TRUE(start());
    script(kGems);
    press();
    advance(2.2);
    ASSERT_TRUE(game->jackpotRunning());
    // Waits up to five seconds for the dance, because the worst moment to destroy the game is
    // while the reels carry running tweens.
    for (int i = 0; i < 60 * 5 && !view().reelDance()->dancing(); ++i) {
        advance(kStep);
    }
    ASSERT_TRUE(view().reelDance()->dancing());
    // Copies the list, so the reels can still be looked up in the frame clock after destroy().
    const auto reels = view().getReels();
    game->destroy();
    EXPECT_EQ(count("enableGameButtons"), 1);
    EXPECT_EQ(count("showOverlayObjects"), 1);
    for (const auto& reel : reels) {
        EXPECT_FALSE(pf::anim::FrameClock::main().containsTweens(reel.get()));
    }
    // Long enough for the rest of the jackpot to have played: no late callback may enable the
    // buttons again or finish the spin.
    advance(30);
    EXPECT_EQ(count("enableGameButtons"), 1);
    EXPECT_EQ(count("spinCompletelyDone"), 0);
    // Already destroyed above; with the pointer cleared, TearDown does not destroy it a second
    // time.
    game.reset();
}

}  // namespace
}  // namespace velloran::test
