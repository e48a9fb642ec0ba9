/*
 * Implements two ways to show content as a pop-up, one centred within margins and one as a
 * callout. Each keeps a pointer that is set while open, which makes a second open() or close() do
 * nothing. Whichever way the pop-up goes, that pointer is cleared before onClose is dispatched, so
 * listeners find the manager closed and may open it again.
 */
#include "platform/ui/PopUpContentManager.h"

#include <algorithm>

#include "platform/display/DisplayEvent.h"
#include "platform/display/Stage.h"
#include "platform/display/Touch.h"
#include "platform/ui/Control.h"
#include "platform/ui/PopUpManager.h"

namespace pf::ui {

void VerticalCenteredPopUpContentManager::open(const std::shared_ptr<display::DisplayObject>& content,
                                               const std::shared_ptr<display::DisplayObject>&) {
    if (content_ || !content) return;
    content_ = content;
    auto& manager = PopUpManager::getInstance();
    // Modal, but not centred by PopUpManager, whose centring ignores the margins; place() does it
    // instead.
    manager.addPopUp(content, true, false);
    place();
    if (auto overlay = manager.overlayOf(content.get())) {
        connections_ += overlay->addEventListener(display::events::kTouch, [this](pf::core::Event& e) {
            const auto& event = static_cast<const display::TouchEvent&>(e);
            for (const auto& touch : event.touches) {
                if (touch.phase() == display::TouchPhase::Ended) {
                    close();
                    // Stops at the first ended touch, since close() has already removed the
                    // overlay and dropped this listener.
                    return;
                }
            }
        });
    }
    if (auto* control = dynamic_cast<Control*>(content.get())) {
        connections_ += control->onResize.add([this] { place(); });
    }
    // Left the pop-ups some other way (removed by code).
    connections_ += manager.whenRemoved(content.get(), [this] {
        if (!content_) return;
        connections_.disconnectAll();
        content_.reset();
        onClose.dispatch();
    });
}

void VerticalCenteredPopUpContentManager::place() {
    auto* root = PopUpManager::getInstance().root();
    // The root may be the stage itself or a container placed on it.
    display::Stage* stage =
        root != nullptr ? (root->asStage() != nullptr ? root->asStage() : root->stage()) : nullptr;
    if (!content_ || stage == nullptr) return;
    const double availW = std::max(0.0, stage->stageWidth() - marginLeft - marginRight);
    const double availH = std::max(0.0, stage->stageHeight() - marginTop - marginBottom);
    if (auto* control = dynamic_cast<Control*>(content_.get())) {
        control->setMaxWidth(availW);
        control->setMaxHeight(availH);
        if (isSet(control->explicitWidth()) && control->explicitWidth() > availW) control->setWidth(availW);
        // Validated after the limits are set, so that the size read below respects them.
        control->validate();
    }
    const double w = std::min(content_->width(), availW);
    const double h = std::min(content_->height(), availH);
    // On a 480 by 800 stage with margins of 20, 440 by 760 is available, and 300 by 500 content
    // lands at x = 20 + 70 = 90, y = 20 + 130 = 150. Content larger than the space counts as
    // filling it and starts at the margin.
    placeItem(*content_, marginLeft + (availW - w) / 2, marginTop + (availH - h) / 2);
}

void VerticalCenteredPopUpContentManager::close() {
    if (!content_) return;
    // The local pointer keeps the content alive through its removal, while content_ is already
    // empty for any listener that asks isOpen().
    auto content = std::move(content_);
    content_.reset();
    connections_.disconnectAll();
    PopUpManager::getInstance().removePopUp(content.get());
    onClose.dispatch();
}

void CalloutPopUpContentManager::open(const std::shared_ptr<display::DisplayObject>& content,
                                      const std::shared_ptr<display::DisplayObject>& source) {
    if (callout_ || !content) return;
    // direction and isModal are read here, so changing them affects the next opening only.
    callout_ = Callout::show(content, source, direction, isModal);
    closeConnection_ = callout_->onClose.add([this] {
        callout_.reset();
        onClose.dispatch();
    });
}

void CalloutPopUpContentManager::close() {
    if (!callout_) return;
    // The copy keeps the callout alive while its own onClose handler resets callout_.
    auto callout = callout_;
    callout->close();  // announces through onClose above
}

}  // namespace pf::ui
