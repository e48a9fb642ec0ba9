/*
 * Advances the armatures on a clock in the order they joined. members_ decides who is on the
 * clock, while entries_ keeps the order and the weak pointers and may hold stale entries until
 * compact() runs. Each step copies the live armatures into batch_ and walks that, so listeners can
 * add and remove armatures meanwhile.
 */
#include "platform/skel/WorldClock.h"

#include <algorithm>

#include "platform/core/CallbackGuard.h"
#include "platform/skel/Armature.h"

namespace pf::skel {

WorldClock& WorldClock::main() {
    static WorldClock clock;
    return clock;
}

void WorldClock::add(const std::shared_ptr<Armature>& armature) {
    if (!armature || armature->disposed()) return;
    members_.insert(armature.get());
    // An entry may still be there: removed during this frame, or left by a destroyed armature
    // whose address this one now has.
    for (auto& e : entries_) {
        if (e.key == armature.get()) {
            // Same address but another armature: the old weak pointer has expired and must be
            // replaced.
            if (e.armature.lock() != armature) e.armature = armature;
            return;
        }
    }
    entries_.push_back({armature.get(), armature});
}

bool WorldClock::remove(const Armature* armature) {
    if (members_.erase(armature) == 0) return false;
    if (!advancing_) compact();
    return true;
}

bool WorldClock::contains(const Armature* armature) const {
    return members_.count(armature) != 0;
}

void WorldClock::clear() {
    members_.clear();
    if (!advancing_) entries_.clear();
}

void WorldClock::advanceTime(double seconds) {
    if (paused_ || advancing_) return;
    // The cap comes before the scale: with maxStep_ 0.1 and timeScale_ 2, a step of 0.5 gives 0.2.
    const double dt = (maxStep_ > 0 && seconds > maxStep_ ? maxStep_ : seconds) * timeScale_;
    batch_.clear();
    for (const auto& e : entries_) {
        if (members_.count(e.key) == 0) continue;
        auto live = e.armature.lock();
        if (!live || live->disposed()) {
            members_.erase(e.key);
            continue;
        }
        // The strong pointer keeps the armature alive through the step, even if a listener drops
        // the last other one.
        batch_.push_back(std::move(live));
    }
    // Makes a nested advanceTime() return at once; it would otherwise clear batch_ during this
    // loop.
    advancing_ = true;
    for (const auto& armature : batch_) {
        // Removed by an earlier armature's listener: skip it.
        if (members_.count(armature.get()) == 0) continue;
        pf::core::guardedCall([&] { armature->advanceTime(dt); });
    }
    advancing_ = false;
    // Letting go of the batch can destroy armatures, so compact() runs afterwards and drops their
    // expired entries.
    batch_.clear();
    compact();
}

void WorldClock::compact() {
    entries_.erase(
        std::remove_if(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return members_.count(e.key) == 0 || e.armature.expired(); }),
        entries_.end());
}

}  // namespace pf::skel
