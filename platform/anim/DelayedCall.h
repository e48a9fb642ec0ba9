#pragma once

#include <memory>

#include "platform/core/Connection.h"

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
    // The same call as a connection, for a ConnectionSet: disconnecting it cancels the call.
    operator pf::core::Connection() const;  // NOLINT(google-explicit-constructor)

private:
    friend class FrameClock;
    friend struct detail::CallItem;
    explicit DelayedCall(std::weak_ptr<detail::CallItem> item) : item_(std::move(item)) {}
    static void cancelItem(detail::CallItem& item);
    std::weak_ptr<detail::CallItem> item_;
};

}  // namespace pf::anim
