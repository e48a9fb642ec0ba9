/*
 * Holds the winning lines of a round in a list that reuses its records. Only the first size_
 * records are live; append() hands out the next one, and clear() returns them all while keeping
 * their position storage.
 */
#include "games/common/paylines/WinningPayline.h"

#include <utility>

#include "games/common/paylines/IPayLine.h"

namespace velloran {

WinningPayline::WinningPayline(int32_t paylineIndex, std::shared_ptr<IPayLine> payline,
                               std::vector<int32_t> winningPositions, double winFactor,
                               std::shared_ptr<const std::vector<int32_t>> paylinePositions)
    : paylineIndex(paylineIndex),
      payline(std::move(payline)),
      winningPositions(std::move(winningPositions)),
      winFactor(winFactor),
      paylinePositions(std::move(paylinePositions)) {}

void WinningPayline::destroy() {
    payline.reset();
    winningPositions.clear();
    paylinePositions.reset();
}

// The shared pointers are released here so that spare records do not keep rules or line
// definitions alive.
void WinningPaylineList::clear() {
    for (std::size_t i = 0; i < size_; ++i) {
        records_[i].payline.reset();
        records_[i].paylinePositions.reset();
        records_[i].winningPositions.clear();
    }
    size_ = 0;
}

// Only new records get the position storage; those already present keep what they have, and the
// live count does not change.
void WinningPaylineList::reserve(std::size_t records, std::size_t positions) {
    while (records_.size() < records) {
        records_.emplace_back().winningPositions.reserve(positions);
    }
}

WinningPayline& WinningPaylineList::append() {
    if (size_ == records_.size()) {
        records_.emplace_back();
    }
    WinningPayline& record = records_[size_++];
    // Only the positions are emptied. A reused record still has its old paylineIndex and
    // winFactor, so the caller must set both.
    record.winningPositions.clear();
    return record;
}

void WinningPaylineList::destroy() {
    for (WinningPayline& record : records_) {
        record.destroy();
    }
    // Unlike clear(), this gives up the records themselves, so later appends have to create them
    // anew.
    records_.clear();
    size_ = 0;
}

}  // namespace velloran
