#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace velloran {

class IPayLine;

// One paying pay line of a five-reel result: which pay line, the rule that paid, the taken
// positions (reel numbers), the pay and the pay line's row offsets (0 to 2 per reel).
class WinningPayline {
public:
    WinningPayline() = default;
    WinningPayline(int32_t paylineIndex, std::shared_ptr<IPayLine> payline,
                   std::vector<int32_t> winningPositions, double winFactor,
                   std::shared_ptr<const std::vector<int32_t>> paylinePositions);

    void destroy();

    int32_t paylineIndex = -1;
    std::shared_ptr<IPayLine> payline;
    std::vector<int32_t> winningPositions;
    double winFactor = 0;
    std::shared_ptr<const std::vector<int32_t>> paylinePositions;
};

// The paying pay lines of the current result, in the order found. The engine refills the same list
// object at every evaluation and its listeners keep it, so clear() keeps the records' storage for
// reuse: refilling a warmed list allocates nothing.
class WinningPaylineList {
public:
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const WinningPayline& operator[](std::size_t i) const { return records_[i]; }
    const WinningPayline* begin() const { return records_.data(); }
    const WinningPayline* end() const { return records_.data() + size_; }

    void clear();
    // Room for `records` records of up to `positions` positions each, so that filling them later
    // allocates nothing.
    void reserve(std::size_t records, std::size_t positions);
    // A record at the end of the list to fill in; its position list is empty.
    WinningPayline& append();
    void destroy();

private:
    std::vector<WinningPayline> records_;
    std::size_t size_ = 0;
};

}  // namespace velloran
