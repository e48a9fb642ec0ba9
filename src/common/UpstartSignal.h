#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Signal.h"

namespace velloran {

// A boot signal: a signal without arguments that remembers that it was dispatched. isDispatched
// turns true at every dispatch, before any other listener runs, and each dispatch writes
// "<name> dispatched" to the debug log. Both happen in a first listener of its own, so that whoever
// holds it as a plain pf::core::Signal<> (a bundle loader's completion signal) dispatches it the
// same way. Only the boot graph's reset writes false back; the listeners stay.
class UpstartSignal : public pf::core::Signal<> {
public:
    explicit UpstartSignal(std::string name);

    const std::string& name() const { return name_; }
    bool isDispatched() const { return isDispatched_; }
    void setIsDispatched(bool value) { isDispatched_ = value; }
    // How many dispatches have begun, counted before the other listeners run; a reset keeps it.
    uint64_t dispatchCount() const { return dispatchCount_; }

    // Tests only: removes every listener but its own and forgets the dispatch.
    void reset();

private:
    std::string name_;
    bool isDispatched_ = false;
    uint64_t dispatchCount_ = 0;
};

// The 31 named boot signals of the app, each named after its field. They live for the whole run.
struct UpstartSignals {
    // The boot graph is wired (the last thing its constructor does).
    inline static UpstartSignal init{"init"};
    inline static UpstartSignal bundleLoadersCreated{"bundleLoadersCreated"};
    inline static UpstartSignal mainInitComplete{"mainInitComplete"};
    inline static UpstartSignal initUIComplete{"initUIComplete"};
    inline static UpstartSignal uiAssetsLoaded{"uiAssetsLoaded"};
    inline static UpstartSignal dialogAssetsLoaded{"dialogAssetsLoaded"};
    inline static UpstartSignal themeAssetsLoaded{"themeAssetsLoaded"};
    inline static UpstartSignal uiFactoryTexturesCreated{"uiFactoryTexturesCreated"};
    // Dispatched by the theme as the last step of its set-up.
    inline static UpstartSignal themeLoaded{"themeLoaded"};
    inline static UpstartSignal gameIconAssetsLoaded{"gameIconAssetsLoaded"};
    inline static UpstartSignal uiLoaded{"uiLoaded"};
    inline static UpstartSignal welcomeScreenShown{"welcomeScreenShown"};
    inline static UpstartSignal pickingGameComplete{"pickingGameComplete"};
    inline static UpstartSignal showSplashComplete{"showSplashComplete"};
    inline static UpstartSignal handleStartEventComplete{"handleStartEventComplete"};
    inline static UpstartSignal configLoaded{"configLoaded"};
    inline static UpstartSignal loginComplete{"loginComplete"};
    inline static UpstartSignal initFacebookComplete{"initFacebookComplete"};
    inline static UpstartSignal storeInitialized{"storeInitialized"};
    inline static UpstartSignal minimalLoaderComplete{"minimalLoaderComplete"};
    inline static UpstartSignal playerLoaded{"playerLoaded"};
    inline static UpstartSignal versionCheckComplete{"versionCheckComplete"};
    inline static UpstartSignal rendererInitialized{"rendererInitialized"};
    inline static UpstartSignal firstGameLoaded{"firstGameLoaded"};
    inline static UpstartSignal controllersInitialized{"controllersInitialized"};
    inline static UpstartSignal uiInitiliazed{"uiInitiliazed"};
    inline static UpstartSignal checkedMergedAccounts{"checkedMergedAccounts"};
    inline static UpstartSignal mergedAccounts{"mergedAccounts"};
    // Start-up (or a reload) is finished and the game is on screen.
    inline static UpstartSignal done{"done"};
    inline static UpstartSignal buttonAssetsLoaded{"buttonAssetsLoaded"};
    inline static UpstartSignal versionCheckLoaded{"versionCheckLoaded"};

    // Every one of them, in the order above.
    static const std::vector<UpstartSignal*>& all();

    // Tests only: no listeners and nothing dispatched.
    static void resetForTests();
};

}  // namespace velloran
