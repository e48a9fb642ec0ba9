#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/core/Clock.h"
#include "platform/core/Signal.h"
#include "platform/display/Touch.h"
#include "platform/text/TextFormat.h"
#include "platform/ui/Control.h"
#include "platform/ui/SkinSelector.h"
#include "platform/ui/StateValues.h"
#include "platform/ui/TextRenderer.h"

namespace pf::ui {

// A push button (kind "Button"): a skin chosen by state, an optional icon per state and a label
// whose format follows the state. States: up, down (pressed and the finger still on it), hover (the
// mouse over it, no button down) and disabled. A press that ends on the button (within its touch
// area) triggers it; one that moves off and ends elsewhere does not.
//
// Layout: the icon stands beside the label (iconPosition) with `gap` between them (infinite: the two
// at opposite edges, at least minGap apart), the pair aligned within the paddings. Without an
// explicit size the button is as large as its skin, its content plus paddings, and its minimum
// size, whichever is largest; the skin always fills the button. The touch area is at least
// minTouchWidth x minTouchHeight, centred on the button.
//
// Long press: when enabled, holding the press for longPressDuration seconds (on the runtime clock)
// dispatches onLongPress, and the release that follows does not trigger.
class Button : public Control {
public:
    Button();
    ~Button() override;
    static std::shared_ptr<Button> create() { return std::make_shared<Button>(); }
    std::string_view styleKind() const override { return "Button"; }

    const std::string& label() const { return label_; }
    void setLabel(std::string text);

    ButtonState currentState() const { return state_; }
    // Selected side of a toggle; always false for a plain button.
    virtual bool isSelected() const { return false; }

    // Skins.
    const std::shared_ptr<StateSkinSelector>& skinSelector() const { return skinSelector_; }
    void setSkinSelector(std::shared_ptr<StateSkinSelector> selector);
    // The skin shown now (after validation), or null.
    const std::shared_ptr<display::DisplayObject>& currentSkin() const { return skin_; }

    // Label formats by state (StateValues lookup).
    StateValues<text::ElementFormat>& labelFormats() { return labelFormats_; }
    void setDefaultLabelFormat(text::ElementFormat f);
    void setDownLabelFormat(text::ElementFormat f);
    void setHoverLabelFormat(text::ElementFormat f);
    void setDisabledLabelFormat(text::ElementFormat f);
    void setLabelFormatForState(text::ElementFormat f, ButtonState state, bool selected = false);
    text::TextAlign labelAlign = text::TextAlign::Center;
    bool wordWrapLabel = false;
    TextRenderer& labelRenderer() { return *labelRenderer_; }
    const TextRenderer& labelRenderer() const { return *labelRenderer_; }

    // Icons by state; the button owns them.
    StateValues<std::shared_ptr<display::DisplayObject>>& icons() { return icons_; }
    void setDefaultIcon(std::shared_ptr<display::DisplayObject> icon);
    void setDownIcon(std::shared_ptr<display::DisplayObject> icon);
    void setHoverIcon(std::shared_ptr<display::DisplayObject> icon);
    void setDisabledIcon(std::shared_ptr<display::DisplayObject> icon);
    void setIconForState(std::shared_ptr<display::DisplayObject> icon, ButtonState state,
                         bool selected = false);
    const std::shared_ptr<display::DisplayObject>& currentIcon() const { return icon_; }

    // A composite label (several labels or pictures in a group) placed on the button above its skin;
    // its owner sizes it. It replaces an earlier one.
    void addLabel(std::shared_ptr<display::DisplayObject> group);
    const std::shared_ptr<display::DisplayObject>& labelChild() const { return labelChild_; }

    // Layout.
    void setPadding(double value);
    double paddingTop = 0;
    double paddingRight = 0;
    double paddingBottom = 0;
    double paddingLeft = 0;
    double gap = 0;
    double minGap = 0;
    RelativePosition iconPosition = RelativePosition::Left;
    HorizontalAlign horizontalAlign = HorizontalAlign::Center;
    VerticalAlign verticalAlign = VerticalAlign::Middle;
    double labelOffsetX = 0;
    double labelOffsetY = 0;
    double iconOffsetX = 0;
    double iconOffsetY = 0;
    double minTouchWidth = 0;
    double minTouchHeight = 0;

    // Press and hover feedback: the button is drawn at this scale about its centre.
    double scaleWhenDown = 1;
    double scaleWhenHovering = 1;
    bool useHandCursor = false;

    bool isLongPressEnabled = false;
    double longPressDuration = 0.5;  // seconds

    pf::core::Signal<> onTriggered;
    pf::core::Signal<> onLongPress;

    void setIsEnabled(bool value) override;
    // Re-reads layout fields set directly (they are plain members) at the next validation.
    void invalidateLayout() { invalidate(Invalidation::Layout); }

    std::shared_ptr<display::DisplayObject> hitTest(display::Point local) override;
    void render(display::Painter& painter) override;
    void dispose() override;

protected:
    void initialize() override;
    void draw() override;
    // A completed tap; toggles override to change their selection too.
    virtual void trigger();
    void setState(ButtonState state);
    // The selected side for skins, icons and label formats.
    virtual bool showsSelected() const { return isSelected(); }
    // Measures and places skin, icon and label (overridden by item renderers with an accessory).
    virtual void layoutContent();
    display::Rectangle touchRect() const;

    std::shared_ptr<TextRenderer> labelRenderer_;
    std::shared_ptr<display::DisplayObject> icon_;
    std::shared_ptr<display::DisplayObject> skin_;

private:
    void onTouch(const display::TouchEvent& event);
    void refreshSkin();
    void refreshIcon();
    void refreshLabel();
    bool claimedByScroller(int touchId) const;

    std::string label_;
    ButtonState state_ = ButtonState::Up;
    std::shared_ptr<StateSkinSelector> skinSelector_;
    double skinWidth_ = 0;
    double skinHeight_ = 0;
    StateValues<text::ElementFormat> labelFormats_;
    StateValues<std::shared_ptr<display::DisplayObject>> icons_;
    std::shared_ptr<display::DisplayObject> labelChild_;
    bool pressed_ = false;
    int touchId_ = -1;
    bool longPressed_ = false;
    pf::core::TimerHandle longPressTimer_;
};

}  // namespace pf::ui
