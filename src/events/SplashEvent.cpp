#include "events/SplashEvent.h"

#include <utility>

#include "common/DebugConsole.h"
#include "common/UpstartSignal.h"
#include "events/PlayerEvent.h"
#include "platform/ui/Layout.h"
#include "theme/ButtonStyles.h"
#include "theme/StyleNames.h"
#include "ui/ThemedButton.h"

namespace velloran {

SplashEvent::SplashEvent(std::shared_ptr<PlayerEvent> event)
    : DialogBase(true, true), event_(std::move(event)), okButton_(ThemedButton::create()) {
    setName("splashEvent");
    // The plain dialog panel: the framed base skin would cover the picture, and its own scale
    // would move the dialog off the centre it is placed at.
    styleNameList().add(StyleNames::DIALOG);
    customHeaderStyleName = StyleNames::DIALOG_HEADER;
    setSize(WIDTH * fixedScale, HEIGHT * fixedScale);
    auto layout = std::make_shared<pf::ui::VerticalLayout>();
    layout->horizontalAlign = pf::ui::HorizontalAlign::Center;
    layout->paddingTop = CONTENT_TOP * fixedScale;
    setLayout(layout);

    okButton_->styleNameList().add(ButtonStyles::GREEN);
    okButton_->setName("okButton");
    okButton_->setLabel("OK");
    okButton_->setSize(BUTTON_WIDTH * fixedScale, BUTTON_HEIGHT * fixedScale);
    okTriggered_ = okButton_->onTriggered.add(guard().whileAlive([this] { closeBy("OK"); }));
    addChild(okButton_);
}

void SplashEvent::show() {
    // The picture is the whole look: the first show asks for it and waits; its arrival shows.
    if (!pictureAsked_ && event_) {
        pictureAsked_ = true;
        setBackgroundFromEvent(*event_, "splash_v2");
    }
    DialogBase::show();
    // Held back until the picture has arrived; its arrival calls show again.
    if (isShowing()) DebugConsole::getInstance().debug("SplashEvent: shown " + (event_ ? event_->id : ""));
}

void SplashEvent::closeDialog() {
    if (closed_) return;
    closed_ = true;
    okTriggered_.disconnect();
    // Kept alive through the close: the pop-up manager may hold the last reference.
    const std::shared_ptr<pf::display::DisplayObject> self = shared_from_this();
    DialogBase::closeDialog();
    UpstartSignals::showSplashComplete.dispatch();
}

}  // namespace velloran
