#pragma once

#include "games/common/slotmachineconfig/DefinitionConfig.h"

namespace velloran {

// The neutral definition of games that bring their own reels, outcome and pay table: the record with
// nothing set (SlotMachineDefinition's defaults) and no parts. destroy() does nothing.
class DefaultConfig final : public DefinitionConfig {};

}  // namespace velloran
