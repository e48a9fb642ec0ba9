#include "platform/core/Signal.h"

#include <functional>
#include <utility>

namespace pf::core {

ListenerKey::ListenerKey(const void* owner, std::string_view tag) : owner_(owner), tag_(tag) {}

bool ListenerKey::operator==(const ListenerKey& other) const {
    return !empty() && owner_ == other.owner_ && tag_ == other.tag_;
}

namespace detail {

std::size_t ListenerKeyHash::operator()(const ListenerKey& key) const {
    const std::size_t owner = std::hash<const void*>{}(key.owner_);
    return owner ^ (std::hash<std::string>{}(key.tag_) + 0x9e3779b97f4a7c15ULL + (owner << 6) + (owner >> 2));
}

SlotBase::SlotBase(SignalCore* core, ListenerKey key, bool once)
    : core_(core), key_(std::move(key)), once_(once) {}

void SlotBase::disconnect() {
    if (live_ && core_ != nullptr) {
        core_->erase(this);
    }
    live_ = false;
}

SignalCore::~SignalCore() {
    for (auto& slot : slots_) {
        if (slot) {
            slot->live_ = false;
            slot->core_ = nullptr;
        }
    }
}

std::shared_ptr<SlotBase> SignalCore::findKey(const ListenerKey& key) const {
    if (key.empty()) {
        return nullptr;
    }
    const auto it = byKey_.find(key);
    return it == byKey_.end() ? nullptr : slots_[it->second->pos_];
}

void SignalCore::append(std::shared_ptr<SlotBase> slot) {
    compactIfSparse();
    slot->pos_ = slots_.size();
    if (!slot->key_.empty()) {
        byKey_.emplace(slot->key_, slot.get());
    }
    slots_.push_back(std::move(slot));
}

// Marks the listener removed. Outside a dispatch it is let go at once; during one it stays in its
// place (a walk may be running it) until the last walk ends.
void SignalCore::cut(SlotBase* slot) {
    slot->live_ = false;
    slot->core_ = nullptr;
    if (!slot->key_.empty()) {
        byKey_.erase(slot->key_);
    }
    ++holes_;
}

void SignalCore::erase(SlotBase* slot) {
    cut(slot);
    if (walkers_ > 0) {
        ++deferred_;
    } else {
        // Destroyed after the list is consistent again: a listener's captures may run code that
        // touches this signal when they go.
        std::shared_ptr<SlotBase> keep = std::move(slots_[slot->pos_]);
        compactIfSparse();
    }
}

bool SignalCore::eraseKey(const ListenerKey& key) {
    if (key.empty()) {
        return false;
    }
    const auto it = byKey_.find(key);
    if (it == byKey_.end()) {
        return false;
    }
    erase(it->second);
    return true;
}

void SignalCore::eraseAll() {
    for (auto& slot : slots_) {
        if (slot && slot->live_) {
            slot->live_ = false;
            slot->core_ = nullptr;
            ++deferred_;
        }
    }
    byKey_.clear();
    if (walkers_ == 0) {
        std::vector<std::shared_ptr<SlotBase>> old = std::exchange(slots_, {});
        holes_ = 0;
        deferred_ = 0;
    } else {
        holes_ = slots_.size();
    }
}

void SignalCore::endWalk() {
    if (walkers_ > 1) {
        --walkers_;
        return;
    }
    // Listeners removed during the walks go now, each leaving a hole, so that a capture whose
    // destructor touches this signal finds the list consistent. Still counted as a walk until
    // then, so that nothing compacts the list under this loop.
    while (deferred_ > 0) {
        for (auto& slot : slots_) {
            if (slot && !slot->live_) {
                std::shared_ptr<SlotBase> keep = std::move(slot);
                --deferred_;
            }
        }
    }
    walkers_ = 0;
    compactIfSparse();
}

void SignalCore::compactIfSparse() {
    if (walkers_ > 0 || holes_ < 16 || holes_ * 2 < slots_.size()) {
        return;
    }
    std::erase(slots_, nullptr);
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        slots_[i]->pos_ = i;
    }
    holes_ = 0;
}

}  // namespace detail
}  // namespace pf::core
