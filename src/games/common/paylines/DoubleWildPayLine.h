#pragma once

#include "games/common/paylines/DoubleWildAnyPayLine.h"

namespace velloran {

// GreyJasper's name for the double-wild rule: the same record, fields and evaluation as
// DoubleWildAnyPayLine (symbol, count, wildSymbol, winFactor), kept as one class so that the two
// titles that use it cannot drift apart.
using DoubleWildPayLine = DoubleWildAnyPayLine;

}  // namespace velloran
