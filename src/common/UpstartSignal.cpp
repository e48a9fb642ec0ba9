/*
 * Gives each boot signal a built-in listener that records and logs its dispatch, and lists the
 * signals so that tests can reset them together. The constructor and reset() share one path for
 * connecting that listener.
 */
#include "common/UpstartSignal.h"

#include "common/DebugConsole.h"

namespace velloran {

UpstartSignal::UpstartSignal(std::string name) : name_(std::move(name)) {
    reset();
}

void UpstartSignal::reset() {
    removeAll();
    isDispatched_ = false;
    // Connected straight after removeAll(), so it is ahead of listeners added later. It captures
    // this, so the object must stay at its address while connected.
    add([this] {
        isDispatched_ = true;
        ++dispatchCount_;
        DebugConsole::getInstance().debug(name_ + " dispatched");
    });
}

const std::vector<UpstartSignal*>& UpstartSignals::all() {
    // A signal added to the struct must be added here too, or resetForTests() passes over it.
    static const std::vector<UpstartSignal*> signals{
        &init,
        &bundleLoadersCreated,
        &mainInitComplete,
        &initUIComplete,
        &uiAssetsLoaded,
        &dialogAssetsLoaded,
        &themeAssetsLoaded,
        &uiFactoryTexturesCreated,
        &themeLoaded,
        &gameIconAssetsLoaded,
        &uiLoaded,
        &welcomeScreenShown,
        &pickingGameComplete,
        &showSplashComplete,
        &handleStartEventComplete,
        &configLoaded,
        &loginComplete,
        &initFacebookComplete,
        &storeInitialized,
        &minimalLoaderComplete,
        &playerLoaded,
        &versionCheckComplete,
        &rendererInitialized,
        &firstGameLoaded,
        &controllersInitialized,
        &uiInitiliazed,
        &checkedMergedAccounts,
        &mergedAccounts,
        &done,
        &buttonAssetsLoaded,
        &versionCheckLoaded,
    };
    return signals;
}

void UpstartSignals::resetForTests() {
    for (UpstartSignal* signal : all()) {
        signal->reset();
    }
}

}  // namespace velloran
