/*
 * Keeps the process-wide deep-link object in one function-local slot and gives the desktop and
 * test answers to a session start. Those answers are dispatched inside initSession itself, so
 * listeners must be connected before the call.
 */
#include "platform/ext/DeepLinks.h"

#include <utility>

namespace pf::ext {

namespace {

std::shared_ptr<DeepLinks>& installed() {
    static std::shared_ptr<DeepLinks> links;
    return links;
}

}  // namespace

DeepLinks& DeepLinks::instance() {
    std::shared_ptr<DeepLinks>& links = installed();
    // A null passed to setInstance takes effect here: the next caller builds a new desktop object,
    // without the old one's listeners.
    if (!links) links = std::make_shared<DesktopDeepLinks>();
    return *links;
}

void DeepLinks::setInstance(std::shared_ptr<DeepLinks> links) {
    installed() = std::move(links);
}

void DesktopDeepLinks::initSession(bool) {
    sessionFailed.dispatch(NOT_AVAILABLE);
}

void DesktopDeepLinks::registerClick(const std::string& url) {
    logLine.dispatch("deep links: click on " + std::to_string(url.size()) +
                     " characters not registered on the desktop");
}

void DesktopDeepLinks::setIdentity(const std::string&) {
    logLine.dispatch("deep links: identity not set on the desktop");
}

void FakeDeepLinks::initSession(bool useTestKey) {
    sessions.push_back(useTestKey);
    if (!holdSession) sessionStarted.dispatch(sessionParams);
}

}  // namespace pf::ext
