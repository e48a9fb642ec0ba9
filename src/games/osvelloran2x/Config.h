#pragma once

#include <cstdint>

#include "games/common/reels/Symbol.h"
#include "games/common/slotmachineconfig/DefinitionConfig.h"
#include "games/common/slotmachineconfig/SlotMachineDefinition.h"

namespace velloran::osvelloran2x {

// The title's tables (symbols, the eighteen pay rules, strips and weights, near misses, bands,
// layout, assets, banner), built once, the first time they are asked for, and shared by every
// instance; nothing changes them afterwards. What the title leaves unset is the record's neutral
// value.
const SlotMachineDefinition& tables();

// What each instance owns and its engine tears down with the game, made anew on every call: the
// named sounds and the spin sounds (played in turn from spin1), the two features (Anticipator,
// ReelShaker) and the frame.
SlotMachineInstanceParts makeParts();

// The definition of OldSchoolVelloran2X: the shared tables with parts of its own. Its symbol masks
// are public: the single bar counts as red, the double bar as white, the triple bar as blue.
class Config : public DefinitionConfig {
public:
    static constexpr int32_t X2 = Symbol::SYMBOL1;
    static constexpr int32_t RED7 = Symbol::SYMBOL2;
    static constexpr int32_t WHITE7 = Symbol::SYMBOL3;
    static constexpr int32_t BLUE7 = Symbol::SYMBOL4;
    static constexpr int32_t BAR3 = Symbol::SYMBOL5;
    static constexpr int32_t BAR2 = Symbol::SYMBOL6;
    static constexpr int32_t BAR1 = Symbol::SYMBOL7;
    static constexpr int32_t BLANK = Symbol::SYMBOL8;
    static constexpr int32_t ANYBAR = BAR3 | BAR2 | BAR1;
    static constexpr int32_t ANY7 = RED7 | WHITE7 | BLUE7;
    static constexpr int32_t ANYRED = RED7 | BAR1;
    static constexpr int32_t ANYWHITE = WHITE7 | BAR2;
    static constexpr int32_t ANYBLUE = BLUE7 | BAR3;
    static constexpr int32_t WILD = X2;

    Config() : DefinitionConfig(tables(), makeParts()) {}
};

}  // namespace velloran::osvelloran2x
