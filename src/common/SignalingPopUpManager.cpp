#include "common/SignalingPopUpManager.h"

namespace velloran {

SignalingPopUpManager::SignalingPopUpManager(IPopUpHost& host) : host_(host) {}

SignalingPopUpManager::~SignalingPopUpManager() = default;

void SignalingPopUpManager::addPopUp(const IPopUpHost::PopUp& popUp, bool isModal, bool isCentered) {
    host_.addPopUp(popUp, isModal, isCentered);
    // Cut with removals_ when this manager goes, so the host never calls into a dead one.
    removals_ +=
        host_.whenRemoved(popUp, [this] { removedPopUp.dispatch(static_cast<int32_t>(host_.popUpCount())); });
    addedPopUp.dispatch();
}

void SignalingPopUpManager::removePopUp(const IPopUpHost::PopUp& popUp) {
    host_.removePopUp(popUp);
}

void SignalingPopUpManager::resetForTests() {
    HubRegistry<SignalingPopUpManager>::removeAllListeners();
}

}  // namespace velloran
