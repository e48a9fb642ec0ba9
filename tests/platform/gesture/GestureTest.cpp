/*
 * Covers what surrounds recognition: settings taken from the DPI, stage scaling, failed creation
 * and installation, mouse input through the display list, and the lifetimes of recognisers,
 * targets and stage. Most tests send touches with play() or through the stage and then read the
 * fixture's taps and swipes. The GestureManager is one shared instance that holds the stage
 * weakly, while the recognisers belong to whoever created them and not to their target.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Image.h"
#include "platform/display/Texture.h"
#include "tests/platform/gesture/GestureFixture.h"

namespace pf::gesture {
namespace {

constexpr auto B = display::TouchPhase::Began;
constexpr auto M = display::TouchPhase::Moved;
constexpr auto E = display::TouchPhase::Ended;

using GestureTest = GestureFixture;

TEST_F(GestureTest, StockSettingsFollowTheScreenDpi) {
    EXPECT_DOUBLE_EQ(swipe->minOffset(), 16);
    // 40 degrees in radians.
    EXPECT_DOUBLE_EQ(swipe->angleTolerance(), 0.6981317007977318);
    EXPECT_EQ(swipe->maxDuration(), 500);
    EXPECT_EQ(tap->maxTapDuration(), 1500);
    // At 96 DPI a tap may wander 8 pixels, half the 16 that make a swipe.
    EXPECT_DOUBLE_EQ(tap->slop(), swipe->minOffset() / 2);

    // Installing the same stage again replaces the DPI. The offset is a sixth of an inch: 96 / 6 =
    // 16 and 240 / 6 = 40.
    ASSERT_TRUE(GestureManager::instance().install(stage, 240).ok());
    auto dense = SwipeGesture::create(area).value();
    EXPECT_DOUBLE_EQ(dense->minOffset(), 40);
    EXPECT_DOUBLE_EQ(swipe->minOffset(), 16) << "made earlier, it keeps its settings";
}

TEST_F(GestureTest, DistancesAreScreenPixelsOfAScaledStage) {
    // The window shows the stage at twice its size: 10 stage points are 20 pixels.
    stage->setDrawableSize(800, 600);
    // Without the scaling this would be 10 pixels in 100 ms, too short and too slow for a swipe.
    play({{0, B, 100, 100}, {100, M, 110, 100}, {120, E, 110, 100}});
    EXPECT_EQ(swipes, (std::vector<std::pair<double, double>>{{20, 0}}));

    // And a 6-point tremor (12 pixels) is no longer a tap.
    play({{0, B, 100, 100}, {100, M, 106, 100}, {150, E, 100, 100}});
    EXPECT_EQ(taps, 0);
}

TEST_F(GestureTest, CreationFailsAndSaysWhy) {
    auto disposed = std::make_shared<display::DisplayObjectContainer>();
    disposed->dispose();
    struct Case {
        std::shared_ptr<display::DisplayObject> target;
        bool install;
        std::string error;
    };
    const Case cases[] = {
        {area, false, "gesture input is not installed"},
        {nullptr, true, "no display object"},
        {disposed, true, "disposed"},
    };
    for (const auto& c : cases) {
        // Clears the installation of the fixture or of the row before, so that a row with install
        // false really finds none.
        GestureManager::instance().reset();
        if (c.install) {
            ASSERT_TRUE(GestureManager::instance().install(stage, 96).ok());
        }
        const auto s = SwipeGesture::create(c.target);
        const auto t = TapGesture::create(c.target);
        ASSERT_FALSE(s.ok());
        ASSERT_FALSE(t.ok());
        EXPECT_NE(s.error().find(c.error), std::string::npos) << s.error();
        EXPECT_NE(t.error().find(c.error), std::string::npos) << t.error();
    }
}

TEST_F(GestureTest, InstallRefusesWhatCannotCarryTouchesAndKeepsTheStageItHas) {
    GestureManager& manager = GestureManager::instance();
    EXPECT_FALSE(manager.install(nullptr, 96).ok());
    EXPECT_FALSE(manager.install(stage, 0).ok());
    // NaN compares false with every number, so a plain test for dpi <= 0 would let it through.
    EXPECT_FALSE(manager.install(stage, std::nan("")).ok());
    EXPECT_EQ(manager.stage(), stage) << "a failed install leaves the installed stage";
    EXPECT_DOUBLE_EQ(manager.dpi(), 96);

    ASSERT_TRUE(manager.install(stage, 160).ok());
    EXPECT_EQ(manager.stage(), stage);
    EXPECT_DOUBLE_EQ(manager.dpi(), 160);

    auto gone = std::make_shared<display::Stage>(10, 10);
    gone->dispose();
    EXPECT_FALSE(manager.install(gone, 96).ok());

    // The fixture's three pointers are the last owners of the display tree. The swipe and tap are
    // still alive here, so this also shows that a recogniser does not keep the stage.
    stage.reset();
    area.reset();
    surface.reset();
    EXPECT_FALSE(manager.installed()) << "the stage is held weakly";
    EXPECT_FALSE(TapGesture::create(std::make_shared<display::DisplayObjectContainer>()).ok());
}

TEST_F(GestureTest, TheMouseOnTheStageDrivesThemThroughTheDisplayList) {
    // A picture inside the area takes the press; the touch bubbles up to the area's recognisers.
    auto picture = display::Image::create(display::Texture::fromColor(100, 100, 0xFF0000));
    picture->setPosition(50, 50);
    area->addChild(picture);

    clock->advance(10);
    // Inside the picture, which covers 50 to 150 on both axes. The next move has gone only 10
    // pixels at 0.2 a millisecond, and the one to x 40 makes it 40 to the left, which is
    // recognised. That point lies outside the picture, yet the touch stays with the object it
    // began on.
    stage->handleMouse(80, 80, display::MouseAction::Down);
    clock->advance(50);
    stage->handleMouse(70, 82, display::MouseAction::Move);
    clock->advance(50);
    stage->handleMouse(40, 84, display::MouseAction::Move);
    clock->advance(20);
    stage->handleMouse(30, 84, display::MouseAction::Up);
    EXPECT_EQ(swipes, (std::vector<std::pair<double, double>>{{-40, 0}}));

    clock->advance(500);
    // Off the picture, so the fixture's quad takes it: an alpha of 0 does not stop an object from
    // being touched.
    stage->tap(300, 200);
    EXPECT_EQ(taps, 1);

    // Mouse moves without a button are hovers, which make nothing.
    for (int x = 0; x < 200; x += 20) {
        clock->advance(5);
        stage->handleMouse(x, 100, display::MouseAction::Move);
    }
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(swipes.size(), 1u);
}

TEST_F(GestureTest, TouchesOutsideTheTargetAreNotItsOwn) {
    auto other = display::Quad::create(100, 100);
    stage->addChild(other);  // on top of the area
    clock->advance(10);
    stage->tap(50, 50);
    // 50 pixels in 50 ms would be a swipe if the area saw it. The touch belongs to the quad on
    // top, whose parent is the stage, so it bubbles past the area.
    stage->dispatchTouch(B, 20, 20);
    clock->advance(50);
    stage->dispatchTouch(M, 70, 20);
    stage->dispatchTouch(E, 70, 20);
    EXPECT_EQ(taps, 0);
    EXPECT_TRUE(swipes.empty());
}

TEST_F(GestureTest, ADisabledRecogniserDropsItsTouchesAndComesBackClean) {
    tap->setEnabled(false);
    swipe->setEnabled(false);
    // play() counts its times from the present clock, so scripts can follow one another without
    // adding up offsets.
    play({{0, B, 100, 100}, {100, E, 100, 100}});
    play({{0, B, 100, 100}, {100, M, 140, 100}, {120, E, 140, 100}});
    EXPECT_EQ(taps, 0);
    EXPECT_TRUE(swipes.empty());

    // Disabled mid-touch: the touch is forgotten, not finished later.
    tap->setEnabled(true);
    play({{0, B, 100, 100}});
    // The finger is still down. Switching off and on again must drop the began touch, so the lift
    // 50 ms later has no beginning to pair with.
    tap->setEnabled(false);
    tap->setEnabled(true);
    play({{50, E, 100, 100}});
    EXPECT_EQ(taps, 0);
    play({{0, B, 100, 100}, {100, E, 100, 100}});
    EXPECT_EQ(taps, 1);
}

TEST_F(GestureTest, DisposedOrDroppedRecognisersStopListening) {
    tap->dispose();
    play({{0, B, 100, 100}, {100, E, 100, 100}});
    EXPECT_EQ(taps, 0);
    EXPECT_TRUE(TapGesture::create(area).ok()) << "the target takes new recognisers";

    // The fixture holds the only owning pointer, so reset() must destroy the recogniser at once; a
    // listener on the area that owned it would keep it alive.
    std::weak_ptr<SwipeGesture> weak = swipe;
    swipe.reset();
    EXPECT_TRUE(weak.expired()) << "the target does not keep its recognisers alive";
    play({{0, B, 100, 100}, {100, M, 140, 100}, {120, E, 140, 100}});
    EXPECT_TRUE(swipes.empty());
}

// A touch area that makes its recognisers in its own constructor, as the app's touch catchers do.
class TouchArea : public display::DisplayObjectContainer {
public:
    TouchArea() {
        addChild(display::Quad::create(400, 300));
        // No shared_ptr owns the object yet while its constructor runs, so shared_from_this()
        // would throw here; create() is given the raw pointer instead.
        auto made = TapGesture::create(this);
        if (made.ok()) tap = made.value();
        tap->onRecognized.add([this](const TapGesture&) { ++taps; });
    }
    std::shared_ptr<TapGesture> tap;
    int taps = 0;
};

TEST_F(GestureTest, ATargetMayMakeItsRecognisersInItsConstructorAndGoFirst) {
    auto own = std::make_shared<TouchArea>();
    ASSERT_NE(own->tap, nullptr);
    stage->addChild(own);
    clock->advance(10);
    stage->tap(200, 150);
    EXPECT_EQ(own->taps, 1);
    EXPECT_EQ(own->tap->target(), own.get());

    // Outliving its target, a recogniser knows it is gone.
    own->removeFromParent();
    // The area was the recogniser's only owner, so a second pointer is needed to look at it once
    // the area is gone.
    std::shared_ptr<TapGesture> kept = own->tap;
    own.reset();
    EXPECT_EQ(kept->target(), nullptr);
    // Unlike the area above, this one is still owned by the fixture; disposing it is enough to
    // detach the swipe.
    area->dispose();
    EXPECT_EQ(swipe->target(), nullptr) << "a disposed target drops its listeners";
}

TEST_F(GestureTest, AListenerMayDropTheRecogniserThatCalledIt) {
    // The owner of a touch area tears it down on the tap it was waiting for.
    tap->onRecognized.add([this](const TapGesture&) {
        // Releases the last owning pointer while the recogniser is still announcing the tap, and
        // then disposes its target. The recogniser has to last until its listeners have returned.
        // The fixture's counting listener was added earlier, and its count must stand.
        tap.reset();
        swipe.reset();
        area->removeFromParent(true);
    });
    play({{0, B, 100, 100}, {100, E, 100, 100}});
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(tap, nullptr);
}

}  // namespace
}  // namespace pf::gesture
