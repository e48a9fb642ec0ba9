/*
 * Sends each added pop-up through the signaling manager and the host, which ends in the base
 * class's addPopUp rather than this override, so the path does not loop.
 */
#include "common/SignalingKitPopUpManager.h"

#include <utility>

namespace velloran {

SignalingKitPopUpManager::SignalingKitPopUpManager() : host_(*this), signaling_(host_) {}

SignalingKitPopUpManager::~SignalingKitPopUpManager() = default;

std::shared_ptr<SignalingKitPopUpManager> SignalingKitPopUpManager::install(
    pf::display::DisplayObjectContainer* root) {
    auto manager = std::make_shared<SignalingKitPopUpManager>();
    manager->setRoot(root);
    pf::ui::PopUpManager::setInstance(manager);
    return manager;
}

std::shared_ptr<pf::display::DisplayObject> SignalingKitPopUpManager::addPopUp(
    std::shared_ptr<pf::display::DisplayObject> popUp, bool isModal, bool isCentered,
    OverlayFactory customOverlayFactory) {
    // Returning before the factory is handed over keeps it from being applied to a later pop-up.
    if (!popUp || root() == nullptr || isPopUp(popUp.get())) {
        return popUp;
    }
    // The signaling call has no overlay parameter, so the host must hold the factory beforehand.
    host_.setNextOverlayFactory(std::move(customOverlayFactory));
    signaling_.addPopUp(PopUpManagerHost::popUpOf(popUp), isModal, isCentered);
    return popUp;
}

}  // namespace velloran
