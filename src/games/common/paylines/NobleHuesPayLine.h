#pragma once

#include <cstdint>
#include <span>

namespace velloran {

// What a NobleHues rule answers for one line: the pay (a multiple of the bet) and how many of the
// tested cells were the doubling and the tripling wild. No positions: the rule reports none.
struct NobleHuesLineResult {
    double winFactor = 0;
    int32_t doubles = 0;
    int32_t triples = 0;
};

// The three-reel rule of NobleHues: each of the first `count` centre symbols (given by their
// indices) is in the wanted set or is one of two wilds. One doubling wild pays x2, two x4; one
// tripling wild x3, two x6; one of each x6; a line made of wilds only keeps the rule's own factor.
// No real match is needed, so a rule whose set is the two wilds pays three wilds of any kind.
class NobleHuesPayLine {
public:
    NobleHuesPayLine(int32_t symbol, int32_t count, int32_t doubleSymbol, int32_t tripleSymbol,
                     double winFactor = 0);

    // A line shorter than `count` pays nothing.
    NobleHuesLineResult evaluateLine(std::span<const int32_t> line) const;
    double winFactor() const { return winFactor_; }
    int32_t numSymbols() const { return count_; }

private:
    int32_t symbol_;
    double winFactor_;
    int32_t doubleSymbol_;
    int32_t tripleSymbol_;
    int32_t count_;
};

}  // namespace velloran
