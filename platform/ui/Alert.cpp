/*
 * Builds a message panel that closes itself after a button tap. The constructor installs a footer
 * factory, and the button group exists once that factory has run; until then setButtons() just
 * stores the list, which the factory later hands over through syncGroup(). A tap travels from the
 * group's onTriggered to onClose and then to close(), so listeners hear the index before the alert
 * is removed.
 */
#include "platform/ui/Alert.h"

#include <cmath>

namespace pf::ui {

namespace {
std::function<std::shared_ptr<Alert>()>& factory() {
    static std::function<std::shared_ptr<Alert>()> fn;
    return fn;
}
}  // namespace

Alert::Alert() : messageRenderer_(TextRenderer::create()) {
    messageRenderer_->styleNameList().add(kDefaultChildStyleNameMessage);
    messageRenderer_->setWordWrap(true);
    addChild(messageRenderer_);
    buttonGroupFactory = [] { return ButtonGroup::create(); };
    footerFactory = [this]() -> std::shared_ptr<display::DisplayObject> {
        // Read when the footer is built, so a buttonGroupFactory set after that does not change
        // the existing group.
        group_ = buttonGroupFactory ? buttonGroupFactory() : ButtonGroup::create();
        if (!group_) return nullptr;
        group_->styleNameList().add(kDefaultChildStyleNameButtonGroup);
        syncGroup();
        connections_ += group_->onTriggered.add([this](int index) {
            auto self = shared_from_this();  // closing disposes the alert; keep it until we return
            onClose.dispatch(index);
            close();
        });
        return group_;
    };
}

void Alert::setAlertFactory(std::function<std::shared_ptr<Alert>()> fn) {
    factory() = std::move(fn);
}

std::shared_ptr<Alert> Alert::show(const std::string& message, const std::string& title,
                                   std::vector<AlertButton> buttons, bool isModal, bool isCentered,
                                   PopUpManager::OverlayFactory customOverlayFactory) {
    auto alert = factory() ? factory()() : Alert::create();
    if (!alert) alert = Alert::create();
    // These calls overwrite what a custom factory put in, even when the arguments are empty.
    alert->setTitle(title);
    alert->setMessage(message);
    alert->setButtons(std::move(buttons));
    PopUpManager::getInstance().addPopUp(alert, isModal, isCentered, std::move(customOverlayFactory));
    return alert;
}

void Alert::setMessage(std::string message) {
    messageRenderer_->setText(std::move(message));
    invalidate(Invalidation::Data);
}

void Alert::setButtons(std::vector<AlertButton> buttons) {
    buttons_ = std::move(buttons);
    syncGroup();
    invalidate(Invalidation::Data);
}

void Alert::syncGroup() {
    if (!group_) return;
    std::vector<ButtonGroupItem> items;
    items.reserve(buttons_.size());
    for (const auto& b : buttons_) items.push_back({b.label, b.triggered, true});
    group_->setDataProvider(std::move(items));
}

void Alert::close() {
    if (closed_) return;
    // Set before the removal, so a close() called again while the alert is being removed returns
    // at once.
    closed_ = true;
    auto& manager = PopUpManager::getInstance();
    if (manager.isPopUp(this)) {
        manager.removePopUp(this, true);
    } else {
        removeFromParent(true);
    }
}

void Alert::draw() {
    // The message wraps within the width the alert may take.
    const double padH = paddingLeft() + paddingRight();
    const double limit = isSet(explicitWidth()) ? explicitWidth() : maxWidth();
    // With a width of 300 and paddings of 20 + 20 the message wraps at 260; an infinite limit sets
    // no new maximum.
    if (std::isfinite(limit)) {
        messageRenderer_->setMaxWidth(std::max(0.0, limit - padH));
    }
    Panel::draw();
}

}  // namespace pf::ui
