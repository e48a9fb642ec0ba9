#pragma once

#include <cstdint>

#include "games/common/paylines/LineResult.h"
#include "games/common/reels/ReelCell.h"

namespace velloran {

// A line pay rule. Evaluation is pure apart from marking the cells a paying rule takes.
class IPayLine {
public:
    virtual ~IPayLine() = default;

    // The rule's result for the line, written into `result` (reset first).
    virtual void evaluateLine(ReelLine line, LineResult& result) = 0;
    // The result of a scatter-flagged rule counted along a pay line; {winFactor 0} from any other.
    virtual void evaluateScatter(ReelLine line, LineResult& result) = 0;
    // True for a scatter-flagged rule: it pays only through evaluateScatter, any other rule only
    // through evaluateLine.
    virtual bool isScatter() const = 0;
    virtual double getWinFactor() const = 0;
    virtual int32_t getId() const = 0;
    // How many cells of a line the rule reads; a definition whose lines are shorter is refused.
    virtual int32_t numSymbols() const = 0;
    virtual void destroy() = 0;

    LineResult evaluateLine(ReelLine line) {
        LineResult result;
        evaluateLine(line, result);
        return result;
    }
    LineResult evaluateScatter(ReelLine line) {
        LineResult result;
        evaluateScatter(line, result);
        return result;
    }
};

}  // namespace velloran
