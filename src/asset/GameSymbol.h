#pragma once

#include <string>

#include "asset/Asset.h"
#include "platform/anim/DelayedCall.h"
#include "platform/core/Connection.h"

namespace velloran {

// An animated armature asset: the clips of the top banner, the frame, the win lights, the custom
// reel clips, the built-in titles' logos and the spinners. add() places it, puts its armature on
// the skeletal-animation clock and plays the initial state; pause() and remove() take it off.
//
// playChild also starts the timeline of a child armature placed in one of its layers. The child
// is built by the runtime only when the playing state first shows it, so the symbol looks on every
// display frame (the main frame clock, which goes on while the skeletal clock is paused) until the
// layer holds a child with animations, plays "play" on it and on its own children in the layers
// "mc1", "mc2", ..., and stops looking; it also stops once any layer shows some other child, and
// at pause, remove and destroy. At most one such wait is pending; a new playChild replaces it.
//
// Play counts: 0 plays without end; a state played without a count uses the asset's own count.
class GameSymbol : public Asset {
public:
    GameSymbol(const std::shared_ptr<pf::skel::Factory>& factory, const std::string& symbolName,
               std::shared_ptr<pf::display::DisplayObjectContainer> container = nullptr);
    ~GameSymbol() override;

    void add(double x = 0, double y = 0, const std::string& initialState = "idle") override;
    // pause(), disposes the armature's animation, then takes the sprite out of its container.
    void remove() override;

    void play(const std::string& state, int playTimes = 1);
    void playChild(const std::string& state, const std::string& layerName, int playTimes = 1,
                   int grandChildPlayTimes = 1);
    // Ends the child wait, leaves the skeletal-animation clock and stops the animation.
    void pause();

    // A child wait is pending.
    bool isWaitingForChild() const { return childWait_.pending(); }

private:
    void checkChild();

    std::string layerName_;
    int playTimes_ = 1;
    int grandChildPlayTimes_ = 1;
    pf::anim::DelayedCall childWait_;
    pf::core::ConnectionSet connections_;
};

}  // namespace velloran
