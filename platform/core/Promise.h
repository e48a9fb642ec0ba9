#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pf::core {

namespace detail {

template <class T>
struct PromiseState {
    std::optional<T> value;
    std::optional<std::string> rejection;
    std::vector<std::function<void(const T&)>> onResolved;
    std::vector<std::function<void(const std::string&)>> onRejected;
};

template <>
struct PromiseState<void> {
    bool resolved = false;
    std::optional<std::string> rejection;
    std::vector<std::function<void()>> onResolved;
    std::vector<std::function<void(const std::string&)>> onRejected;
};

}  // namespace detail

template <class T>
class Deferred;

// The reading side of a value that arrives later. Copies share the value. Continuations run in
// the order they were added, on the thread that resolves; one added after the value arrived runs
// at once. A promise that is never resolved simply never runs its continuations.
template <class T>
class Promise {
public:
    using Value = T;

    // Runs fn with the value once it is there.
    const Promise& then(std::function<void(const T&)> fn) const;
    // As then(onResolved), and onRejected with the reason if the promise is rejected instead.
    const Promise& then(std::function<void(const T&)> onResolved,
                        std::function<void(const std::string&)> onRejected) const;
    const Promise& otherwise(std::function<void(const std::string&)> onRejected) const;

    bool resolved() const { return state_->value.has_value(); }
    bool rejected() const { return state_->rejection.has_value(); }
    bool pending() const { return !resolved() && !rejected(); }
    // Null while pending or when rejected.
    const T* value() const { return state_->value ? &*state_->value : nullptr; }

private:
    friend class Deferred<T>;
    explicit Promise(std::shared_ptr<detail::PromiseState<T>> state) : state_(std::move(state)) {}
    std::shared_ptr<detail::PromiseState<T>> state_;
};

template <>
class Promise<void> {
public:
    using Value = void;

    const Promise& then(std::function<void()> fn) const;
    const Promise& then(std::function<void()> onResolved,
                        std::function<void(const std::string&)> onRejected) const;
    const Promise& otherwise(std::function<void(const std::string&)> onRejected) const;

    bool resolved() const { return state_->resolved; }
    bool rejected() const { return state_->rejection.has_value(); }
    bool pending() const { return !resolved() && !rejected(); }

private:
    friend class Deferred<void>;
    explicit Promise(std::shared_ptr<detail::PromiseState<void>> state) : state_(std::move(state)) {}
    std::shared_ptr<detail::PromiseState<void>> state_;
};

// The writing side: made by the producer, which hands out promise() and later resolves (or
// rejects) it once. Later resolve/reject calls are ignored and return false.
template <class T>
class Deferred {
public:
    Deferred() : state_(std::make_shared<detail::PromiseState<T>>()) {}

    bool resolve(T value) const;
    bool reject(std::string reason) const;
    Promise<T> promise() const { return Promise<T>(state_); }
    bool settled() const { return state_->value.has_value() || state_->rejection.has_value(); }

private:
    std::shared_ptr<detail::PromiseState<T>> state_;
};

template <>
class Deferred<void> {
public:
    Deferred() : state_(std::make_shared<detail::PromiseState<void>>()) {}

    bool resolve() const;
    bool reject(std::string reason) const;
    Promise<void> promise() const { return Promise<void>(state_); }
    bool settled() const { return state_->resolved || state_->rejection.has_value(); }

private:
    std::shared_ptr<detail::PromiseState<void>> state_;
};

// ---- definitions ----

template <class T>
const Promise<T>& Promise<T>::then(std::function<void(const T&)> fn) const {
    if (state_->value) {
        if (fn) {
            fn(*state_->value);
        }
    } else if (!state_->rejection && fn) {
        state_->onResolved.push_back(std::move(fn));
    }
    return *this;
}

template <class T>
const Promise<T>& Promise<T>::then(std::function<void(const T&)> onResolved,
                                   std::function<void(const std::string&)> onRejected) const {
    then(std::move(onResolved));
    return otherwise(std::move(onRejected));
}

template <class T>
const Promise<T>& Promise<T>::otherwise(std::function<void(const std::string&)> onRejected) const {
    if (state_->rejection) {
        if (onRejected) {
            onRejected(*state_->rejection);
        }
    } else if (!state_->value && onRejected) {
        state_->onRejected.push_back(std::move(onRejected));
    }
    return *this;
}

template <class T>
bool Deferred<T>::resolve(T value) const {
    if (settled()) {
        return false;
    }
    // Keep the state alive and take the lists first: a continuation may drop the last promise
    // or add further continuations (which then run at once).
    auto state = state_;
    state->value.emplace(std::move(value));
    auto continuations = std::move(state->onResolved);
    state->onResolved.clear();
    state->onRejected.clear();
    for (auto& fn : continuations) {
        fn(*state->value);
    }
    return true;
}

template <class T>
bool Deferred<T>::reject(std::string reason) const {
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
