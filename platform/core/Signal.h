#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Connection.h"

namespace pf::core {

namespace detail {
struct ListenerKeyHash;
}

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
    friend struct detail::ListenerKeyHash;

    const void* owner_ = nullptr;
    std::string tag_;
};

namespace detail {

struct ListenerKeyHash {
    std::size_t operator()(const ListenerKey& key) const;
};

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
    std::size_t pos_ = 0;  // its place in the core's list
    bool once_;
    bool live_ = true;
};

// The listeners in the order they were added. A removed listener leaves a hole that a later
// compaction closes, and keyed listeners are found through a hash map, so that adding, removing
// (by connection or by key) and firing one-shot listeners cost a constant amount each, however
// long the list. Holes are closed only while no dispatch walks the list, so that a dispatch can
// walk it by position; a listener removed meanwhile stays allocated until the walk is over.
class SignalCore {
public:
    SignalCore() = default;
    ~SignalCore();
    SignalCore(const SignalCore&) = delete;
    SignalCore& operator=(const SignalCore&) = delete;

    // The listener with that non-empty key, or null.
    std::shared_ptr<SlotBase> findKey(const ListenerKey& key) const;
    void append(std::shared_ptr<SlotBase> slot);
    void erase(SlotBase* slot);
    bool eraseKey(const ListenerKey& key);
    void eraseAll();
    std::size_t size() const { return slots_.size() - holes_; }

    // A dispatch walks positions [0, end) of the list as it was when it began, end being what
    // beginWalk() returns; the list only grows while a walk runs. A position may hold a hole
    // (null) or a removed listener: skip both.
    std::size_t beginWalk() {
        ++walkers_;
        return slots_.size();
    }
    void endWalk();
    SlotBase* at(std::size_t pos) const { return slots_[pos].get(); }

private:
    void cut(SlotBase* slot);
    void compactIfSparse();

    std::vector<std::shared_ptr<SlotBase>> slots_;
    std::unordered_map<ListenerKey, SlotBase*, ListenerKeyHash> byKey_;
    std::size_t holes_ = 0;     // removed listeners in slots_, null or not yet let go
    std::size_t deferred_ = 0;  // removed during a walk and not yet let go
    std::size_t walkers_ = 0;   // dispatches running on this list
};

}  // namespace detail

// A typed signal: listeners called synchronously with the dispatched arguments.
//
// Listeners run in the order they were added. A dispatch walks the list as it was when the
// dispatch began: a listener added meanwhile is not called by it, one removed meanwhile is
// skipped. One-shot listeners are removed just before they run. A listener may dispatch the same
// signal again, and may destroy the signal's owner. Dispatch does not allocate (one-shot
// listeners included); adding a listener does.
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
    if (std::shared_ptr<detail::SlotBase> existing = core_->findKey(key)) {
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
    // Keeps the list alive even if a listener destroys this signal; a removed listener stays
    // allocated until endWalk(), so the one running is never freed under its own feet.
    std::shared_ptr<detail::SignalCore> core = core_;
    struct Walk {
        detail::SignalCore& core;
        const std::size_t end = core.beginWalk();
        ~Walk() { core.endWalk(); }
    } walk{*core};
    for (std::size_t i = 0; i < walk.end; ++i) {
        detail::SlotBase* base = core->at(i);
        if (base == nullptr || !base->live_) {
            continue;
        }
        if (base->once_) {
            base->disconnect();
        }
        static_cast<Slot&>(*base).fn(args...);
    }
}

}  // namespace pf::core
