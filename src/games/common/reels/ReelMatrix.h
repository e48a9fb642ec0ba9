#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "games/common/reels/ReelCell.h"

namespace velloran {

class SymbolMap;

// The symbols around the stops: one cell per reel and row, reel first. Row r of reel k shows strip
// position stop(k) + r - floor(rowCount / 2), so with five rows row 2 is the stop (the centre line).
//
// The matrix keeps the stops list it is given (the very object, shared with the machine and the
// reels view) and the game's strips and symbols. The strips are resolved to symbols once, when the
// matrix is built; a rebuild on new stops then touches only the cells and allocates nothing.
class ReelMatrix {
public:
    using Stops = std::vector<int32_t>;
    using Strips = std::vector<std::vector<int32_t>>;

    ReelMatrix(std::shared_ptr<Stops> reelStops, std::shared_ptr<const Strips> reelLayouts, int32_t rowCount,
               std::shared_ptr<const SymbolMap> symbols);

    // Indexed by reel, then row.
    std::vector<std::vector<ReelCell>>& getMatrix() { return cells_; }
    const std::vector<std::vector<ReelCell>>& getMatrix() const { return cells_; }
    ReelCell& cell(std::size_t reel, std::size_t row) { return cells_[reel][row]; }
    const std::shared_ptr<Stops>& getReelStops() const { return stops_; }
    // Holds on to the new list and builds every cell again.
    void updateReelStops(std::shared_ptr<Stops> stops);
    // Builds every cell again from the stops list it holds (after that list changed in place).
    void rebuild();
    std::size_t reelCount() const { return cells_.size(); }
    // The number of positions of reel k's strip; 0 for a reel the matrix lacks.
    int32_t stripLength(std::size_t reel) const {
        return reel < resolved_.size() ? static_cast<int32_t>(resolved_[reel].size()) : 0;
    }
    int32_t rowCount() const { return rowCount_; }
    void destroy();

    // The strip position a row shows. Positions wrap around the strip, so any stop (a reel nudged to
    // -1, a stop forced from outside) names a real position; for stops inside the strip this is the
    // same as wrapping once.
    static int32_t position(int32_t stop, int32_t row, int32_t rowCount, int32_t length);

private:
    std::shared_ptr<Stops> stops_;
    std::shared_ptr<const Strips> layouts_;
    std::shared_ptr<const SymbolMap> symbols_;
    int32_t rowCount_;
    std::vector<std::vector<const Symbol*>> resolved_;
    std::vector<std::vector<ReelCell>> cells_;
};

}  // namespace velloran
