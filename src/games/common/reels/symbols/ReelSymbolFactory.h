#pragma once

#include <memory>

namespace velloran {

class AnimationMap;
class Asset;
class IReelSymbol;
class ISlotMachineConfig;
class SlotMachineSignals;
class Symbol;

// Picks the class of a reel symbol: the symbol's own type (the two mystery classes) first, else the
// definition's symbolType ("AnimatedReelSymbol", "SimpleReelSymbol"). Anything else gives null,
// which the reels views treat as an empty cell.
class ReelSymbolFactory {
public:
    static std::shared_ptr<IReelSymbol> createReelSymbol(const Symbol& symbol, std::shared_ptr<Asset> asset,
                                                         int playTimes,
                                                         std::shared_ptr<const AnimationMap> animations,
                                                         const ISlotMachineConfig& config,
                                                         SlotMachineSignals& slotMachineSignals);
};

}  // namespace velloran
