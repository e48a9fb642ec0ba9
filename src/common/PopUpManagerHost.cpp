#include "common/PopUpManagerHost.h"

#include <utility>

#include "common/DebugConsole.h"
#include "platform/display/DisplayObject.h"

namespace velloran {

namespace {

// The deleter of a wrapped pop-up: it holds the display object, typed, for as long as the
// wrapper lives. Finding it (std::get_deleter) is what tells a wrapped pop-up from anything else.
struct TypedPopUp {
    std::shared_ptr<pf::display::DisplayObject> object;
    void operator()(void*) { object.reset(); }
};

}  // namespace

PopUpManagerHost::PopUpManagerHost(pf::ui::PopUpManager& manager) : manager_(manager) {}

IPopUpHost::PopUp PopUpManagerHost::popUpOf(std::shared_ptr<pf::display::DisplayObject> object) {
    if (!object) {
        return nullptr;
    }
    pf::display::DisplayObject* raw = object.get();
    return PopUp(static_cast<void*>(raw), TypedPopUp{std::move(object)});
}

pf::display::DisplayObject* PopUpManagerHost::displayObjectOf(const PopUp& popUp) {
    const TypedPopUp* typed = std::get_deleter<TypedPopUp>(popUp);
    return typed != nullptr ? typed->object.get() : nullptr;
}

void PopUpManagerHost::setNextOverlayFactory(pf::ui::PopUpManager::OverlayFactory factory) {
    nextOverlay_ = std::move(factory);
}

void PopUpManagerHost::addPopUp(const PopUp& popUp, bool isModal, bool isCentered) {
    pf::ui::PopUpManager::OverlayFactory overlay = std::move(nextOverlay_);
    nextOverlay_ = nullptr;
    const TypedPopUp* typed = std::get_deleter<TypedPopUp>(popUp);
    if (typed == nullptr || !typed->object) {
        DebugConsole::getInstance().error("PopUpManagerHost: refused a pop-up that is no display object");
        return;
    }
    // The kit's own addPopUp, not a subclass's override that would route it back here.
    manager_.pf::ui::PopUpManager::addPopUp(typed->object, isModal, isCentered, std::move(overlay));
}

void PopUpManagerHost::removePopUp(const PopUp& popUp) {
    if (pf::display::DisplayObject* object = displayObjectOf(popUp)) {
        manager_.pf::ui::PopUpManager::removePopUp(object);
    }
}

std::size_t PopUpManagerHost::popUpCount() const {
    return manager_.popUpCount();
}

pf::core::Connection PopUpManagerHost::whenRemoved(const PopUp& popUp, std::function<void()> fn) {
    pf::display::DisplayObject* object = displayObjectOf(popUp);
    return object != nullptr ? manager_.whenRemoved(object, std::move(fn)) : pf::core::Connection();
}

}  // namespace velloran
