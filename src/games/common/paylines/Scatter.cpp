/*
 * Looks for every entry of a scatter rule in the window and answers a hit with the cells taken. A
 * first pass records one row per reel, a second assigns entries to reels and corrects those rows,
 * and the final record is compared with the ignored patterns. The record and the open entries live
 * in members to reuse their storage, so one object must not be evaluated from two threads at once.
 */
#include "games/common/paylines/Scatter.h"

#include <algorithm>
#include <utility>

namespace velloran {

Scatter::Scatter(std::vector<int32_t> symbols, double winFactor, bool respinOnWin, RowPatterns ignoreLines,
                 std::shared_ptr<const pf::json::Value> features,
                 std::shared_ptr<const pf::json::Value> featureArgs)
    : symbols(std::move(symbols)),
      winFactor(winFactor),
      respinOnWin(respinOnWin),
      ignoreLines(std::move(ignoreLines)),
      features(std::move(features)),
      featureArgs(std::move(featureArgs)) {}

void Scatter::evaluate(const Matrix& matrix, ScatterResult& result) {
    result.reset();
    const std::size_t reels = matrix.size();
    record_.assign(reels, -1);
    remaining_.assign(symbols.size(), 1);
    std::size_t left = symbols.size();
    // Pre-pass: each reel's record ends as the lowest window row that shows any entry.
    for (std::size_t k = 0; k < reels; ++k) {
        const std::vector<ReelCell>& column = matrix[k];
        // Written as row + 1 so that an empty column does not wrap around below zero. A column of
        // five cells gives rows 1 to 3.
        for (std::size_t row = 1; row + 1 < column.size(); ++row) {
            const int32_t mask = column[row].mask();
            for (int32_t entry : symbols) {
                if ((entry & mask) != 0) {
                    record_[k] = static_cast<int32_t>(row);
                }
            }
        }
    }
    // Take pass: at most one take per reel (its topmost cell matching a remaining entry), each entry
    // taken once.
    for (std::size_t k = 0; k < reels && left > 0; ++k) {
        const std::vector<ReelCell>& column = matrix[k];
        bool tookOnReel = false;
        for (std::size_t row = 1; row + 1 < column.size() && !tookOnReel; ++row) {
            const int32_t mask = column[row].mask();
            for (std::size_t e = 0; e < symbols.size(); ++e) {
                // A cell matching several open entries settles only the first of them, so a symbol
                // listed twice needs two reels.
                if (remaining_[e] != 0 && (symbols[e] & mask) != 0) {
                    result.winningPositions.push_back({static_cast<int32_t>(k), static_cast<int32_t>(row)});
                    remaining_[e] = 0;
                    --left;
                    // The taken row replaces the one from the first pass: with matches at rows 1
                    // and 3, the record goes from 3 to 1.
                    record_[k] = static_cast<int32_t>(row);
                    tookOnReel = true;
                    break;
                }
            }
        }
    }
    bool ignored = false;
    for (const std::vector<int32_t>& pattern : ignoreLines) {
        bool same = true;
        // A pattern shorter than the matrix is compared on its own reels only, and a longer one
        // never matches.
        for (std::size_t k = 0; k < pattern.size() && same; ++k) {
            same = k < reels && pattern[k] == record_[k];
        }
        if (same) {
            ignored = true;
            break;
        }
    }
    if (left > 0 || ignored) {
        // Cells may have been taken before the miss was known, so the result is emptied again.
        result.reset();
        return;
    }
    result.hit = true;
    result.winFactor = winFactor;
    result.respin = respinOnWin;
    result.features = features;
    result.featureArgs = featureArgs;
}

void Scatter::destroy() {
    ignoreLines.clear();
    features.reset();
    featureArgs.reset();
}

}  // namespace velloran
