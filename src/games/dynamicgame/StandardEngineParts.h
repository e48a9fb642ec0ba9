#pragma once

#include "games/engines/oldschool/OldSchoolEngine.h"

namespace velloran {

// The parts the app gives an engine game: the game's own SlotMachineSoundPlayer and
// DynamicTopBanner. They live here rather than in the engine, which knows its sound player and top
// banner only by their interfaces.
OldSchoolEngineParts standardEngineParts();

}  // namespace velloran
