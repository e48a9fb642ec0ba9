#pragma once

#include <exception>
#include <functional>
#include <source_location>
#include <string>
#include <utility>

namespace pf::core {

// What the uncaught-error report knows of an exception that escaped a callback. C++ keeps no
// stack of a thrown exception, so `stackTrace` is the chain of places that caught it: the guard's
// source position, then (added by the app's loop) the phase of the frame that was running.
struct UncaughtError {
    std::string name;        // the exception's type, demangled ("std::range_error", "int")
    int errorId = -1;        // the error code of a std::system_error; -1 for any other exception
    std::string message;     // what(); "unknown exception" for a thrown value of another type
    std::string stackTrace;  // where it was caught, innermost first, one place a line
};

// Describes the exception being handled; call it only inside a catch block. `caughtAt` starts
// the stack trace.
UncaughtError describeCurrentException(std::string caughtAt = {});
// Adds one place (a line) to the outer end of a stack trace.
void addCaughtAt(UncaughtError& error, const std::string& place);

// Where exceptions that escape a callback run by the loop go. The app forwards them to its
// uncaught-error report; with no handler installed they are written to standard error.
// Null removes the handler.
void setUncaughtHandler(std::function<void(const UncaughtError& error)> handler);

// Hands an escaped exception to the handler (used by guarded()).
void reportUncaught(const UncaughtError& error);

// Runs fn; an exception that escapes it is reported, with the guard's source position as its
// stack trace, and never propagates.
void guarded(const std::function<void()>& fn, std::source_location where = std::source_location::current());

// The same for any callable, without wrapping it into a std::function.
template <class F, class... Args>
void guardedCall(F&& fn, Args&&... args) {
    try {
        std::forward<F>(fn)(std::forward<Args>(args)...);
    } catch (...) {
        reportUncaught(describeCurrentException());
    }
}

}  // namespace pf::core
