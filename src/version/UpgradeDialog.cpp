/*
 * Builds the upgrade prompt and decides whether it reaches the screen. The constructor only lays
 * out the text and the button, while show() requests the picture and then either goes on to the
 * base's show or gives up, destroys the dialog and runs the failure callback. The button leads to
 * the server's page and out of the app; closing the optional form dispatches a signal instead.
 */
#include "version/UpgradeDialog.h"

#include <utility>

#include "common/DebugConsole.h"
#include "common/SlotSignals.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Layout.h"
#include "theme/ButtonStyles.h"
#include "theme/StyleNames.h"
#include "ui/ThemedButton.h"
#include "ui/ThemedLabel.h"

namespace velloran {

UpgradeDialog::UpgradeDialog(bool forceUpgrade, const PlayerEvent& event, std::string serverUrl,
                             std::function<void()> pictureFailed)
    : DialogBase(!forceUpgrade, true),
      forceUpgrade_(forceUpgrade),
      serverUrl_(std::move(serverUrl)),
      event_(event),
      pictureFailed_(std::move(pictureFailed)),
      label_(ThemedLabel::create()),
      button_(ThemedButton::create()) {
    setName("UpgradeDialog");
    styleNameList().add("DIALOG");
    customHeaderStyleName = StyleNames::DIALOG_HEADER;
    setSize(WIDTH * fixedScale, HEIGHT * fixedScale);
    auto layout = std::make_shared<pf::ui::VerticalLayout>();
    layout->horizontalAlign = pf::ui::HorizontalAlign::Center;
    layout->paddingTop = 330 * fixedScale;
    layout->gap = 20 * fixedScale;
    setLayout(layout);

    std::string text;
    if (forceUpgrade_) {
        // The event's text wins whenever it was sent, even an empty one; the built-in text serves
        // only when the optional holds nothing.
        text = event.upgradeDescriptionForce.value_or(FORCED_TEXT);
    } else {
        text = event.upgradeDescription.value_or(OPTIONAL_TEXT);
    }
    label_->setName("upgradeText");
    label_->styleNameList().add(StyleNames::BOLD_24_FIXED_LIGHT_CENTER);
    label_->setText(text);
    // 760 - 100 = 660 units before scaling, so long server texts wrap inside the dialog's width.
    label_->setWidth((WIDTH - 100) * fixedScale);
    label_->setWordWrap(true);
    addChild(label_);

    button_->setName("upgradeButton");
    button_->styleNameList().add(ButtonStyles::GREEN);
    button_->setLabel("Upgrade now!");
    button_->setSize(283 * fixedScale, 86 * fixedScale);
    trigger_ = button_->onTriggered.add(guard().whileAlive([this] { upgrade(); }));
    addChild(button_);
}

void UpgradeDialog::show() {
    if (isShowing() || isDestroyed()) return;
    if (!pictureRequested_) {
        // The picture is asked for here, not in the constructor: a picture at hand shows the
        // dialog at once, which needs the dialog's owner.
        pictureRequested_ = true;
        setBackgroundFromEvent(event_, PICTURE_KEY);
        // The request may already have shown or destroyed the dialog, so the state is checked
        // again before going on.
        if (isShowing() || isDestroyed()) return;
    }
    // The picture was asked for and is gone again: it could not be loaded. The dialog without it
    // is not put on screen; the version check decides what the player gets instead.
    if (!backgroundOverrideInProgress() && !eventGraphicsLoader()) {
        DebugConsole::getInstance().warn("UpgradeDialog: the upgrade picture is missing, not shown");
        // Moved to a local because destroy() comes first and the owner may react to the callback
        // by letting the dialog go. The member is left null, so the callback runs at most once.
        std::function<void()> failed = std::exchange(pictureFailed_, nullptr);
        destroy();
        if (failed) failed();
        return;
    }
    DialogBase::show();
}

void UpgradeDialog::upgrade() {
    pf::runtime::Runtime& runtime = pf::runtime::Runtime::instance();
    runtime.navigateToURL(serverUrl_ + "/redirect?upgrade=true");
    runtime.exit(0);
}

void UpgradeDialog::closeDialog() {
    // Read before the base closes the dialog, so that no member is needed afterwards.
    const bool optional = !forceUpgrade_;
    DialogBase::closeDialog();
    if (optional) SlotSignals::versionUpgradeDialogClosed.dispatch();
}

void UpgradeDialog::destroy() {
    // The button's handler is cut before the base tears down; afterwards textLabel() and
    // upgradeButton() return null.
    trigger_.disconnect();
    DialogBase::destroy();
    label_.reset();
    button_.reset();
}

}  // namespace velloran
