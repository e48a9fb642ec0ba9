#pragma once

#include <string>

#include "platform/core/Signal.h"

namespace velloran {

// A boot signal that remembers that it was dispatched: isDispatched turns true at every dispatch
// (until the boot graph resets it) and each dispatch writes "<name> dispatched" to the debug log
// before the listeners run (through a first listener of its own, so that whoever holds it as a
// plain signal dispatches it the same way).
class UpstartSignal : public pf::core::Signal<> {
public:
    explicit UpstartSignal(std::string name);

    const std::string& name() const { return name_; }
    bool isDispatched() const { return isDispatched_; }
    void setIsDispatched(bool value) { isDispatched_ = value; }

    // Removes every listener but its own.
    void reset();

private:
    std::string name_;
    bool isDispatched_ = false;
};

// The boot signals that the presentation foundation sends or hands to its loaders.
struct UpstartSignals {
    inline static UpstartSignal uiAssetsLoaded{"uiAssetsLoaded"};
    inline static UpstartSignal themeAssetsLoaded{"themeAssetsLoaded"};
    inline static UpstartSignal dialogAssetsLoaded{"dialogAssetsLoaded"};
    inline static UpstartSignal bundleLoadersCreated{"bundleLoadersCreated"};
    inline static UpstartSignal uiFactoryTexturesCreated{"uiFactoryTexturesCreated"};
    // Dispatched by the theme as the last step of its set-up.
    inline static UpstartSignal themeLoaded{"themeLoaded"};

    // The main controller's milestones.
    inline static UpstartSignal mainInitComplete{"mainInitComplete"};
    inline static UpstartSignal initUIComplete{"initUIComplete"};
    inline static UpstartSignal initFacebookComplete{"initFacebookComplete"};
    inline static UpstartSignal loginComplete{"loginComplete"};
    inline static UpstartSignal playerLoaded{"playerLoaded"};
    inline static UpstartSignal versionCheckComplete{"versionCheckComplete"};
    inline static UpstartSignal done{"done"};

    // Tests only: no listeners and nothing dispatched.
    static void resetForTests();
};

}  // namespace velloran
