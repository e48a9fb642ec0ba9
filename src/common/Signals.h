#pragma once

#include "common/HubSignal.h"

namespace velloran {

// Two more app-level signals, kept apart from the main bus.
class Signals {
public:
    template <class... Args>
    using Sig = HubSignal<Signals, Args...>;

    // Close the modal text pop-up.
    inline static Sig<> closeMessagePopup;
    // Release the loaded game icons.
    inline static Sig<> disposeGameIcons;

    // Tests only: removes every listener of both signals.
    static void resetForTests();
};

}  // namespace velloran
