/*
 * Supplies the two factory callbacks through which the old-school engine gets its sound player and
 * top banner. Both lambdas capture nothing, so the returned parts stay usable after this call and
 * can be copied, and each run of a callback makes a new object.
 */
#include "games/dynamicgame/StandardEngineParts.h"

#include <utility>

#include "games/common/SlotMachineSignals.h"
#include "games/common/slotmachineconfig/ISlotMachineConfig.h"
#include "games/common/sound/SlotMachineSoundPlayer.h"
#include "games/common/topbanner/DynamicTopBanner.h"

namespace velloran {

OldSchoolEngineParts standardEngineParts() {
    OldSchoolEngineParts parts;
    // The game's own sound player over its definition's sounds.
    parts.soundPlayer = [](const ISlotMachineConfig& definition) -> std::shared_ptr<ISlotMachineSoundPlayer> {
        return std::make_shared<SlotMachineSoundPlayer>(definition.spinSounds(), definition.sounds(),
                                                        definition.randomSpinSounds());
    };
    // The banner built from the definition's top-banner section and bundles.
    parts.topBanner = [](std::shared_ptr<ISlotMachineConfig> definition,
                         std::shared_ptr<pf::display::DisplayObjectContainer> background,
                         std::shared_ptr<SlotMachineSignals> hub,
                         double reelTextureScale) -> std::shared_ptr<ITopBanner> {
        // The banner takes the signals by reference and this pointer ends with the call, so `hub`
        // must not be null and the caller has to keep it alive for as long as the banner uses it.
        return std::make_shared<DynamicTopBanner>(std::move(definition), std::move(background), *hub,
                                                  reelTextureScale);
    };
    return parts;
}

}  // namespace velloran
