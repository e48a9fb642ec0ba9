#pragma once

#include "components/ActionDialogBase.h"
#include "platform/core/Connection.h"

namespace velloran {

// "You're connected!": shown after the reload that follows a successful merge, with the connect
// bonus of the player's segment. Not closable by the player: COLLECT closes it, which clears the
// connect state and lets the start go on to the daily pick (UpstartSignals::welcomeScreenShown).
//
// Made and shown by its opener on SlotSignals::showFacebookReward; nobody keeps it.
class FacebookRewardDialog : public ActionDialogBase {
public:
    static constexpr const char* TITLE = "You're connected!";
    static constexpr const char* PICTURE = "export/welcome_main";

    FacebookRewardDialog();

protected:
    void closeDialog() override;
    void destroy() override;

private:
    pf::core::Connection trigger_;
};

}  // namespace velloran
