#pragma once

#include <memory>

#include "common/PopUpManagerHost.h"
#include "common/SignalingPopUpManager.h"
#include "platform/ui/PopUpManager.h"

namespace velloran {

// The UI kit's pop-up manager as the app installs it: every pop-up that anything adds through the
// kit (dialogs, alerts, opened pickers) goes through SignalingPopUpManager, so that addedPopUp and
// removedPopUp announce it; removal, however it happens, is the kit's. A pop-up that is not added
// (already up, or no stage to put it on) is not announced.
class SignalingKitPopUpManager : public pf::ui::PopUpManager {
public:
    SignalingKitPopUpManager();
    ~SignalingKitPopUpManager() override;

    // Makes one and installs it as the kit's manager (pop-ups go on `root`, else the current stage).
    static std::shared_ptr<SignalingKitPopUpManager> install(
        pf::display::DisplayObjectContainer* root = nullptr);

    std::shared_ptr<pf::display::DisplayObject> addPopUp(std::shared_ptr<pf::display::DisplayObject> popUp,
                                                         bool isModal = true, bool isCentered = true,
                                                         OverlayFactory customOverlayFactory = {}) override;

    SignalingPopUpManager& signaling() { return signaling_; }

private:
    PopUpManagerHost host_;
    // Declared after the host: it goes first and cuts its removal listeners before the host goes.
    SignalingPopUpManager signaling_;
};

}  // namespace velloran
