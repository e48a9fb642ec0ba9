/*
 * Runs the reel symbols against sample art and a stepped clock: which class the factory picks, how
 * a symbol is placed, and what its layers show on hit, win, reveal and reset. A symbol's look is
 * read from the visible slots of its armature, its pulse from the scale of its display object. A
 * win on a simple symbol goes through a chain of optional timed layers, a pulse and then an
 * endless blink, and reset breaks the chain at any point. Mystery symbols put a reveal in front of
 * that chain, while wild mystery symbols take their cues from signals on a shared hub.
 */
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "common/animator/AnimationFactory.h"
#include "common/animator/AnimationMap.h"
#include "common/animator/Animator.h"
#include "games/common/reels/symbols/AnimatedReelSymbol.h"
#include "games/common/reels/symbols/MysterySymbol.h"
#include "games/common/reels/symbols/ReelSymbolFactory.h"
#include "games/common/reels/symbols/ReelSymbolsMap.h"
#include "games/common/reels/symbols/WildMysterySymbol.h"
#include "platform/display/Sprite.h"
#include "tests/src/games/ReelArtTestSupport.h"

namespace velloran::test {
namespace {

struct FactoryCase {
    // The type set for the whole game, used when the symbol has none of its own.
    const char* symbolType;
    // The symbol's own type. When it is not empty it decides alone.
    const char* type;
    const char* expected;  // class name, or "" for none
};

class ReelSymbolFactoryPick : public ReelArtTest, public ::testing::WithParamInterface<FactoryCase> {};

TEST_P(ReelSymbolFactoryPick, PicksTheSymbolsOwnTypeFirstAndGivesNullForUnknownClasses) {
    const FactoryCase c = GetParam();
    SampleSlotConfig config;
    config.record().symbolType = c.symbolType;
    // The art follows the type, because the mystery classes work on layers that the plain art does
    // not have.
    const bool mystery = std::string(c.type).find("Mystery") != std::string::npos;
    auto symbol = ReelSymbolFactory::createReelSymbol(
        sampleSymbol(mystery ? "mystery" : "seven", false, c.type),
        asset(mystery ? "symbols/mystery" : "symbols/seven"), 1, nullptr, config, hub);
    const std::string expected = c.expected;
    if (expected.empty()) {
        EXPECT_EQ(symbol, nullptr);
    } else if (expected == "Animated") {
        // A cast of a null pointer gives null, so a symbol that was not created fails here instead
        // of crashing.
        EXPECT_NE(dynamic_cast<AnimatedReelSymbol*>(symbol.get()), nullptr);
    } else if (expected == "Simple") {
        ASSERT_NE(dynamic_cast<SimpleReelSymbol*>(symbol.get()), nullptr);
        // The first cast would also accept a derived class, so this one rules out a mystery symbol
        // passing as a simple one.
        EXPECT_EQ(dynamic_cast<MysterySymbol*>(symbol.get()), nullptr);
    } else if (expected == "Mystery") {
        EXPECT_NE(dynamic_cast<MysterySymbol*>(symbol.get()), nullptr);
    } else {
        EXPECT_NE(dynamic_cast<WildMysterySymbol*>(symbol.get()), nullptr);
    }
}

// The last case matters most: an unknown type on the symbol gives null even though the game's own
// type is valid, so there is no fallback from one to the other.
INSTANTIATE_TEST_SUITE_P(Classes, ReelSymbolFactoryPick,
                         ::testing::Values(FactoryCase{"AnimatedReelSymbol", "", "Animated"},
                                           FactoryCase{"SimpleReelSymbol", "", "Simple"},
                                           FactoryCase{"", "", ""}, FactoryCase{"SpinningSymbol", "", ""},
                                           FactoryCase{"AnimatedReelSymbol", "MysterySymbol", "Mystery"},
                                           FactoryCase{"", "WildMysterySymbol", "Wild"},
                                           FactoryCase{"SimpleReelSymbol", "GoldSymbol", ""}));

TEST_F(ReelArtTest, ThePoolsSkipEmptyCellsWhenTheyAreDestroyed) {
    ReelSymbolsMap pools;
    auto symbol =
        std::make_shared<SimpleReelSymbol>(asset("symbols/bell"), sampleSymbol("bell"), sampleSettings());
    // The null cell stands for a place in a pool that has not been filled; destroying has to step
    // over it.
    pools.put(3, std::make_shared<ReelSymbolsMap::Pool>(ReelSymbolsMap::Pool{nullptr, symbol}));
    pools.put(3, std::make_shared<ReelSymbolsMap::Pool>());
    // A second put under the same id adds another entry to the keys, and get returns the newer
    // pool, which is empty. The symbol in the older pool is still reached by destroySymbols.
    EXPECT_EQ(pools.keys().size(), 2u);
    EXPECT_TRUE(pools.get(3)->empty());
    pools.destroySymbols();
    EXPECT_EQ(symbol->getDisplayObject(), nullptr);
    // The pools themselves go too, so a lookup after the destruction finds nothing.
    EXPECT_EQ(pools.get(3), nullptr);
}

using SimpleSymbolTest = ReelArtTest;

TEST_F(SimpleSymbolTest, AddCentresThePivotSoTheTopLeftCornerLandsOnThePlace) {
    auto strip = std::make_shared<pf::display::Sprite>();
    SimpleReelSymbol symbol(asset("symbols/bell"), sampleSymbol("bell"), sampleSettings());
    symbol.addToParent(0, 100, strip, "normal");
    const auto sprite = symbol.getDisplayObject();
    EXPECT_TRUE(symbol.isAddedToStage());
    EXPECT_EQ(symbol.getParent(), strip);
    // The given place is 0, 100, and the sprite is moved by its pivot in both directions. That way
    // scaling works around the middle of the symbol while callers keep counting from its corner.
    EXPECT_DOUBLE_EQ(sprite->x(), sprite->pivotX());
    EXPECT_DOUBLE_EQ(sprite->y(), 100 + sprite->pivotY());
    EXPECT_NEAR(sprite->pivotX(), 60, 1);
    symbol.remove();
    EXPECT_FALSE(symbol.isAddedToStage());
}

TEST_F(SimpleSymbolTest, HitShowsTheHitSlotAloneOrTheLitLookAndPulsesBackToNormal) {
    SimpleReelSymbol withSlot(asset("symbols/seven"), sampleSymbol("seven", true), sampleSettings());
    withSlot.hit();
    // With a Hit slot in the art, that slot replaces all other layers for the length of the pulse.
    EXPECT_EQ(visibleSlots(*withSlot.armature()), std::vector<std::string>{"Hit"});
    advance(0.1);
    // The peak of the pulse. The whole of it is over by 0.25 s, and its end also brings the normal
    // layers back.
    EXPECT_NEAR(withSlot.getDisplayObject()->scaleX(), 1.1, 0.02);
    advance(0.15);
    EXPECT_FALSE(shown(*withSlot.armature(), "Hit"));
    EXPECT_TRUE(shown(*withSlot.armature(), "Color"));
    EXPECT_DOUBLE_EQ(withSlot.getDisplayObject()->scaleX(), 1);

    // This art has no Hit slot, so the hit lights the symbol's regular layers instead. Outline is
    // not one of them.
    SimpleReelSymbol noSlot(asset("symbols/bell"), sampleSymbol("bell", true), sampleSettings());
    noSlot.hit();
    for (const char* name : {"Color", "Tick", "Tock", "Glow"}) {
        EXPECT_TRUE(shown(*noSlot.armature(), name)) << name;
    }
    EXPECT_FALSE(shown(*noSlot.armature(), "Outline"));

    // Without the flag in its definition a symbol ignores a hit altogether, so its layers before
    // and after are compared as a whole.
    SimpleReelSymbol notFlagged(asset("symbols/plum"), sampleSymbol("plum", false), sampleSettings());
    const auto before = visibleSlots(*notFlagged.armature());
    notFlagged.hit();
    EXPECT_EQ(visibleSlots(*notFlagged.armature()), before);
}

TEST_F(SimpleSymbolTest, AHitPulseOfLengthZeroKeepsTheHitLookUntilReset) {
    auto settings = sampleSettings();
    // The length of the hit pulse. At 0 there is no pulse whose end could restore the normal look,
    // so the hit look stays until something resets the symbol.
    settings.args[3] = 0;
    SimpleReelSymbol symbol(asset("symbols/seven"), sampleSymbol("seven", true), settings);
    symbol.hit();
    advance(2);
    EXPECT_EQ(visibleSlots(*symbol.armature()), std::vector<std::string>{"Hit"});
    symbol.reset();
    EXPECT_FALSE(shown(*symbol.armature(), "Hit"));
}

struct BlinkCase {
    // Decides whether the tick layers and the tock layers replace each other, or the tock is only
    // laid over a tick that stays visible.
    bool hideTickClip;
};

class SimpleSymbolBlink : public ReelArtTest, public ::testing::WithParamInterface<BlinkCase> {};

TEST_P(SimpleSymbolBlink, AWinPulsesThenBlinksTickAndTockWithoutEnd) {
    auto settings = sampleSettings();
    settings.hideTickClip = GetParam().hideTickClip;
    SimpleReelSymbol symbol(asset("symbols/bar"), sampleSymbol("bar"), settings);
    const auto& armature = *symbol.armature();
    symbol.win("win");
    // Set by win itself, before any time passes, so the pulse already shows the win look.
    EXPECT_TRUE(shown(armature, "mc"));  // the definition's tick-tock layer
    EXPECT_TRUE(shown(armature, "Tick"));
    EXPECT_EQ(shown(armature, "Color"), !settings.hideTickClip);
    advance(0.25);
    // The middle of the pulse, where the scale peaks at 1.2. The second half brings it back to 1,
    // and only then does the blink begin.
    EXPECT_NEAR(symbol.getDisplayObject()->scaleX(), 1.2, 0.02);
    advance(0.3);  // the second half starts on the frame after the first ends
    EXPECT_DOUBLE_EQ(symbol.getDisplayObject()->scaleX(), 1);
    EXPECT_TRUE(symbol.isTickTocking());
    for (int step = 0; step < 4; ++step) {
        // Each round compares with the state just before it, so the test does not depend on which
        // half the blink starts with.
        const bool tock = shown(armature, "Tock");
        advance(0.3);
        EXPECT_NE(shown(armature, "Tock"), tock);
        // The glow belongs to the tock half in both modes.
        EXPECT_EQ(shown(armature, "Glow"), shown(armature, "Tock"));
        if (settings.hideTickClip) {
            EXPECT_EQ(shown(armature, "Tick"), !shown(armature, "Tock"));
            EXPECT_EQ(shown(armature, "Tick2"), !shown(armature, "Tock"));
        } else {
            EXPECT_TRUE(shown(armature, "Tick"));
        }
    }
    // A second start while blinking changes nothing: the blink keeps its phase.
    const bool tock = shown(armature, "Tock");
    symbol.startTickTock();
    advance(0.3);
    // Exactly one change in 0.3 s. A second blink running beside the first could flip the layer
    // twice in that time and leave it as it was.
    EXPECT_NE(shown(armature, "Tock"), tock);
    // Reset ends the blink and also hides the tick-tock layer that win had switched on.
    symbol.reset();
    EXPECT_FALSE(symbol.isTickTocking());
    EXPECT_FALSE(shown(armature, "Tock"));
    EXPECT_FALSE(shown(armature, "mc"));
}

INSTANTIATE_TEST_SUITE_P(Modes, SimpleSymbolBlink, ::testing::Values(BlinkCase{false}, BlinkCase{true}));

TEST_F(SimpleSymbolTest, TimedWinLayersUseTheWinTimeThenPulseWithTheWinKey) {
    auto settings = sampleSettings();
    auto times = std::make_shared<StringNumberMap>();
    // Stored under "win", yet it also applies to the win called "winBig" below.
    times->put("win", 0.5);
    settings.layersShowTime = times;
    settings.layersWhenWinning =
        std::make_shared<std::vector<std::string>>(std::vector<std::string>{"Color2"});
    // Leaves only the timed layers visible, so Color2 is the single slot expected during the wait.
    settings.hideOthersWhenWinning = true;
    SimpleReelSymbol symbol(asset("symbols/bar"), sampleSymbol("bar"), settings);
    EXPECT_FALSE(shown(*symbol.armature(), "Color2"));
    symbol.win("winBig");
    EXPECT_EQ(visibleSlots(*symbol.armature()), std::vector<std::string>{"Color2"});
    advance(0.45);
    // At 0.45 s the timed layer still has 0.05 s to go, so the pulse has not begun.
    EXPECT_DOUBLE_EQ(symbol.getDisplayObject()->scaleX(), 1);
    advance(0.2);
    // At 0.65 s the wait of 0.5 s is over and the symbol is growing.
    EXPECT_GT(symbol.getDisplayObject()->scaleX(), 1);
    EXPECT_TRUE(shown(*symbol.armature(), "Color"));  // the pulse shows the win look again

    // None of the timed layers in the armature: the pulse starts at once.
    settings.layersWhenWinning =
        std::make_shared<std::vector<std::string>>(std::vector<std::string>{"nothing"});
    // The show time of 0.5 is still in the settings, but no layer has the given name, so waiting
    // would only show an unchanged symbol. After 0.1 s the pulse is already visible.
    SimpleReelSymbol plain(asset("symbols/bell"), sampleSymbol("bell"), settings);
    plain.win("win");
    advance(0.1);
    EXPECT_GT(plain.getDisplayObject()->scaleX(), 1);
}

// An action other than a win uses its own show time and returns straight to the normal look, with
// no pulse and no blink.
TEST_F(SimpleSymbolTest, AnimateShowsTimedActionLayersAndThenTheNormalLook) {
    auto settings = sampleSettings();
    auto times = std::make_shared<StringNumberMap>();
    times->put("respin", 0.4);
    settings.layersShowTime = times;
    settings.layersWhenWinning = std::make_shared<std::vector<std::string>>(std::vector<std::string>{"Glow"});
    SimpleReelSymbol symbol(asset("symbols/bell"), sampleSymbol("bell"), settings);
    symbol.animate("respin");
    EXPECT_TRUE(shown(*symbol.armature(), "Glow"));
    advance(0.5);
    EXPECT_FALSE(shown(*symbol.armature(), "Glow"));
    EXPECT_TRUE(shown(*symbol.armature(), "Color"));
    EXPECT_DOUBLE_EQ(symbol.getDisplayObject()->scaleX(), 1);
}

TEST_F(SimpleSymbolTest, LightAnimationsMatchKeysByContainment) {
    // Each entry names an action and its light animations, given as a target, a number of rounds
    // and the animation with its arguments. The symbol looks them up by action and target joined
    // with an underscore, as in "win_bell-all".
    const pf::json::Value record = pf::json::Value::parse(
        R"([["win", [["bell-all", 2, ["FlashAllAnimation", [0.5, 0, 1]]],
                     ["bellboy-all", 1, ["FlashAllAnimation", [0.2, 0, 1]]],
                     ["plum-mc", -1, ["FlashAllAnimation", [0.2, 0, 1]]]]],
            ["ticktock", [["bell-all", -1, ["FlashAllAnimation", [0.2, 0, 1]]]]]])");
    auto settings = sampleSettings();
    settings.animations = AnimationFactory::createFromArray(record, 0);
    SimpleReelSymbol bell(asset("symbols/bell"), sampleSymbol("bell"), settings);
    ASSERT_NE(bell.animatorFor("win_bell-all"), nullptr);
    ASSERT_NE(bell.animatorFor("win_bellboy-all"), nullptr);  // "bell" is contained in "bellboy"
    // The name "bell" does not occur in "plum-mc", so this symbol gets no animator for that entry,
    // and callers must expect null.
    EXPECT_EQ(bell.animatorFor("win_plum-mc"), nullptr);
    bell.win("win");
    EXPECT_TRUE(bell.animatorFor("win_bell-all")->isRunning());
    EXPECT_TRUE(bell.animatorFor("win_bellboy-all")->isRunning());
    advance(0.6);  // end of the pulse: the blink's own light animation, the win's second round
    EXPECT_TRUE(bell.animatorFor("ticktock_bell-all")->isRunning());
    // Rounds count from 0. After 0.6 s the first round of 0.5 s is over, so the second of the two
    // is running with number 1.
    EXPECT_EQ(bell.animatorFor("win_bell-all")->currentRound(), 1);
    // A single round of 0.2 s, long finished by now.
    EXPECT_FALSE(bell.animatorFor("win_bellboy-all")->isRunning());
    bell.reset();
    // Reset stops the animations of both actions, including the win's second round that was still
    // under way.
    EXPECT_FALSE(bell.animatorFor("win_bell-all")->isRunning());
    EXPECT_FALSE(bell.animatorFor("ticktock_bell-all")->isRunning());
}

using AnimatedSymbolTest = ReelArtTest;

TEST_F(AnimatedSymbolTest, WinPlaysWinAndStartsTheChildClipsOncePerWin) {
    auto strip = std::make_shared<pf::display::Sprite>();
    AnimatedReelSymbol symbol(asset("symbols/seven"), 1);
    // Adding the symbol plays the given animation and also puts the armature on the world clock;
    // without the clock its animations would not advance.
    symbol.addToParent(0, 0, strip, "idle");
    const auto& animation = symbol.armature()->animation();
    EXPECT_EQ(animation.lastAnimationName(), "idle");
    EXPECT_TRUE(pf::skel::WorldClock::main().contains(symbol.armature().get()));

    symbol.hit();
    EXPECT_EQ(animation.lastAnimationName(), "hit");
    symbol.win("winBig");
    // The symbol plays "win" although it was asked for "winBig".
    EXPECT_EQ(animation.lastAnimationName(), "win");
    EXPECT_TRUE(symbol.childStarted());
    const auto sparkle = symbol.armature()->getSlot("mc")->childArmature();
    EXPECT_EQ(sparkle->animation().lastAnimationName(), "play");
    // The child clip plays once, while the light nested inside it is started with a play count of
    // 0.
    EXPECT_EQ(sparkle->animation().playTimes(), 1);
    const auto light = sparkle->getSlot("mc1")->childArmature();
    EXPECT_EQ(light->animation().playTimes(), 0);
    // Long enough for the single pass of the child clip to end, so that a restart would be visible
    // below.
    advance(1);
    // A restarted clip would no longer be completed. Only reset clears the mark that holds it
    // back, which lets the next win start it again.
    symbol.checkWin();  // once per win: the child is not started again
    EXPECT_TRUE(sparkle->animation().isCompleted());

    symbol.reset();
    EXPECT_FALSE(symbol.childStarted());
    EXPECT_EQ(animation.lastAnimationName(), "normal");
    symbol.remove();
    EXPECT_FALSE(symbol.isAddedToStage());
    // Leaving the strip also takes the armature off the clock. Otherwise the clock would go on
    // advancing a symbol that nobody sees.
    EXPECT_FALSE(pf::skel::WorldClock::main().contains(symbol.armature().get()));
}

TEST_F(AnimatedSymbolTest, SymbolsWithoutHitOrChildAnimationsSkipThem) {
    AnimatedReelSymbol symbol(asset("symbols/mystery"), 0);
    symbol.add(0, 0, "idle");
    // This art has neither a hit animation nor child clips. Both calls have to pass without
    // effect, as symbols of any kind receive them.
    symbol.hit();
    symbol.win();
    EXPECT_FALSE(symbol.childStarted());
    symbol.destroy();
    EXPECT_EQ(symbol.getDisplayObject(), nullptr);
}

using MysteryTest = ReelArtTest;

TEST_F(MysteryTest, TheRevealStepsThroughItsLayersBeforeTheWinDisplay) {
    // The reveal time is divided evenly among the layers: 2 s over 4 layers is 0.5 s each, so the
    // changes fall at 0.5, 1.0 and 1.5 s.
    auto data = std::make_shared<pf::json::Value>(pf::json::Value::parse(R"({"revealTime": 2})"));
    MysterySymbol symbol(asset("symbols/mystery"), sampleSymbol("mystery", false, "MysterySymbol", data),
                         sampleSettings());
    const auto& armature = *symbol.armature();
    ASSERT_EQ(symbol.revealLayerCount(), 4u);
    // Covered from the start: the first layer is the resting look, not a step of the reveal.
    EXPECT_EQ(visibleSlots(armature), std::vector<std::string>{"reveal1"});
    symbol.win("win");
    // The samples are taken close to the changes: 0.45 s is just before the first one and 0.55 s
    // just after it.
    advance(0.45);
    EXPECT_EQ(visibleSlots(armature), std::vector<std::string>{"reveal1"});
    advance(0.1);
    EXPECT_EQ(visibleSlots(armature), std::vector<std::string>{"reveal2"});
    advance(0.5);
    EXPECT_EQ(visibleSlots(armature), std::vector<std::string>{"reveal3"});
    advance(0.42);
    // At 1.47 s the third layer is still up and the win pulse has not begun.
    EXPECT_DOUBLE_EQ(symbol.getDisplayObject()->scaleX(), 1);
    advance(0.1);  // 1.5 s: the last layer and the win pulse
    EXPECT_TRUE(shown(armature, "reveal4"));
    EXPECT_TRUE(shown(armature, "Tick"));
    // The reveal counts as finished when its last layer appears, not when that layer's share of
    // the time has passed.
    EXPECT_FALSE(symbol.isRevealing());
    advance(0.1);
    EXPECT_GT(symbol.getDisplayObject()->scaleX(), 1);

    symbol.reset();
    EXPECT_EQ(visibleSlots(armature), std::vector<std::string>{"reveal1"});
}

TEST_F(MysteryTest, AResetCancelsTheRevealUnderWay) {
    auto data = std::make_shared<pf::json::Value>(pf::json::Value::parse(R"({"revealTime": 2})"));
    MysterySymbol symbol(asset("symbols/mystery"), sampleSymbol("mystery", false, "MysterySymbol", data),
                         sampleSettings());
    const auto& armature = *symbol.armature();
    symbol.win("win");
    advance(0.6);
    EXPECT_EQ(visibleSlots(armature), std::vector<std::string>{"reveal2"});
    // The next spin resets the symbol halfway through: it stays covered, with no win display.
    symbol.reset();
    // The flag falls at once, but the delayed steps must be gone too. The loop below watches 3 s,
    // well beyond the 0.9 s that were left until the last layer, so a forgotten step would uncover
    // the symbol.
    EXPECT_FALSE(symbol.isRevealing());
    for (int step = 0; step < 30; ++step) {
        advance(0.1);
        EXPECT_EQ(visibleSlots(armature), std::vector<std::string>{"reveal1"}) << step;
        EXPECT_DOUBLE_EQ(symbol.getDisplayObject()->scaleX(), 1) << step;
    }
}

class WildMysteryTest : public ReelArtTest {
protected:
    // Every symbol made here listens to the same hub, as the symbols of a real reel set do, so
    // each signal reaches all of them and each has to work out whether it is meant.
    std::shared_ptr<WildMysterySymbol> makeWild() {
        return std::make_shared<WildMysterySymbol>(asset("symbols/wild_mystery"),
                                                   sampleSymbol("wild_mystery", false, "WildMysterySymbol"),
                                                   sampleSettings(), hub);
    }
    // The display object gives radians, while the expected values are written in degrees and
    // converted.
    double rotation(const WildMysterySymbol& symbol, const std::string& pointer) const {
        return symbol.armature()->getSlot(pointer)->display()->rotation();
    }
    // Returns the first visible wing, or an empty string when none is shown. The wings are frames
    // of one movement, so their order over time describes the flap.
    std::string wingShown(const WildMysterySymbol& symbol) const {
        for (const char* wing : {"wing_1", "wing_2", "wing_3", "wing_4"}) {
            if (shown(*symbol.armature(), wing)) {
                return wing;
            }
        }
        return "";
    }
};

TEST_F(WildMysteryTest, AfterResetOnlyThePlainDialShows) {
    auto wild = makeWild();
    EXPECT_EQ(visibleSlots(*wild->armature()), std::vector<std::string>{"color"});
    EXPECT_EQ(wild->tickTockIndex(), WildMysterySymbol::kPlainPosition);
}

TEST_F(WildMysteryTest, AnticipatesOnTheFirstTwoReelsOnly) {
    auto first = makeWild();
    auto third = makeWild();
    // A symbol finds its reel from its place in this list, so the empty middle entry has to be
    // kept: the second wild is on reel 2, counted from 0.
    std::vector<std::shared_ptr<IReelSymbol>> centre{first, nullptr, third};
    hub.animateAnticipation.dispatch(centre);
    EXPECT_EQ(first->animateMysteryOnReel(), 0);
    EXPECT_EQ(third->animateMysteryOnReel(), 2);
    // The announcement alone starts nothing. The wings begin only when the symbol's own reel
    // reports its stop.
    hub.reelOneStopped.dispatch({});
    hub.reelTwoStopped.dispatch({});
    EXPECT_TRUE(shown(*first->armature(), "normal_open"));
    EXPECT_TRUE(shown(*first->armature(), "swing_2x"));
    EXPECT_TRUE(first->wingsRunning());
    // The third reel knows its position but stays plain, even after both stops.
    EXPECT_FALSE(third->wingsRunning());
    EXPECT_EQ(visibleSlots(*third->armature()), std::vector<std::string>{"color"});
    // Endless flaps: still running long after one pass.
    advance(2);
    EXPECT_TRUE(first->wingsRunning());
}

TEST_F(WildMysteryTest, TheMultiplierSwingsItsPointerWithOnePassOfTheWings) {
    auto wild = makeWild();
    auto other = makeWild();
    // Only symbols in this list react; the other wild hears the same signal and leaves its dial
    // alone.
    std::vector<std::shared_ptr<IReelSymbol>> centre{nullptr, wild};
    hub.animateMysteryMultiplier.dispatch(3, centre, "");
    EXPECT_EQ(visibleSlots(*other->armature()), std::vector<std::string>{"color"});  // not announced
    EXPECT_TRUE(log->has("DEBUG", "Animating mystery 3X"));
    // The position of the mark on the dial. It is remembered, because the win blink later uses it
    // to choose its layers.
    EXPECT_EQ(wild->tickTockIndex(), 1);
    EXPECT_TRUE(shown(*wild->armature(), "swing_3x"));
    std::vector<std::string> wings;
    for (int step = 0; step < 10; ++step) {
        // A step of 0.1 s matches one wing frame, so each sample sees the next wing.
        advance(0.1, 0.1);
        wings.push_back(wingShown(*wild));
    }
    // The wings close from 4 to 1 and open again to 4 in eight frames. After that the last wing
    // stays visible, although the flap has ended.
    EXPECT_EQ(wings, (std::vector<std::string>{"wing_4", "wing_3", "wing_2", "wing_1", "wing_1", "wing_2",
                                               "wing_3", "wing_4", "wing_4", "wing_4"}));
    EXPECT_FALSE(wild->wingsRunning());
    // The pointer rests at its final angle after the single pass, which is what keeps the
    // multiplier readable.
    EXPECT_NEAR(rotation(*wild, "swing_3x"), 125 * std::numbers::pi / 180, 1e-6);

    // The win blink then blinks the mark of the multiplier.
    wild->startTickTock();
    EXPECT_TRUE(shown(*wild->armature(), "tick_3x"));
    EXPECT_FALSE(shown(*wild->armature(), "tock_3x"));
    advance(0.3);
    EXPECT_FALSE(shown(*wild->armature(), "tick_3x"));
    EXPECT_TRUE(shown(*wild->armature(), "tock_3x"));
    // Clears the remembered mark along with the layers, so the next spin starts from the plain
    // dial.
    wild->reset();
    EXPECT_EQ(visibleSlots(*wild->armature()), std::vector<std::string>{"color"});
}

struct DialCase {
    int multiplier;
    // A named action takes precedence over the multiplier when the pointer is chosen.
    const char* action;
    const char* pointer;  // "" for the plain look
    double degrees;
};

class WildMysteryDial : public WildMysteryTest, public ::testing::WithParamInterface<DialCase> {};

TEST_P(WildMysteryDial, ShowsTheMarkOfTheMultiplierOrKeepsThePlainLook) {
    const DialCase c = GetParam();
    auto wild = makeWild();
    hub.animateMysteryMultiplier.dispatch(c.multiplier, {wild}, c.action);
    // The pass of the wings ends within this second, so the pointer has reached its final angle
    // when it is read.
    advance(1, 0.1);
    const std::string pointer = c.pointer;
    if (pointer.empty()) {
        // A multiplier without a mark leaves the dial as it was and writes a warning, so the win
        // can go on without the swing.
        EXPECT_EQ(visibleSlots(*wild->armature()), std::vector<std::string>{"color"});
        EXPECT_EQ(wild->tickTockIndex(), WildMysterySymbol::kPlainPosition);
        EXPECT_TRUE(log->has("WARN", "no dial mark for multiplier " + std::to_string(c.multiplier)));
        wild->startTickTock();
        // With no mark remembered, the win blink falls back to the plain tick layer.
        EXPECT_TRUE(shown(*wild->armature(), "tick"));
    } else {
        EXPECT_TRUE(shown(*wild->armature(), pointer));
        EXPECT_NEAR(rotation(*wild, pointer), c.degrees * std::numbers::pi / 180, 1e-6);
    }
}

// The jackpot cases show the precedence: 3 has a mark of its own and 9 has none, yet both end on
// the jackpot pointer, which turns further, to 138 degrees. The values 1, 7 and -3 cover numbers
// below, between and outside the marks.
INSTANTIATE_TEST_SUITE_P(Marks, WildMysteryDial,
                         ::testing::Values(DialCase{2, "", "swing_2x", 125}, DialCase{5, "", "swing_5x", 125},
                                           DialCase{3, "jackpot", "swing_jackpot", 138},
                                           DialCase{9, "jackpot", "swing_jackpot", 138},
                                           DialCase{1, "", "", 0}, DialCase{7, "", "", 0},
                                           DialCase{-3, "", "", 0}));

TEST_F(WildMysteryTest, ADestroyedSymbolNoLongerListens) {
    auto wild = makeWild();
    wild->destroy();
    // The destroyed symbol is still named in the list. Its connections to the hub are gone, so
    // neither the multiplier nor the anticipation reaches it.
    hub.animateMysteryMultiplier.dispatch(3, {wild}, "");
    hub.animateAnticipation.dispatch({wild});
    hub.reelOneStopped.dispatch({});
    // The shared pointer keeps the object itself alive, which is why it can still be asked after
    // destroy.
    EXPECT_FALSE(wild->wingsRunning());
    EXPECT_FALSE(log->has("DEBUG", "Animating mystery"));
}

}  // namespace
}  // namespace velloran::test
