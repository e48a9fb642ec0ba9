#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "games/common/paylines/LineResult.h"
#include "games/common/reels/ReelCell.h"

namespace velloran {

// What every line a rule pays on looks like, in the cells' masks alone: a caller that tries many
// rules on many lines tests it first and asks the rule only about the lines that pass. A line that
// fails it gets no pay from the rule and has nothing marked.
struct LineFilter {
    static constexpr std::size_t kMaxEntries = 8;
    enum class Kind : uint8_t {
        Any,      // no condition known: every line passes
        InOrder,  // cell i < count meets entries[i], or the wild mask `stand`; one at least its entry
        Count,    // exactly `count` cells, one at least, meet entries[0]
    };
    Kind kind = Kind::Any;
    int32_t count = 0;
    int32_t stand = 0;
    std::array<int32_t, kMaxEntries> entries{};

    bool passes(std::span<const int32_t> masks) const {
        switch (kind) {
            case Kind::Any:
                return true;
            case Kind::InOrder: {
                const auto n = static_cast<std::size_t>(count);
                if (masks.size() < n) {
                    return false;
                }
                bool matched = false;
                for (std::size_t i = 0; i < n; ++i) {
                    if ((entries[i] & masks[i]) != 0) {
                        matched = true;
                    } else if ((masks[i] & stand) == 0) {
                        return false;
                    }
                }
                return matched;
            }
            case Kind::Count: {
                int32_t hits = 0;
                for (int32_t mask : masks) {
                    hits += (mask & entries[0]) != 0 ? 1 : 0;
                }
                return hits >= 1 && hits == count;
            }
        }
        return true;
    }
};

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
    // The condition every line the rule pays on meets (evaluateLine for a line rule,
    // evaluateScatter for a scatter-flagged one), as the rule stands now.
    virtual LineFilter lineFilter() const { return {}; }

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
