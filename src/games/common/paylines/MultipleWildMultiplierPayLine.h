#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "games/common/paylines/IPayLine.h"
#include "games/common/paylines/SymbolMultiplier.h"

namespace velloran {

// The line rule of data-defined games. Each entry of `symbols` is a set of symbol masks; a rule of
// more than two entries wants entry i at position i of the line ("position rule"), a rule of one or
// two entries wants each entry anywhere on the line ("anywhere rule"). With `multiplierValid`,
// wilds stand in for entries and multipliers count; a win needs at least one real match.
class MultipleWildMultiplierPayLine : public IPayLine {
public:
    using Multipliers = std::vector<SymbolMultiplier>;

    // A null multiplier list counts as empty.
    MultipleWildMultiplierPayLine(std::shared_ptr<Multipliers> multipliers, std::vector<int32_t> symbols,
                                  int32_t wildSymbol, double winFactor, bool multiplierValid,
                                  bool respinOnWin, int32_t respinSymbol = -1, int32_t id = -1,
                                  bool jackpot = false, bool scatter = false);

    using IPayLine::evaluateLine;
    using IPayLine::evaluateScatter;
    void evaluateLine(ReelLine line, LineResult& result) override;
    void evaluateScatter(ReelLine line, LineResult& result) override;
    bool isScatter() const override { return scatter; }
    double getWinFactor() const override { return winFactor; }
    int32_t getId() const override { return id; }
    int32_t numSymbols() const override { return count; }
    LineFilter lineFilter() const override;
    void destroy() override;

    std::shared_ptr<Multipliers> multipliers;
    std::vector<int32_t> symbols;
    int32_t count;
    int32_t wildSymbol;
    double winFactor;
    bool multiplierValid;
    bool respinOnWin;
    int32_t respinSymbol;
    int32_t id;
    bool jackpot;
    bool scatter;

private:
    void resetCounters();
    // Whether the position rule's first n cells can satisfy it (the cheap test before the full one).
    bool couldPay(ReelLine line, std::size_t n) const;
    // The product of the multipliers of the cell's symbol.
    double multiplierFor(const ReelCell& cell) const;
    void finish(ReelLine line, LineResult& result, int32_t matches, int32_t wilds, double product,
                bool respinSeen) const;
};

}  // namespace velloran
