// The reel frame over the sample frame clip: building and placing its clips, following spins and
// wins called directly and through a running game's spin signals, and destroying it.

#include "games/frames/SimpleFrame.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "asset/GameSymbol.h"
#include "common/BetLevelConfig.h"
#include "common/ProtectedNumber.h"
#include "common/SlotSignals.h"
#include "games/common/GameState.h"
#include "games/common/SlotMachineSignals.h"
#include "platform/display/Sprite.h"
#include "platform/skel/Armature.h"
#include "platform/skel/Slot.h"
#include "player/Balance.h"
#include "tests/src/games/FrameArtTestSupport.h"
#include "tests/src/games/common/SlotMachineTestSupport.h"

namespace velloran::test {
namespace {

// Builds a SimpleFrame from a list of positions, puts it on a bare sprite that takes the place of
// the reels view, and reads back the animation each clip played last. build() has to come before
// states() or childState() can tell anything, as init() makes the clips and add() then places the
// frame. The frame is made once per test and can be built again after destroy(), which TearDown
// calls in every case.
class SimpleFrameTest : public FrameArtTest {
protected:
    void TearDown() override {
        // This also runs after tests that have destroyed the frame themselves, so a repeated
        // destroy() has to be harmless.
        frame->destroy();
        FrameArtTest::TearDown();
    }

    void build(const std::vector<double>& positions) {
        frame->init(positions, frameAssets, frameLoader);
        frame->add(*reelsView, 4, 0);
    }
    std::vector<std::string> states() const {
        std::vector<std::string> names;
        for (const auto& clip : frame->frames()) {
            names.push_back(animationOf(*clip->getArmature()));
        }
        return names;
    }
    // What the child in the clip's "mc" layer has played ("" for nothing).
    static std::string childState(const GameSymbol& clip) {
        return animationOf(*clip.getArmature()->getSlot("mc")->childArmatures().front());
    }

    std::shared_ptr<pf::display::Sprite> reelsView = pf::display::Sprite::create();
    std::shared_ptr<SimpleFrame> frame = SimpleFrame::create();
};

TEST_F(SimpleFrameTest, ClipsRestInNormalAtTheirPositionsOverTheReelsView) {
    // The half in 212.5 is there to show the cut to whole units: the middle clip is expected at
    // 212.
    build({0, 212.5, 424});
    ASSERT_EQ(frame->frames().size(), 3u);
    EXPECT_EQ(frame->parent(), reelsView.get());
    EXPECT_EQ(frame->x(), 4);
    EXPECT_EQ(frame->y(), 0);
    EXPECT_EQ(states(), (std::vector<std::string>{"normal", "normal", "normal"}));
    const double xs[] = {0, 212, 424};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& sprite = frame->frames()[i]->sprite();
        // The clips are grandchildren of the frame: a container lies between the frame and each
        // sprite.
        EXPECT_EQ(sprite->parent()->parent(), frame.get());
        EXPECT_EQ(sprite->x(), xs[i]);
        EXPECT_EQ(sprite->y(), 0);
    }
}

TEST_F(SimpleFrameTest, ASpinRestartsTheSpinStateOfEveryClip) {
    build({0, 212});
    frame->spin();
    // Moves the first spin state on, so that a time of 0 after the second call can only come from
    // a restart. Without this step the check would hold even if the second spin did nothing.
    advance(0.25);
    frame->spin();
    EXPECT_EQ(states(), (std::vector<std::string>{"spin", "spin"}));
    for (const auto& clip : frame->frames()) {
        EXPECT_EQ(clip->getArmature()->animation().currentTime(), 0);
    }
}

// One win on a frame built with `positions`. `states` holds one entry per clip in the order of the
// positions, and `frameNumbers` are reel indices counted from 0.
struct WinCase {
    const char* name;
    std::vector<double> positions;
    std::vector<int32_t> frameNumbers;
    std::vector<std::string> states;  // after the win
    bool childPlays;                  // the single clip's "mc" child plays
};

// Found by the test library through the argument's namespace, so a failing case is reported by its
// name and not as raw bytes.
void PrintTo(const WinCase& c, std::ostream* out) {
    *out << c.name;
}

class SimpleFrameWins : public SimpleFrameTest, public ::testing::WithParamInterface<WinCase> {};

TEST_P(SimpleFrameWins, PlaysTheWinOnTheClipsItConcerns) {
    const WinCase& c = GetParam();
    build(c.positions);
    // Spinning first makes the clips a win leaves alone stand out: they stay in "spin".
    frame->spin();
    frame->playWin("winBig", c.frameNumbers);
    advance(0.05);
    EXPECT_EQ(states(), c.states);
    if (c.childPlays) {
        const auto& clip = *frame->frames().front();
        EXPECT_EQ(childState(clip), "play");
        // Looks two levels below the clip, through the child in "mc" to the one in that child's
        // "mc1".
        EXPECT_EQ(clip.getArmature()
                      ->getSlot("mc")
                      ->childArmature()
                      ->getSlot("mc1")
                      ->childArmature()
                      ->animation()
                      .playTimes(),
                  0);
    }
}

// A single clip stands for the whole frame and plays the win whatever the reel list says, even an
// empty one. With several clips, each follows the reel of its own index: for {0, 2, 7, -1} over
// three clips, 0 and 2 play, clip 1 stays in "spin", and 7 and -1 match no clip and are passed
// over.
INSTANTIATE_TEST_SUITE_P(
    Bands, SimpleFrameWins,
    ::testing::Values(
        WinCase{"OneClipPlaysEveryWin", {0}, {}, {"winBig"}, true},
        WinCase{"OneClipIgnoresTheReels", {0}, {2}, {"winBig"}, true},
        WinCase{
            "ClipsOfThePayingReelsOnly", {0, 212, 424}, {0, 2, 7, -1}, {"winBig", "spin", "winBig"}, false},
        WinCase{"NoReelsNoWinOnClipsPerReel", {0, 212, 424}, {}, {"spin", "spin", "spin"}, false},
        WinCase{"NoPositionsNoClips", {}, {0}, {}, false}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(SimpleFrameTest, WithoutTheFrameAssetThereAreNoClipsAndNothingFails) {
    frame->init({0, 212}, std::make_shared<AssetDataMap>(), frameLoader);
    frame->add(*reelsView);
    EXPECT_TRUE(frame->frames().empty());
    frame->spin();
    // Reel 0 is named although there is no clip 0, so the win must not reach into the empty list.
    frame->playWin("winSmall", {0});
}

TEST_F(SimpleFrameTest, DestroyLeavesTheViewAndAFreshInitBuildsNewClips) {
    // Destroyed before it was ever added: the clips go, no container is touched.
    frame->init({0}, frameAssets, frameLoader);
    // Holding the first clip keeps it alive after destroy(), so its armature can still be asked
    // for. It also keeps its address taken, which makes the comparison with the new clip at the
    // end meaningful.
    auto first = frame->frames().front();
    frame->destroy();
    EXPECT_TRUE(frame->frames().empty());
    EXPECT_EQ(first->getArmature(), nullptr);

    // The same frame object is built anew, this time on the view, so destroy() now has a parent to
    // leave as well as clips to drop.
    build({0, 212});
    frame->destroy();
    EXPECT_EQ(frame->parent(), nullptr);
    EXPECT_EQ(reelsView->numChildren(), 0);

    build({0});
    ASSERT_EQ(frame->frames().size(), 1u);
    EXPECT_NE(frame->frames().front(), first);
}

// The frame in a running game: the engine calls it at every spin and win.
class SimpleFrameInAGame : public SimpleFrameTest {
protected:
    void SetUp() override {
        SimpleFrameTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        // Game state, bet levels and balance are shared by the whole process, so they are set
        // afresh before the machine is made and reset again in TearDown.
        GameState::resetForTests();
        BetLevelConfig::resetForTests();
        BetLevelConfig::setBetLevels({100, 200, 500});
        BetLevelConfig::setBetLevel(0);
        Balance::resetForTests();
        Balance::currentBalance() = std::make_shared<ProtectedNumber>(10000);
        config = std::make_shared<TestConfig>();
        // The config must hold the frame before the machine is made from it; the test keeps its
        // own pointer to the same frame to watch it.
        config->parts().frame = frame;
        // The band reaches up to the largest double, so the win factor of 4 used below falls into
        // it and the clip ends in "winMedium".
        config->record().winActions->push_back(std::make_shared<WinAction>(
            0, false, std::numeric_limits<double>::max(), true, "winMedium", 2, 1, "winMediumSound"));
        machine = std::make_shared<TestMachine>(config, spinLog);
        machine->init(pf::display::Sprite::create(), std::make_shared<FakeRewardHandler>());
        machine->signals()->topBannerLoaded.dispatch(machine->fakeBanner);
        machine->reelsCreated();
        // What the reels view does once its bundles are loaded.
        build({0});
        machine->show();
    }
    void TearDown() override {
        // The machine is already gone when the test has ended the game itself, and was never made
        // when SetUp was skipped. It goes before the shared state is reset and before the base
        // class destroys the frame.
        if (machine) {
            machine->destroy();
        }
        machine.reset();
        GameState::resetForTests();
        BetLevelConfig::resetForTests();
        Balance::resetForTests();
        SimpleFrameTest::TearDown();
    }

    SpinLog spinLog;
    std::shared_ptr<TestConfig> config;
    std::shared_ptr<TestMachine> machine;
};

TEST_F(SimpleFrameInAGame, FollowsEverySpinAndShowsTheWinBandOfAWinningOne) {
    // The reference holds only while the frame keeps its clips. Destroying the machine empties
    // that list, so the last checks ask the frame and no longer the clip.
    const GameSymbol& clip = *frame->frames().front();
    machine->nextWinFactor = 0;
    SlotSignals::spinButtonPressed.dispatch();
    EXPECT_EQ(states(), std::vector<std::string>{"spin"});
    advance(3);
    EXPECT_EQ(states(), std::vector<std::string>{"spin"}) << "a losing spin shows no win";

    // The factor is set before the press, so that the spin it starts is the winning one.
    machine->nextWinFactor = 4;
    SlotSignals::spinButtonPressed.dispatch();
    EXPECT_EQ(states(), std::vector<std::string>{"spin"});
    // The spin state leaves the child alone; it starts only with the win.
    EXPECT_EQ(childState(clip), "");
    advance(1.5);
    EXPECT_EQ(states(), std::vector<std::string>{"winMedium"});
    EXPECT_EQ(childState(clip), "play");

    machine->destroy();
    machine.reset();
    EXPECT_EQ(frame->parent(), nullptr) << "the game's end takes the frame away";
    EXPECT_TRUE(frame->frames().empty());
}

}  // namespace
}  // namespace velloran::test
