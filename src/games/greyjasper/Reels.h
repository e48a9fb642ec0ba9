#pragma once

#include <memory>

#include "games/handbuilt/HandBuiltReels.h"

namespace velloran {
class HandBuiltReelsBorder;
}

namespace velloran::greyjasper {

class SoundPlayer;

// GreyJasper's reels view: three strips of 30 from its rules tables, every symbol from one bundle,
// the overlay, the border and the animated pay line over the strips; each reel's stop plays the
// reel-stop sound after its stop report.
class Reels : public HandBuiltReels {
public:
    static constexpr double ORG_WIDTH = 632.25;
    static constexpr double ORG_HEIGHT = 248.05;
    static constexpr double SYMBOL_SPACING = 110;
    static constexpr double REEL_HEIGHT = 3300;

    static const HandBuiltReelsLayout& viewLayout();

    Reels(std::shared_ptr<pf::core::Signal<>> completeSignal, std::shared_ptr<SoundPlayer> soundPlayer,
          std::shared_ptr<HandBuiltReelsBorder> reelsBorder, std::shared_ptr<ISlotMachineConfig> config,
          std::shared_ptr<SlotMachineSignals> slotMachineSignals);

    void destroy() override;

protected:
    void afterReelStop(std::size_t reel) override;

private:
    std::shared_ptr<SoundPlayer> soundPlayer_;
};

}  // namespace velloran::greyjasper
