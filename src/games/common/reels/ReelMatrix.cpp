/*
 * Works out which symbol each visible cell shows for a set of stops. The constructor resolves
 * strip ids to symbol pointers once, and rebuild then maps each row through position to a strip
 * entry. Those pointers are raw, so a symbol must stay alive in the map for as long as the cells
 * are read.
 */
#include "games/common/reels/ReelMatrix.h"

#include <utility>

#include "games/common/reels/SymbolMap.h"

namespace velloran {

ReelMatrix::ReelMatrix(std::shared_ptr<Stops> reelStops, std::shared_ptr<const Strips> reelLayouts,
                       int32_t rowCount, std::shared_ptr<const SymbolMap> symbols)
    : stops_(std::move(reelStops)),
      layouts_(std::move(reelLayouts)),
      symbols_(std::move(symbols)),
      rowCount_(rowCount < 0 ? 0 : rowCount) {
    const std::size_t reels = layouts_ ? layouts_->size() : 0;
    resolved_.resize(reels);
    cells_.resize(reels);
    for (std::size_t k = 0; k < reels; ++k) {
        for (int32_t id : (*layouts_)[k]) {
            // An id without a symbol still takes a null entry, so later strip positions keep their
            // numbers.
            resolved_[k].push_back(symbols_ ? symbols_->get(id).get() : nullptr);
        }
        cells_[k].resize(static_cast<std::size_t>(rowCount_));
    }
    rebuild();
}

int32_t ReelMatrix::position(int32_t stop, int32_t row, int32_t rowCount, int32_t length) {
    if (length <= 0) {
        return 0;
    }
    // The 64-bit sum keeps a stop near the int32_t limits from overflowing. With stop 0, row 0,
    // five rows and length 30, p is -2; the remainder keeps the sign, so adding the length gives
    // 28.
    const int64_t p = static_cast<int64_t>(stop) + row - rowCount / 2;
    const int64_t wrapped = p % length;
    return static_cast<int32_t>(wrapped < 0 ? wrapped + length : wrapped);
}

void ReelMatrix::rebuild() {
    for (std::size_t k = 0; k < cells_.size(); ++k) {
        const std::vector<const Symbol*>& strip = resolved_[k];
        // A reel with no entry in the stops list is shown as if stopped at 0.
        const int32_t stop = stops_ && k < stops_->size() ? (*stops_)[k] : 0;
        const auto length = static_cast<int32_t>(strip.size());
        for (int32_t r = 0; r < rowCount_; ++r) {
            ReelCell& c = cells_[k][static_cast<std::size_t>(r)];
            c.row = r;
            c.col = static_cast<int32_t>(k);
            c.symbol =
                length > 0 ? strip[static_cast<std::size_t>(position(stop, r, rowCount_, length))] : nullptr;
            // Win and wild marks belong to the previous stops, so whoever sets them must do so
            // again after a rebuild.
            c.isWinning = false;
            c.isWild = false;
        }
    }
}

void ReelMatrix::updateReelStops(std::shared_ptr<Stops> stops) {
    stops_ = std::move(stops);
    rebuild();
}

void ReelMatrix::destroy() {
    cells_.clear();
    resolved_.clear();
    stops_.reset();
    layouts_.reset();
    symbols_.reset();
}

}  // namespace velloran
