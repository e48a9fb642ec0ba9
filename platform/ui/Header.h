#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Control.h"
#include "platform/ui/TextRenderer.h"

namespace pf::ui {

// The bar at the top of a panel or screen (kind "Header"): items at the left, in the centre and at
// the right, and a title centred in the whole width (titleAlign may move it to the left, after the
// left items, or to the right, before the right items). Items are vertically centred within the
// paddings; the bar is as tall as its tallest part plus paddings unless given a height.
class Header : public Control {
public:
    Header();
    static std::shared_ptr<Header> create() { return std::make_shared<Header>(); }
    std::string_view styleKind() const override { return "Header"; }

    using Items = std::vector<std::shared_ptr<display::DisplayObject>>;
    const Items& leftItems() const { return left_; }
    void setLeftItems(Items items);
    const Items& centerItems() const { return center_; }
    void setCenterItems(Items items);
    const Items& rightItems() const { return right_; }
    void setRightItems(Items items);

    const std::string& title() const { return titleRenderer_->text(); }
    void setTitle(std::string title);
    void setTitleFormat(std::optional<text::ElementFormat> format) {
        titleRenderer_->setElementFormat(std::move(format));
    }
    TextRenderer& titleRenderer() { return *titleRenderer_; }
    HorizontalAlign titleAlign = HorizontalAlign::Center;

    void setPadding(double value);
    double paddingTop = 0;
    double paddingRight = 0;
    double paddingBottom = 0;
    double paddingLeft = 0;
    double gap = 0;
    double titleGap = 0;

    void setBackgroundSkin(std::shared_ptr<display::DisplayObject> skin);
    void invalidateLayout() { invalidate(Invalidation::Layout); }

protected:
    void draw() override;

private:
    void replace(Items& slot, Items items);

    Items left_;
    Items center_;
    Items right_;
    std::shared_ptr<TextRenderer> titleRenderer_;
    std::shared_ptr<display::DisplayObject> background_;
};

}  // namespace pf::ui
