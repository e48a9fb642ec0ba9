/*
 * Connects both sides of the void promise to the shared settle logic, so settling a Deferred runs
 * continuations added through any copy of its Promise.
 */
#include "platform/core/Promise.h"

namespace pf::core {

const Promise<void>& Promise<void>::then(std::function<void()> fn) const {
    detail::addOnResolved(*state_, std::move(fn));
    return *this;
}

const Promise<void>& Promise<void>::then(std::function<void()> onResolved,
                                         std::function<void(const std::string&)> onRejected) const {
    then(std::move(onResolved));
    return otherwise(std::move(onRejected));
}

const Promise<void>& Promise<void>::otherwise(std::function<void(const std::string&)> onRejected) const {
    detail::addOnRejected(*state_, std::move(onRejected));
    return *this;
}

bool Deferred<void>::resolve() const {
    // The flag is set before continuations run, so a then() added from inside one runs at once.
    return detail::resolve(state_, [](detail::PromiseState<void>& state) { state.resolved = true; });
}

bool Deferred<void>::reject(std::string reason) const {
    return detail::reject(state_, std::move(reason));
}

}  // namespace pf::core
