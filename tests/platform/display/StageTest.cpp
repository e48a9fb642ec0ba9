/*
 * Checks the stage without drawing anything: how it fits into a drawable, how a time step reaches
 * listeners, and which stage counts as current. The stages are local to their tests, since a live
 * stage also determines the global current stage and content scale.
 */
#include "platform/display/Stage.h"

#include <gtest/gtest.h>

#include "platform/display/Texture.h"

namespace pf::display {
namespace {

// The smaller of the two ratios sets the scale and the rest is split evenly into bars. For 1600 x
// 768 the ratios are 1.5625 and 1, so the scale is 1 and x = (1600 - 1024) / 2 = 288.
TEST(Stage, ViewportIsTheLargestCentredFit) {
    struct Case {
        const char* name;
        int drawableWidth;
        int drawableHeight;
        gfx::PixelRect want;
        double scale;
    };
    const Case cases[] = {
        {"same size", 1024, 768, {0, 0, 1024, 768}, 1},
        {"twice the size", 2048, 1536, {0, 0, 2048, 1536}, 2},
        {"wider window: bars left and right", 1600, 768, {288, 0, 1024, 768}, 1},
        {"taller window: bars above and below", 1024, 1000, {0, 116, 1024, 768}, 1},
    };
    for (const Case& c : cases) {
        Stage stage(1024, 768);
        stage.setDrawableSize(c.drawableWidth, c.drawableHeight);
        EXPECT_EQ(stage.viewPort().x, c.want.x) << c.name;
        EXPECT_EQ(stage.viewPort().y, c.want.y) << c.name;
        EXPECT_EQ(stage.viewPort().width, c.want.width) << c.name;
        EXPECT_EQ(stage.viewPort().height, c.want.height) << c.name;
        EXPECT_DOUBLE_EQ(stage.contentScaleFactor(), c.scale) << c.name;
        EXPECT_DOUBLE_EQ(contentScaleFactor(), c.scale) << c.name;  // what textures of scale -1 take
    }
}

TEST(Stage, FrameEventCarriesTheElapsedTime) {
    auto stage = std::make_shared<Stage>(100, 100);
    double fromEvent = 0;
    double fromSignal = 0;
    stage->addEventListener(events::kEnterFrame, [&](pf::core::Event& e) {
        fromEvent += static_cast<EnterFrameEvent&>(e).passedTime;
    });
    stage->onEnterFrame.add([&](double seconds) { fromSignal += seconds; });
    stage->advanceTime(0.016);
    stage->advanceTime(0.034);
    EXPECT_DOUBLE_EQ(fromEvent, 0.05);
    EXPECT_DOUBLE_EQ(fromSignal, 0.05);
}

TEST(Stage, CurrentIsTheLiveStage) {
    {
        Stage stage(10, 10);
        EXPECT_EQ(Stage::current(), &stage);
    }
    EXPECT_EQ(Stage::current(), nullptr);
}

}  // namespace
}  // namespace pf::display
