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

    bool isResolved() const { return value.has_value(); }
    bool isSettled() const { return isResolved() || rejection.has_value(); }
    void runResolved(const std::function<void(const T&)>& fn) const { fn(*value); }
};

template <>
struct PromiseState<void> {
    bool resolved = false;
    std::optional<std::string> rejection;
    std::vector<std::function<void()>> onResolved;
    std::vector<std::function<void(const std::string&)>> onRejected;

    bool isResolved() const { return resolved; }
    bool isSettled() const { return isResolved() || rejection.has_value(); }
    void runResolved(const std::function<void()>& fn) const { fn(); }
};

// The bookkeeping shared by the typed and the void promise; only storing the value and handing it
// to a continuation differ, and PromiseState<T> supplies those.

// Runs fn now if the promise is resolved, keeps it for later if it is pending, drops it if it was
// rejected.
template <class T, class Fn>
void addOnResolved(PromiseState<T>& state, Fn fn) {
    if (state.isResolved()) {
        if (fn) {
            state.runResolved(fn);
        }
    } else if (!state.rejection && fn) {
        state.onResolved.push_back(std::move(fn));
    }
}

template <class T>
void addOnRejected(PromiseState<T>& state, std::function<void(const std::string&)> fn) {
    if (state.rejection) {
        if (fn) {
            fn(*state.rejection);
        }
    } else if (!state.isResolved() && fn) {
        state.onRejected.push_back(std::move(fn));
    }
}

// Empties both lists (a settled promise keeps no continuations) and hands back the one to run.
// The lists are taken before any continuation runs, because one may add further continuations
// (which then run at once).
template <class T, class List>
List takeContinuations(PromiseState<T>& state, List& chosen) {
    List taken = std::move(chosen);
    state.onResolved.clear();
    state.onRejected.clear();
    return taken;
}

// Settles a pending promise with store(state), which puts the value in place. The state is held
// by value: a continuation may drop the last promise or deferred.
template <class T, class Store>
bool resolve(std::shared_ptr<PromiseState<T>> state, Store store) {
    if (state->isSettled()) {
        return false;
    }
    store(*state);
    for (auto& fn : takeContinuations(*state, state->onResolved)) {
        state->runResolved(fn);
    }
    return true;
}

template <class T>
bool reject(std::shared_ptr<PromiseState<T>> state, std::string reason) {
    if (state->isSettled()) {
        return false;
    }
    state->rejection.emplace(std::move(reason));
    for (auto& fn : takeContinuations(*state, state->onRejected)) {
        fn(*state->rejection);
    }
    return true;
}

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

    bool resolved() const { return state_->isResolved(); }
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

    bool resolved() const { return state_->isResolved(); }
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
    bool settled() const { return state_->isSettled(); }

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
    bool settled() const { return state_->isSettled(); }

private:
    std::shared_ptr<detail::PromiseState<void>> state_;
};

// ---- definitions ----

template <class T>
const Promise<T>& Promise<T>::then(std::function<void(const T&)> fn) const {
    detail::addOnResolved(*state_, std::move(fn));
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
    detail::addOnRejected(*state_, std::move(onRejected));
    return *this;
}

template <class T>
bool Deferred<T>::resolve(T value) const {
    return detail::resolve(
        state_, [&value](detail::PromiseState<T>& state) { state.value.emplace(std::move(value)); });
}

template <class T>
bool Deferred<T>::reject(std::string reason) const {
    return detail::reject(state_, std::move(reason));
}

}  // namespace pf::core
