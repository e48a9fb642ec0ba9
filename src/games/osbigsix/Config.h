#pragma once

#include "games/common/slotmachineconfig/DefinitionConfig.h"
#include "games/common/slotmachineconfig/SlotMachineDefinition.h"

namespace velloran::osbigsix {

// The title's tables (symbols, pay rules with the three-blank respin last, strips and weights,
// near misses, bands, layout, assets, banner), built once, the first time they are asked for, and
// shared by every instance; nothing changes them afterwards. What the title leaves unset is the
// record's neutral value.
const SlotMachineDefinition& tables();

// What each instance owns and its engine tears down with the game, made anew on every call: the
// named sounds and the spin sounds, the three features (RespinFeature, ReelShaker, WinLights) and
// the frame. The respin lives in its feature, so a respin still pending when the game goes is
// dropped with it.
SlotMachineInstanceParts makeParts();

// The definition of OldSchoolBigSix: the shared tables with parts of its own.
class Config : public DefinitionConfig {
public:
    Config() : DefinitionConfig(tables(), makeParts()) {}
};

}  // namespace velloran::osbigsix
