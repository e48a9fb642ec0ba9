#include "components/facebook/ConnectWithFacebookController.h"

#include "ane/velloranutils/VelloranUtils.h"
#include "common/UpstartSignal.h"

namespace velloran {

ConnectWithFacebookController::ConnectWithFacebookController()
    : guestId_(VelloranUtils::getInstance()->getGuestId()) {}

void ConnectWithFacebookController::checkIfMergeAccountIsOngoing() {
    UpstartSignals::checkedMergedAccounts.dispatch();
}

void ConnectWithFacebookController::mergeAccounts() {
    UpstartSignals::mergedAccounts.dispatch();
}

}  // namespace velloran
