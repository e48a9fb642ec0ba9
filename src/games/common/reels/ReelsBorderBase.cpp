/*
 * Switches a border between dark, bright and plain by setting one filter at a time. setupFilters
 * has to run after the pieces are drawn, since it measures them; spin, win and reset then choose
 * the look. Each of those first cancels the blink, which would otherwise go on changing the
 * filter.
 */
#include "games/common/reels/ReelsBorderBase.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/FrameClock.h"
#include "platform/display/ColorMatrixFilter.h"

namespace velloran {

ReelsBorderBase::~ReelsBorderBase() = default;

void ReelsBorderBase::setupFilters(double darkenAmount, double brightenAmount, double scale) {
    darkenFilter = std::make_shared<pf::display::ColorMatrixFilter>();
    darkenFilter->adjustBrightness(darkenAmount);
    brightnessFilter = std::make_shared<pf::display::ColorMatrixFilter>();
    brightnessFilter->adjustBrightness(brightenAmount);
    const double m = std::max(width() * scale, height() * scale);
    if (m > kMaxFilterSize) {
        // Rounded down to a tenth so the scaled side stays within the limit: 3000 units give 0.68,
        // hence 0.6 and 1800.
        const double resolution = std::floor(kMaxFilterSize / m * 10) / 10;
        darkenFilter->setResolution(resolution);
        brightnessFilter->setResolution(resolution);
    }
}

void ReelsBorderBase::reset() {
    blink_.cancel();
    setFilter(nullptr);
}

void ReelsBorderBase::spin() {
    blink_.cancel();
    setFilter(darkenFilter);
}

void ReelsBorderBase::win(double interval, double winAmountTime) {
    blink_.cancel();
    setFilter(brightnessFilter);
    // Written as a negation so that NaN also leaves the border steadily bright.
    if (!(interval > 0)) {
        return;
    }
    auto count = static_cast<int>(std::floor(winAmountTime / interval));
    if (count < 2) {
        return;
    }
    // Starting bright, an even number of toggles ends bright: 3.5 seconds at 0.5 give 7, lowered
    // to 6.
    if (count % 2 != 0) {
        --count;
    }
    blink_ = calls_.keep(pf::anim::FrameClock::main().repeatCall(
        [this] { setFilter(filter() == brightnessFilter ? nullptr : brightnessFilter); }, interval, count));
}

void ReelsBorderBase::destroy() {
    // The filter is taken off the border before it is disposed.
    reset();
    if (darkenFilter) {
        darkenFilter->dispose();
    }
    if (brightnessFilter) {
        brightnessFilter->dispose();
    }
    removeChildren();
}

}  // namespace velloran
