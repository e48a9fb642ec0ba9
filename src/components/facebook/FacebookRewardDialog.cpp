/*
 * Shows the connect bonus that the connect dialog's show() put into GameConfig, as the text of a
 * dialog with a single collect button. The text is built once in the constructor, so closing can
 * reset the stored bonus without changing what is on screen.
 */
#include "components/facebook/FacebookRewardDialog.h"

#include <cmath>
#include <string>

#include "common/ActionLogger.h"
#include "common/DebugConsole.h"
#include "common/GameConfig.h"
#include "common/UpstartSignal.h"
#include "theme/StyleNames.h"
#include "ui/ThemedButton.h"

namespace velloran {

FacebookRewardDialog::FacebookRewardDialog() : ActionDialogBase(false, TITLE, PICTURE, "COLLECT") {
    setName("FacebookRewardDialog");
    button_->styleNameList().add(StyleNames::GREEN_BUTTON_STYLE);
    const double bonus = GameConfig::getInstance().connectedWithFacebookBonus;
    // NaN is replaced by 0 first, because converting NaN to an integer is undefined. A bonus of
    // 20000 reads "20000 COINS".
    const std::string coins =
        std::to_string(static_cast<long long>(std::isnan(bonus) ? 0 : bonus)) + " COINS";
    DebugConsole::getInstance().debug("FacebookRewardDialog: " + coins);
    setDescription(coins);
    trigger_ = button_->onTriggered.add(guard().whileAlive([this] {
        ActionLogger::instance().logAction("collect facebook bonus");
        closeDialog();
    }));
}

void FacebookRewardDialog::closeDialog() {
    ActionDialogBase::closeDialog();
    // The connect state is cleared before the signal, so that its listeners no longer see a
    // pending reward.
    GameConfig& config = GameConfig::getInstance();
    config.connectedWithFacebook = false;
    config.connectedWithFacebookBonus = 0;
    UpstartSignals::welcomeScreenShown.dispatch();
}

void FacebookRewardDialog::destroy() {
    trigger_.disconnect();
    ActionDialogBase::destroy();
}

}  // namespace velloran
