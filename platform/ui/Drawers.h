#pragma once

#include <memory>

#include "platform/core/Connection.h"
#include "platform/core/Signal.h"
#include "platform/ui/Control.h"

namespace pf::ui {

// A screen with a drawer along its left edge (kind "Drawers"). The content fills the control (which,
// without an explicit size, is as large as its content). The drawer, as tall as the control and as
// wide as it is itself, opens over the content at once; while it is open the overlay skin, stretched
// over the whole control, covers the content beside it, and a tap on the overlay closes the drawer.
// onOpen and onClose follow each change, by tap or by code.
//
// The control owns the content, the drawer and the overlay skin once given them.
class Drawers : public Control {
public:
    Drawers() = default;
    static std::shared_ptr<Drawers> create() { return std::make_shared<Drawers>(); }
    std::string_view styleKind() const override { return "Drawers"; }

    const std::shared_ptr<display::DisplayObject>& content() const { return content_; }
    void setContent(std::shared_ptr<display::DisplayObject> content);
    const std::shared_ptr<display::DisplayObject>& leftDrawer() const { return leftDrawer_; }
    void setLeftDrawer(std::shared_ptr<display::DisplayObject> drawer);
    const std::shared_ptr<display::DisplayObject>& overlaySkin() const { return overlay_; }
    void setOverlaySkin(std::shared_ptr<display::DisplayObject> skin);

    bool isLeftDrawerOpen() const { return open_; }
    // Opening without a drawer does nothing.
    void openLeftDrawer();
    void closeLeftDrawer();
    void toggleLeftDrawer();

    pf::core::Signal<> onOpen;
    pf::core::Signal<> onClose;

protected:
    void draw() override;

private:
    void replacePart(std::shared_ptr<display::DisplayObject>& slot,
                     std::shared_ptr<display::DisplayObject> part);

    std::shared_ptr<display::DisplayObject> content_;
    std::shared_ptr<display::DisplayObject> leftDrawer_;
    std::shared_ptr<display::DisplayObject> overlay_;
    pf::core::ScopedConnection overlayTouch_;
    bool open_ = false;
};

}  // namespace pf::ui
