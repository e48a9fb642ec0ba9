#pragma once

#include <memory>

#include "games/handbuilt/HandBuiltReels.h"

namespace velloran {
class HandBuiltReelsBorder;
}

namespace velloran::violetgarnets {

// VioletGarnets' reels view: three strips of 36 from its rules tables, symbols from two bundles,
// the border, the overlay and the animated pay line over the strips.
class Reels : public HandBuiltReels {
public:
    static constexpr double ORG_WIDTH = 614.45;
    static constexpr double ORG_HEIGHT = 254.95;
    static constexpr double SYMBOL_SPACING = 113;
    static constexpr double REEL_HEIGHT = 4068;

    static const HandBuiltReelsLayout& viewLayout();

    Reels(std::shared_ptr<pf::core::Signal<>> completeSignal,
          std::shared_ptr<HandBuiltReelsBorder> reelsBorder, std::shared_ptr<ISlotMachineConfig> config,
          std::shared_ptr<SlotMachineSignals> slotMachineSignals);
};

}  // namespace velloran::violetgarnets
