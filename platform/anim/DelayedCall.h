#pragma once

#include <memory>

namespace pf::anim {

namespace detail {
struct CallItem;
}

// A handle to a delayed, repeated or per-frame call on a FrameClock. Copies refer to the same
// call; the handle may outlive the call and the clock.
class DelayedCall {
public:
    DelayedCall() = default;

    // The call will not run again. Safe from inside the call itself.
    void cancel();
    // True until a one-shot call has run, a repeated call has made its last call, or either
    // was cancelled.
    bool pending() const;

private:
    friend class FrameClock;
    explicit DelayedCall(std::weak_ptr<detail::CallItem> item) : item_(std::move(item)) {}
    std::weak_ptr<detail::CallItem> item_;
};

}  // namespace pf::anim
