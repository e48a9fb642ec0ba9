#pragma once

#include <memory>

#include "platform/ui/Control.h"
#include "platform/ui/Layout.h"

namespace pf::ui {

// A container whose children (those added with addChild) are placed by its layout (kind
// "LayoutGroup"). Without a layout children keep their own positions and the group is as large as
// the box around them. Without an explicit size the group takes the size its layout measures,
// within its minimum and maximum. An optional background skin (a raw child) fills the group.
class LayoutGroup : public Control {
public:
    LayoutGroup() = default;
    static std::shared_ptr<LayoutGroup> create(std::shared_ptr<Layout> layout = nullptr);
    std::string_view styleKind() const override { return "LayoutGroup"; }

    const std::shared_ptr<Layout>& layout() const { return layout_; }
    void setLayout(std::shared_ptr<Layout> layout);
    // Typed access for callers that know what they installed (null when it is another kind).
    template <class L>
    L* layoutAs() const {
        return dynamic_cast<L*>(layout_.get());
    }

    const std::shared_ptr<display::DisplayObject>& backgroundSkin() const { return background_; }
    void setBackgroundSkin(std::shared_ptr<display::DisplayObject> skin);
    // Clips the children to the group's box.
    bool clipContent() const { return clipContent_; }
    void setClipContent(bool value);

    // Re-reads layout fields changed directly on the layout object.
    void invalidateLayout() { invalidate(Invalidation::Layout); }

protected:
    void draw() override;
    // Lays the content out in the box (width, height) and returns what the layout measured.
    LayoutResult layoutContent(const ViewPortBounds& bounds);

private:
    std::shared_ptr<Layout> layout_;
    std::shared_ptr<display::DisplayObject> background_;
    bool clipContent_ = false;
};

}  // namespace pf::ui
