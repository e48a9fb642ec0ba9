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
    levels_ = std::move(levels);
    maxAmount_ = levels_.empty() ? 0 : *std::max_element(levels_.begin(), levels_.end());
}

double BetLevelConfig::betLevel() {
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
    levels_.clear();
    maxAmount_ = 0;
    index_ = DEFAULT_BET_LEVEL;
    lastBetLevel = -1;
    isFreeSpinBetLevel = false;
}

}  // namespace velloran
