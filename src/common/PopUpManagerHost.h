#pragma once

#include <cstddef>
#include <functional>
#include <memory>

#include "common/IPopUpHost.h"
#include "platform/ui/PopUpManager.h"

namespace pf::display {
class DisplayObject;
}

namespace velloran {

// SignalingPopUpManager's host over the UI kit's pop-up manager. Pop-ups travel type-erased
// through SignalingPopUpManager, so they are wrapped here with popUpOf(), which keeps the display
// object's own type with the pointer; anything not made by popUpOf() is refused (logged, nothing
// shown), never cast blindly.
//
// It always uses the kit's own behaviour of the manager, also when the manager is a subclass that
// routes its pop-ups through SignalingPopUpManager (SignalingKitPopUpManager). The manager must
// outlive the host.
class PopUpManagerHost : public IPopUpHost {
public:
    explicit PopUpManagerHost(pf::ui::PopUpManager& manager);

    // The pop-up form of a display object (null for null). It keeps the object alive while it lives.
    static PopUp popUpOf(std::shared_ptr<pf::display::DisplayObject> object);
    // The display object of a pop-up made by popUpOf(), else null.
    static pf::display::DisplayObject* displayObjectOf(const PopUp& popUp);

    // The overlay the next addPopUp gives a modal pop-up (empty: the manager's usual one); used once.
    void setNextOverlayFactory(pf::ui::PopUpManager::OverlayFactory factory);

    void addPopUp(const PopUp& popUp, bool isModal, bool isCentered) override;
    void removePopUp(const PopUp& popUp) override;
    std::size_t popUpCount() const override;
    pf::core::Connection whenRemoved(const PopUp& popUp, std::function<void()> fn) override;

private:
    pf::ui::PopUpManager& manager_;
    pf::ui::PopUpManager::OverlayFactory nextOverlay_;
};

}  // namespace velloran
