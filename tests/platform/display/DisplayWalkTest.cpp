#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "platform/display/ColorMatrixFilter.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "tests/platform/display/RenderFixture.h"

namespace pf::display {
namespace {

// A quad that counts how often the walk reaches it.
class CountingQuad : public Quad {
public:
    using Quad::Quad;
    void render(Painter& painter) override {
        ++visits;
        Quad::render(painter);
    }
    int visits = 0;
};

// A container the walk never looks through (a subclass may draw more than its children).
class KeptSprite : public Sprite {};

class DisplayWalk : public RenderFixture {};

TEST_F(DisplayWalk, InvisibleOrFullyTransparentSubtreesAreNotVisited) {
    struct Case {
        std::string name;
        std::function<void(Sprite& outer, Sprite& middle)> hide;
        int visits;
    };
    const Case cases[] = {
        {.name = "shown", .hide = [](Sprite&, Sprite&) {}, .visits = 1},
        {.name = "outer invisible", .hide = [](Sprite& o, Sprite&) { o.setVisible(false); }, .visits = 0},
        {.name = "outer transparent", .hide = [](Sprite& o, Sprite&) { o.setAlpha(0); }, .visits = 0},
        {.name = "middle invisible", .hide = [](Sprite&, Sprite& m) { m.setVisible(false); }, .visits = 0},
        {.name = "middle transparent", .hide = [](Sprite&, Sprite& m) { m.setAlpha(0); }, .visits = 0},
        {.name = "middle faint", .hide = [](Sprite&, Sprite& m) { m.setAlpha(0.01); }, .visits = 1},
    };
    // One walk a frame: without the first walk that looks for what opaque pictures hide.
    stage->setSkipHidden(false);
    for (const Case& c : cases) {
        // outer > middle > a sibling and the counted quad: outer holds one child, middle two.
        stage->removeChildren();
        auto outer = Sprite::create();
        auto middle = Sprite::create();
        auto leaf = std::make_shared<CountingQuad>(10, 10, 0xFF0000);
        middle->addChild(Quad::create(4, 4, 0x0000FF));
        middle->addChild(leaf);
        outer->addChild(middle);
        stage->addChild(outer);
        c.hide(*outer, *middle);
        draw();
        EXPECT_EQ(leaf->visits, c.visits) << c.name;
    }
}

// Chains of one-child containers around a few leaves, each container changing nothing or one
// thing about its child; drawn once as built and once with every container made a KeptSprite, the
// frames must be the same to the byte.
TEST_F(DisplayWalk, ContainersHoldingOneChildDrawTheSamePixelsWhetherLookedThroughOrNot) {
    const auto build = [](bool keep) {
        const auto box = [keep]() -> std::shared_ptr<Sprite> {
            return keep ? std::make_shared<KeptSprite>() : Sprite::create();
        };
        auto root = box();
        const auto chain = [&](std::shared_ptr<DisplayObject> leaf, int depth,
                               const std::function<void(Sprite&)>& dress) {
            std::shared_ptr<DisplayObject> top = std::move(leaf);
            for (int i = 0; i < depth; ++i) {
                auto b = box();
                b->addChild(top);
                if (i == 1) dress(*b);
                top = b;
            }
            root->addChild(top);
        };
        auto turned = Image::create(RenderFixture::quarters());
        turned->setPosition(60, 20);
        turned->setScale(2);
        turned->setRotation(std::numbers::pi / 5);
        turned->setAlpha(0.7);
        chain(turned, 4, [](Sprite&) {});
        auto added = Quad::create(40, 30, 0x4080C0);
        added->setPosition(30, 30);
        chain(added, 3, [](Sprite& b) { b.setBlendMode(BlendMode::Add); });
        auto faded = Quad::create(30, 30, 0xC08040);
        faded->setPosition(100, 60);
        chain(faded, 3, [](Sprite& b) { b.setAlpha(0.5); });
        auto clipped = Image::create(RenderFixture::quarters());
        clipped->setScale(3);
        chain(clipped, 2, [](Sprite& b) { b.setClipRect(Rectangle{0, 0, 20, 20}); });
        auto tinted = Quad::create(20, 20, 0x808080);
        tinted->setPosition(150, 100);
        chain(tinted, 3, [](Sprite& b) {
            auto filter = std::make_shared<ColorMatrixFilter>();
            filter->adjustBrightness(0.3);
            b.setFilter(filter);
        });
        auto covered = Quad::create(50, 10, 0x00FF00);
        covered->setPosition(10, 90);
        chain(covered, 5, [](Sprite& b) { b.setScale(1.5); });
        return root;
    };
    stage->addChild(build(true));
    draw();
    const std::vector<uint8_t> kept = frame;
    stage->removeChildren();
    stage->addChild(build(false));
    draw();
    ASSERT_EQ(frame.size(), kept.size());
    EXPECT_TRUE(frame == kept);
    // The scene was drawn at all.
    EXPECT_TRUE(std::any_of(frame.begin(), frame.end(), [](uint8_t v) { return v != 0 && v != 255; }));
}

}  // namespace
}  // namespace pf::display
