#pragma once

#include "games/common/slotmachineconfig/DefinitionConfig.h"
#include "games/common/slotmachineconfig/SlotMachineDefinition.h"

namespace velloran::emberrush {

// The title's tables (symbols, pay rules, strips and weights, near misses, bands, layout, assets,
// banner clips, the dots clip over the reels), built once, the first time they are asked for, and
// shared by every instance; nothing changes them afterwards. What the title leaves unset is the
// record's neutral value: no tiles, no bounce, no reel dance, no reel-stop sounds.
const SlotMachineDefinition& tables();

// What each instance owns and its engine tears down with the game, made anew on every call: the
// named sounds and the spin sounds, its one feature (WinLights) and the frame.
SlotMachineInstanceParts makeParts();

// The definition of EmberRush: the shared tables with parts of its own.
class Config : public DefinitionConfig {
public:
    Config() : DefinitionConfig(tables(), makeParts()) {}
};

}  // namespace velloran::emberrush
