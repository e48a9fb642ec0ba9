/*
 * Draws display objects into an offscreen texture and checks what it holds, either by showing it
 * through an image on the stage or by reading its pixels back. Drawing takes effect at once and
 * returns a result, which the tests check before relying on the content. Whether earlier content
 * survives the next draw depends on the persistent flag given at creation.
 */
#include "platform/display/RenderTexture.h"

#include <gtest/gtest.h>

#include "platform/display/Canvas.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "tests/platform/display/RenderFixture.h"

namespace pf::display {
namespace {

class RenderTextureRender : public RenderFixture {};

// Red fills the left half of the texture and green the right. Shown at (50, 50) they cover x 50 to
// 70 and 70 to 90, so (95, 55) is past the texture and stays black.
TEST_F(RenderTextureRender, DrawnObjectsShowThroughAnImage) {
    auto texture = RenderTexture::create(40, 20, true, 1);
    auto red = Quad::create(20, 20, 0xFF0000);
    auto green = Quad::create(20, 20, 0x00FF00);
    green->setX(20);  // the object's own transform places it in the texture
    ASSERT_TRUE(texture->draw(*red).ok());
    ASSERT_TRUE(texture->draw(*green).ok());
    auto image = Image::create(texture);
    image->setPosition(50, 50);
    stage->addChild(image);
    draw();
    EXPECT_TRUE(is(55, 55, 0xFF0000));
    EXPECT_TRUE(is(85, 65, 0x00FF00));  // persistent: the first draw is still there
    EXPECT_TRUE(is(95, 55, 0x000000));
}

// The same two draws as in the persistent case, but the second starts from an empty texture, so
// the red half must be gone when the pixels are read back.
TEST_F(RenderTextureRender, NotPersistentClearsBeforeEachDraw) {
    auto texture = RenderTexture::create(40, 20, false, 1);
    auto red = Quad::create(20, 20, 0xFF0000);
    auto green = Quad::create(20, 20, 0x00FF00);
    green->setX(20);
    ASSERT_TRUE(texture->draw(*red).ok());
    ASSERT_TRUE(texture->draw(*green).ok());
    const auto px = texture->readPixels();
    EXPECT_TRUE(velloran::test::pixelAt(px, 40, 5, 5).near(velloran::test::rgb(0, 0)));
    EXPECT_TRUE(velloran::test::pixelAt(px, 40, 25, 5).near(velloran::test::rgb(0x00FF00)));
}

TEST_F(RenderTextureRender, ScaleGivesMorePixelsForTheSamePoints) {
    auto texture = RenderTexture::create(10, 5, true, 2);
    EXPECT_DOUBLE_EQ(texture->width(), 10);
    EXPECT_DOUBLE_EQ(texture->nativeWidth(), 20);
    auto q = Quad::create(5, 5, 0xFFFFFF);
    ASSERT_TRUE(texture->draw(*q).ok());
    // Pixels come back at native size, so rows are 20 wide, not 10. The quad's 5 points are 10
    // pixels: x = 9 is the last one covered and 11 is outside.
    const auto px = texture->readPixels();
    EXPECT_TRUE(velloran::test::pixelAt(px, 20, 9, 9).near(velloran::test::rgb(0xFFFFFF)));
    EXPECT_TRUE(velloran::test::pixelAt(px, 20, 11, 9).near(velloran::test::rgb(0, 0)));
}

// The circle mask has to apply in a texture as it does on the stage, and what it cuts away must
// leave the earlier clear colour untouched, as at (2, 2).
TEST_F(RenderTextureRender, MasksWorkInsideAndClearFills) {
    auto texture = RenderTexture::create(40, 40, true, 1);
    ASSERT_TRUE(texture->clear(0x0000FF, 1).ok());
    auto q = Quad::create(40, 40, 0xFFFFFF);
    q->setCircleMask(20, 20, 10);
    ASSERT_TRUE(texture->draw(*q).ok());
    const auto px = texture->readPixels();
    EXPECT_TRUE(velloran::test::pixelAt(px, 40, 20, 20).near(velloran::test::rgb(0xFFFFFF)));
    EXPECT_TRUE(velloran::test::pixelAt(px, 40, 2, 2).near(velloran::test::rgb(0x0000FF)));
}

// Drawing into a texture switches the render target in the middle of a stage frame. Both what was
// drawn before the switch (red) and what comes after it (the image) must still reach the screen.
TEST_F(RenderTextureRender, DrawingDuringAFrameKeepsTheFrame) {
    auto texture = RenderTexture::create(10, 10, true, 1);
    auto source = Quad::create(10, 10, 0x00FF00);
    auto before = Quad::create(10, 10, 0xFF0000);
    stage->addChild(before);
    stage->addEventListener(events::kEnterFrame, [&](pf::core::Event&) {});
    // Draw into the texture between the stage's quads, as a cache filling itself while the frame is drawn.
    class Drawer : public DisplayObject {
    public:
        Drawer(std::shared_ptr<RenderTexture> t, std::shared_ptr<Quad> s)
            : t_(std::move(t)), s_(std::move(s)) {}
        // Puts nothing on the stage itself; it only fills the texture and keeps the outcome for
        // the test to check after the frame.
        void render(Painter&) override { ok = t_->draw(*s_).ok(); }
        bool ok = false;

    private:
        std::shared_ptr<RenderTexture> t_;
        std::shared_ptr<Quad> s_;
    };
    auto drawer = std::make_shared<Drawer>(texture, source);
    // Has to come before the image in the child order, so that the texture is already filled when
    // the image samples it in the same frame.
    stage->addChild(drawer);
    auto image = Image::create(texture);
    image->setX(20);
    stage->addChild(image);
    draw();
    EXPECT_TRUE(drawer->ok);
    EXPECT_TRUE(is(5, 5, 0xFF0000));
    EXPECT_TRUE(is(25, 5, 0x00FF00));
}

TEST_F(RenderTextureRender, DisposedTextureRefusesToDraw) {
    auto texture = RenderTexture::create(10, 10);
    int signals = 0;
    texture->onDisposed.add([&] { ++signals; });
    texture->dispose();
    auto q = Quad::create(5, 5);
    EXPECT_FALSE(texture->draw(*q).ok());
    // Counted after the refused draw as well, so that draw must not signal a second time.
    EXPECT_EQ(signals, 1);
}

}  // namespace
}  // namespace pf::display
