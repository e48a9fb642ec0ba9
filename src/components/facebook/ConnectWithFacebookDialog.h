#pragma once

#include <string>

#include "components/ActionDialogBase.h"
#include "platform/core/Connection.h"
#include "platform/ext/SocialNetwork.h"

namespace velloran {

// The dialog that the top bar's connect button opens for a guest: the social network's login,
// then the server's merge of the guest's coins into the social account, while the app keeps
// running. The game is unloaded while the social network's screen is up and rebuilt when the
// dialog closes. The dialog closes as soon as the merge is asked for; the answer is handled
// without it: "OK" reloads the app as the social account (the reward dialog follows), anything
// else logs the social network out and offers the failure alert ("Guest" keeps the guest,
// "Facebook" logs in again and switches to the social account without moving coins).
//
// Made and shown by its opener; nobody keeps it. Closable (close button and overlay).
class ConnectWithFacebookDialog : public ActionDialogBase {
public:
    static constexpr const char* TITLE = "Connect to facebook";

    // The connect bonus of a segment code: [0, 6) 4000, [6, 9) 10000, [9, 12) 20000, [12, 15)
    // 30000, [15, 18) 40000, [18, 21) 50000, anything else (NaN included) 10000.
    static double getConnectWithFacebookBonus(double segment);
    // The description for a bonus.
    static std::string descriptionFor(double bonus);

    ConnectWithFacebookDialog();

    // Recomputes the bonus from the player's segment and the text, then shows.
    void show() override;

protected:
    void destroy() override;

private:
    void connect();
    void onLoginAnswer(const pf::ext::SocialNetwork::LoginResult& result);
    void onToken(const std::string& token);

    pf::core::Connection trigger_;
    pf::core::ConnectionSet connections_;
};

}  // namespace velloran
