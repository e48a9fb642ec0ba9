/*
 * Builds small display trees on the fixture's stage, draws them and checks the result in pixels or
 * in draw statistics. The tests place objects so that expected edges can be worked out by hand,
 * then sample just inside and just outside them; black means that nothing was drawn there. Between
 * them they cover how transforms, alpha, clips, masks and filters pass from parent to child, how
 * textures are sampled, and how much is batched into one draw call. Tests that loop over a table
 * reuse one stage, so each round has to empty it before adding its own objects.
 */
#include <gtest/gtest.h>

#include <functional>
#include <numbers>

#include "platform/display/Canvas.h"
#include "platform/display/ColorMatrixFilter.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/gfx/Bitmap.h"
#include "tests/platform/display/RenderFixture.h"

namespace pf::display {
namespace {

class Render : public RenderFixture {};

// Works out where a 20 x 10 quad must land. The turned case rotates about its centre (100, 75), so
// it becomes 10 wide and 20 tall and covers x 95 to 105, y 65 to 85: (100, 66) is red while (108,
// 75), which the unturned quad would cover, is black.
TEST_F(Render, TransformsAndPivots) {
    struct Case {
        const char* name;
        double x, y, scale, rotation, pivotX, pivotY;
        // Sample points lie close to the expected edges, so that a shift of a few pixels fails the
        // case. For "placed" the left edge is at x = 30, with 31 expected red and 29 black.
        std::vector<std::pair<int, int>> inside;
        std::vector<std::pair<int, int>> outside;
    };
    // A red quad 20 x 10 in every case.
    const Case cases[] = {
        {"placed", 30, 40, 1, 0, 0, 0, {{31, 41}, {49, 49}}, {{29, 41}, {51, 45}, {35, 51}}},
        {"scaled", 30, 40, 2, 0, 0, 0, {{31, 41}, {69, 59}}, {{71, 45}, {45, 61}}},
        {"pivot lands on the position", 100, 75, 1, 0, 10, 5, {{91, 71}, {109, 79}}, {{89, 75}, {111, 75}}},
        {"quarter turn about its centre",
         100,
         75,
         1,
         std::numbers::pi / 2,
         10,
         5,
         {{100, 66}, {100, 84}, {96, 75}},
         {{108, 75}, {100, 64}, {100, 86}}},
    };
    for (const Case& c : cases) {
        // Without this the quad of the previous case would stay on the stage and colour points
        // that this case expects to be black.
        stage->removeChildren();
        auto q = Quad::create(20, 10, 0xFF0000);
        q->setPosition(c.x, c.y);
        q->setScale(c.scale);
        q->setRotation(c.rotation);
        q->setPivotX(c.pivotX);
        q->setPivotY(c.pivotY);
        stage->addChild(q);
        draw();
        for (auto [x, y] : c.inside) EXPECT_TRUE(is(x, y, 0xFF0000)) << c.name;
        for (auto [x, y] : c.outside) EXPECT_TRUE(is(x, y, 0x000000)) << c.name;
    }
}

// The parent's scale has to apply to the child's offset as well as to its size. If the offset of
// 10 were left unscaled, the square would begin at x = 60 and the black sample at (69, 55) would
// turn green.
TEST_F(Render, NestedTransformsCompose) {
    auto outer = Sprite::create();
    outer->setPosition(50, 50);
    outer->setScale(2);
    auto inner = Sprite::create();
    inner->setPosition(10, 0);
    outer->addChild(inner);
    inner->addChild(Quad::create(5, 5, 0x00FF00));
    stage->addChild(outer);
    draw();
    EXPECT_TRUE(is(71, 51, 0x00FF00));  // (50 + 2 * 10, 50) .. +10
    EXPECT_TRUE(is(79, 59, 0x00FF00));
    EXPECT_TRUE(is(69, 55, 0x000000));
    EXPECT_TRUE(is(81, 55, 0x000000));
}

// Alpha of parent and child multiply. White over the black background then shows the product
// directly as grey: 0.5 * 0.5 * 255 is 63.75, hence 64.
TEST_F(Render, AlphaMultipliesDownTheTree) {
    struct Case {
        const char* name;
        double parentAlpha;
        double childAlpha;
        int grey;
    };
    const Case cases[] = {
        {"opaque", 1, 1, 255}, {"half", 1, 0.5, 128}, {"half of half", 0.5, 0.5, 64}, {"invisible", 1, 0, 0}};
    for (const Case& c : cases) {
        stage->removeChildren();
        auto parent = Sprite::create();
        parent->setAlpha(c.parentAlpha);
        auto q = Quad::create(20, 20, 0xFFFFFF);
        q->setAlpha(c.childAlpha);
        parent->addChild(q);
        stage->addChild(parent);
        draw();
        // A tolerance of 2 absorbs rounding, since 0.5 * 255 is 127.5 and may end up on either
        // side.
        EXPECT_NEAR(at(10, 10).r, c.grey, 2) << c.name;
    }
}

TEST_F(Render, InvisibleObjectsAreNotDrawn) {
    auto q = Quad::create(20, 20, 0xFFFFFF);
    q->setVisible(false);
    stage->addChild(q);
    draw();
    EXPECT_TRUE(is(10, 10, 0x000000));
}

// The clip rectangle is in the sprite's own space. With the box at (20, 20), a clip at (10, 10) of
// 30 x 20 shows x 30 to 60 and y 30 to 50 of the stage.
TEST_F(Render, ClipRectCutsChildrenAndCanChange) {
    auto box = Sprite::create();
    box->setPosition(20, 20);
    box->addChild(Quad::create(100, 100, 0x0000FF));
    box->setClipRect(Rectangle{10, 10, 30, 20});
    stage->addChild(box);
    draw();
    EXPECT_TRUE(is(31, 31, 0x0000FF));
    EXPECT_TRUE(is(59, 49, 0x0000FF));
    EXPECT_TRUE(is(29, 35, 0x000000));
    EXPECT_TRUE(is(61, 35, 0x000000));
    EXPECT_TRUE(is(45, 51, 0x000000));

    // Replacing the clip after a frame has been drawn must take effect in the next one. The
    // visible part moves to 20..30 both ways, so (25, 25) appears and (45, 45), which lay within
    // the first clip, goes black.
    box->setClipRect(Rectangle{0, 0, 10, 10});
    draw();
    EXPECT_TRUE(is(25, 25, 0x0000FF));
    EXPECT_TRUE(is(45, 45, 0x000000));
}

// The inner clip may only narrow the outer one. 0..60 and 40..100 leave 40..60: (30, 30) lies in
// the outer clip alone and (70, 70) in the inner alone, so both stay black.
TEST_F(Render, NestedClipsIntersect) {
    auto outer = Sprite::create();
    outer->setClipRect(Rectangle{0, 0, 60, 60});
    auto inner = Sprite::create();
    inner->setClipRect(Rectangle{40, 40, 60, 60});
    inner->addChild(Quad::create(200, 150, 0xFFFFFF));
    outer->addChild(inner);
    stage->addChild(outer);
    draw();
    EXPECT_TRUE(is(50, 50, 0xFFFFFF));
    EXPECT_TRUE(is(30, 30, 0x000000));
    EXPECT_TRUE(is(70, 70, 0x000000));
}

// The same mask object is read in a different space depending on whether it has a place in the
// display list, so both ways run through the same checks with different expected bounds.
TEST_F(Render, ObjectMaskInTheListAndFree) {
    for (bool inList : {false, true}) {
        stage->removeChildren();
        auto content = Sprite::create();
        content->setPosition(20, 20);
        content->addChild(Quad::create(100, 100, 0xFF0000));
        auto mask = Quad::create(20, 20);
        mask->setPosition(10, 10);  // in the content's space when free; in the stage's when in the list
        if (inList) stage->addChild(mask);
        content->setMask(mask);
        stage->addChild(content);
        draw();
        // free: the mask sits at (30, 30) of the stage; in the list at (10, 10), where only 20..30 has
        // content
        const char* what = inList ? "in list" : "free";
        // Bounds of the visible square, equal in x and y. Free: 20 + 10 = 30, up to 50. In the
        // list: the mask covers 10..30 but the content only starts at 20, leaving 20..30.
        const int lo = inList ? 20 : 30;
        const int hi = inList ? 30 : 50;
        EXPECT_TRUE(is(lo + 1, lo + 1, 0xFF0000)) << what;
        EXPECT_TRUE(is(hi - 2, hi - 2, 0xFF0000)) << what;
        EXPECT_TRUE(is(hi + 2, lo + 5, 0x000000)) << what;
        EXPECT_TRUE(is(70, 70, 0x000000)) << what;
        // a mask in the list is not drawn itself (it is white)
        EXPECT_TRUE(is(12, 12, 0x000000)) << what;
    }
}

// Centre and radius are in the quad's space, so the circle sits at (50 + 50, 25 + 50) = (100, 75)
// and reaches x = 130. The point (76, 51) is 24 away on both axes, about 34 in a straight line, so
// it is outside the radius of 30 although inside the bounding box.
TEST_F(Render, CircleMask) {
    auto q = Quad::create(100, 100, 0x00FF00);
    q->setPosition(50, 25);
    q->setCircleMask(50, 50, 30);
    stage->addChild(q);
    draw();
    EXPECT_TRUE(is(100, 75, 0x00FF00));  // centre
    EXPECT_TRUE(is(127, 75, 0x00FF00));  // just inside the right edge
    EXPECT_TRUE(is(133, 75, 0x000000));  // just outside
    EXPECT_TRUE(is(76, 51, 0x000000));   // corner of the circle's box, outside the circle
}

// A masked child inside a masked parent shows only where both masks overlap, and ending the masks
// must restore unmasked drawing for later siblings.
TEST_F(Render, NestedMasksIntersectAndUnwind) {
    auto outer = Sprite::create();
    outer->setCircleMask(60, 60, 40);
    auto inner = Quad::create(200, 150, 0xFFFFFF);
    inner->setMask(Quad::create(60, 200));  // x < 60
    outer->addChild(inner);
    stage->addChild(outer);
    auto after = Quad::create(20, 20, 0x0000FF);  // drawn after both masks are gone
    // Placed outside both masks on purpose: if either were still in force when this quad is drawn,
    // its blue would be missing at (180, 130).
    after->setPosition(170, 120);
    stage->addChild(after);
    draw();
    EXPECT_TRUE(is(50, 60, 0xFFFFFF));   // in both
    EXPECT_TRUE(is(80, 60, 0x000000));   // in the circle only
    EXPECT_TRUE(is(10, 140, 0x000000));  // in the bar only
    EXPECT_TRUE(is(180, 130, 0x0000FF));
}

// Checks which masking path is taken as well as the picture. Upright rectangles need no stencil
// mask and a single draw call; a turned rectangle or a textured mask counts one stencil mask and
// three draw calls. A change that sends plain rectangles through the stencil would keep the pixels
// right but fail here.
TEST_F(Render, RectangleMasksClipWithAScissorWhereTheyStandStraight) {
    // A red field under a free 40 x 40 mask centred on (100, 75); turned 45 degrees, the mask is a
    // diamond and needs the stencil.
    const auto quadMask = [] {
        auto m = Quad::create(40, 40);
        m->setPosition(-20, -20);
        return std::shared_ptr<DisplayObject>(m);
    };
    const auto canvasRect = [] {
        auto m = std::make_shared<Canvas>();
        m->drawRectangle(-20, -20, 40, 40);
        return std::shared_ptr<DisplayObject>(m);
    };
    const auto imageMask = [] {
        auto m = Image::create(Texture::fromColor(40, 40, 0xFFFFFF));
        m->setPosition(-20, -20);
        return std::shared_ptr<DisplayObject>(m);
    };
    struct Case {
        const char* name;
        // A factory rather than a finished object, so that a case builds its own mask only when it
        // runs.
        std::function<std::shared_ptr<DisplayObject>()> mask;
        double rotation;
        int stencilMasks;
        int drawCalls;
    };
    // The image case is not turned and still expects the stencil: a texture may have transparent
    // texels, so its outline alone does not say what is masked.
    const Case cases[] = {
        {"quad", quadMask, 0, 0, 1},
        {"canvas rectangle", canvasRect, 0, 0, 1},
        {"quad turned a quarter of pi", quadMask, std::numbers::pi / 4, 1, 3},
        {"textured image masks by its texels", imageMask, 0, 1, 3},
    };
    for (const Case& c : cases) {
        stage->removeChildren();
        auto content = Sprite::create();
        content->setPosition(100, 75);
        // The mask is free and therefore lives in the content's space, so turning the content
        // turns the mask with it.
        content->setRotation(c.rotation);
        auto field = Quad::create(200, 200, 0xFF0000);
        field->setPosition(-100, -100);
        content->addChild(field);
        content->setMask(c.mask());
        stage->addChild(content);
        draw();
        const bool turned = c.rotation != 0;
        EXPECT_EQ(gl->renderer().lastFrameStats().stencilMasks, c.stencilMasks) << c.name;
        EXPECT_EQ(drawCalls(), c.drawCalls) << c.name;
        EXPECT_TRUE(is(100, 75, 0xFF0000)) << c.name;
        // The offset from the centre is (-19, 19). That is within the upright square's 20, but in
        // the diamond the two distances may add up to about 28.3 at most, and here they make 38.
        EXPECT_TRUE(is(81, 94, turned ? 0x000000 : 0xFF0000)) << c.name;   // a corner of the square
        // The diamond's tips are 20 * sqrt(2), about 28.3, from the centre, so x = 125 is inside
        // it, while the upright square ends at x = 120.
        EXPECT_TRUE(is(125, 75, turned ? 0xFF0000 : 0x000000)) << c.name;  // a tip of the diamond
        EXPECT_TRUE(is(100, 125, 0x000000)) << c.name;
    }
}

TEST_F(Render, ColourMatrixBrightnessAndTint) {
    struct Case {
        const char* name;
        uint32_t quadColor;
        std::function<void(ColorMatrixFilter&)> setUp;
        uint32_t want;
    };
    // Brightness is an offset in units of the full range: 0x80 is 128, and 0.25 * 255 adds about
    // 64, giving 192 or 0xC0. A half tint of white with red keeps red at 255 and brings green and
    // blue halfway down, to 0x80. The results are compared with a tolerance of 4.
    const Case cases[] = {
        {"brighter", 0x808080, [](ColorMatrixFilter& f) { f.adjustBrightness(0.25); }, 0xC0C0C0},
        {"darker", 0x808080, [](ColorMatrixFilter& f) { f.adjustBrightness(-0.5); }, 0x000000},
        {"full tint", 0xFFFFFF, [](ColorMatrixFilter& f) { f.tint(0x004DA6); }, 0x004DA6},
        {"half tint", 0xFFFFFF, [](ColorMatrixFilter& f) { f.tint(0xFF0000, 0.5); }, 0xFF8080},
        {"disposed filter does nothing", 0x808080,
         [](ColorMatrixFilter& f) {
             f.adjustBrightness(0.25);
             // Disposed after an adjustment, so that the unchanged grey proves the earlier
             // brightness is dropped too and not merely that an empty filter has no effect.
             f.dispose();
         },
         0x808080},
    };
    for (const Case& c : cases) {
        stage->removeChildren();
        auto q = Quad::create(20, 20, c.quadColor);
        auto filter = std::make_shared<ColorMatrixFilter>();
        c.setUp(*filter);
        q->setFilter(filter);
        stage->addChild(q);
        draw();
        EXPECT_TRUE(is(10, 10, c.want, 4)) << c.name;
    }
}

// The order of concatenation matters. Child first: white tinted red is (255, 0, 0), and adding
// half the range gives 0xFF8080. Parent first would brighten the white and then tint it to pure
// red.
TEST_F(Render, FiltersOfParentAndChildConcatenate) {
    auto parent = Sprite::create();
    auto parentFilter = std::make_shared<ColorMatrixFilter>();
    parentFilter->adjustBrightness(0.5);
    parent->setFilter(parentFilter);
    auto child = Quad::create(20, 20, 0xFFFFFF);
    auto childFilter = std::make_shared<ColorMatrixFilter>();
    childFilter->tint(0xFF0000);
    child->setFilter(childFilter);
    parent->addChild(child);
    auto plain = Quad::create(20, 20, 0x202020);  // after the parent: its filter no longer applies
    plain->setPosition(40, 0);
    stage->addChild(parent);
    stage->addChild(plain);
    draw();
    EXPECT_TRUE(is(10, 10, 0xFF8080, 4));  // tinted red first, then brightened
    EXPECT_TRUE(is(50, 10, 0x202020));
}

// The first image is doubled, so each 8 px quarter covers 16 points from (10, 10) on. The second
// keeps its size and multiplies its texels by the colour, which leaves white as red and turns
// green black.
TEST_F(Render, ImagesTintAndSample) {
    auto image = Image::create(quarters());
    image->setPosition(10, 10);
    image->setScale(2);
    image->setSmoothing(false);
    stage->addChild(image);
    auto tinted = Image::create(quarters());
    tinted->setPosition(60, 10);
    tinted->setColor(0xFF0000);
    tinted->setSmoothing(false);
    stage->addChild(tinted);
    draw();
    EXPECT_TRUE(is(15, 15, 0xFF0000));
    EXPECT_TRUE(is(35, 15, 0x00FF00));
    EXPECT_TRUE(is(15, 35, 0x0000FF));
    EXPECT_TRUE(is(35, 35, 0xFFFFFF));
    EXPECT_TRUE(is(72, 22, 0xFF0000));  // white quarter times red
    EXPECT_TRUE(is(72, 12, 0x000000));  // green quarter times red
}

TEST_F(Render, TextureFromPngBytesKeepsTransparency) {
    pf::gfx::Bitmap picture{4, 2, {}};
    // opaque red, transparent, opaque red, half-transparent white / the same again
    for (int row = 0; row < 2; ++row) {
        // One row of four RGBA pixels. Colour is stored straight, not multiplied by alpha: the
        // last pixel is full white with alpha 128.
        for (uint8_t v : {255, 0, 0, 255, 0, 0, 0, 0, 255, 0, 0, 255, 255, 255, 255, 128})
            picture.rgba.push_back(v);
    }
    auto png = picture.encodePng();
    // Stops the test on failure, because the next step dereferences the result.
    ASSERT_TRUE(png.ok()) << png.error();
    auto texture = Texture::fromImageBytes(*png, 0.25);  // 4 px at scale 0.25: 16 points wide
    ASSERT_TRUE(texture.ok()) << texture.error();
    EXPECT_DOUBLE_EQ((*texture)->width(), 16);
    stage->addChild(Quad::create(20, 10, 0x0000FF));
    auto image = Image::create(*texture);
    image->setSmoothing(false);
    stage->addChild(image);
    draw();
    // Each texel is 4 points wide, so x = 2, 6 and 14 fall in the first, second and fourth pixel
    // of the row.
    EXPECT_TRUE(is(2, 2, 0xFF0000));
    EXPECT_TRUE(is(6, 2, 0x0000FF));   // transparent: the blue under it shows
    EXPECT_TRUE(is(14, 2, 0x8080FF));  // half white over blue
}

// The quarters are 4 points each at this scale, so (6, 6) already lies in the white one and x = 9
// is past the image.
TEST_F(Render, TextureScaleGivesPointSize) {
    auto image = Image::create(quarters(2));  // 16 px at scale 2: 8 points
    image->setSmoothing(false);
    stage->addChild(image);
    draw();
    EXPECT_TRUE(is(2, 2, 0xFF0000));
    EXPECT_TRUE(is(6, 6, 0xFFFFFF));
    EXPECT_TRUE(is(9, 5, 0x000000));
}

// A quad at 10 of size 10 must cover pixels 20 to 40. The clip at x = 50, 5 wide, must become
// pixels 100 to 110; if clips ignored the stage's scale, the green would be cut at the wrong
// place.
TEST_F(Render, LargerViewportScalesTheStage) {
    stage->setStageSize(100, 75);  // shown on the 200 x 150 drawable at twice the size
    auto q = Quad::create(10, 10, 0xFFFFFF);
    q->setPosition(10, 10);
    stage->addChild(q);
    auto clipped = Sprite::create();
    clipped->setClipRect(Rectangle{50, 10, 5, 5});
    clipped->addChild(Quad::create(100, 75, 0x00FF00));
    stage->addChild(clipped);
    draw();
    EXPECT_TRUE(is(21, 21, 0xFFFFFF));
    EXPECT_TRUE(is(39, 39, 0xFFFFFF));
    EXPECT_TRUE(is(41, 30, 0x000000));
    EXPECT_TRUE(is(101, 21, 0x00FF00));  // the clip scales with the stage
    EXPECT_TRUE(is(111, 21, 0x000000));
}

// Frames cut from one atlas share its texture, so neither changing frame nor a different position
// and rotation per image may break the batch. The grid is 20 columns by 15 rows, with six plain
// quads mixed in, and still counts as one call.
TEST_F(Render, OneAtlasIsOneDrawCall) {
    auto atlas = quarters();
    auto frames = std::vector<std::shared_ptr<Texture>>{Texture::fromTexture(atlas, {0, 0, 8, 8}),
                                                        Texture::fromTexture(atlas, {8, 8, 8, 8})};
    for (int i = 0; i < 300; ++i) {
        auto image = Image::create(frames[static_cast<std::size_t>(i % 2)]);
        image->setPosition(i % 20 * 10, i / 20 * 10);
        image->setRotation(i * 0.1);
        stage->addChild(image);
        if (i % 50 == 0) stage->addChild(Quad::create(3, 3, 0xFF00FF));  // plain colour joins the batch
    }
    draw();
    EXPECT_EQ(drawCalls(), 1);
}

// Adding 0x008000 to 0x800000 gives 0x808000. Normal blending of the opaque upper quad would leave
// only its green.
TEST_F(Render, BlendModeAdd) {
    auto base = Quad::create(20, 20, 0x800000);
    auto added = Quad::create(20, 20, 0x008000);
    added->setBlendMode(BlendMode::Add);
    stage->addChild(base);
    stage->addChild(added);
    draw();
    EXPECT_TRUE(is(10, 10, 0x808000));
}

}  // namespace
}  // namespace pf::display
