/*
 * Gives each UI test a stage of its own, with process-wide fonts, theme, clock and pop-up manager
 * set up before the test and cleared or unset after it, so no state passes between tests. Touch
 * helpers look an object up by name, work out its centre in stage coordinates and dispatch the
 * touch there. Those that start a touch draw a frame first, because the centre depends on a layout
 * that drawing brings up to date. Moving and releasing draw nothing and act on the layout as it
 * stands.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Clock.h"
#include "platform/display/Stage.h"
#include "platform/display/Texture.h"
#include "platform/text/FontRegistry.h"
#include "platform/text/GlyphAtlas.h"
#include "platform/ui/Control.h"
#include "platform/ui/PopUpManager.h"
#include "platform/ui/StyleNameTheme.h"
#include "tests/platform/gfx/OffscreenGl.h"

namespace pf::ui::test {

// A stage with the app's fonts, a fresh theme, a fresh pop-up manager and a manual runtime clock.
// Controls are found by name and touched through the stage, as a person would.
class UiFixture : public ::testing::Test {
protected:
    static constexpr double kStageW = 480;
    static constexpr double kStageH = 320;

    void SetUp() override {
        VELLORAN_REQUIRE_GL();
        gl = velloran::test::OffscreenGl::get();
        text::GlyphAtlas::getInstance().clear();
        text::FontRegistry::getInstance().clear();
        // A failed assertion returns from SetUp here, so the clock, theme and stage stay null and
        // the test body is skipped.
        ASSERT_TRUE(text::FontRegistry::getInstance().registerFontsFrom(VELLORAN_FONTS_DIR).ok());
        clock = std::make_shared<pf::core::ManualClock>();
        pf::core::Clock::setRuntime(clock);
        theme = std::make_shared<StyleNameTheme>();
        StyleNameTheme::setCurrent(theme);
        stage = std::make_shared<display::Stage>(kStageW, kStageH);
        stage->setDrawableSize(velloran::test::OffscreenGl::kWidth, velloran::test::OffscreenGl::kHeight);
        PopUpManager::resetForTests();
        PopUpManager::getInstance().setRoot(stage.get());
    }

    void TearDown() override {
        // The manager was given a raw pointer to the stage, so it is reset while the stage still
        // exists.
        PopUpManager::resetForTests();
        // TearDown runs even when SetUp stopped early, and the stage is null in that case.
        if (stage) stage->dispose();
        stage.reset();
        StyleNameTheme::setCurrent(nullptr);
        pf::core::Clock::setRuntime(nullptr);
        text::GlyphAtlas::getInstance().clear();
        text::FontRegistry::getInstance().clear();
    }

    // Draws one frame (which validates every control on the stage).
    void frame() {
        stage->advanceTime(1.0 / 60);
        stage->render(gl->renderer());
    }

    // The first object of that name anywhere on the stage (pop-ups included).
    template <class T = display::DisplayObject>
    std::shared_ptr<T> find(std::string_view name) const {
        // The search stops at the first match by name and only then casts, so the result is null
        // if that object is not a T, even when a later one of the same name is.
        return std::dynamic_pointer_cast<T>(findIn(*stage, name));
    }

    // A control 100 by 40 gives its local point (50, 20) mapped to the stage; other objects use
    // the middle of their bounds. A missing name fails the test but does not stop it, and the
    // caller goes on with a default point.
    display::Point centreOf(std::string_view name) const {
        auto object = find(name);
        EXPECT_TRUE(object) << "no object named " << name;
        if (!object) return {};
        const display::Rectangle b = object->getBounds(stage.get());
        if (auto* control = dynamic_cast<Control*>(object.get())) {
            return control->localToGlobal({control->actualWidth() / 2, control->actualHeight() / 2});
        }
        return {b.x + b.width / 2, b.y + b.height / 2};
    }

    void tap(std::string_view name) {
        frame();
        const auto p = centreOf(name);
        stage->tap(p.x, p.y);
    }
    // Leaves the touch down; end it with release or releaseAt.
    void press(std::string_view name) {
        frame();
        const auto p = centreOf(name);
        stage->dispatchTouch(display::TouchPhase::Began, p.x, p.y);
    }
    void hover(std::string_view name) {
        frame();
        const auto p = centreOf(name);
        stage->dispatchTouch(display::TouchPhase::Hover, p.x, p.y);
    }
    void moveTo(double x, double y) { stage->dispatchTouch(display::TouchPhase::Moved, x, y); }
    void releaseAt(double x, double y) { stage->dispatchTouch(display::TouchPhase::Ended, x, y); }
    void release(std::string_view name) {
        const auto p = centreOf(name);
        releaseAt(p.x, p.y);
    }

    static std::shared_ptr<display::Texture> colour(uint32_t rgb, double w = 20, double h = 20) {
        return display::Texture::fromColor(w, h, rgb);
    }

    velloran::test::OffscreenGl* gl = nullptr;
    std::shared_ptr<pf::core::ManualClock> clock;
    std::shared_ptr<StyleNameTheme> theme;
    std::shared_ptr<display::Stage> stage;

private:
    // Depth first: a child is compared before its own descendants, and those before its next
    // sibling. The container passed in is not compared itself.
    static std::shared_ptr<display::DisplayObject> findIn(const display::DisplayObjectContainer& c,
                                                          std::string_view name) {
        for (const auto& child : c.children()) {
            if (child->name() == name) return child;
            if (auto* sub = dynamic_cast<display::DisplayObjectContainer*>(child.get())) {
                if (auto hit = findIn(*sub, name)) return hit;
            }
        }
        return nullptr;
    }
};

}  // namespace pf::ui::test
