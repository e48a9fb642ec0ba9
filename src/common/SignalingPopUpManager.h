#pragma once

#include <cstdint>

#include "common/HubSignal.h"
#include "common/IPopUpHost.h"
#include "platform/core/Connection.h"

namespace velloran {

// The app's pop-up manager: the kit's own manager, plus two app-wide signals telling when pop-ups
// come and go, so that the shell can hold auto-spin while dialogs and alerts are open. The theme
// installs it; the host (the kit's default manager) must outlive it.
class SignalingPopUpManager {
public:
    explicit SignalingPopUpManager(IPopUpHost& host);
    ~SignalingPopUpManager();
    SignalingPopUpManager(const SignalingPopUpManager&) = delete;
    SignalingPopUpManager& operator=(const SignalingPopUpManager&) = delete;

    // After each pop-up was added.
    inline static HubSignal<SignalingPopUpManager> addedPopUp;
    // After a pop-up left the stage, with the number of pop-ups still open.
    inline static HubSignal<SignalingPopUpManager, int32_t> removedPopUp;

    // Modal and centred unless told otherwise, as in the kit.
    void addPopUp(const IPopUpHost::PopUp& popUp, bool isModal = true, bool isCentered = true);
    void removePopUp(const IPopUpHost::PopUp& popUp);
    std::size_t popUpCount() const { return host_.popUpCount(); }

    // Tests only: removes every listener of both signals.
    static void resetForTests();

private:
    IPopUpHost& host_;
    pf::core::ConnectionSet removals_;
};

}  // namespace velloran
