#pragma once

#include <string>

namespace velloran {

// The start-up side of moving a guest's balance to a social-network account. Until the social
// network is wired in, there is never an interrupted merge to resume and never a merge to make:
// both checks answer at once, so that the boot graph goes on.
//
// Created and owned by the boot graph for the whole run.
class ConnectWithFacebookController {
public:
    // Computes the guest id: the device's platform prefix, "_" and its device id.
    ConnectWithFacebookController();

    // Dispatches UpstartSignals::checkedMergedAccounts.
    void checkIfMergeAccountIsOngoing();
    // Dispatches UpstartSignals::mergedAccounts.
    void mergeAccounts();

    const std::string& guestId() const { return guestId_; }

private:
    std::string guestId_;
};

}  // namespace velloran
