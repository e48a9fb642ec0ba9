#pragma once

#include <exception>
#include <functional>
#include <string>
#include <utility>

namespace pf::core {

// Where exceptions that escape a callback run by the loop go. The app forwards them to its
// uncaught-error report; with no handler installed they are written to standard error.
// Null removes the handler.
void setUncaughtHandler(std::function<void(const std::string& what)> handler);

// Hands an escaped exception's text to the handler (used by guarded()).
void reportUncaught(const std::string& what);

// Runs fn; an exception that escapes it is reported and never propagates.
void guarded(const std::function<void()>& fn);

// The same for any callable, without wrapping it into a std::function.
template <class F, class... Args>
void guardedCall(F&& fn, Args&&... args) {
    try {
        std::forward<F>(fn)(std::forward<Args>(args)...);
    } catch (const std::exception& e) {
        reportUncaught(e.what());
    } catch (...) {
        reportUncaught("unknown exception");
    }
}

}  // namespace pf::core
