#pragma once

#include <cstddef>

namespace velloran {

class DefinitionFaults;
class ISlotMachineConfig;

// The checks a definition must pass before an old-school engine evaluates it: each reel a strip of
// known symbols with one weight of 0 or more per position and a weight sum above 0, no rule longer
// than a line, five-reel pay lines over the three middle rows, near-miss tables whose combinations
// name existing groups. Every fault found is added. The definition reader runs them when a file
// is read; the outcome unit runs them again on whatever definition it is given (the compiled-in
// ones never pass through the reader), so the arithmetic never meets a table it cannot evaluate.
class DefinitionChecks {
public:
    // Bounds past which a definition is refused (no real game comes near them).
    static constexpr std::size_t kMaxStripLength = 10000;
    static constexpr std::size_t kMaxRules = 1000;
    static constexpr std::size_t kMaxPayLines = 1000;

    static void check(const ISlotMachineConfig& config, std::size_t reels, DefinitionFaults& faults);
};

}  // namespace velloran
