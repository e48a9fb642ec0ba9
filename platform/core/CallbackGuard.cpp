/*
 * Turns exceptions that escape callbacks into reports, so that they end at the guard instead of
 * unwinding into its caller. guarded() runs the function and, still inside its catch block, has
 * the exception described and passed to the one process-wide handler, or to standard error when
 * none is set. The handler slot is a plain static, so setting it and reporting must not overlap on
 * different threads.
 */
#include "platform/core/CallbackGuard.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <system_error>
#include <typeinfo>

namespace pf::core {

namespace {

// The function-local static is built on first use, so a handler can be set even while other
// globals are being initialized.
std::function<void(const UncaughtError&)>& handlerSlot() {
    static std::function<void(const UncaughtError&)> handler;
    return handler;
}

std::string demangled(const char* mangled) {
    int status = 0;
    // The demangler returns a malloc'ed buffer, hence free as the deleter.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}

std::string_view fileName(const char* path) {
    const std::string_view full = path == nullptr ? std::string_view() : std::string_view(path);
    const std::size_t slash = full.find_last_of('/');
    return slash == std::string_view::npos ? full : full.substr(slash + 1);
}

}  // namespace

UncaughtError describeCurrentException(std::string caughtAt) {
    UncaughtError error;
    error.stackTrace = std::move(caughtAt);
    const std::type_info* type = abi::__cxa_current_exception_type();
    error.name = type != nullptr ? demangled(type->name()) : "unknown";
    try {
        // Rethrows the exception in flight to sort it by type; with none being handled this would
        // terminate the program. The system_error clause must come before its base std::exception,
        // or errorId would stay -1.
        throw;
    } catch (const std::system_error& e) {
        error.errorId = e.code().value();
        error.message = e.what();
    } catch (const std::exception& e) {
        error.message = e.what();
    } catch (...) {
        error.message = "unknown exception";
    }
    return error;
}

void addCaughtAt(UncaughtError& error, const std::string& place) {
    error.stackTrace += error.stackTrace.empty() ? place : "\n" + place;
}

void setUncaughtHandler(std::function<void(const UncaughtError& error)> handler) {
    handlerSlot() = std::move(handler);
}

void reportUncaught(const UncaughtError& error) {
    // A copy, so that a handler may replace itself while it runs.
    auto handler = handlerSlot();
    if (!handler) {
        std::fprintf(stderr, "uncaught exception in callback: %s: %s\n", error.name.c_str(),
                     error.message.c_str());
        return;
    }
    try {
        handler(error);
    } catch (...) {
        // Swallowed here because the report runs inside guarded()'s catch block, and a second
        // exception would escape the guard.
        std::fprintf(stderr, "uncaught-error handler failed while reporting: %s\n", error.message.c_str());
    }
}

void guarded(const std::function<void()>& fn, std::source_location where) {
    // Calling an empty function would throw std::bad_function_call and be reported as an error.
    if (!fn) {
        return;
    }
    try {
        fn();
    } catch (...) {
        reportUncaught(describeCurrentException("guarded call at " +
                                                std::string(fileName(where.file_name())) + ":" +
                                                std::to_string(where.line())));
    }
}

}  // namespace pf::core
