#pragma once

#include <cstddef>
#include <functional>
#include <memory>

#include "platform/core/Connection.h"

namespace velloran {

// What SignalingPopUpManager needs of the UI kit's default pop-up manager. A pop-up is any
// display object; the manager only needs its identity, so it travels type-erased.
class IPopUpHost {
public:
    using PopUp = std::shared_ptr<void>;

    virtual ~IPopUpHost() = default;
    virtual void addPopUp(const PopUp& popUp, bool isModal, bool isCentered) = 0;
    virtual void removePopUp(const PopUp& popUp) = 0;
    // Pop-ups on the stage now.
    virtual std::size_t popUpCount() const = 0;
    // Calls fn once, after the pop-up has left the stage (however it left).
    virtual pf::core::Connection whenRemoved(const PopUp& popUp, std::function<void()> fn) = 0;
};

}  // namespace velloran
