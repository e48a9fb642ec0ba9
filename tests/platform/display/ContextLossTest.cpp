/*
 * Checks what reaches the screen once the GL context is gone. One test recreates the context
 * through the stage and swaps in new textures from the event handler; the other drops and restores
 * it on the renderer and replaces nothing. Both judge by pixels read back after a draw.
 */
#include <gtest/gtest.h>

#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/RenderTexture.h"
#include "tests/platform/display/RenderFixture.h"

namespace pf::display {
namespace {

class ContextLoss : public RenderFixture {};

TEST_F(ContextLoss, TexturesGoTheEventComesAndANewTextureDraws) {
    auto texture = quarters();
    auto cached = RenderTexture::create(10, 10, true, 1);
    auto source = Quad::create(10, 10, 0x00FF00);
    ASSERT_TRUE(cached->draw(*source).ok());
    auto image = Image::create(texture);
    image->setSmoothing(false);
    auto cachedImage = Image::create(cached);
    cachedImage->setX(50);
    stage->addChild(image);
    stage->addChild(cachedImage);
    draw();
    ASSERT_TRUE(is(2, 2, 0xFF0000));
    ASSERT_TRUE(is(55, 5, 0x00FF00));

    // The cache's part: on the event, make its textures again.
    int events = 0;
    int signals = 0;
    bool texturesGoneWhenTold = false;
    stage->addEventListener(events::kContextCreated, [&](pf::core::Event&) {
        ++events;
        // Read before the replacements below, so it shows the old textures were already invalid
        // when the event arrived.
        texturesGoneWhenTold = !texture->valid() && !cached->valid();
        image->setTexture(quarters());
        auto again = RenderTexture::create(10, 10, true, 1);
        // A failed ASSERT here leaves only the lambda; the test body goes on.
        ASSERT_TRUE(again->draw(*source).ok());
        cachedImage->setTexture(again);
    });
    stage->onContextCreated.add([&] { ++signals; });

    stage->recreateContext(gl->renderer());
    EXPECT_EQ(events, 1);
    EXPECT_EQ(signals, 1);
    EXPECT_TRUE(texturesGoneWhenTold);
    EXPECT_FALSE(texture->valid());
    EXPECT_FALSE(cached->draw(*source).ok());

    draw();
    EXPECT_TRUE(is(2, 2, 0xFF0000));
    EXPECT_TRUE(is(55, 5, 0x00FF00));
}

TEST_F(ContextLoss, ALostTextureDrawsNothing) {
    auto image = Image::create(quarters());
    stage->addChild(image);
    // Covers only the image's corner: (2, 2) must be blue, while (10, 10), in the image's white
    // quarter, must stay stage black.
    stage->addChild(Quad::create(5, 5, 0x0000FF));
    gl->renderer().loseContext();
    gl->renderer().restoreContext();
    draw();
    EXPECT_TRUE(is(10, 10, 0x000000));
    EXPECT_TRUE(is(2, 2, 0x0000FF));  // plain colour still draws
}

}  // namespace
}  // namespace pf::display
