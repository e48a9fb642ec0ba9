#include "platform/core/Promise.h"

namespace pf::core {

const Promise<void>& Promise<void>::then(std::function<void()> fn) const {
    if (state_->resolved) {
        if (fn) {
            fn();
        }
    } else if (!state_->rejection && fn) {
        state_->onResolved.push_back(std::move(fn));
    }
    return *this;
}

const Promise<void>& Promise<void>::then(std::function<void()> onResolved,
                                         std::function<void(const std::string&)> onRejected) const {
    then(std::move(onResolved));
    return otherwise(std::move(onRejected));
}

const Promise<void>& Promise<void>::otherwise(std::function<void(const std::string&)> onRejected) const {
    if (state_->rejection) {
        if (onRejected) {
            onRejected(*state_->rejection);
        }
    } else if (!state_->resolved && onRejected) {
        state_->onRejected.push_back(std::move(onRejected));
    }
    return *this;
}

bool Deferred<void>::resolve() const {
    if (settled()) {
        return false;
    }
    auto state = state_;
    state->resolved = true;
    auto continuations = std::move(state->onResolved);
    state->onResolved.clear();
    state->onRejected.clear();
    for (auto& fn : continuations) {
        fn();
    }
    return true;
}

bool Deferred<void>::reject(std::string reason) const {
    if (settled()) {
        return false;
    }
    auto state = state_;
    state->rejection.emplace(std::move(reason));
    auto continuations = std::move(state->onRejected);
    state->onResolved.clear();
    state->onRejected.clear();
    for (auto& fn : continuations) {
        fn(*state->rejection);
    }
    return true;
}

}  // namespace pf::core
