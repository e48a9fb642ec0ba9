#pragma once

#include <memory>

#include "platform/anim/DelayedCall.h"
#include "platform/core/Connection.h"
#include "platform/display/Sprite.h"

namespace pf::display {
class ColorMatrixFilter;
}

namespace velloran {

// The border the hand-built titles draw round their reels: dark while the reels spin, bright on a
// win, blinking between bright and plain over the win time so that it ends bright. The subclass
// draws the pieces and then calls setupFilters.
class ReelsBorderBase : public pf::display::Sprite {
public:
    // Past this many units on a side the filters' resolution is lowered to fit.
    static constexpr double kMaxFilterSize = 2048;

    ~ReelsBorderBase() override;

    // Ends any blink; no filter.
    void reset();
    // Ends any blink; dark.
    void spin();
    // Bright, and toggling every interval seconds an even number of times over winAmountTime.
    void win(double interval, double winAmountTime);
    void destroy();

    const std::shared_ptr<pf::display::ColorMatrixFilter>& getDarkenFilter() const { return darkenFilter; }
    const std::shared_ptr<pf::display::ColorMatrixFilter>& getBrightnessFilter() const {
        return brightnessFilter;
    }

protected:
    // scale: the factor the border is drawn at.
    void setupFilters(double darkenAmount, double brightenAmount, double scale);

    std::shared_ptr<pf::display::ColorMatrixFilter> darkenFilter;
    std::shared_ptr<pf::display::ColorMatrixFilter> brightnessFilter;

private:
    pf::anim::DelayedCall blink_;
    pf::core::ConnectionSet calls_;  // cancelled at destruction
};

}  // namespace velloran
