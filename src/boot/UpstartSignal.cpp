/*
 * Sets the dispatched flag from an ordinary listener, added first by the constructor, so that
 * listeners added later already read isDispatched() as true when their turn comes.
 */
#include "boot/UpstartSignal.h"

#include "common/DebugConsole.h"

namespace velloran {

UpstartSignal::UpstartSignal(std::string name) : name_(std::move(name)) {
    reset();
}

void UpstartSignal::reset() {
    removeAll();
    isDispatched_ = false;
    // removeAll() above dropped this listener too, so it is added again before anyone else's.
    add([this] {
        isDispatched_ = true;
        DebugConsole::getInstance().debug(name_ + " dispatched");
    });
}

void UpstartSignals::resetForTests() {
    for (UpstartSignal* signal :
         {&uiAssetsLoaded, &themeAssetsLoaded, &dialogAssetsLoaded, &bundleLoadersCreated,
          &uiFactoryTexturesCreated, &themeLoaded, &mainInitComplete, &initUIComplete, &initFacebookComplete,
          &loginComplete, &playerLoaded, &versionCheckComplete, &done}) {
        signal->reset();
    }
}

}  // namespace velloran
