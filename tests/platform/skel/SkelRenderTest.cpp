/*
 * Draws one armature into real frames and checks the pixels, at two texture scales and with slots
 * hidden, shown or used as a mask. Each test gets its armature from cherryAt, puts its display on
 * the inherited stage, calls draw and then samples the frame, so a pixel check describes the last
 * draw, not the current scene.
 */
#include <gtest/gtest.h>

#include "platform/display/Quad.h"
#include "platform/display/RenderTexture.h"
#include "platform/display/Sprite.h"
#include "platform/display/Texture.h"
#include "tests/platform/display/RenderFixture.h"
#include "tests/platform/skel/SkelFixture.h"

namespace pf::skel::test {
namespace {

class SkelRenderTest : public display::RenderFixture {
protected:
    // Each call replaces the factory member, so one test can compare scales; the scale is set
    // before the bundle is parsed.
    std::shared_ptr<Armature> cherryAt(double textureScale) {
        factory = Factory::create(clock);
        factory->setTextureScale(textureScale);
        EXPECT_TRUE(factory->parse(testBundle()).ok());
        return factory->buildArmature("symbols/cherry");
    }
    // Pixels of the frame that are not the black stage.
    int litPixels() const {
        int n = 0;
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) {
                const auto c = at(x, y);
                // The sum must pass 30, so a near-black (10, 10, 10) is not counted, while the
                // face colour 0x1B1446 sums to 117 and is.
                if (c.r + c.g + c.b > 30) ++n;
            }
        }
        return n;
    }
    pf::anim::FrameClock clock;
    std::shared_ptr<Factory> factory;
};

TEST_F(SkelRenderTest, TheSameSizeInPointsWithMorePixelsAtAHigherTextureScale) {
    struct Drawn {
        int lit;
        int renderPixels;
        int renderLit;
    };
    std::vector<Drawn> drawn;
    for (double scale : {1.0, 2.0}) {
        auto cherry = cherryAt(scale);
        ASSERT_NE(cherry, nullptr);
        cherry->display()->setPosition(40, 15);
        stage->addChild(cherry->display());
        draw();
        EXPECT_TRUE(is(40 + 20, 15 + 20, 0x1B1446, 8)) << "the symbol's dark face at scale " << scale;
        EXPECT_TRUE(is(40 + 130, 15 + 60, 0x000000)) << "nothing right of its 120 points";
        EXPECT_NEAR(cherry->display()->width(), 120, 1e-9);

        // Drawn into a texture at its own scale, as the texture cache does: more pixels.
        auto target = display::RenderTexture::create(120, 120, true, scale);
        cherry->display()->setPosition(0, 0);
        ASSERT_TRUE(target->draw(*cherry->display()).ok());
        const auto pixels = target->readPixels();
        int renderLit = 0;
        // Every fourth byte from index 3 is a pixel's alpha, so this counts pixels more than half
        // opaque.
        for (std::size_t i = 3; i < pixels.size(); i += 4) renderLit += pixels[i] > 128 ? 1 : 0;
        drawn.push_back({litPixels(), static_cast<int>(pixels.size() / 4), renderLit});
        target->dispose();
        cherry->display()->removeFromParent();
        cherry->dispose();
        factory->dispose();
    }
    EXPECT_NEAR(drawn[0].lit, drawn[1].lit, drawn[0].lit * 0.02) << "the same footprint on the stage";
    EXPECT_EQ(drawn[0].renderPixels, 120 * 120);
    EXPECT_EQ(drawn[1].renderPixels, 240 * 240);
    // Doubling the scale doubles both sides, 14400 pixels against 57600, so the covered area grows
    // fourfold; the slack lets edge pixels differ.
    EXPECT_NEAR(drawn[1].renderLit, 4.0 * drawn[0].renderLit, drawn[0].renderLit * 0.1);
    EXPECT_GT(drawn[0].renderLit, 120 * 120 * 9 / 10) << "the face covers nearly all of its box";
}

TEST_F(SkelRenderTest, HiddenSlotsAreNotDrawnAndMaskedObjectsShowOnlyInsideTheSlot) {
    auto cherry = cherryAt(1.0);
    stage->addChild(cherry->display());
    cherry->getSlot("Color")->hide();
    cherry->getSlot("Hit")->show();
    draw();
    EXPECT_TRUE(is(60, 60, 0x000000)) << "the face is hidden, the frame inside it is empty";
    EXPECT_TRUE(is(3, 60, 0xFFE066, 40)) << "the highlight frame's outline";

    // A slot display masks another object.
    auto quad = display::Quad::create(W, H, 0x00FF00);
    stage->addChild(quad);
    cherry->getSlot("Hit")->hide();
    cherry->getSlot("Color")->show();
    quad->setMask(cherry->getSlot("Color")->display());
    draw();
    EXPECT_TRUE(is(60, 60, 0x00FF00)) << "inside the mask";
    // The quad fills the stage, so black at x = 170, past the symbol's 120 points, can only come
    // from the mask.
    EXPECT_TRUE(is(170, 60, 0x000000)) << "outside the mask";
    quad->setMask(nullptr);
}

}  // namespace
}  // namespace pf::skel::test
