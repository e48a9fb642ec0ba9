#pragma once

#include <functional>
#include <memory>

#include "platform/core/Connection.h"
#include "platform/display/DisplayObjectContainer.h"

namespace pf::display {
class Quad;
}
namespace pf::gesture {
class SwipeGesture;
class TapGesture;
}  // namespace pf::gesture

namespace velloran {

// What the main click area takes from its owner.
struct MainClickAreaDef {
    // Asked right after a side swipe has been announced (the game loader answers it synchronously):
    // whether another game is now on its way. When it says no (the catalogue wrapped round to the
    // game already shown) the taps that the swipe turned off come back at once. Unset: a switch is
    // always assumed, and the taps wait for the next SlotSignals::enableGameButtons.
    std::function<bool()> gameSwitchPending;
};

// The invisible touch catcher over the reels, between the top bar and the bottom bar. A tap or a
// downward swipe spins (or stops the running spin) through SlotSignals::spinButtonPressed; a swipe
// to the right or left asks for the next or previous game. Nothing works while auto-spin runs or the
// game controls are disabled, and swipes are off while a spin runs; a side swipe turns taps off
// until the new game is shown.
//
// Made once by the main controller and kept for the whole run; its signal connections and
// recognisers go with it. Without the gesture facility it logs why and stays without gestures.
class MainClickArea : public pf::display::DisplayObjectContainer {
public:
    explicit MainClickArea(MainClickAreaDef def = {});
    ~MainClickArea() override;

    bool enabled() const { return enabled_; }
    bool tapEnabled() const { return tapEnabled_; }
    bool swipeEnabled() const { return swipeEnabled_; }
    bool autoSpinning() const { return autoSpinning_; }

    const std::shared_ptr<pf::display::Quad>& area() const { return area_; }
    const std::shared_ptr<pf::gesture::SwipeGesture>& swipeGesture() const { return swipe_; }
    const std::shared_ptr<pf::gesture::TapGesture>& tapGesture() const { return tap_; }

    // Sizes the area from SizeConfig: the full stage width, the height between the bars.
    void resize();

private:
    void onSwipe(double offsetX, double offsetY, double minOffset);
    void onTap();
    void sideSwipe(const char* action, void (*dispatch)());

    MainClickAreaDef def_;
    std::shared_ptr<pf::display::Quad> area_;
    std::shared_ptr<pf::gesture::SwipeGesture> swipe_;
    std::shared_ptr<pf::gesture::TapGesture> tap_;
    bool enabled_ = true;
    bool tapEnabled_ = true;
    bool swipeEnabled_ = true;
    bool autoSpinning_ = false;
    pf::core::ConnectionSet connections_;
};

}  // namespace velloran
