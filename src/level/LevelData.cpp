/*
 * Stores the four values unchanged, so a NaN threshold reaches its getter as NaN.
 */
#include "level/LevelData.h"

namespace velloran {

LevelData::LevelData(int32_t level, double bonus, double xpRequired, double nextXpRequired)
    : level_(level), bonus_(bonus), xpRequired_(xpRequired), nextXpRequired_(nextXpRequired) {}

}  // namespace velloran
