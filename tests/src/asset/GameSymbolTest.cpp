// Game symbols over the sample frame clip: joining and leaving the skeletal-animation clock, play
// counts, and the wait for a child armature that a state shows in one of its layers.

#include "asset/GameSymbol.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/anim/FrameClock.h"
#include "platform/display/Sprite.h"
#include "platform/skel/Armature.h"
#include "platform/skel/Slot.h"
#include "platform/skel/WorldClock.h"
#include "tests/src/games/FrameArtTestSupport.h"

namespace velloran::test {
namespace {

// Builds on the frame art fixture, whose frameLoader makes the symbols. Symbols are parented to
// one box sprite, and child armatures are looked up through slots at the moment of asking, since a
// layer holds a child only while the current state shows one.
class GameSymbolTest : public FrameArtTest {
protected:
    // Makes a symbol that has already been added and is playing "normal", a state that shows no
    // child in "mc". Tests then switch states from there.
    std::shared_ptr<GameSymbol> clip() {
        auto symbol = frameLoader->createGameSymbol(kFrameClip, kFrameBundle, box);
        symbol->add(0, 0, "normal");
        return symbol;
    }
    // The child the win states show in "mc", and its children in "mc1" to "mc4".
    static std::shared_ptr<pf::skel::Armature> glow(const GameSymbol& symbol) {
        // Calling front() needs a non-empty list, so use this only after the clock has advanced
        // into a state that shows the child.
        return symbol.getArmature()->getSlot("mc")->childArmatures().front();
    }
    // Goes through glow, so the same precondition holds. The result may be null when that slot has
    // no child, which is why the caller asserts before using it.
    static std::shared_ptr<pf::skel::Armature> spark(const GameSymbol& symbol, int k) {
        return glow(symbol)->getSlot("mc" + std::to_string(k))->childArmature();
    }

    std::shared_ptr<pf::display::Sprite> box = pf::display::Sprite::create();
};

TEST_F(GameSymbolTest, AddJoinsTheClockAndPlaysTheInitialStatePauseAndRemoveLeaveIt) {
    auto symbol = frameLoader->createGameSymbol(kFrameClip, kFrameBundle, box);
    // The fractional position shows that coordinates are cut and not rounded: 12.7 becomes 12
    // below, where rounding would give 13.
    symbol->add(12.7, 5.2, "spin");
    auto* armature = symbol->getArmature().get();
    EXPECT_TRUE(pf::skel::WorldClock::main().contains(armature));
    EXPECT_EQ(animationOf(*armature), "spin");
    EXPECT_EQ(symbol->sprite()->x(), 12);
    EXPECT_EQ(symbol->sprite()->parent(), box.get());
    // Pausing both leaves the clock and stops the animation, whereas the symbol keeps its parent
    // until remove.
    symbol->pause();
    EXPECT_FALSE(pf::skel::WorldClock::main().contains(armature));
    EXPECT_FALSE(armature->animation().isPlaying());
    symbol->addToParent(0, 0, box);
    EXPECT_TRUE(pf::skel::WorldClock::main().contains(armature));
    EXPECT_EQ(animationOf(*armature), "idle") << "addToParent goes through add";
    symbol->remove();
    EXPECT_FALSE(pf::skel::WorldClock::main().contains(armature));
    EXPECT_EQ(symbol->sprite()->parent(), nullptr);
}

TEST_F(GameSymbolTest, PlayCountsZeroLoopsUntilAnotherStateOneEnds) {
    auto symbol = clip();
    const auto& animation = symbol->getArmature()->animation();
    symbol->play("winBig", 0);
    // At least 3 loops within 3.5 means that one pass of "winBig" lasts no more than about 1.17. A
    // count of 0 keeps it playing after each of them.
    advance(3.5);
    EXPECT_TRUE(animation.isPlaying());
    EXPECT_GE(animation.completedLoops(), 3);
    // Without a count the state ends by itself, and 1.5 is enough time for that single run.
    symbol->play("winBig");
    advance(1.5);
    EXPECT_TRUE(animation.isCompleted());
    symbol->play("noSuchState");
    EXPECT_EQ(animation.lastAnimationName(), "winBig") << "a state the clip lacks changes nothing";
}

TEST_F(GameSymbolTest, PlayChildStartsTheChildAndItsChildrenOnceTheLayerShowsIt) {
    auto symbol = clip();
    // The third argument is the play count of the child and the fourth that of its own children: 3
    // reaches glow and 0, endless looping, reaches the four sparks.
    symbol->playChild("winBig", "mc", 3, 0);
    EXPECT_EQ(animationOf(*symbol->getArmature()), "winBig");
    EXPECT_TRUE(symbol->isWaitingForChild());
    // The child exists only after the state has been advanced, so two frames pass before the wait
    // is expected to be over.
    advance(1.0 / 60);
    advance(1.0 / 60);
    EXPECT_FALSE(symbol->isWaitingForChild());
    EXPECT_EQ(animationOf(*glow(*symbol)), "play");
    EXPECT_EQ(glow(*symbol)->animation().playTimes(), 3);
    for (int k = 1; k <= 4; ++k) {
        ASSERT_NE(spark(*symbol, k), nullptr);
        EXPECT_EQ(animationOf(*spark(*symbol, k)), "play") << "mc" << k;
        EXPECT_EQ(spark(*symbol, k)->animation().playTimes(), 0) << "mc" << k;
    }
}

TEST_F(GameSymbolTest, TheChildWaitGoesOnWhileTheSkeletalClockIsPausedAndEndsAtPause) {
    auto symbol = clip();
    // "normal" never shows a child: the symbol looks every frame until it is told to stop.
    symbol->playChild("normal", "mc");
    // The search for the child must not depend on the skeletal clock: time passes here while that
    // clock stands still, and the wait is still pending afterwards.
    pf::skel::WorldClock::main().setPaused(true);
    advance(0.5);
    // The clock is a process-wide object, so the pause has to be lifted before later tests use it.
    pf::skel::WorldClock::main().setPaused(false);
    EXPECT_TRUE(symbol->isWaitingForChild());
    symbol->pause();
    EXPECT_FALSE(symbol->isWaitingForChild());
    symbol->playChild("normal", "mc");
    symbol->destroy();
    EXPECT_FALSE(symbol->isWaitingForChild());
    // Runs frames after destroy to show that no leftover frame callback reaches the symbol. There
    // is no expectation here, as a failure would surface as a crash.
    advance(0.1);
}

TEST_F(GameSymbolTest, PlayChildWithoutThatLayerOrWithAnotherLayersChildPlaysOnlyTheState) {
    auto missing = clip();
    // The clip has no "logo" layer, so no wait is begun at all, but the state itself still plays.
    missing->playChild("winSmall", "logo");
    EXPECT_FALSE(missing->isWaitingForChild());
    EXPECT_EQ(animationOf(*missing->getArmature()), "winSmall");

    // "border" never holds a child; once "mc" shows one the wait gives up without playing it.
    auto other = clip();
    other->playChild("winSmall", "border");
    advance(0.1);
    EXPECT_FALSE(other->isWaitingForChild());
    // An empty name means the child in "mc" is present but no animation was started on it.
    EXPECT_EQ(animationOf(*glow(*other)), "");
}

}  // namespace
}  // namespace velloran::test
