/*
 * Pays a line whose first count_ cells each meet the wanted set or equal one of two wilds, and
 * scales the factor by the wilds found. The first cell that is neither ends the evaluation with
 * the empty result.
 */
#include "games/common/paylines/NobleHuesPayLine.h"

#include "games/common/reels/Symbol.h"

namespace velloran {

NobleHuesPayLine::NobleHuesPayLine(int32_t symbol, int32_t count, int32_t doubleSymbol, int32_t tripleSymbol,
                                   double winFactor)
    : symbol_(symbol),
      winFactor_(winFactor),
      doubleSymbol_(doubleSymbol),
      tripleSymbol_(tripleSymbol),
      count_(count) {}

NobleHuesLineResult NobleHuesPayLine::evaluateLine(std::span<const int32_t> line) const {
    NobleHuesLineResult result;
    if (count_ < 1 || line.size() < static_cast<std::size_t>(count_)) {
        return result;
    }
    int32_t doubles = 0;
    int32_t triples = 0;
    for (int32_t i = 0; i < count_; ++i) {
        const int32_t mask = Symbol::getBitMask(line[static_cast<std::size_t>(i)]);
        // Wilds must equal their mask exactly, while the wanted set needs only a common bit. The
        // nonzero test keeps a wild mask of 0 from matching a symbol without a mask.
        const bool isDouble = mask != 0 && mask == doubleSymbol_;
        const bool isTriple = mask != 0 && mask == tripleSymbol_;
        if ((symbol_ & mask) == 0 && !isDouble && !isTriple) {
            return result;
        }
        doubles += isDouble ? 1 : 0;
        triples += isTriple ? 1 : 0;
    }
    double factor = winFactor_;
    // Three wilds keep the rule's own factor: the wild rule is their prize.
    if (doubles + triples != 3) {
        // The two steps multiply: a factor of 5 becomes 20 with two doubling wilds, and 30 with
        // one of each.
        if (doubles > 0) {
            factor *= 2.0 * doubles;
        }
        if (triples > 0) {
            factor *= 3.0 * triples;
        }
    }
    result.winFactor = factor;
    result.doubles = doubles;
    result.triples = triples;
    return result;
}

}  // namespace velloran
