#pragma once

#include <memory>

#include "platform/core/Signal.h"
#include "platform/ui/Control.h"
#include "platform/ui/PopUpManager.h"

namespace pf::ui {

// Which side of its origin a callout may open on.
enum class CalloutDirection { Up, Down, Any };

// A pop-up box pointing at an origin (kind "Callout"): its content within paddings on a background
// skin, placed above (or below) the origin, centred on it and kept at least stagePadding from the
// stage's edges. A touch that ends outside it closes it. Closing gives the content back (it is taken
// out of the callout, not disposed) and disposes the callout.
class Callout : public Control {
public:
    Callout() = default;
    std::string_view styleKind() const override { return "Callout"; }

    // Shows content in a new callout as a pop-up (not centred).
    static std::shared_ptr<Callout> show(std::shared_ptr<display::DisplayObject> content,
                                         const std::shared_ptr<display::DisplayObject>& origin,
                                         CalloutDirection direction = CalloutDirection::Any,
                                         bool isModal = true,
                                         PopUpManager::OverlayFactory customOverlayFactory = {});
    // The distance every callout keeps from the stage's edges.
    static double stagePadding;

    const std::shared_ptr<display::DisplayObject>& content() const { return content_; }
    void setContent(std::shared_ptr<display::DisplayObject> content);
    void setBackgroundSkin(std::shared_ptr<display::DisplayObject> skin);
    void setPadding(double value) {
        padding_ = value;
        invalidate(Invalidation::Layout);
    }
    CalloutDirection direction = CalloutDirection::Any;
    bool closeOnTouchEndedOutside = true;

    void close();
    bool isOpen() const { return open_; }
    pf::core::Signal<> onClose;

    void dispose() override;

protected:
    void draw() override;

private:
    void position();

    std::shared_ptr<display::DisplayObject> content_;
    std::shared_ptr<display::DisplayObject> background_;
    std::weak_ptr<display::DisplayObject> origin_;
    double padding_ = 0;
    bool open_ = false;
    bool armed_ = false;
    pf::core::ConnectionSet stageConnections_;
};

}  // namespace pf::ui
