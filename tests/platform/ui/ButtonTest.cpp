/*
 * Drives buttons through simulated touches and a hand-moved clock, and checks their states,
 * signals, skins, sizes and drawing cost. The fixture puts one button on the stage and counts its
 * signals; further buttons made by the same helper add to the same counters. Skins are compared by
 * texture after a frame has been run, because the shown skin catches up with the state there.
 * Selector and sizing tests work on objects of their own that are never put on the stage.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/ui/Button.h"
#include "platform/ui/SkinSelector.h"
#include "platform/ui/ToggleButton.h"
#include "tests/platform/ui/UiFixture.h"

namespace pf::ui {
namespace {

// A button of 100 x 40 at (50, 50) named "ok", with a skin per state so that the shown skin tells the
// state; counts its triggers and long presses.
class ButtonTest : public test::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // Each state has a texture of its own, so comparing pointers is enough to tell which skin
        // is shown.
        up = colour(0x00FF00);
        down = colour(0xFF0000);
        hovered = colour(0x0000FF);
        disabled = colour(0x808080);
        button = make<Button>();
    }

    // A template so that a ToggleButton gets the same skins, size and counters as a plain Button.
    // Names should differ within a test, since press, tap and hover find their target by name.
    template <class T>
    std::shared_ptr<T> make(const std::string& name = "ok") {
        auto b = T::create();
        b->setName(name);
        auto selector = std::make_shared<StateSkinSelector>();
        selector->setDefaultValue(up);
        selector->setValueForState(down, "down");
        selector->setValueForState(hovered, "hover");
        selector->setValueForState(disabled, "disabled");
        b->setSkinSelector(selector);
        b->setSize(100, 40);
        b->setPosition(50, 50);
        b->onTriggered.add([this] { ++triggers; });
        b->onLongPress.add([this] { ++longPresses; });
        stage->addChild(b);
        return b;
    }

    // Runs a frame first so that a state change has reached the skin. Gives null if the current
    // skin is not an Image.
    std::shared_ptr<display::Texture> shownSkin(const Button& b) {
        frame();
        auto image = std::dynamic_pointer_cast<display::Image>(b.currentSkin());
        return image ? image->texture() : nullptr;
    }

    std::shared_ptr<display::Texture> up, down, hovered, disabled;
    std::shared_ptr<Button> button;
    int triggers = 0;
    int longPresses = 0;
};

TEST_F(ButtonTest, TouchMovesThroughTheStatesAndAReleaseOnTheButtonTriggers) {
    EXPECT_EQ(shownSkin(*button), up);
    press("ok");
    EXPECT_EQ(button->currentState(), ButtonState::Down);
    EXPECT_EQ(shownSkin(*button), down);
    moveTo(300, 250);  // off the button: up again, and a release there is no tap
    EXPECT_EQ(button->currentState(), ButtonState::Up);
    // The button spans (50, 50) to (150, 90), so this is its centre. The touch that began on the
    // button is still held, and coming back makes it count again.
    moveTo(100, 70);  // back on it
    EXPECT_EQ(button->currentState(), ButtonState::Down);
    releaseAt(100, 70);
    EXPECT_EQ(triggers, 1);
    EXPECT_EQ(button->currentState(), ButtonState::Up);

    press("ok");
    moveTo(300, 250);
    releaseAt(300, 250);
    EXPECT_EQ(triggers, 1) << "released off the button";

    hover("ok");
    EXPECT_EQ(shownSkin(*button), hovered);
    // Hovering elsewhere is the only sign that the pointer has left, as no touch is down.
    stage->dispatchTouch(display::TouchPhase::Hover, 400, 300);
    EXPECT_EQ(button->currentState(), ButtonState::Up) << "the pointer left";
}

TEST_F(ButtonTest, ADisabledButtonShowsItsSkinAndIgnoresTouches) {
    button->setIsEnabled(false);
    EXPECT_EQ(shownSkin(*button), disabled);
    tap("ok");
    hover("ok");
    EXPECT_EQ(triggers, 0);
    // Neither the tap nor the hover may move the button out of Disabled; only enabling it does.
    EXPECT_EQ(button->currentState(), ButtonState::Disabled);
    button->setIsEnabled(true);
    EXPECT_EQ(shownSkin(*button), up);
    tap("ok");
    EXPECT_EQ(triggers, 1);
}

TEST_F(ButtonTest, TheTouchAreaGrowsToTheMinimumTouchSizeAroundTheButton) {
    // The area grows evenly: (160 - 100) / 2 = 30, so it reaches from x = 20 to 180. A tap at 25
    // is inside and one at 15 is outside. The height already meets its minimum of 40.
    button->minTouchWidth = 160;  // 30 beyond each side
    button->minTouchHeight = 40;
    frame();
    stage->tap(25, 70);
    EXPECT_EQ(triggers, 1);
    stage->tap(15, 70);
    EXPECT_EQ(triggers, 1) << "beyond the touch area";
}

TEST_F(ButtonTest, ALongPressFiresAfterTheHoldTimeAndItsReleaseIsNoTap) {
    auto spin = make<ToggleButton>("spin");
    spin->setPosition(200, 50);
    spin->isLongPressEnabled = true;
    // With toggling off, neither a long press nor a tap may change the selection.
    spin->isToggle = false;
    press("spin");
    // The hold time is 500 ms: nothing at 499, and the signal exactly one millisecond later.
    clock->advance(499);
    EXPECT_EQ(longPresses, 0);
    clock->advance(1);
    EXPECT_EQ(longPresses, 1);
    release("spin");
    EXPECT_EQ(triggers, 0);
    EXPECT_FALSE(spin->isSelected());

    // A short press is a tap, and the pending hold time dies with the release.
    press("spin");
    clock->advance(200);
    release("spin");
    // Far beyond the hold time; a timer left running after the release would raise longPresses to
    // 2.
    clock->advance(1000);
    EXPECT_EQ(triggers, 1);
    EXPECT_EQ(longPresses, 1);
    EXPECT_FALSE(spin->isSelected()) << "a tap does not toggle it";
}

TEST_F(ButtonTest, ALongPressTimerDoesNotOutliveItsButton) {
    button->isLongPressEnabled = true;
    press("ok");
    // The button leaves the stage and then loses the fixture's reference while its hold time is
    // still running. Moving the clock must neither fire the signal nor touch the button that is
    // gone.
    button->removeFromParent(true);
    button.reset();
    clock->advance(1000);
    EXPECT_EQ(longPresses, 0);
}

TEST_F(ButtonTest, TheSkinSelectorFallsBackFromStateToDefaultSelectedToDefault) {
    auto selected = colour(0xFFFF00);
    auto selectedDown = colour(0x00FFFF);
    struct Case {
        ButtonState state;
        bool isSelected;
        bool withDefaultSelected;
        std::shared_ptr<display::Texture> expected;
    };
    // A value set for the exact state and selection wins, so a selected Down gives selectedDown. A
    // selected Hover has no value of its own and takes the default for selected; without that
    // default, a selected Up or Disabled ends at the plain default.
    const std::vector<Case> cases = {
        {ButtonState::Up, false, true, up},
        {ButtonState::Down, false, true, down},
        {ButtonState::Down, true, true, selectedDown},
        {ButtonState::Up, true, true, selected},
        {ButtonState::Hover, true, true, selected},
        {ButtonState::Up, true, false, up},
        {ButtonState::Disabled, true, false, up},
    };
    for (const auto& c : cases) {
        StateSkinSelector selector;
        selector.setDefaultValue(up);
        selector.setValueForState(down, "down");
        if (c.withDefaultSelected) selector.setDefaultSelectedValue(selected);
        selector.setValueForState(selectedDown, ButtonState::Down, true);
        const auto& value = selector.valueFor(c.state, c.isSelected);
        // Must hold before the value is dereferenced below.
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(std::get<std::shared_ptr<display::Texture>>(*value), c.expected)
            << toString(c.state) << " selected " << c.isSelected;
    }
}

TEST_F(ButtonTest, SkinsFillTheButtonAndSizesFollowSkinContentAndMinimum) {
    auto free = Button::create();
    auto selector = std::make_shared<StateSkinSelector>();
    selector->setDefaultValue(colour(0xFFFFFF, 30, 30));
    // The size set on the selector replaces the 30 x 30 of the texture, so the skin asks for 58 x
    // 58.
    selector->width = 58;
    selector->height = 58;
    free->setSkinSelector(selector);
    free->setDefaultIcon(display::Quad::create(80, 20));
    free->setPadding(10);
    // The button is not on a stage, so no frame lays it out and validate has to be called by hand
    // after each change.
    free->validate();
    EXPECT_EQ(free->actualWidth(), 100) << "icon 80 + paddings 20 beat the skin's 58";
    EXPECT_EQ(free->actualHeight(), 58) << "the skin's height beats icon 20 + paddings 20";
    EXPECT_EQ(free->currentSkin()->width(), 100);
    free->setMinWidth(150);
    free->validate();
    EXPECT_EQ(free->actualWidth(), 150);
    EXPECT_EQ(free->currentIcon()->x(), 35) << "centred: (150 - 80) / 2";
}

TEST_F(ButtonTest, IconsFollowTheStateWithTheirOffsets) {
    auto plain = display::Quad::create(10, 10);
    auto pressed = display::Quad::create(10, 10);
    button->setDefaultIcon(plain);
    button->setDownIcon(pressed);
    button->iconOffsetX = 1;
    button->iconOffsetY = 2;
    frame();
    EXPECT_EQ(button->currentIcon(), plain);
    // Centred and then shifted by the offsets: (100 - 10) / 2 + 1 = 46 across and (40 - 10) / 2 +
    // 2 = 17 down.
    EXPECT_EQ(plain->x(), 46);
    EXPECT_EQ(plain->y(), 17);
    press("ok");
    frame();
    EXPECT_EQ(button->currentIcon(), pressed);
    // The icon that is no longer shown is taken out of the button, not just hidden.
    EXPECT_EQ(plain->parent(), nullptr);
}

TEST_F(ButtonTest, ARowOfButtonsWithLabelsDrawsInOneCall) {
    // Each label's glyphs come right after its button's skin; both pictures share one batch.
    button->setLabel("OK");
    for (int i = 1; i < 6; ++i) {
        auto b = make<Button>("b" + std::to_string(i));
        b->setPosition(5 + i * 70, 100);
        b->setSize(60, 30);
        b->setLabel("Button " + std::to_string(i));
        b->labelFormats().setDefaultValue(text::ElementFormat{{"Roboto"}, 12, 0xFFFFFF, 1.0});
    }
    frame();
    EXPECT_EQ(gl->renderer().lastFrameStats().drawCalls, 1);
    // A stencil mask would split the batch, so labels must be drawn without one.
    EXPECT_EQ(gl->renderer().lastFrameStats().stencilMasks, 0);
}

}  // namespace
}  // namespace pf::ui
