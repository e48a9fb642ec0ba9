/*
 * Picks the list of reel times for one spin and hands it out by reference. With several lists,
 * each call is a draw or a step in turn, so call it once per spin.
 */
#include "games/engines/oldschool/SpinDurations.h"

#include <utility>

#include "common/Util.h"
#include "platform/core/Random.h"

namespace velloran {

SpinDurations::SpinDurations(std::vector<Durations> lists, bool random, pf::core::Random* source)
    : lists_(std::move(lists)), random_(random), source_(source) {}

const SpinDurations::Durations& SpinDurations::getDurations() {
    // Static, so the returned reference outlives the call.
    static const Durations none;
    if (lists_.empty()) {
        return none;
    }
    if (lists_.size() == 1) {
        return lists_.front();
    }
    if (random_) {
        pf::core::Random& random = source_ ? *source_ : pf::core::Random::instance();
        const auto index =
            static_cast<std::size_t>(Util::randomNumber(random, 0, static_cast<double>(lists_.size()) - 1));
        // Bounds the drawn index to the last list.
        return lists_[index < lists_.size() ? index : lists_.size() - 1];
    }
    // The reference points into lists_ and ends with destroy().
    const Durations& list = lists_[next_];
    next_ = (next_ + 1) % lists_.size();
    return list;
}

void SpinDurations::destroy() {
    lists_.clear();
    next_ = 0;
}

}  // namespace velloran
