/*
 * Evaluates one line against one rule, either as a line rule or as a scatter counted along the
 * line. Both evaluations gather taken positions, match counts and a multiplier product, and
 * finish() turns these into a win, a respin without a win, or nothing. Only finish() marks cells
 * as winning, so a losing line leaves its cells untouched. couldPay() and lineFilter() state the
 * win condition in advance and must stay in step with the evaluation. The multiplier list can be
 * shared between rules, and each evaluation that gets past the scatter check sets its counters
 * back.
 */
#include "games/common/paylines/MultipleWildMultiplierPayLine.h"

#include <algorithm>
#include <utility>

namespace velloran {

// The count is read through this->symbols because the parameter of the same name has already been
// moved from. It also relies on symbols being declared before count in the class.
MultipleWildMultiplierPayLine::MultipleWildMultiplierPayLine(std::shared_ptr<Multipliers> multipliers,
                                                             std::vector<int32_t> symbols, int32_t wildSymbol,
                                                             double winFactor, bool multiplierValid,
                                                             bool respinOnWin, int32_t respinSymbol,
                                                             int32_t id, bool jackpot, bool scatter)
    : multipliers(multipliers ? std::move(multipliers) : std::make_shared<Multipliers>()),
      symbols(std::move(symbols)),
      count(static_cast<int32_t>(this->symbols.size())),
      wildSymbol(wildSymbol),
      winFactor(winFactor),
      multiplierValid(multiplierValid),
      respinOnWin(respinOnWin),
      respinSymbol(respinSymbol),
      id(id),
      jackpot(jackpot),
      scatter(scatter) {}

void MultipleWildMultiplierPayLine::resetCounters() {
    for (SymbolMultiplier& m : *multipliers) {
        m.counter = 0;
    }
}

// Multipliers are matched by symbol index, not by mask, and several entries for one symbol
// multiply: 2 and 3 give 6. A cell without a symbol, or one with no entry, gives the neutral 1.
double MultipleWildMultiplierPayLine::multiplierFor(const ReelCell& cell) const {
    double product = 1;
    if (cell.symbol == nullptr) {
        return product;
    }
    for (const SymbolMultiplier& m : *multipliers) {
        if (m.symbol == cell.symbol->index) {
            product *= m.multiplier;
        }
    }
    return product;
}

void MultipleWildMultiplierPayLine::evaluateLine(ReelLine line, LineResult& result) {
    result.reset();
    resetCounters();
    std::vector<int32_t>& taken = result.winningPositions;
    int32_t matches = 0;
    int32_t wilds = 0;
    double product = 1;
    bool respinSeen = false;
    const auto respinCheck = [&](int32_t mask) {
        // The symbol is tested as a mask, and -1 has all bits set, so without the first test "no
        // respin symbol" would match every cell with a nonzero mask.
        if (respinSymbol != -1 && (mask & respinSymbol) != 0) {
            respinSeen = true;
        }
    };
    if (!scatter && count > 2) {
        // Entry i looks at position i only; a line shorter than the rule simply cannot satisfy it.
        const auto n = std::min(static_cast<std::size_t>(count), line.size());
        // The early exit is limited to rules without a respin symbol, because a line that cannot
        // pay may still have to answer a respin.
        if (respinSymbol == -1 && !couldPay(line, n)) {
            // Neither a win nor a respin: the reset result is the answer.
            return;
        }
        for (std::size_t i = 0; i < n; ++i) {
            const ReelCell& cell = *line[i];
            const int32_t mask = cell.mask();
            // The match is tested before the wild, so a cell that is both counts as a match. That
            // matters in finish(), where wilds alone never win.
            if ((symbols[i] & mask) != 0) {
                taken.push_back(static_cast<int32_t>(i));
                ++matches;
                if (multiplierValid) {
                    product *= multiplierFor(cell);
                }
            } else if ((mask & wildSymbol) != 0 && multiplierValid) {
                taken.push_back(static_cast<int32_t>(i));
                ++wilds;
                product *= multiplierFor(cell);
            }
            respinCheck(mask);
        }
    } else if (!scatter) {
        // Each entry takes the first free cell that matches it or is a wild, whichever comes
        // first. For entries A and B on the line wild, A, B, entry A takes the wild at 0 and B
        // takes position 2: one match and one wild make the count of 2.
        for (int32_t entry : symbols) {
            for (std::size_t i = 0; i < line.size(); ++i) {
                const ReelCell& cell = *line[i];
                const int32_t mask = cell.mask();
                // The taken positions double as the record of used cells, so one cell cannot serve
                // two entries and a rule asking for the same symbol twice needs two cells.
                const bool free =
                    std::find(taken.begin(), taken.end(), static_cast<int32_t>(i)) == taken.end();
                if ((mask & entry) != 0 && free) {
                    taken.push_back(static_cast<int32_t>(i));
                    ++matches;
                    if (multiplierValid) {
                        product *= multiplierFor(cell);
                    }
                    break;
                }
                if ((mask & wildSymbol) != 0 && multiplierValid && free) {
                    taken.push_back(static_cast<int32_t>(i));
                    ++wilds;
                    product *= multiplierFor(cell);
                    break;
                }
                // Only cells an entry passes over get here; the cell it takes leaves the loop
                // first. The position rule above checks its taken cells too.
                respinCheck(mask);
            }
        }
    }
    finish(line, result, matches, wilds, product, respinSeen);
}

void MultipleWildMultiplierPayLine::evaluateScatter(ReelLine line, LineResult& result) {
    result.reset();
    if (!scatter) {
        return;
    }
    resetCounters();
    // An entry of 0 matches no mask, so a rule without symbols cannot fail on front(); its count
    // of 0 then ends the evaluation below.
    const int32_t entry = symbols.empty() ? 0 : symbols.front();
    // A win takes exactly `count` cells; count them before recording anything, as most lines lose.
    int32_t hits = 0;
    for (ReelCell* cell : line) {
        hits += (cell->mask() & (entry | wildSymbol)) != 0 ? 1 : 0;
    }
    // The number must be exact: with a count of 3, a line showing four such cells pays nothing.
    if (hits < 1 || hits != count) {
        return;
    }
    int32_t taken = 0;
    double product = 1;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const ReelCell& cell = *line[i];
        const int32_t mask = cell.mask();
        // Wilds count here whether or not they stand in elsewhere.
        if ((mask & entry) != 0 || (mask & wildSymbol) != 0) {
            result.winningPositions.push_back(static_cast<int32_t>(i));
            ++taken;
            if (multiplierValid) {
                product *= multiplierFor(cell);
            }
        }
    }
    // Wilds are passed in as matches, so a line of wilds alone can win here, unlike in
    // evaluateLine. With no respin seen, only respinOnWin can ask for one.
    finish(line, result, taken, 0, product, false);
}

bool MultipleWildMultiplierPayLine::couldPay(ReelLine line, std::size_t n) const {
    // A win needs every entry met, by a match or a wild, and at least one match: the first cell
    // that is neither settles it, which is where most lines end.
    if (n < static_cast<std::size_t>(count)) {
        return false;
    }
    // A zero mask meets no cell, which switches the wild off just as evaluateLine does when
    // multiplierValid is false.
    const int32_t wild = multiplierValid ? wildSymbol : 0;
    bool matched = false;
    for (std::size_t i = 0; i < n; ++i) {
        const int32_t mask = line[i]->mask();
        if ((symbols[i] & mask) != 0) {
            matched = true;
        } else if ((mask & wild) == 0) {
            return false;
        }
    }
    return matched;
}

// The filter speaks of pay only. With a respin symbol set, evaluateLine can still answer a respin
// for a line that fails it.
LineFilter MultipleWildMultiplierPayLine::lineFilter() const {
    LineFilter filter;
    if (scatter) {
        // evaluateScatter: exactly `count` cells of the line show the entry or a wild.
        filter.kind = LineFilter::Kind::Count;
        filter.count = count;
        // Entry and wild are joined into one mask because the scatter count treats them alike, and
        // a cell showing both still counts once.
        filter.entries[0] = (symbols.empty() ? 0 : symbols.front()) | wildSymbol;
    } else if (count > 2 && symbols.size() <= LineFilter::kMaxEntries) {
        // The position rule: what couldPay tests.
        filter.kind = LineFilter::Kind::InOrder;
        filter.count = count;
        filter.stand = multiplierValid ? wildSymbol : 0;
        // The size test above keeps this copy inside the fixed array; a longer rule keeps the
        // default filter, which passes every line.
        std::copy(symbols.begin(), symbols.end(), filter.entries.begin());
    }
    // An anywhere rule takes cells in any order: no filter.
    return filter;
}

void MultipleWildMultiplierPayLine::finish(ReelLine line, LineResult& result, int32_t matches, int32_t wilds,
                                           double product, bool respinSeen) const {
    // With a count of 3, two matches and one wild win, while three wilds fail the first test. A
    // winFactor of 10 with two taken cells of multiplier 2 then pays 10 * 4 = 40.
    if (matches >= 1 && matches + wilds == count) {
        for (int32_t i : result.winningPositions) {
            line[static_cast<std::size_t>(i)]->isWinning = true;
        }
        result.winFactor = winFactor * product;
        result.detailed = true;
        result.respin = respinOnWin || respinSeen;
        result.respinSymbol = respinSymbol;
        result.jackpot = jackpot;
    } else if (respinSeen) {
        // The positions taken so far stay in the result, but no cell is marked and winFactor stays
        // 0.
        result.detailed = true;
        result.respin = true;
        result.respinSymbol = respinSymbol;
    } else {
        // Positions were recorded while the line was still undecided, so a loss has to drop them.
        result.winningPositions.clear();
    }
}

void MultipleWildMultiplierPayLine::destroy() {
    // The list is replaced rather than cleared, since other rules may still hold it.
    multipliers = std::make_shared<Multipliers>();
    symbols.clear();
    count = 0;
}

}  // namespace velloran
