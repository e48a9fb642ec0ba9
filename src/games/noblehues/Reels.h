#pragma once

#include <memory>

#include "games/handbuilt/HandBuiltReels.h"

namespace velloran {
class HandBuiltReelsBorder;
}

namespace velloran::noblehues {

// NobleHues' reels view: three strips of 30 from its rules tables (held one higher, lowered
// there), every symbol from one bundle, built once the app is in the foreground; the border, the
// overlay and a plain gold line over the strips; a win plays on all three centre symbols.
class Reels : public HandBuiltReels {
public:
    static constexpr double ORG_WIDTH = 878.8;
    static constexpr double ORG_HEIGHT = 362;
    static constexpr double SYMBOL_SPACING = 151.5;
    static constexpr double REEL_HEIGHT = 4545;

    static const HandBuiltReelsLayout& viewLayout();

    Reels(std::shared_ptr<pf::core::Signal<>> completeSignal,
          std::shared_ptr<HandBuiltReelsBorder> reelsBorder, std::shared_ptr<ISlotMachineConfig> config,
          std::shared_ptr<SlotMachineSignals> slotMachineSignals);
};

}  // namespace velloran::noblehues
