/*
 * Derives the bets on offer from two lists: offer() copies the configured table and removes what
 * is taken out, so the configured order is never disturbed by taking out or putting back. The
 * current bet is stored as an index, which can shift when the table changes; takeOutBetLevels and
 * putBackBetLevels therefore note the amount first and look its index up again afterwards.
 */
#include "common/BetLevelConfig.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "common/SlotSignals.h"

namespace velloran {

const std::vector<double>& BetLevelConfig::betLevels() {
    return levels_;
}

void BetLevelConfig::setBetLevels(std::vector<double> levels) {
    configured_ = std::move(levels);
    offer();
}

void BetLevelConfig::offer() {
    levels_ = configured_;
    for (const double amount : takenOut_) {
        const auto found = std::find(levels_.begin(), levels_.end(), amount);
        // One entry goes per amount taken out: {10, 20, 20} less {20} leaves {10, 20}.
        if (found != levels_.end()) levels_.erase(found);
    }
    maxAmount_ = levels_.empty() ? 0 : *std::max_element(levels_.begin(), levels_.end());
}

void BetLevelConfig::keepBetOn(double amount) {
    const double index = getBetLevelIndex(amount);
    // Without a match nothing is stored or dispatched. A NaN amount, read from an empty table,
    // ends here too, as NaN equals nothing.
    if (index >= 0) setBetLevel(index);
}

std::vector<double> BetLevelConfig::takeOutBetLevels(const std::vector<double>& amounts) {
    const double chosen = getBetLevelAmount();
    std::vector<double> taken;
    for (const double amount : amounts) {
        if (getBetLevelIndex(amount) < 0) continue;
        takenOut_.push_back(amount);
        taken.push_back(amount);
        // Rebuilt inside the loop, so that an amount listed twice is checked against the table
        // already reduced.
        offer();
    }
    if (!taken.empty()) keepBetOn(chosen);
    return taken;
}

void BetLevelConfig::putBackBetLevels(const std::vector<double>& amounts) {
    const double chosen = getBetLevelAmount();
    bool given = false;
    for (const double amount : amounts) {
        const auto found = std::find(takenOut_.begin(), takenOut_.end(), amount);
        if (found == takenOut_.end()) continue;
        takenOut_.erase(found);
        given = true;
    }
    if (!given) return;
    offer();
    // Example: {10, 20, 50} with 20 taken out holds 50 at index 1; once 20 is back, 50 is found at
    // index 2 and betLevelChanged carries 2.
    keepBetOn(chosen);
}

double BetLevelConfig::betLevel() {
    // For an empty table this is -1, so every index fails the check and becomes 0.
    const double last = static_cast<double>(levels_.size()) - 1;
    // NaN fails both comparisons, so it is caught by the negated form.
    if (!(index_ >= 0 && index_ <= last)) {
        index_ = 0;
    }
    return index_;
}

void BetLevelConfig::setBetLevel(double index) {
    index_ = index;
    SlotSignals::betLevelChanged.dispatch(index);
}

double BetLevelConfig::getBetLevelAmount() {
    const double index = betLevel();
    if (levels_.empty()) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    return levels_[static_cast<std::size_t>(index)];
}

double BetLevelConfig::getBetLevelIndex(double amount) {
    const auto found = std::find(levels_.begin(), levels_.end(), amount);
    return found == levels_.end() ? -1 : static_cast<double>(found - levels_.begin());
}

double BetLevelConfig::getMaxBetLevelAmount() {
    return maxAmount_;
}

void BetLevelConfig::resetForTests() {
    configured_.clear();
    takenOut_.clear();
    levels_.clear();
    maxAmount_ = 0;
    index_ = DEFAULT_BET_LEVEL;
    lastBetLevel = -1;
    isFreeSpinBetLevel = false;
}

}  // namespace velloran
