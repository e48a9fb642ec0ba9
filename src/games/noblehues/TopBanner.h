#pragma once

#include <memory>
#include <string>

#include "games/handbuilt/HandBuiltTopBanner.h"

namespace velloran::noblehues {

// NobleHues' top banner: a row of tiles and a gradient behind the banner, a second gradient over
// the game's solid background, the left, middle and right pictures at their fractional places,
// the banner animation stretched across and hidden until played, and the logo. Every label shows
// the animation and plays it; "welcome" plays on the logo too; reset() hides the animation.
class TopBanner : public HandBuiltTopBanner {
public:
    // The banner animation's reference size.
    static constexpr double TOP_ANIMATION_WIDTH = 660.8;
    static constexpr double TOP_ANIMATION_HEIGHT = 122.4;

    TopBanner(std::shared_ptr<pf::display::DisplayObjectContainer> backgroundContainer,
              std::shared_ptr<SlotMachineSignals> signals);

    void reset() override;
    void play(const std::string& label, int32_t playTimes = 1) override;

    const std::shared_ptr<GameSymbol>& animation() const { return animation_; }
    const std::shared_ptr<Asset>& left() const { return left_; }
    const std::shared_ptr<Asset>& middle() const { return middle_; }
    const std::shared_ptr<Asset>& right() const { return right_; }

protected:
    void build() override;

private:
    std::shared_ptr<GameSymbol> animation_;
    std::shared_ptr<Asset> left_;
    std::shared_ptr<Asset> middle_;
    std::shared_ptr<Asset> right_;
};

}  // namespace velloran::noblehues
