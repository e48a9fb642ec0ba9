#pragma once

#include <memory>
#include <string>

#include "games/handbuilt/HandBuiltTopBanner.h"

namespace velloran::violetgarnets {

// VioletGarnets' top banner: the screen background (a tile grid and a gradient) drawn into the
// game's background container, a tile grid behind the banner, the logo in the middle and the
// diamond clip left of it. "welcome" plays on the logo, every other label on the diamond; reset()
// idles the diamond only (the game idles the logo itself).
class TopBanner : public HandBuiltTopBanner {
public:
    TopBanner(std::shared_ptr<pf::display::DisplayObjectContainer> backgroundContainer,
              std::shared_ptr<SlotMachineSignals> signals);

    void reset() override;
    void play(const std::string& label, int32_t playTimes = 1) override;

    const std::shared_ptr<GameSymbol>& diamond() const { return diamond_; }

protected:
    void build() override;
    void cancelPending() override { diamond_.reset(); }

private:
    std::shared_ptr<GameSymbol> diamond_;
};

}  // namespace velloran::violetgarnets
