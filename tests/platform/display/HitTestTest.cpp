/*
 * Checks which object a touch point finds in a small nested scene. Each table row gets a fresh
 * scene, applies its one change, asks the root for the object at a point and compares that
 * object's name. No stage or GL context is involved.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <numbers>
#include <ostream>
#include <string>

#include "platform/display/Canvas.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"

namespace pf::display {
namespace {

// root > panel (at 50,50, scale 2) > { back: quad 40x40, front: quad 20x20 at (10,10) }
struct Scene {
    std::shared_ptr<Sprite> root = Sprite::create();
    std::shared_ptr<Sprite> panel = Sprite::create();
    std::shared_ptr<Quad> back = Quad::create(40, 40);
    std::shared_ptr<Quad> front = Quad::create(20, 20);
    Scene() {
        root->addChild(panel);
        panel->setPosition(50, 50);
        panel->setScale(2);
        // Order matters: front is added after back and so lies on top where they overlap.
        panel->addChild(back);
        panel->addChild(front);
        front->setPosition(10, 10);
        back->setName("back");
        front->setName("front");
        panel->setName("panel");
    }
    std::string hit(double x, double y) {
        auto h = root->hitTest({x, y});
        return h ? h->name() : "none";
    }
};

// The point is in root coordinates, which the rows treat as global because root is never moved or
// scaled. The wanted value is an object's name, or "none" for no hit.
struct HitCase {
    const char* name;
    std::function<void(Scene&)> change;
    double x;
    double y;
    const char* want;
};

// Named in test output by the case's name.
void PrintTo(const HitCase& c, std::ostream* out) {
    *out << c.name;
}

class HitTestCases : public ::testing::TestWithParam<HitCase> {};

TEST_P(HitTestCases, FindsTheTopmostTouchableObject) {
    const HitCase& c = GetParam();
    Scene s;
    c.change(s);
    EXPECT_EQ(s.hit(c.x, c.y), c.want) << c.name;
}

// Rows without a change still need a callable, since the test calls it unchecked and an empty
// std::function would throw.
const auto nothing = [](Scene&) {};

// A global coordinate g is (g - 50) / 2 in the unrotated panel. Back thus spans 50..130, and x =
// 130 maps to 40, just outside. For the circle mask, 72 maps to 11 in the panel and 1 in front,
// about 12.7 from the centre (10, 10) and beyond the radius 5; 90 maps to the centre itself.
INSTANTIATE_TEST_SUITE_P(
    Table, HitTestCases,
    ::testing::Values(
        // front covers 70..110 globally (panel doubles it from 50 + 2 * 10)
        HitCase{"front on top", nothing, 80, 80, "front"},
        HitCase{"back around the front", nothing, 55, 55, "back"},
        HitCase{"outside everything", nothing, 200, 200, "none"},
        HitCase{"right edge is outside", nothing, 130, 60, "none"},
        HitCase{"invisible front lets the back take it", [](Scene& s) { s.front->setVisible(false); }, 80, 80,
                "back"},
        HitCase{"untouchable front lets the back take it", [](Scene& s) { s.front->setTouchable(false); }, 80,
                80, "back"},
        HitCase{"untouchable panel takes nothing", [](Scene& s) { s.panel->setTouchable(false); }, 80, 80,
                "none"},
        HitCase{"invisible panel takes nothing", [](Scene& s) { s.panel->setVisible(false); }, 55, 55,
                "none"},
        HitCase{"alpha 0 still takes touches", [](Scene& s) { s.front->setAlpha(0); }, 80, 80, "front"},
        HitCase{"clip rect cuts touches",
                [](Scene& s) {
                    // The clip is in panel units and ends at 50 + 2 * 15 = 80 globally, so the
                    // point lies on its excluded edge.
                    s.panel->setClipRect(Rectangle{0, 0, 15, 15});
                },
                80, 80, "none"},
        HitCase{"inside the clip rect",
                [](Scene& s) {
                    // 75 maps to 12.5: inside the clip, and inside front, which starts at 10.
                    s.panel->setClipRect(Rectangle{0, 0, 15, 15});
                },
                75, 75, "front"},
        HitCase{"a mask cuts touches", [](Scene& s) { s.front->setCircleMask(10, 10, 5); }, 72, 72, "back"},
        HitCase{"inside the circle mask", [](Scene& s) { s.front->setCircleMask(10, 10, 5); }, 90, 90,
                "front"},
        HitCase{"a mask in the list is not hit itself",
                [](Scene& s) {
                    // As large as back and added last, so it would win at (55, 55) if masks could
                    // be hit.
                    auto m = Quad::create(40, 40);
                    m->setName("mask");
                    s.panel->addChild(m);
                    s.back->setMask(m);
                },
                55, 55, "back"},
        HitCase{"rotated panel",
                [](Scene& s) {
                    // The pivot puts panel point (20, 20), which front covers, at (50, 50)
                    // whatever the angle. Without it that spot would be the panel's corner.
                    s.panel->setPivotX(20);
                    s.panel->setPivotY(20);
                    s.panel->setRotation(std::numbers::pi / 4);
                },
                50, 50, "front"}),
    [](const ::testing::TestParamInfo<HitCase>& p) {
        // GoogleTest wants parameter names of letters, digits and underscores, without duplicates,
        // so case names must differ in more than punctuation.
        std::string n = p.param.name;
        for (char& ch : n) {
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return n;
    });

}  // namespace
}  // namespace pf::display
