#pragma once

#include <functional>
#include <memory>

#include "components/ActionDialogBase.h"
#include "platform/core/Connection.h"
#include "platform/ext/SocialNetwork.h"

namespace velloran {

// Forces a social login when the player record says that this device's player belongs to a
// social-network account: the player cannot close it; its button starts the social login, whose
// answer goes to the main controller's callback, which closes the dialog.
//
// Made by the main controller (shown at once) and closed by it.
class LoginWithFacebookDialog : public ActionDialogBase {
public:
    static constexpr const char* TITLE = "Login";
    static constexpr const char* DESCRIPTION =
        "You need to login to play. Push the Facebook button below to continue.";
    using LoginCallback = std::function<void(const pf::ext::SocialNetwork::LoginResult& result)>;

    explicit LoginWithFacebookDialog(LoginCallback callback);
    // Makes the dialog and shows it.
    static std::shared_ptr<LoginWithFacebookDialog> open(LoginCallback callback);

    // Removes the button's listener and closes the dialog.
    void close();

private:
    LoginCallback callback_;
    pf::core::Connection trigger_;
};

}  // namespace velloran
