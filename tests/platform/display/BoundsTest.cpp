/*
 * Checks the boxes and point conversions of display objects under position, scale, rotation and
 * pivot. One fixed tree serves the nested cases, where the same quad is measured in several
 * coordinate spaces and a point is carried to global space and back. The other tests use one or
 * two objects for empty and clipped containers, for the tie between size and scale, and for the
 * range of rotation. Results are compared with a small tolerance, since a quarter turn is not
 * exact in floating point.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"

namespace pf::display {
namespace {

constexpr double kHalfPi = std::numbers::pi / 2;

// A failure is reported at the lines of this helper, so the text passed in is what tells which box
// was wrong.
void expectRect(const Rectangle& got, const Rectangle& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-9) << what;
    EXPECT_NEAR(got.y, want.y, 1e-9) << what;
    EXPECT_NEAR(got.width, want.width, 1e-9) << what;
    EXPECT_NEAR(got.height, want.height, 1e-9) << what;
}

// stage-like root > outer (at 100,50, scale 2) > inner (rotated a quarter turn about pivot 5,0) > quad 10x20
struct Tree {
    std::shared_ptr<Sprite> root = Sprite::create();
    std::shared_ptr<Sprite> outer = Sprite::create();
    std::shared_ptr<Sprite> inner = Sprite::create();
    std::shared_ptr<Quad> quad = Quad::create(10, 20);
    Tree() {
        root->addChild(outer);
        outer->addChild(inner);
        inner->addChild(quad);
        outer->setPosition(100, 50);
        outer->setScale(2);
        inner->setPivotX(5);
        inner->setRotation(kHalfPi);
        inner->setPosition(10, 0);
        quad->setPosition(0, 0);
    }
};

TEST(Bounds, NestedTransformsInEverySpace) {
    Tree t;
    // In inner's space the quad covers x 0..10, y 0..20. Turned a quarter about (5, 0) and moved so the
    // pivot sits at (10, 0) of outer: x = 10 - y, y = x - 5, i.e. x -10..10, y -5..5.
    expectRect(t.quad->getBounds(t.inner.get()), {0, 0, 10, 20}, "own parent");
    expectRect(t.quad->getBounds(t.outer.get()), {-10, -5, 20, 10}, "outer");
    // outer doubles and moves by (100, 50).
    expectRect(t.quad->getBounds(t.root.get()), {80, 40, 40, 20}, "root");
    // Null asks for global space. It equals the space of root here, because root is the topmost
    // object and has no transform of its own.
    expectRect(t.quad->getBounds(nullptr), {80, 40, 40, 20}, "global");
    expectRect(t.outer->getBounds(t.root.get()), {80, 40, 40, 20}, "container is its children's union");
    // And back: the root's box seen from inside the quad.
    expectRect(t.quad->getBounds(t.quad.get()), {0, 0, 10, 20}, "itself");
}

TEST(Bounds, PointsConvertBothWays) {
    Tree t;
    // The corner (10, 20) lands at x = 10 - 20 = -10 and y = 10 - 5 = 5 in outer, which doubles it
    // and adds (100, 50), giving (80, 60).
    const Point global = t.quad->localToGlobal({10, 20});
    EXPECT_NEAR(global.x, 80, 1e-9);
    EXPECT_NEAR(global.y, 60, 1e-9);
    const Point back = t.quad->globalToLocal(global);
    EXPECT_NEAR(back.x, 10, 1e-9);
    EXPECT_NEAR(back.y, 20, 1e-9);
}

TEST(Bounds, EmptyContainerIsAPointAtItsOrigin) {
    auto root = Sprite::create();
    auto empty = Sprite::create();
    root->addChild(empty);
    empty->setPosition(7, 9);
    // With no child to measure, the box has no size but still sits at the container's position,
    // not at the parent's origin.
    expectRect(empty->getBounds(root.get()), {7, 9, 0, 0}, "empty");
}

TEST(Bounds, ClipRectLimitsTheBox) {
    auto root = Sprite::create();
    auto clipped = Sprite::create();
    root->addChild(clipped);
    clipped->addChild(Quad::create(100, 100));
    // Lies wholly inside the 100 by 100 quad, so the resulting box is the clip rectangle itself.
    clipped->setClipRect(Rectangle{10, 20, 30, 40});
    expectRect(clipped->getBounds(root.get()), {10, 20, 30, 40}, "clipped");
    clipped->setClipRect(std::nullopt);
    expectRect(clipped->getBounds(root.get()), {0, 0, 100, 100}, "clip removed");
}

TEST(Bounds, WidthAndHeightIncludeScaleAndRotation) {
    struct Case {
        const char* name;
        double rotation;
        double scaleX;
        double scaleY;
        double width;
        double height;
    };
    // Scale applies before rotation: in the third case 20 by 30 becomes 20 by 60, and the turn
    // makes that 60 by 20. A negative scale mirrors the object but leaves its width positive.
    const Case cases[] = {
        {"plain", 0, 1, 1, 20, 30},
        {"scaled", 0, 2, 0.5, 40, 15},
        {"quarter turn swaps the sides", kHalfPi, 1, 2, 60, 20},
        {"mirrored is still positive", 0, -1, 1, 20, 30},
    };
    for (const Case& c : cases) {
        auto root = Sprite::create();
        auto q = Quad::create(20, 30);
        root->addChild(q);
        q->setRotation(c.rotation);
        q->setScaleX(c.scaleX);
        q->setScaleY(c.scaleY);
        EXPECT_NEAR(q->width(), c.width, 1e-9) << c.name;
        EXPECT_NEAR(q->height(), c.height, 1e-9) << c.name;
    }
}

TEST(Bounds, SettingWidthAndHeightSetsTheScale) {
    auto root = Sprite::create();
    auto q = Quad::create(20, 30);
    root->addChild(q);
    // The scale follows from the unscaled size: 50 / 20 = 2.5, and below it 15 / 30 = 0.5.
    q->setWidth(50);
    q->setHeight(15);
    EXPECT_NEAR(q->scaleX(), 2.5, 1e-9);
    EXPECT_NEAR(q->scaleY(), 0.5, 1e-9);
    EXPECT_NEAR(q->quadWidth(), 20, 1e-9);  // the own size stays
}

TEST(Bounds, SettingWidthOfAZeroScaledObjectStillWorks) {
    auto q = Quad::create(10, 10);
    q->setScaleX(0);
    // The current width is 0, so the new scale cannot come from the ratio of new to current width.
    // It has to come from the unscaled width: 40 / 10 = 4.
    q->setWidth(40);
    EXPECT_NEAR(q->scaleX(), 4, 1e-9);
}

TEST(Bounds, RotationIsKeptWithinHalfATurn) {
    auto q = Quad::create(1, 1);
    // A full turn is taken off: 3/2 pi - 2 pi = -pi/2. The next angle needs one added: -5/2 pi + 2
    // pi = -pi/2.
    q->setRotation(3 * std::numbers::pi / 2);
    EXPECT_NEAR(q->rotation(), -kHalfPi, 1e-12);
    q->setRotation(-5 * std::numbers::pi / 2);
    EXPECT_NEAR(q->rotation(), -kHalfPi, 1e-12);
}

}  // namespace
}  // namespace pf::display
