#include "platform/core/Signal.h"

#include <algorithm>
#include <utility>

namespace pf::core {

ListenerKey::ListenerKey(const void* owner, std::string_view tag) : owner_(owner), tag_(tag) {}

bool ListenerKey::operator==(const ListenerKey& other) const {
    return !empty() && owner_ == other.owner_ && tag_ == other.tag_;
}

namespace detail {

SlotBase::SlotBase(SignalCore* core, ListenerKey key, bool once)
    : core_(core), key_(std::move(key)), once_(once) {}

void SlotBase::disconnect() {
    if (live_ && core_ != nullptr) {
        core_->erase(this);
    }
    live_ = false;
}

SignalCore::SignalCore() : slots_(std::make_shared<Slots>()) {}

SignalCore::~SignalCore() {
    for (auto& slot : *slots_) {
        slot->live_ = false;
        slot->core_ = nullptr;
    }
}

bool SignalCore::hasKey(const ListenerKey& key, std::shared_ptr<SlotBase>* existing) const {
    if (key.empty()) {
        return false;
    }
    for (const auto& slot : *slots_) {
        if (slot->key_ == key) {
            *existing = slot;
            return true;
        }
    }
    return false;
}

// Copy on write: a running dispatch holds a reference to the list it walks.
SignalCore::Slots& SignalCore::writable() {
    if (slots_.use_count() > 1) {
        slots_ = std::make_shared<Slots>(*slots_);
    }
    return *slots_;
}

void SignalCore::append(std::shared_ptr<SlotBase> slot) {
    writable().push_back(std::move(slot));
}

void SignalCore::erase(SlotBase* slot) {
    slot->live_ = false;
    slot->core_ = nullptr;
    auto& slots = writable();
    auto it = std::find_if(slots.begin(), slots.end(), [slot](const auto& s) { return s.get() == slot; });
    if (it != slots.end()) {
        // Destroyed after the list is consistent again: a listener's captures may run code that
        // touches this signal when they go.
        std::shared_ptr<SlotBase> keep = std::move(*it);
        slots.erase(it);
    }
}

bool SignalCore::eraseKey(const ListenerKey& key) {
    if (key.empty()) {
        return false;
    }
    for (const auto& slot : *slots_) {
        if (slot->key_ == key) {
            erase(slot.get());
            return true;
        }
    }
    return false;
}

void SignalCore::eraseAll() {
    for (auto& slot : *slots_) {
        slot->live_ = false;
        slot->core_ = nullptr;
    }
    std::shared_ptr<Slots> old = std::exchange(slots_, std::make_shared<Slots>());
}

}  // namespace detail
}  // namespace pf::core
