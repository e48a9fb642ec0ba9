#pragma once

#include <memory>

#include "platform/anim/DelayedCall.h"
#include "platform/core/Connection.h"

namespace velloran {

class ThemedButton;

// Lets the COLLECT BONUS button blink while a bonus can be collected: the hourly bonus, the daily
// diamond pick or a level-up bonus. Blinking swaps the button between its resting white look and
// the highlighted one every 0.5 s on the frame clock; redraws made on signals that can arrive in
// the background wait until the app is active. A tap stops auto-spin and asks for the bonus
// dialog, blinking or not.
//
// Made by the bottom bar's factory with the button; it keeps its listeners and its repeater until
// it is destroyed.
class CollectButtonHandler {
public:
    static constexpr double BLINK_INTERVAL = 0.5;  // seconds

    explicit CollectButtonHandler(std::shared_ptr<ThemedButton> button);
    ~CollectButtonHandler();
    CollectButtonHandler(const CollectButtonHandler&) = delete;
    CollectButtonHandler& operator=(const CollectButtonHandler&) = delete;

    const std::shared_ptr<ThemedButton>& getButton() const { return button_; }
    bool isBlinking() const { return blink_.pending(); }

private:
    void redraw();
    void redrawWhenActive();
    void toggleLook();
    void rest();

    std::shared_ptr<ThemedButton> button_;
    bool hourlyBonus_ = false;
    bool dailyBonus_ = false;
    bool levelUpBonus_ = false;
    pf::anim::DelayedCall blink_;
    pf::core::ConnectionSet connections_;
    pf::core::ScopedConnection pendingRedraw_;
};

}  // namespace velloran
