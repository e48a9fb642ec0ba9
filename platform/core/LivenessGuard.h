#pragma once

#include <memory>
#include <utility>

namespace pf::core {

// A weak token that says whether the owner of a LivenessGuard still exists. Default-made tokens
// are never alive. Copying one is cheap (a weak reference); checking it is one atomic load.
class LivenessToken {
public:
    LivenessToken() = default;

    bool alive() const { return !state_.expired(); }
    explicit operator bool() const { return alive(); }

private:
    friend class LivenessGuard;
    explicit LivenessToken(std::weak_ptr<const char> state) : state_(std::move(state)) {}

    std::weak_ptr<const char> state_;
};

// The one way a deferred callback (a delayed call, a timer tick, an HTTP completion, an alert
// button, a signal listener that may fire after teardown) learns that the object it captured as
// `this` is gone. The owner holds a LivenessGuard as a member; each callback captures
// `guard.token()` instead of trusting `this`, and returns early when the token is no longer alive.
//
// The guard tracks one object, not a value: a copied or moved owner gets a fresh guard of its own,
// and assignment keeps the target's. Liveness ends when the guard is destroyed, or earlier with
// revoke(), which an owner calls first thing in its destructor when tearing down its other
// members may itself fire callbacks that must no longer reach it. Single-threaded, like the loop.
class LivenessGuard {
public:
    LivenessGuard() : state_(std::make_shared<const char>('\0')) {}
    LivenessGuard(const LivenessGuard&) : LivenessGuard() {}
    LivenessGuard(LivenessGuard&&) noexcept : LivenessGuard() {}
    LivenessGuard& operator=(const LivenessGuard&) noexcept { return *this; }
    LivenessGuard& operator=(LivenessGuard&&) noexcept { return *this; }
    ~LivenessGuard() = default;

    LivenessToken token() const { return LivenessToken(state_); }
    bool alive() const { return state_ != nullptr; }
    // Ends liveness now: every token taken so far, and every one taken later, reads as gone.
    void revoke() { state_.reset(); }
    // Ends the liveness of every token taken so far, for an owner that drops its pending work but
    // lives on; tokens taken after it are alive again.
    void renew() { state_ = std::make_shared<const char>('\0'); }

    // Wraps fn so that it runs only while the owner is alive (calls after that do nothing).
    template <class F>
    auto whileAlive(F fn) const {
        return [owner = token(), fn = std::move(fn)](auto&&... args) mutable {
            if (owner.alive()) fn(std::forward<decltype(args)>(args)...);
        };
    }

private:
    std::shared_ptr<const char> state_;
};

}  // namespace pf::core
