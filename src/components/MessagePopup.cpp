/*
 * Collects messages in one label and shows it through the pop-up manager, building its content on
 * first use. show() and close() queue their pop-up changes with the runtime and keep the
 * connections in pending_, so that close() can cancel whatever has not run yet.
 */
#include "components/MessagePopup.h"

#include "common/Signals.h"
#include "common/SizeConfig.h"
#include "components/LayoutGroupFactory.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/PopUpManager.h"

namespace velloran {

MessagePopup::MessagePopup() {
    closeListener_ = Signals::closeMessagePopup.add(guard_.whileAlive([this] { close(); }));
}

MessagePopup::~MessagePopup() {
    // Each queued or connected callback captures this and is wrapped by guard_, so the guard is
    // revoked before any member goes.
    guard_.revoke();
}

bool MessagePopup::isShown() const {
    return pf::ui::PopUpManager::getInstance().isPopUp(this);
}

void MessagePopup::build() {
    group_ = LayoutGroupFactory::horizontalCenteredAlignedLayoutGroup();
    group_->setSize(SizeConfig::getLongSide() / SizeConfig::UI_SCALE_FACTOR,
                    SizeConfig::getShortSide() / SizeConfig::UI_SCALE_FACTOR);
    label_ = pf::ui::Label::create();
    label_->setName("messageLabel");
    label_->setWordWrap(true);
    label_->setText("");
    label_->setTextAlign(pf::text::TextAlign::Center);
    group_->addChild(label_);
    addChild(group_);
    // Sized before the pop-up manager centres it.
    group_->validate();
}

void MessagePopup::show(const std::string& text) {
    pending_ += pf::runtime::Runtime::instance().runWhenActive(guard_.whileAlive([this, text] {
        if (!isShown()) {
            if (!group_) build();
            // shared_from_this() needs a std::shared_ptr owner already in place, so a pop-up on
            // the stack can't be shown.
            pf::ui::PopUpManager::getInstance().addPopUp(shared_from_this());
        }
        // Each text follows a line break, the first one too: "A" then "B" gives "\nA\nB".
        label_->setText(label_->text() + "\n" + text);
    }));
}

void MessagePopup::close() {
    // Messages still waiting for the foreground belong to what just ended.
    pending_.disconnectAll();
    // Emptied at once, even in the background, so the next show() starts afresh. The label is null
    // if nothing was ever shown.
    if (label_) label_->setText("");
    if (!isShown()) return;
    pending_ += pf::runtime::Runtime::instance().runWhenActive(
        guard_.whileAlive([this] { pf::ui::PopUpManager::getInstance().removePopUp(this); }));
}

}  // namespace velloran
