#include "platform/core/CallbackGuard.h"

#include <cstdio>

namespace pf::core {

namespace {
std::function<void(const std::string&)>& handlerSlot() {
    static std::function<void(const std::string&)> handler;
    return handler;
}
}  // namespace

void setUncaughtHandler(std::function<void(const std::string& what)> handler) {
    handlerSlot() = std::move(handler);
}

void reportUncaught(const std::string& what) {
    // A copy, so that a handler may replace itself while it runs.
    auto handler = handlerSlot();
    if (!handler) {
        std::fprintf(stderr, "uncaught exception in callback: %s\n", what.c_str());
        return;
    }
    try {
        handler(what);
    } catch (...) {
        std::fprintf(stderr, "uncaught-error handler failed while reporting: %s\n", what.c_str());
    }
}

void guarded(const std::function<void()>& fn) {
    if (fn) {
        guardedCall(fn);
    }
}

}  // namespace pf::core
