#pragma once

#include "games/common/slotmachineconfig/DefinitionConfig.h"
#include "games/common/slotmachineconfig/SlotMachineDefinition.h"

namespace velloran::prism {

// The title's tables (symbols keyed by id, pay rules, strips and weights, near misses, bands,
// layout, assets, banner clips and light animations), built once, the first time they are asked
// for, and shared by every instance; nothing changes them afterwards. What the title leaves unset
// is the record's neutral value.
const SlotMachineDefinition& tables();

// What each instance owns and its engine tears down with the game, made anew on every call: the
// named sounds and the spin sounds, the three features (Anticipator, ReelShaker, WinLights), the
// frame, and the two top-banner effects (a brightness flash and the stars).
SlotMachineInstanceParts makeParts();

// The definition of Prism: the shared tables with parts of its own.
class Config : public DefinitionConfig {
public:
    Config() : DefinitionConfig(tables(), makeParts()) {}
};

}  // namespace velloran::prism
