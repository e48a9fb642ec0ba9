/*
 * Offers a login button and hands the login's answer to the callback given by the opener. The
 * dialog does not look at the answer or close itself on it; the opener has to call close().
 */
#include "components/facebook/LoginWithFacebookDialog.h"

#include <utility>

#include "common/ActionLogger.h"
#include "theme/StyleNames.h"
#include "ui/ThemedButton.h"

namespace velloran {

using pf::ext::SocialNetwork;

LoginWithFacebookDialog::LoginWithFacebookDialog(LoginCallback callback)
    : ActionDialogBase(false, TITLE), callback_(std::move(callback)) {
    setName("LoginWithFacebookDialog");
    setDescription(DESCRIPTION);
    button_->styleNameList().clear();
    button_->styleNameList().add(StyleNames::FB_CONNECT_BUTTON);
    button_->setLabel("");
    trigger_ = button_->onTriggered.add(guard().whileAlive([this] {
        ActionLogger::instance().logAction("login with facebook");
        // The guard covers the button press only: callback_ is handed on without one.
        SocialNetwork::instance().login({"email"}, callback_);
    }));
}

std::shared_ptr<LoginWithFacebookDialog> LoginWithFacebookDialog::open(LoginCallback callback) {
    auto dialog = std::make_shared<LoginWithFacebookDialog>(std::move(callback));
    dialog->show();
    return dialog;
}

void LoginWithFacebookDialog::close() {
    // The listener goes first, so no further press can start a login during closing. Once the
    // dialog is destroyed, another call does nothing more.
    trigger_.disconnect();
    if (!isDestroyed()) closeDialog();
}

}  // namespace velloran
