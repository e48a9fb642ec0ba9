#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"

namespace pf::display {
namespace {

TEST(Properties, EveryTweenablePropertyReadsBackWhatWasSet) {
    struct Case {
        const char* name;
        double value;
        double readBack;
    };
    const Case cases[] = {
        {"x", 12.5, 12.5},   {"y", -3, -3},       {"scaleX", 2, 2},      {"scaleY", 0.5, 0.5},
        {"scale", 3, 3},     {"rotation", 1, 1},  {"alpha", 0.25, 0.25}, {"alpha", 1.5, 1},  // clamped
        {"pivotX", 4, 4},    {"pivotY", 6, 6},    {"width", 40, 40},     {"height", 5, 5},
        {"red", 0x12, 0x12}, {"green", 300, 255}, {"blue", -4, 0},       {"color", 0x123456, 0x123456},
    };
    for (const Case& c : cases) {
        auto root = Sprite::create();
        auto q = Quad::create(20, 10, 0x808080);
        root->addChild(q);
        ASSERT_TRUE(q->setProperty(c.name, c.value)) << c.name;
        auto got = q->getProperty(c.name);
        ASSERT_TRUE(got.has_value()) << c.name;
        EXPECT_NEAR(*got, c.readBack, 1e-9) << c.name;
    }
}

TEST(Properties, ScaleSetsBothAxes) {
    auto q = Quad::create(1, 1);
    q->setProperty("scale", 2);
    EXPECT_EQ(q->scaleX(), 2);
    EXPECT_EQ(q->scaleY(), 2);
}

TEST(Properties, ColourChannelsChangeOnlyTheirOwnByte) {
    auto q = Quad::create(1, 1, 0x112233);
    q->setProperty("green", 0xAB);
    EXPECT_EQ(q->color(), 0x11AB33u);
    q->setProperty("red", 127.6);  // rounded
    EXPECT_EQ(q->color(), 0x80AB33u);
}

TEST(Properties, UnknownNamesAreRefused) {
    auto sprite = Sprite::create();
    EXPECT_FALSE(sprite->setProperty("colour", 1));
    EXPECT_FALSE(sprite->getProperty("red").has_value());  // only quads have colour channels
}

// A matrix handed over (as a skeleton does) places the object exactly as the position, scale and
// rotation it stands for would, reads back as them, and a later change starts from them.
TEST(Properties, AMatrixHandedOverActsAsPositionScaleAndRotation) {
    struct Case {
        const char* name;
        double x, y, scaleX, scaleY, rotation, pivotX, pivotY;
    };
    const Case cases[] = {
        {"translation", 5, -7, 1, 1, 0, 0, 0},   {"turned and scaled", 12, 30, 2, 0.5, 0.7, 0, 0},
        {"mirrored", 0, 0, 1.5, -1, -2.5, 0, 0}, {"about a pivot", 40, 20, 1.2, 1.2, 1.1, 8, 4},
        {"no width", 3, 3, 0, 2, 0, 0, 0},
    };
    for (const Case& c : cases) {
        auto reference = Quad::create(20, 10);
        reference->setPosition(c.x, c.y);
        reference->setScaleX(c.scaleX);
        reference->setScaleY(c.scaleY);
        reference->setRotation(c.rotation);
        reference->setPivotX(c.pivotX);
        reference->setPivotY(c.pivotY);
        // What the pivot does not move: the matrix of the same object without its pivot.
        auto unpivoted = Quad::create(20, 10);
        unpivoted->setPosition(c.x, c.y);
        unpivoted->setScaleX(c.scaleX);
        unpivoted->setScaleY(c.scaleY);
        unpivoted->setRotation(c.rotation);

        auto q = Quad::create(20, 10);
        q->setPivotX(c.pivotX);
        q->setPivotY(c.pivotY);
        q->setTransformationMatrix(unpivoted->transformationMatrix());
        const Matrix& want = reference->transformationMatrix();
        const Matrix& got = q->transformationMatrix();
        for (auto [w, g] : {std::pair{want.a, got.a},
                            {want.b, got.b},
                            {want.c, got.c},
                            {want.d, got.d},
                            {want.tx, got.tx},
                            {want.ty, got.ty}}) {
            EXPECT_NEAR(g, w, 1e-9) << c.name;
        }
        EXPECT_NEAR(q->x(), c.x, 1e-9) << c.name;
        EXPECT_NEAR(q->y(), c.y, 1e-9) << c.name;
        EXPECT_NEAR(q->scaleX(), std::abs(c.scaleX), 1e-9) << c.name;
        EXPECT_NEAR(*q->getProperty("scaleY"), c.scaleX < 0 ? -c.scaleY : c.scaleY, 1e-9) << c.name;

        // Moving it afterwards keeps the scale and rotation the matrix gave.
        q->setX(c.x + 10);
        reference->setX(c.x + 10);
        EXPECT_NEAR(q->transformationMatrix().a, reference->transformationMatrix().a, 1e-9) << c.name;
        EXPECT_NEAR(q->transformationMatrix().c, reference->transformationMatrix().c, 1e-9) << c.name;
        EXPECT_NEAR(q->transformationMatrix().tx, reference->transformationMatrix().tx, 1e-9) << c.name;
    }
}

TEST(Properties, AHandedOverMatrixLosesItsSkew) {
    // x' = x + 0.5 y: a shear, which scale and rotation cannot express; the object keeps the first
    // column and the area, as if unsheared.
    auto q = Quad::create(10, 10);
    q->setTransformationMatrix({1, 0, 0.5, 1, 0, 0});
    const Matrix& m = q->transformationMatrix();
    EXPECT_NEAR(m.a, 1, 1e-12);
    EXPECT_NEAR(m.b, 0, 1e-12);
    EXPECT_NEAR(m.c, 0, 1e-12);
    EXPECT_NEAR(m.d, 1, 1e-12);
    EXPECT_NEAR(q->rotation(), 0, 1e-12);
}

}  // namespace
}  // namespace pf::display
