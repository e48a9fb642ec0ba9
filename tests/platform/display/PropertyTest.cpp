#include <gtest/gtest.h>

#include <string>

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
        {"x", 12.5, 12.5},       {"y", -3, -3},          {"scaleX", 2, 2},     {"scaleY", 0.5, 0.5},
        {"scale", 3, 3},         {"rotation", 1, 1},     {"alpha", 0.25, 0.25}, {"alpha", 1.5, 1},  // clamped
        {"pivotX", 4, 4},        {"pivotY", 6, 6},       {"width", 40, 40},    {"height", 5, 5},
        {"red", 0x12, 0x12},     {"green", 300, 255},    {"blue", -4, 0},      {"color", 0x123456, 0x123456},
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

}  // namespace
}  // namespace pf::display
