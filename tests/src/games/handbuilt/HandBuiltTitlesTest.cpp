// The hand-built titles played on the offscreen stage over their embedded bundles, on the manual
// clocks, with the draws scripted: the order each init stacks and loads in, the reels' geometry
// and turn, reelsStopped once per spin (quick stops included), the border's blinking, the
// spin-sound rotation, and the jackpot with sounds that play and with a sound layer that cannot
// play, auto-spin and destroy during the jackpot. Then what differs from title to title: the win
// display's symbols, the banners' clips and places.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "asset/GameSymbol.h"
#include "games/common/reels/ReelDance.h"
#include "games/greyjasper/GreyJasper.h"
#include "games/greyjasper/TopBanner.h"
#include "games/handbuilt/HandBuiltSoundPlayer.h"
#include "games/noblehues/NobleHues.h"
#include "games/noblehues/TopBanner.h"
#include "games/violetgarnets/TopBanner.h"
#include "games/violetgarnets/VioletGarnets.h"
#include "platform/display/ColorMatrixFilter.h"
#include "platform/skel/Armature.h"
#include "tests/src/games/handbuilt/HandBuiltGameTestSupport.h"

namespace velloran::test {
namespace {

// The checks run the same play script over several titles: each title is a HandBuiltTitle record
// with a factory, its tables, a pay function and the expected figures that differ. A test sets up
// the sound layer, starts or restarts the title, scripts the stops, presses SPIN and advances the
// manual clock, then reads the view and the fixture's record of signals, counts and win factors.
// The order matters, because scripted draws must be in place before the press, and nothing moves
// until the clock is advanced. Parameterised suites cover what the titles share, and plain tests
// with case tables cover what sets one title apart.
HandBuiltTitle violetGarnets() {
    // Built once and static, because factorOf is called long after this function has returned. A
    // lambda without captures can still use it. The random source is only there for the
    // constructor: evaluateStops gets its stops as an argument.
    static const DoubleWildRules* rules = [] {
        static pf::core::Random unused(1);
        static VioletGarnetsRules made(unused);
        return &made;
    }();
    return {
        .name = "VioletGarnets",
        .make = [](pf::core::Random& random) { return std::make_shared<VioletGarnets>(random); },
        .weights = &VioletGarnetsRules::definition().reelWeights,
        .strips = &VioletGarnetsRules::definition().reelLayouts,
        .drawRange = VioletGarnetsRules::DRAW_RANGE,
        .gated = true,
        .factorOf = [](const std::array<int32_t, 3>& stops) { return rules->evaluateStops(stops).winFactor; },
        .jackpotFactor = 2000,
        .spinSoundRotation = 8,
        .drawsBackground = true};
}

// The jackpot factor of 100 is not this title's highest pay: a red seven with two wilds can pay
// 120. Code that looks for the jackpot must therefore compare for equality and not take the
// maximum. Not being gated, the title is expected to have no pay line symbol after a win.
HandBuiltTitle nobleHues() {
    static const NobleHuesRules* rules = [] {
        static pf::core::Random unused(1);
        static NobleHuesRules made(unused);
        return &made;
    }();
    return {
        .name = "NobleHues",
        .make = [](pf::core::Random& random) { return std::make_shared<NobleHues>(random); },
        .weights = &NobleHuesRules::definition().reelWeights,
        .strips = &NobleHuesRules::definition().reelLayouts,
        .drawRange = NobleHuesRules::DRAW_RANGE,
        .gated = false,
        .factorOf = [](const std::array<int32_t, 3>& stops) { return rules->evaluateStops(stops).winFactor; },
        .jackpotFactor = 100,
        .spinSoundRotation = 3,
        .drawsBackground = true};
}

// The one title here whose background container is expected to stay empty, hence drawsBackground
// is false.
HandBuiltTitle greyJasper() {
    static const GreyJasperRules* rules = [] {
        static pf::core::Random unused(1);
        static GreyJasperRules made(unused);
        return &made;
    }();
    return {
        .name = "GreyJasper",
        .make = [](pf::core::Random& random) { return std::make_shared<GreyJasper>(random); },
        .weights = &GreyJasperRules::definition().reelWeights,
        .strips = &GreyJasperRules::definition().reelLayouts,
        .drawRange = GreyJasperRules::DRAW_RANGE,
        .gated = true,
        .factorOf = [](const std::array<int32_t, 3>& stops) { return rules->evaluateStops(stops).winFactor; },
        .jackpotFactor = 800,
        .spinSoundRotation = 3,
        .drawsBackground = false};
}

// Made at first use and kept, so that both parameterised suites draw on the same list. A title
// added here joins every shared test, and the jackpot suite in both of its sound set-ups.
const std::vector<HandBuiltTitle>& titles() {
    static const std::vector<HandBuiltTitle> all = {violetGarnets(), nobleHues(), greyJasper()};
    return all;
}

class HandBuiltTitlesTest : public HandBuiltGameTest, public ::testing::WithParamInterface<HandBuiltTitle> {
protected:
    // Looks up stops by what they pay, so the tests hold no strip positions that a change of
    // strips would break. The match is exact: with "at least", NobleHues could yield a line paying
    // 120, which is a plain win and starts no dance.
    std::array<int32_t, 3> jackpotStops() const {
        const double top = GetParam().jackpotFactor;
        return stopsWhere(GetParam(), [top](double f) { return f == top; });
    }
    // The bounds leave out losing lines and keep the factor at 5 or less, far below each title's
    // jackpot. The band matters to the small win test, which expects completion soon after the
    // stop.
    std::array<int32_t, 3> smallWinStops() const {
        return stopsWhere(GetParam(), [](double f) { return f > 0 && f <= 5; });
    }
};

// The name becomes part of the test's name, so it has to be unique and made of letters, digits or
// underscores.
std::string nameOf(const ::testing::TestParamInfo<HandBuiltTitle>& info) {
    return info.param.name;
}

TEST_P(HandBuiltTitlesTest, InitStacksBackgroundBannerReelsAndLoadsOnceBothAreBuilt) {
    useSounds(8);
    ASSERT_TRUE(start(GetParam()));
    ASSERT_EQ(game->numChildren(), 3);
    EXPECT_EQ(game->getChildAt(0).get(), game->getBackgroundContainer().get());
    // The banner is held through a type that is not itself a display object, so it is cast across
    // before the two addresses can be compared.
    EXPECT_EQ(game->getChildAt(1).get(),
              dynamic_cast<pf::display::DisplayObject*>(game->getTopBanner().get()));
    EXPECT_EQ(game->getChildAt(2).get(), &view());
    EXPECT_TRUE(view().built());
    EXPECT_TRUE(dynamic_cast<HandBuiltTopBanner&>(*game->getTopBanner()).built());
    EXPECT_TRUE(game->getSoundPlayer());
    // The banner drew the screen background into the container below everything, or left it empty.
    EXPECT_EQ(game->getBackgroundContainer()->numChildren() > 0, GetParam().drawsBackground);
    // The strip is laid out three times on each of three reels, all in one flat list. With 30
    // positions a strip, that makes 3 * 3 * 30 = 270 symbols. The length is read from reel 1 and
    // stands for all three.
    const std::size_t n = (*GetParam().strips)[0].size();
    EXPECT_EQ(view().reelSymbols().size(), 3 * 3 * n);
}

TEST_P(HandBuiltTitlesTest, FirstViewShowsPositionOneOfTheSecondCopyOnTheCentreLine) {
    useSounds(8);
    ASSERT_TRUE(start(GetParam()));
    const std::size_t n = (*GetParam().strips)[0].size();
    for (std::size_t r = 0; r < 3; ++r) {
        SCOPED_TRACE(r + 1);
        // Index into the flat list: skip the earlier reels, then the first copy, then go to
        // position 1. With n = 30 the second reel gives 90 + 30 + 1 = 121.
        const std::size_t centre = r * 3 * n + n + 1;
        EXPECT_EQ(view().reelSymbolValues()[centre], (*GetParam().strips)[r][1]);
        EXPECT_DOUBLE_EQ(centreOf(centre), centreLine(r));
        // The symbol before it in the list stands exactly one spacing lower in y, so the list runs
        // in the direction of growing y.
        EXPECT_DOUBLE_EQ(centreOf(centre - 1), centreLine(r) - layout().symbolSpacing);
    }
}

TEST_P(HandBuiltTitlesTest, EverySpinLandsTheTargetValueOnTheCentreLineAndStopsOnce) {
    useSounds(8);
    ASSERT_TRUE(start(GetParam()));
    const auto n = static_cast<int32_t>((*GetParam().strips)[0].size());
    // The first target is the position already shown at the start; the others include both ends of
    // the strip, where a reel has to wrap from one copy to the next.
    const std::array<int32_t, 3> targets[] = {{1, 1, 1},          {2, 0, n - 1},     {20, n - 2, 10},
                                              {10, n - 3, n - 2}, {n - 2, n - 1, 0}, {3, 4, 5}};
    int spins = 0;
    for (const auto& stops : targets) {
        script(stops);
        press();
        // Longer than a full spin, whose last reel stops within 2.2 s.
        advance(2.5);
        ++spins;
        ASSERT_EQ(reelsStopped, spins);
        for (std::size_t r = 0; r < 3; ++r) {
            // reelWins holds flat indices of the symbols on the line. The value found there is
            // compared, not the index, since each strip position occurs in three copies and more
            // than one index would be right.
            const auto index = static_cast<std::size_t>(view().reelWins()[r]);
            EXPECT_EQ(view().reelSymbolValues()[index],
                      (*GetParam().strips)[r][static_cast<std::size_t>(stops[r])])
                << "spin " << spins << " reel " << r + 1;
            EXPECT_NEAR(centreOf(index), centreLine(r), kLandTolerance)
                << "spin " << spins << " reel " << r + 1;
        }
        // Lets a win display run out, so that the next press starts a spin. A second reelsStopped
        // sent in this time would fail the count in the next round.
        advance(6);
    }
}

TEST_P(HandBuiltTitlesTest, QuickStopLandsEveryMovingReelAndReportsTheStopOnce) {
    useSounds(8);
    ASSERT_TRUE(start(GetParam()));
    struct Case {
        const char* name;
        double after;  // seconds into the spin
    };
    // The reels stop from left to right, and these times fall between the stops: before the first,
    // after the first, and after the second while the third still turns.
    const Case cases[] = {
        {.name = "all moving", .after = 0.1},
        {.name = "reel 1 stopped", .after = 1.2},
        {.name = "reels 1 and 2 stopped", .after = 1.8},
    };
    int spins = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        script({5, 6, 7});
        press();
        advance(c.after);
        // Nothing may be reported while a reel is still turning, even when one or two have
        // stopped.
        EXPECT_EQ(reelsStopped, spins);
        // The clock is not advanced after this press, so the landing and both signals must happen
        // within the press itself.
        press();  // stops the running spin
        ++spins;
        EXPECT_EQ(reelsStopped, spins);
        for (std::size_t r = 0; r < 3; ++r) {
            EXPECT_FALSE(view().isMoving(r));
            EXPECT_NEAR(centreOf(static_cast<std::size_t>(view().reelWins()[r])), centreLine(r),
                        kLandTolerance);
        }
        EXPECT_EQ(count("postSpin"), spins);
        // Runs past the time at which the reels would have stopped by themselves. A stop timer
        // left over from the cut spin would raise the count here.
        advance(6);
        EXPECT_EQ(reelsStopped, spins);
    }
}

TEST_P(HandBuiltTitlesTest, BorderBlinksAnEvenNumberOfTimesAndEndsLit) {
    useSounds(8);
    ASSERT_TRUE(start(GetParam()));
    struct Case {
        double interval;
        double time;
        int toggles;
    };
    // The expected toggles are the whole intervals that fit into the time, rounded down to an even
    // number so that the border ends lit. 1.53 / 0.3 gives 5 and so 4; 4.74 / 0.2 gives 23 and so
    // 22; 0.612 / 0.5 gives 1 and so 0.
    const Case cases[] = {
        {.interval = 0.5, .time = 0.306, .toggles = 0},
        {.interval = 0.5, .time = 0.612, .toggles = 0},
        {.interval = 0.3, .time = 1.53, .toggles = 4},
        {.interval = 0.2, .time = 4.74, .toggles = 22},
    };
    HandBuiltReelsBorder& b = border();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        // Clears the previous case, so that its blinking cannot add to this count.
        b.reset();
        b.win(c.interval, c.time);
        int toggles = 0;
        auto last = b.filter();
        // A win lights the border at once, before the first interval has passed, so this first
        // change is not counted as a toggle.
        EXPECT_EQ(last, b.getBrightnessFilter());
        // The step is a quarter of the shortest interval. With a step that spanned two toggles,
        // the filter would look unchanged and both would be missed. The extra 2 s catch toggles
        // that come after the end.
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
    // Well inside the 4.74 s, so there are still toggles to come when spin() is called.
    advance(0.5);
    b.spin();
    EXPECT_EQ(b.filter(), b.getDarkenFilter());
    // Holds five intervals of 0.2 s; blinking that went on would have lit the border again by the
    // end.
    advance(1);
    EXPECT_EQ(b.filter(), b.getDarkenFilter());
}

TEST_P(HandBuiltTitlesTest, SpinSoundsComeRoundAgainAfterTheRotation) {
    useSounds(8);
    ASSERT_TRUE(start(GetParam()));
    HandBuiltSoundPlayer& sounds = *game->getSoundPlayer();
    std::vector<std::string> played;
    const int rotation = GetParam().spinSoundRotation;
    // One round more than the rotation: with 3 sounds the names are read at i = 0 to 3, and entry
    // 3 must equal entry 0.
    for (int i = 0; i <= rotation; ++i) {
        // Read before the sound is played, so the list holds what each play is about to use.
        played.push_back(sounds.nextSpinSound());
        sounds.playSpinSound();
        // Each spin sound stops what the player still plays: one effect at a time.
        EXPECT_EQ(sounds.soundUtil().soundEffects().size(), 1U);
    }
    EXPECT_EQ(played.back(), played.front());
    // Only the start of the name is compared, which leaves the rest of it open.
    EXPECT_EQ(played.front().substr(0, 5), "SPIN1");
}

// The jackpot's end, with a sound layer that cannot play and with sounds that play to their end.
struct JackpotRun {
    // Joined to the title's name to form the test's name, so it may hold no spaces.
    const char* name;
    int channels;      // 0: a sound layer that cannot play
    double untilDone;  // seconds from the stop to spinCompletelyDone, at most
};

// The parameter pairs a title with a sound set-up, so that the end of the jackpot is checked with
// the same expectations whether or not sounds can play.
class HandBuiltJackpotTest : public HandBuiltGameTest,
                             public ::testing::WithParamInterface<std::tuple<HandBuiltTitle, JackpotRun>> {};

TEST_P(HandBuiltJackpotTest, EndsWithButtonsEnabledOverlaysShownAndTheDanceStopped) {
    const auto& [which, run] = GetParam();
    useSounds(run.channels);
    ASSERT_TRUE(start(which));
    // Searches for the jackpot directly, with the same exact match as jackpotStops, which belongs
    // to the other fixture.
    script(stopsWhere(which, [&](double f) { return f == which.jackpotFactor; }));
    press();
    // By now the reels have stopped and the jackpot has taken the buttons, but the spin is not yet
    // complete.
    advance(2.2);
    ASSERT_EQ(factors.back(), which.jackpotFactor);
    ASSERT_EQ(count("reelsStopped"), 1);
    // postSpin goes out when the reels stop, before the buttons are taken and the dance starts.
    ASSERT_EQ(count("disableGameButtons"), 1);
    EXPECT_LT(indexOf("postSpin"), indexOf("disableGameButtons"));
    // Without sound the dance has nothing to wait for, and the 0.35 s until spinCompletelyDone fit
    // into 0.5 s. With sounds, 30 s is an upper limit and not the expected length.
    advance(run.untilDone);
    EXPECT_EQ(count("hideOverlayObjects"), 1);
    EXPECT_EQ(count("enableGameButtons"), 1);
    EXPECT_EQ(count("showOverlayObjects"), 1);
    // Equal counts alone would also hold if the buttons were given back before they were taken, so
    // the order in the record is checked too.
    EXPECT_LT(indexOf("disableGameButtons"), indexOf("enableGameButtons"));
    EXPECT_LT(indexOf("hideOverlayObjects"), indexOf("showOverlayObjects"));
    EXPECT_EQ(count("spinCompletelyDone"), 1);
    EXPECT_FALSE(view().reelDance()->dancing());
    EXPECT_FALSE(game->jackpotRunning());
    // The dance moves the reels, so the winning symbols have to be found on the line again after
    // it.
    for (std::size_t r = 0; r < 3; ++r) {
        EXPECT_NEAR(centreOf(static_cast<std::size_t>(view().reelWins()[r])), centreLine(r), kLandTolerance);
    }
}

// Runs every title with both sound set-ups, under names such as VioletGarnetsSoundCannotPlay.
INSTANTIATE_TEST_SUITE_P(
    Titles, HandBuiltJackpotTest,
    ::testing::Combine(
        ::testing::ValuesIn(titles()),
        ::testing::Values(JackpotRun{.name = "SoundCannotPlay", .channels = 0, .untilDone = 0.5},
                          JackpotRun{.name = "SoundsPlay", .channels = 8, .untilDone = 30})),
    [](const ::testing::TestParamInfo<std::tuple<HandBuiltTitle, JackpotRun>>& p) {
        return std::string(std::get<0>(p.param).name) + std::get<1>(p.param).name;
    });

TEST_P(HandBuiltTitlesTest, JackpotDancesWhileItsSoundPlaysAndPutsEveryReelBack) {
    useSounds(8);
    ASSERT_TRUE(start(GetParam()));
    script(jackpotStops());
    press();
    advance(2.2);
    ASSERT_EQ(count("disableGameButtons"), 1);
    // Taken from the positions noted at the stop, not from the reels now, since the dance may
    // already have moved them. The copy keeps them for the comparison at the end.
    const std::array<double, 3> restY = stoppedY;
    bool danced = false;
    bool moved = false;
    // The condition doubles as a probe: it is evaluated as the clock moves and remembers whether
    // the dance ran and the first reel moved, both of which are over once the buttons come back.
    // 40 s is the limit if they never do.
    advanceUntil(
        [&] {
            danced = danced || view().reelDance()->dancing();
            moved = moved || view().getReels()[0]->y() != restY[0];
            return count("enableGameButtons") > 0;
        },
        40);
    EXPECT_TRUE(danced);
    EXPECT_TRUE(moved);
    ASSERT_EQ(count("enableGameButtons"), 1);
    for (std::size_t r = 0; r < 3; ++r) {
        // Compared as equal doubles, without the landing tolerance: the dance must restore the old
        // position, as small errors would otherwise add up from jackpot to jackpot.
        EXPECT_DOUBLE_EQ(view().getReels()[r]->y(), restY[r]) << "reel " << r + 1;
    }
    // spinCompletelyDone 0.35 s after the dance.
    EXPECT_EQ(count("spinCompletelyDone"), 0);
    // The two steps enclose the 0.35 s: at 0.3 s the signal must still be missing, at 0.4 s it
    // must have come.
    advance(0.3);
    EXPECT_EQ(count("spinCompletelyDone"), 0);
    advance(0.1);
    EXPECT_EQ(count("spinCompletelyDone"), 1);
}

TEST_P(HandBuiltTitlesTest, AutoSpinStopsAtTheJackpotOnlyWhenThePreferenceSaysSo) {
    struct Case {
        bool stopOnJackpot;
        bool goesOn;
    };
    for (const Case c :
         {Case{.stopOnJackpot = true, .goesOn = false}, Case{.stopOnJackpot = false, .goesOn = true}}) {
        SCOPED_TRACE(c.stopOnJackpot);
        // With no sound to wait for, the dance ends at once, and what follows it fits into the 0.5
        // s below.
        useSounds(0);
        UserPreferences::getInstance().stopAutospinOnJackpot(c.stopOnJackpot);
        restart(GetParam());
        // Stops the test here if the fresh title did not load; the later checks would mean
        // nothing.
        ASSERT_EQ(loadedId, game->getName());
        script(jackpotStops());
        SlotSignals::spinButtonHeld.dispatch();  // auto-spin
        ASSERT_TRUE(GameState::getInstance().isAutoSpinning);
        advance(2.2);
        ASSERT_EQ(count("disableGameButtons"), 1);
        if (c.stopOnJackpot) {
            // Auto-spin has to end before the jackpot takes the buttons, so that its own change to
            // the controls does not come in between. When auto-spin goes on there is no such
            // signal to look for.
            EXPECT_LT(indexOf("autoSpinStopped"), indexOf("disableGameButtons"));
        }
        advance(0.5);
        EXPECT_EQ(GameState::getInstance().isAutoSpinning, c.goesOn);
        // At 0.5 s the next spin has been running for about 0.15 s if auto-spin went on; otherwise
        // the game is at rest.
        EXPECT_EQ(GameState::getInstance().isSpinning, c.goesOn) << "the next spin 0.35 s after the dance";
    }
}

TEST_P(HandBuiltTitlesTest, DestroyedDuringItsJackpotItGivesBackButtonsAndOverlaysAndLeavesNothing) {
    struct Case {
        const char* name;
        double after;  // seconds after SPIN
        bool dancing;  // the dance runs when the title is destroyed
    };
    const Case cases[] = {
        {.name = "while the reels turn to it", .after = 1.0, .dancing = false},
        {.name = "while it dances", .after = 2.2, .dancing = true},
    };
    useSounds(8);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart(GetParam());
        script(jackpotStops());
        press();
        advance(c.after);
        if (c.dancing) {
            // The dance need not have begun exactly at 2.2 s, so the clock runs on until it has.
            // Destroying earlier would test the wrong state.
            ASSERT_TRUE(advanceUntil([&] { return view().reelDance()->dancing(); }, 5));
        }
        // Copying the list keeps the reels alive past destroy(), so the clock can still be asked
        // for tweens on them.
        const auto reels = view().getReels();
        game->destroy();
        // Whatever the jackpot took, it gave back; whatever it had not begun, it never begins.
        EXPECT_EQ(count("disableGameButtons"), count("enableGameButtons"));
        EXPECT_EQ(count("hideOverlayObjects"), count("showOverlayObjects"));
        // The equal counts above would also hold at 0 and 0. This tells the cases apart: nothing
        // was taken while the reels turned, and the buttons were taken and given back once during
        // the dance.
        EXPECT_EQ(count("enableGameButtons"), c.dancing ? 1 : 0);
        for (const auto& reel : reels) {
            EXPECT_FALSE(pf::anim::FrameClock::main().containsTweens(reel.get()));
        }
        // Time for any timer or sound callback left behind to fire. The cut spin must never be
        // reported as complete.
        advance(30);
        EXPECT_EQ(count("disableGameButtons"), count("enableGameButtons"));
        EXPECT_EQ(count("spinCompletelyDone"), 0);
        game.reset();
    }
}

TEST_P(HandBuiltTitlesTest, ASmallWinLightsTheBorderPlaysTheLogoAndCompletesAfterItsBand) {
    useSounds(8);
    ASSERT_TRUE(start(GetParam()));
    script(smallWinStops());
    press();
    advance(2.2);
    ASSERT_GT(factors.back(), 0);
    EXPECT_EQ(border().filter(), border().getBrightnessFilter());
    EXPECT_TRUE(view().winCheckRunning());
    // Only the jackpot takes the buttons; after a small win the player can spin again at once.
    EXPECT_EQ(count("disableGameButtons"), 0);
    // 3.3 s after the press in all, by which time a win of this size has completed.
    advance(1.1);
    EXPECT_EQ(count("spinCompletelyDone"), 1);
    // A new spin darkens the border and ends the win display.
    script({5, 6, 7});
    press();
    // Checked without advancing the clock: the press itself darkens the border and ends the
    // display.
    EXPECT_EQ(border().filter(), border().getDarkenFilter());
    EXPECT_FALSE(view().winCheckRunning());
}

// Runs each shared test once per title, under the title's name.
INSTANTIATE_TEST_SUITE_P(Titles, HandBuiltTitlesTest, ::testing::ValuesIn(titles()), nameOf);

// ---- what differs from title to title ----

// Which centre symbols play "win" after a win.
struct WinDisplayCase {
    // The title is part of the case, so one test can go through several titles and restart for
    // each.
    HandBuiltTitle which;
    std::array<int32_t, 3> stops;
    std::array<bool, 3> winning;  // per reel
};

TEST_F(HandBuiltGameTest, WinPlaysOnTheWinningCentreSymbolsOrOnAllThreeWhereTheTitleSaysSo) {
    const WinDisplayCase cases[] = {
        // A gem, a cherry and a blank pay on reels 1 and 2 only.
        {.which = violetGarnets(), .stops = {0, 9, 0}, .winning = {true, true, false}},
        // Red seven, red bar, double: the any-red rule, whatever the positions.
        {.which = nobleHues(), .stops = {13, 11, 0}, .winning = {true, true, true}},
    };
    useSounds(8);
    for (const WinDisplayCase& c : cases) {
        SCOPED_TRACE(c.which.name);
        restart(c.which);
        script(c.stops);
        press();
        advance(2.2);
        ASSERT_GT(factors.back(), 0);
        for (std::size_t r = 0; r < 3; ++r) {
            const auto& symbol = view().reelSymbols()[static_cast<std::size_t>(view().reelWins()[r])];
            // Compared in both directions: a winning symbol must have played "win", and a symbol
            // outside the win must not have.
            EXPECT_EQ(symbol->armature()->animation().lastAnimationName() == "win", c.winning[r])
                << "reel " << r + 1;
        }
        EXPECT_EQ(view().payLineSymbol() != nullptr, c.which.gated)
            << "only the double-wild titles animate a line";
    }
}

TEST_F(HandBuiltGameTest, VioletGarnetsPlaysWelcomeOnTheLogoAndEveryOtherLabelOnTheDiamond) {
    useSounds(8);
    ASSERT_TRUE(start(violetGarnets()));
    auto& banner = dynamic_cast<violetgarnets::TopBanner&>(*game->getTopBanner());
    // Reads the last animation started on a clip, which still tells the state after that animation
    // has ended.
    const auto stateOf = [](const std::shared_ptr<GameSymbol>& clip) {
        return clip->getArmature()->animation().lastAnimationName();
    };
    EXPECT_EQ(stateOf(banner.getLogo()), "welcome") << "shown: welcome endlessly";
    for (const char* label : {"winSmall", "winMedium", "jackpot"}) {
        banner.play(label, 1);
        EXPECT_EQ(stateOf(banner.diamond()), label);
        EXPECT_EQ(stateOf(banner.getLogo()), "welcome") << label;
    }
    banner.reset();
    EXPECT_EQ(stateOf(banner.diamond()), "idle");
    EXPECT_EQ(stateOf(banner.getLogo()), "welcome") << "reset leaves the logo to the game";
}

TEST_F(HandBuiltGameTest, NobleHuesShowsItsAnimationOnEveryLabelHidesItAtResetAndKeepsFractions) {
    useSounds(8);
    // Set before the start, since the pictures are sized and placed with it. It is shared by all
    // titles, so it goes back to 1 at the end of the test.
    SizeConfig::UI_SCALE_FACTOR = 0.7;  // scaled widths with fractions
    ASSERT_TRUE(start(nobleHues()));
    auto& banner = dynamic_cast<noblehues::TopBanner&>(*game->getTopBanner());
    const auto animation = banner.animation()->sprite();
    EXPECT_TRUE(animation->visible()) << "shown: welcome";
    banner.reset();
    EXPECT_FALSE(animation->visible());
    banner.play("win", 1);
    EXPECT_TRUE(animation->visible());
    EXPECT_EQ(banner.animation()->getArmature()->animation().lastAnimationName(), "win");
    // The left, middle and right pictures stand where their widths put them, fractions and all.
    const double middleWidth = banner.middle()->sprite()->width();
    // Centres the middle picture; the side pictures overlap it by 27 % of its width. With a middle
    // width of 100, the left one ends at middleX + 27 and the right one begins at middleX + 73.
    const double middleX = SizeConfig::GAME_WIDTH / 2.0 - middleWidth / 2;
    EXPECT_DOUBLE_EQ(banner.middle()->sprite()->x(), middleX);
    EXPECT_DOUBLE_EQ(banner.left()->sprite()->x(),
                     middleX - banner.left()->sprite()->width() + middleWidth * 0.27);
    EXPECT_DOUBLE_EQ(banner.right()->sprite()->x(), middleX + middleWidth * 0.73);
    EXPECT_DOUBLE_EQ(banner.middle()->sprite()->y(), -120 * 0.7);
    EXPECT_DOUBLE_EQ(banner.left()->sprite()->y(), -54 * 0.7);
    // Makes sure that this scale does give a fraction: -54 * 0.7 is -37.8, where a position cut to
    // whole pixels would be -37.
    EXPECT_NE(banner.left()->sprite()->y(), std::trunc(banner.left()->sprite()->y()));
    SizeConfig::UI_SCALE_FACTOR = 1;
}

// GreyJasper's diamonds follow the logo 0.4 s after "welcome", and "winMedium" and "winBig" 0.05 s
// after the call; a reset or destroy before then cancels every pending call, however many.
struct DiamondsCase {
    const char* name;
    // Each of the labels used in the cases leaves one call pending, so the length of this list is
    // also the expected number of pending calls.
    std::vector<const char*> labels;  // played in turn
    double before;                    // seconds until the reset or destroy
    bool destroy;
    const char* after;  // the diamonds' state 1 s later; null when destroyed
};

TEST_F(HandBuiltGameTest, GreyJasperCancelsEveryPendingDiamondsCallAtResetAndDestroy) {
    const DiamondsCase cases[] = {
        {.name = "welcome, reset at once",
         .labels = {"welcome"},
         .before = 0,
         .destroy = false,
         .after = "idle"},
        {.name = "welcome, reset at 0.35 s",
         .labels = {"welcome"},
         .before = 0.35,
         .destroy = false,
         .after = "idle"},
        {.name = "welcome runs after 0.4 s",
         .labels = {"welcome"},
         .before = 0.45,
         .destroy = false,
         .after = "idle"},
        {.name = "two wins pending",
         .labels = {"winBig", "winMedium"},
         .before = 0.02,
         .destroy = false,
         .after = "idle"},
        {.name = "welcome then a win, reset",
         .labels = {"welcome", "winBig"},
         .before = 0.1,
         .destroy = false,
         .after = "idle"},
        {.name = "destroyed within 0.4 s",
         .labels = {"welcome", "winBig"},
         .before = 0.2,
         .destroy = true,
         .after = nullptr},
    };
    useSounds(8);
    for (const DiamondsCase& c : cases) {
        SCOPED_TRACE(c.name);
        restart(greyJasper());
        // Holding the banner keeps it alive after destroy(), so that its pending calls can still
        // be counted.
        auto banner = std::dynamic_pointer_cast<greyjasper::TopBanner>(game->getTopBanner());
        banner->reset();  // the show's welcome is not this case's
        for (const char* label : c.labels) {
            banner->play(label, 1);
        }
        // Both calls of a case stay pending side by side; a later label does not replace an
        // earlier one.
        EXPECT_EQ(banner->pendingCalls(), c.labels.size());
        advance(c.before);
        const auto diamonds = banner->diamonds();
        if (c.destroy) {
            // The armature outlives the banner here, so a call that still ran would show on it.
            const auto armature = diamonds->getArmature();
            // In the destroy case the win's call has run at 0.05 s and welcome's is still due at
            // 0.4 s. If that call survived, the name would change from this one to "welcome"
            // during the second that follows.
            const std::string at = armature->animation().lastAnimationName();
            game->destroy();
            EXPECT_EQ(banner->pendingCalls(), 0U);
            advance(1);
            EXPECT_EQ(armature->animation().lastAnimationName(), at);
            game.reset();
            continue;
        }
        banner->reset();
        EXPECT_EQ(banner->pendingCalls(), 0U);
        // Longer than the longest delay of 0.4 s, so any call that escaped the reset would have
        // changed the state from "idle".
        advance(1);
        EXPECT_EQ(diamonds->getArmature()->animation().lastAnimationName(), c.after);
    }
}

TEST_F(HandBuiltGameTest, GreyJasperShowsItsDiamondsLabelsLateAndIgnoresOthers) {
    useSounds(8);
    ASSERT_TRUE(start(greyJasper()));
    auto banner = std::dynamic_pointer_cast<greyjasper::TopBanner>(game->getTopBanner());
    const auto stateOf = [&] { return banner->diamonds()->getArmature()->animation().lastAnimationName(); };
    advance(0.5);
    EXPECT_EQ(stateOf(), "welcome") << "0.4 s after the show";
    struct Case {
        const char* label;
        const char* at0;     // at once
        const char* at60ms;  // 0.06 s later
    };
    // "winSmall" shows at once, the two larger wins wait 0.05 s, and "winBig" uses the diamonds'
    // "winMedium" animation. "jackpot" leaves them idle.
    const Case cases[] = {
        {.label = "winSmall", .at0 = "winSmall", .at60ms = "winSmall"},
        {.label = "winMedium", .at0 = "idle", .at60ms = "winMedium"},
        {.label = "winBig", .at0 = "idle", .at60ms = "winMedium"},
        {.label = "jackpot", .at0 = "idle", .at60ms = "idle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Returns the diamonds to idle and drops pending calls. Without it, "winBig" would start
        // from the "winMedium" left by the case before, and its delay could not be seen.
        banner->reset();
        banner->play(c.label, 2);
        EXPECT_EQ(stateOf(), c.at0);
        advance(0.06);
        EXPECT_EQ(stateOf(), c.at60ms);
    }
}

TEST_F(HandBuiltGameTest, GreyJasperPlaysAStopSoundForEachReelStillMovingAtAQuickStop) {
    // More channels than in the other tests, so that the spin sound and several stop sounds fit
    // side by side and the count is not limited by the sound layer.
    useSounds(16);
    ASSERT_TRUE(start(greyJasper()));
    // A losing line, because a win would add sounds of its own to the count.
    const auto losing = stopsWhere(greyJasper(), [](double f) { return f == 0; });
    struct Case {
        double after;
        std::size_t stopSounds;
    };
    // One stop sound for each reel the quick stop catches: all three at 0.1 s, two after the first
    // has stopped, one after the second.
    for (const Case c : {Case{.after = 0.1, .stopSounds = 3}, Case{.after = 1.3, .stopSounds = 2},
                         Case{.after = 1.8, .stopSounds = 1}}) {
        SCOPED_TRACE(c.after);
        script(losing);
        press();
        advance(c.after);
        press();  // the quick stop cuts the spin sound and the earlier stop sounds first
        EXPECT_EQ(game->getSoundPlayer()->soundUtil().soundEffects().size(), c.stopSounds);
        // Lets the spin finish, so that the next press starts a new one.
        advance(3);
    }
}

}  // namespace
}  // namespace velloran::test
