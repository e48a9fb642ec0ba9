#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Connection.h"

namespace pf::core {

// The identity of a listener, for remove() and for refusing the same listener twice: an owner
// pointer (usually the listening object) and an optional tag telling apart several listeners of
// one owner. An empty key (no owner, no tag) never matches anything.
class ListenerKey {
public:
    ListenerKey() = default;
    ListenerKey(const void* owner, std::string_view tag = {});  // NOLINT(google-explicit-constructor)

    bool empty() const { return owner_ == nullptr && tag_.empty(); }
    bool operator==(const ListenerKey& other) const;
    bool operator!=(const ListenerKey& other) const { return !(*this == other); }

private:
    const void* owner_ = nullptr;
    std::string tag_;
};

namespace detail {

// The type-independent part of a signal's listener list, so that connections can cut a
// listener without knowing the signal's argument types.
class SignalCore;

class SlotBase : public ConnectionBody {
public:
    SlotBase(SignalCore* core, ListenerKey key, bool once);
    void disconnect() override;
    bool connected() const override { return live_; }

    SignalCore* core_;  // cleared when the signal goes away
    ListenerKey key_;
    bool once_;
    bool live_ = true;
};

class SignalCore {
public:
    using Slots = std::vector<std::shared_ptr<SlotBase>>;

    SignalCore();
    ~SignalCore();
    SignalCore(const SignalCore&) = delete;
    SignalCore& operator=(const SignalCore&) = delete;

    // True when a listener with that non-empty key is present; it is returned in *existing.
    bool hasKey(const ListenerKey& key, std::shared_ptr<SlotBase>* existing) const;
    void append(std::shared_ptr<SlotBase> slot);
    void erase(SlotBase* slot);
    bool eraseKey(const ListenerKey& key);
    void eraseAll();
    std::size_t size() const { return slots_->size(); }

    // The current list; a dispatch keeps its own reference so that changes made while it runs
    // copy the list instead of changing the one being walked.
    const std::shared_ptr<Slots>& snapshot() const { return slots_; }

private:
    Slots& writable();

    std::shared_ptr<Slots> slots_;
};

}  // namespace detail

// A typed signal: listeners called synchronously with the dispatched arguments.
//
// Listeners run in the order they were added. A dispatch walks the list as it was when the
// dispatch began: a listener added meanwhile is not called by it, one removed meanwhile is
// skipped. One-shot listeners are removed just before they run. A listener may dispatch the same
// signal again, and may destroy the signal's owner. Dispatch does not allocate.
template <class... Args>
class Signal {
public:
    using Listener = std::function<void(Args...)>;

    Signal() : core_(std::make_shared<detail::SignalCore>()) {}
    // Listeners still to be called by a running dispatch are skipped once the signal is gone.
    ~Signal() { core_->eraseAll(); }
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    // When a listener with the same non-empty key is present, nothing is added and its
    // connection is returned.
    Connection add(Listener fn, ListenerKey key = {});
    Connection addOnce(Listener fn, ListenerKey key = {});
    // False when no listener has that key (an empty key removes nothing).
    bool remove(ListenerKey key);
    void removeAll();
    void dispatch(Args... args);
    std::size_t numListeners() const { return core_->size(); }

private:
    struct Slot : detail::SlotBase {
        Slot(detail::SignalCore* core, ListenerKey key, bool once, Listener listener)
            : SlotBase(core, std::move(key), once), fn(std::move(listener)) {}
        Listener fn;
    };

    Connection insert(Listener fn, ListenerKey key, bool once);

    std::shared_ptr<detail::SignalCore> core_;
};

template <class... Args>
Connection Signal<Args...>::add(Listener fn, ListenerKey key) {
    return insert(std::move(fn), std::move(key), false);
}

template <class... Args>
Connection Signal<Args...>::addOnce(Listener fn, ListenerKey key) {
    return insert(std::move(fn), std::move(key), true);
}

template <class... Args>
Connection Signal<Args...>::insert(Listener fn, ListenerKey key, bool once) {
    std::shared_ptr<detail::SlotBase> existing;
    if (core_->hasKey(key, &existing)) {
        return Connection(existing);
    }
    auto slot = std::make_shared<Slot>(core_.get(), std::move(key), once, std::move(fn));
    Connection connection{std::weak_ptr<ConnectionBody>(slot)};
    core_->append(std::move(slot));
    return connection;
}

template <class... Args>
bool Signal<Args...>::remove(ListenerKey key) {
    return core_->eraseKey(key);
}

template <class... Args>
void Signal<Args...>::removeAll() {
    core_->eraseAll();
}

template <class... Args>
void Signal<Args...>::dispatch(Args... args) {
    // Both references keep what the walk touches alive even if a listener destroys this signal.
    std::shared_ptr<detail::SignalCore> core = core_;
    std::shared_ptr<detail::SignalCore::Slots> slots = core->snapshot();
    for (const std::shared_ptr<detail::SlotBase>& base : *slots) {
        if (!base->live_) {
            continue;
        }
        if (base->once_) {
            base->disconnect();
        }
        static_cast<Slot&>(*base).fn(args...);
    }
}

}  // namespace pf::core
