/*
 * Builds one symbol object per call. Both mystery classes and the simple class get a
 * ReelSymbolSettings read from the configuration during that call, while the animated class takes
 * no settings. The asset is handed over to the new object.
 */
#include "games/common/reels/symbols/ReelSymbolFactory.h"

#include "games/common/reels/symbols/AnimatedReelSymbol.h"
#include "games/common/reels/symbols/MysterySymbol.h"
#include "games/common/reels/symbols/WildMysterySymbol.h"
#include "games/common/slotmachineconfig/ISlotMachineConfig.h"

namespace velloran {

std::shared_ptr<IReelSymbol> ReelSymbolFactory::createReelSymbol(
    const Symbol& symbol, std::shared_ptr<Asset> asset, int playTimes,
    std::shared_ptr<const AnimationMap> animations, const ISlotMachineConfig& config,
    SlotMachineSignals& slotMachineSignals) {
    if (!symbol.type.empty()) {
        if (symbol.type == "WildMysterySymbol") {
            return std::make_shared<WildMysterySymbol>(
                std::move(asset), symbol, ReelSymbolSettings::fromConfig(config, std::move(animations)),
                slotMachineSignals);
        }
        if (symbol.type == "MysterySymbol") {
            return std::make_shared<MysterySymbol>(
                std::move(asset), symbol, ReelSymbolSettings::fromConfig(config, std::move(animations)));
        }
        // A symbol that names an unknown type ends here; it does not fall back to the type of the
        // configuration.
        return nullptr;
    }
    const std::string type = config.symbolType();
    if (type == "AnimatedReelSymbol") {
        // This class gets only the asset and the play count; symbol, animations and configuration
        // do not reach it.
        return std::make_shared<AnimatedReelSymbol>(std::move(asset), playTimes);
    }
    if (type == "SimpleReelSymbol") {
        return std::make_shared<SimpleReelSymbol>(
            std::move(asset), symbol, ReelSymbolSettings::fromConfig(config, std::move(animations)));
    }
    return nullptr;
}

}  // namespace velloran
