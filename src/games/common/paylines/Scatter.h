#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "games/common/reels/ReelCell.h"
#include "platform/json/Json.h"

namespace velloran {

// What a scatter rule answers for one matrix. A hit carries the taken cells, the respin request
// and the rule's feature data for the features; a miss only {hit false, winFactor 0}. Reused like
// LineResult: reset() keeps the storage.
struct ScatterResult {
    bool hit = false;
    double winFactor = 0;
    std::vector<ReelPosition> winningPositions;  // x = reel, y = row
    bool respin = false;
    std::shared_ptr<const pf::json::Value> features;
    std::shared_ptr<const pf::json::Value> featureArgs;

    void reset() {
        hit = false;
        winFactor = 0;
        winningPositions.clear();
        respin = false;
        features.reset();
        featureArgs.reset();
    }
};

// A scatter rule: every entry must show somewhere in the window (the matrix rows but the first and
// the last), each on its own reel. Row patterns of `ignoreLines` (-1 for a reel that shows none of
// the entries) do not count as a hit.
class Scatter {
public:
    using Matrix = std::vector<std::vector<ReelCell>>;
    using RowPatterns = std::vector<std::vector<int32_t>>;

    Scatter(std::vector<int32_t> symbols, double winFactor, bool respinOnWin, RowPatterns ignoreLines = {},
            std::shared_ptr<const pf::json::Value> features = nullptr,
            std::shared_ptr<const pf::json::Value> featureArgs = nullptr);

    // Evaluation keeps scratch space of its own, so it is not const; it changes no cell.
    void evaluate(const Matrix& matrix, ScatterResult& result);
    ScatterResult evaluate(const Matrix& matrix) {
        ScatterResult result;
        evaluate(matrix, result);
        return result;
    }
    double getWinFactor() const { return winFactor; }
    void destroy();

    std::vector<int32_t> symbols;
    double winFactor;
    bool respinOnWin;
    RowPatterns ignoreLines;
    std::shared_ptr<const pf::json::Value> features;
    std::shared_ptr<const pf::json::Value> featureArgs;

private:
    std::vector<int32_t> record_;
    std::vector<char> remaining_;
};

}  // namespace velloran
