/*
 * Holds the process-wide attribution object and the desktop implementation, which only logs.
 */
#include "platform/ext/Attribution.h"

#include <iostream>

namespace pf::ext {

namespace {

std::shared_ptr<Attribution>& installed() {
    // Built on first use, so it is ready even for calls made during static initialisation.
    static std::shared_ptr<Attribution> attribution;
    return attribution;
}

}  // namespace

Attribution& Attribution::instance() {
    // A reference, so the assignment below fills the shared slot itself.
    std::shared_ptr<Attribution>& attribution = installed();
    if (!attribution) attribution = std::make_shared<DesktopAttribution>();
    return *attribution;
}

void Attribution::setInstance(std::shared_ptr<Attribution> attribution) {
    // Null empties the slot, and the next instance() call makes a new desktop one. References
    // handed out earlier do not keep the replaced object alive.
    installed() = std::move(attribution);
}

void DesktopAttribution::configure(const std::string&, const std::string& environment) {
    std::clog << "attribution: configured for " << environment << " (nothing is sent on the desktop)\n";
}

void DesktopAttribution::start() {
    std::clog << "attribution: started (nothing is sent on the desktop)\n";
}

void DesktopAttribution::trackEvent(const AttributionEvent& event) {
    std::clog << "attribution: event with " << event.callbackParameters.size()
              << " parameters not sent on the desktop\n";
}

}  // namespace pf::ext
