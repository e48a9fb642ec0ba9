#pragma once

#include <memory>

#include "platform/ui/Button.h"

namespace pf::ui {

class ToggleGroup;

// A button with a selected side (kind "ToggleButton"): skins, icons and label formats have selected
// values too (see StateValues). A tap toggles the selection unless isToggle is off; a long press
// (when enabled) is not followed by a tap, so it never toggles. onChange follows every change of the
// selection, by tap or by code.
class ToggleButton : public Button {
public:
    ToggleButton() = default;
    ~ToggleButton() override;
    static std::shared_ptr<ToggleButton> create() { return std::make_shared<ToggleButton>(); }
    std::string_view styleKind() const override { return "ToggleButton"; }

    bool isSelected() const override { return selected_; }
    virtual void setIsSelected(bool value);
    // When false a tap triggers but leaves the selection alone.
    bool isToggle = true;

    void setDefaultSelectedLabelFormat(text::ElementFormat f);
    void setSelectedDisabledLabelFormat(text::ElementFormat f);
    void setDefaultSelectedIcon(std::shared_ptr<display::DisplayObject> icon);

    // The group it belongs to, or null; set by the group.
    ToggleGroup* toggleGroup() const { return group_; }

    pf::core::Signal<> onChange;

protected:
    void trigger() override;

private:
    friend class ToggleGroup;
    bool selected_ = false;
    ToggleGroup* group_ = nullptr;
};

// A check box (kind "Check"): a toggle whose icon shows the tick; the label stands to its right.
class Check : public ToggleButton {
public:
    Check();
    static std::shared_ptr<Check> create() { return std::make_shared<Check>(); }
    std::string_view styleKind() const override { return "Check"; }
};

// A radio (kind "Radio"): a toggle that a tap only selects; within a toggle group at most one is
// selected.
class Radio : public ToggleButton {
public:
    Radio();
    static std::shared_ptr<Radio> create() { return std::make_shared<Radio>(); }
    std::string_view styleKind() const override { return "Radio"; }

protected:
    void trigger() override;
};

}  // namespace pf::ui
