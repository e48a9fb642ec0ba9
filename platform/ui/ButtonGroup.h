#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Control.h"

namespace pf::ui {

// One button of a button group: its label, what a tap on it does, and whether it is enabled.
struct ButtonGroupItem {
    std::string label;
    std::function<void()> triggered;
    bool isEnabled = true;
};

// A row or column of buttons made from a list of items (kind "ButtonGroup"). Buttons come from
// buttonFactory (plain buttons by default) and carry the group's button style name (the kit's own
// name unless customButtonStyleName is set). With distributeButtonSizes every button gets the same
// size: the group's explicit length shared out, or else the largest button's. Across the direction
// Justify stretches the buttons to the group's thickness. onTriggered gives the index of the button
// tapped, after its item's own callback.
class ButtonGroup : public Control {
public:
    static inline const std::string kDefaultChildStyleNameButton = "pf-button-group-button";

    ButtonGroup() = default;
    static std::shared_ptr<ButtonGroup> create() { return std::make_shared<ButtonGroup>(); }
    std::string_view styleKind() const override { return "ButtonGroup"; }

    const std::vector<ButtonGroupItem>& dataProvider() const { return items_; }
    void setDataProvider(std::vector<ButtonGroupItem> items);

    Direction direction = Direction::Horizontal;
    HorizontalAlign horizontalAlign = HorizontalAlign::Justify;
    VerticalAlign verticalAlign = VerticalAlign::Justify;
    double gap = 0;
    void setPadding(double value);
    double paddingTop = 0;
    double paddingRight = 0;
    double paddingBottom = 0;
    double paddingLeft = 0;
    bool distributeButtonSizes = true;
    std::string customButtonStyleName;
    std::function<std::shared_ptr<Button>()> buttonFactory;

    // The buttons now shown, in item order (made at validation).
    const std::vector<std::shared_ptr<Button>>& buttons() const { return buttons_; }
    pf::core::Signal<int> onTriggered;

    void invalidateLayout() { invalidate(Invalidation::Layout); }
    void dispose() override;

protected:
    void draw() override;

private:
    void rebuild();

    std::vector<ButtonGroupItem> items_;
    std::vector<std::shared_ptr<Button>> buttons_;
    pf::core::ConnectionSet buttonConnections_;
};

}  // namespace pf::ui
