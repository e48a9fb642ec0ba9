#pragma once

#include <cstdint>

namespace velloran {

// A multiplier a line rule applies for each taken cell of one symbol. One list of multipliers may
// be shared by many rules; `counter` is set back to 0 whenever a rule holding it is evaluated (the
// pay is counted per evaluation, not here).
struct SymbolMultiplier {
    SymbolMultiplier(int32_t symbol, int32_t multiplier) : symbol(symbol), multiplier(multiplier) {}

    int32_t symbol;  // a symbol index, not a mask
    int32_t multiplier;
    int32_t counter = 0;
};

}  // namespace velloran
