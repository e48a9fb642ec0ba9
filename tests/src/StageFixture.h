#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/SignalingKitPopUpManager.h"
#include "common/SignalingPopUpManager.h"
#include "common/SizeConfig.h"
#include "error/AlertPresenter.h"
#include "error/UiAlertPresenter.h"
#include "platform/anim/FrameClock.h"
#include "platform/display/Stage.h"
#include "platform/text/FontRegistry.h"
#include "platform/text/GlyphAtlas.h"
#include "platform/ui/Control.h"
#include "platform/ui/PopUpManager.h"
#include "platform/ui/StyleNameTheme.h"
#include "tests/platform/gfx/OffscreenGl.h"
#include "tests/src/common/CoreServicesTestSupport.h"

namespace velloran::test {

// The core services on a real stage: everything CoreServicesTest gives, plus the app's fonts, a
// fresh kit theme, a stage drawn offscreen, the app's signalling pop-up manager installed as the
// kit's, and alerts drawn by the kit (in place of the recorder). Controls are found by name and
// tapped through the stage, as a person would; frames are drawn for real and can be read back.
class StageTest : public CoreServicesTest {
protected:
    static constexpr double kStageW = 480;
    static constexpr double kStageH = 320;

    void SetUp() override {
        CoreServicesTest::SetUp();
        VELLORAN_REQUIRE_GL();
        gl = OffscreenGl::get();
        pf::text::GlyphAtlas::getInstance().clear();
        pf::text::FontRegistry::getInstance().clear();
        ASSERT_TRUE(pf::text::FontRegistry::getInstance().registerFontsFrom(VELLORAN_FONTS_DIR).ok());
        theme = std::make_shared<pf::ui::StyleNameTheme>();
        pf::ui::StyleNameTheme::setCurrent(theme);
        SizeConfig::measureScreen(static_cast<int32_t>(kStageW), static_cast<int32_t>(kStageH), 132);
        SizeConfig::setStageSize(static_cast<int32_t>(kStageW), static_cast<int32_t>(kStageH));
        stage = std::make_shared<pf::display::Stage>(kStageW, kStageH, 0xFFFFFF);
        stage->setDrawableSize(OffscreenGl::kWidth, OffscreenGl::kHeight);
        pf::anim::FrameClock::main().reset();
        pf::ui::PopUpManager::resetForTests();
        popUps = SignalingKitPopUpManager::install(stage.get());
        AlertPresenter::install(std::make_shared<UiAlertPresenter>());
    }

    void TearDown() override {
        AlertPresenter::install(nullptr);
        pf::ui::PopUpManager::resetForTests();
        popUps.reset();
        SignalingPopUpManager::resetForTests();
        pf::anim::FrameClock::main().reset();
        if (stage) {
            stage->dispose();
        }
        stage.reset();
        pf::ui::StyleNameTheme::setCurrent(nullptr);
        pf::text::GlyphAtlas::getInstance().clear();
        pf::text::FontRegistry::getInstance().clear();
        SizeConfig::resetForTests();
        CoreServicesTest::TearDown();
    }

    // Draws one frame (which validates every control on the stage) and keeps its pixels.
    void frame() {
        stage->advanceTime(1.0 / 60);
        stage->render(gl->renderer());
        pixels = gl->context().readPixels();
    }

    // The colour drawn at a stage point in the last frame.
    Rgba pixelAt(double stageX, double stageY) const {
        const auto& port = stage->viewPort();
        const int x = port.x + static_cast<int>(stageX * port.width / kStageW);
        const int y = port.y + static_cast<int>(stageY * port.height / kStageH);
        return test::pixelAt(pixels, OffscreenGl::kWidth, x, y);
    }

    // The first object of that name anywhere on the stage (pop-ups included), or null.
    template <class T = pf::display::DisplayObject>
    std::shared_ptr<T> find(std::string_view name) const {
        return std::dynamic_pointer_cast<T>(findIn(*stage, name));
    }

    // Draws a frame, then presses and releases at the middle of the object of that name.
    void tap(std::string_view name) {
        frame();
        const auto object = find(name);
        ASSERT_TRUE(object) << "nothing named " << name << " on the stage";
        pf::display::Point middle;
        if (const auto* control = dynamic_cast<const pf::ui::Control*>(object.get())) {
            middle = control->localToGlobal({control->actualWidth() / 2, control->actualHeight() / 2});
        } else {
            const pf::display::Rectangle box = object->getBounds(stage.get());
            middle = {box.x + box.width / 2, box.y + box.height / 2};
        }
        stage->tap(middle.x, middle.y);
    }

    // Advances the runtime clock and the main frame clock together, in frames of `stepMs`.
    void run(int64_t ms, int64_t stepMs = 10) {
        for (int64_t done = 0; done < ms; done += stepMs) {
            clock->advance(stepMs);
            pf::anim::FrameClock::main().advanceTime(static_cast<double>(stepMs) / 1000);
        }
    }

    OffscreenGl* gl = nullptr;
    std::shared_ptr<pf::ui::StyleNameTheme> theme;
    std::shared_ptr<pf::display::Stage> stage;
    std::shared_ptr<SignalingKitPopUpManager> popUps;
    std::vector<uint8_t> pixels;

private:
    static std::shared_ptr<pf::display::DisplayObject> findIn(
        const pf::display::DisplayObjectContainer& container, std::string_view name) {
        for (const auto& child : container.children()) {
            if (child->name() == name) {
                return child;
            }
            if (const auto* sub = dynamic_cast<const pf::display::DisplayObjectContainer*>(child.get())) {
                if (auto hit = findIn(*sub, name)) {
                    return hit;
                }
            }
        }
        return nullptr;
    }
};

}  // namespace velloran::test
