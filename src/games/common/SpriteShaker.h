#pragma once

#include <memory>

#include "platform/anim/DelayedCall.h"
#include "platform/core/Connection.h"

namespace pf::display {
class DisplayObject;
}

namespace velloran {

// Shakes one display object: every 0.05 s it moves it by plus or minus an offset around where it
// stood when the shake began, alternating sides, and on the tick after the last move puts it back
// there. A shake of count c moves it c times (starting on the plus side when c is even) and puts it
// back at (c + 1) x 0.05 s; a count of 0 or less gives one tick that only puts it back.
//
// Starting a shake while one runs first ends the running one and puts the sprite back, so the new
// shake begins from the same place and the sprite always ends where the first shake found it.
// Held by whoever shakes (a shake light animation's run, the reel shaker); the repetition is
// cancelled when the shaker is destroyed, so nothing of it ticks afterwards.
class SpriteShaker {
public:
    static constexpr double INTERVAL = 0.05;
    // Longer shakes are cut to this many moves (a minute of shaking), so that a count from a game
    // definition can neither overflow nor keep a repetition alive for ever.
    static constexpr int MAX_SHAKE_COUNT = 1200;

    explicit SpriteShaker(std::shared_ptr<pf::display::DisplayObject> sprite);
    ~SpriteShaker();
    SpriteShaker(const SpriteShaker&) = delete;
    SpriteShaker& operator=(const SpriteShaker&) = delete;

    // offset in pixels; vertical and horizontal choose the axes that move.
    void startShake(int count = 25, bool vertical = true, bool horizontal = true, int offset = 1);
    // Ends a running shake and puts the sprite back where it began; nothing when none runs.
    void stopShake();
    bool isShaking() const { return shakeRepeater_.pending(); }
    // Cancels the repetition (the sprite stays where it is) and releases the sprite.
    void destroy();

    const std::shared_ptr<pf::display::DisplayObject>& sprite() const { return sprite_; }

private:
    void tick();
    void putBack();

    std::shared_ptr<pf::display::DisplayObject> sprite_;
    int shakeCount_ = 0;
    bool vertical_ = true;
    bool horizontal_ = true;
    int offset_ = 1;
    double origX_ = 0;
    double origY_ = 0;
    pf::anim::DelayedCall shakeRepeater_;
    pf::core::ConnectionSet calls_;  // cancelled at destruction
};

}  // namespace velloran
