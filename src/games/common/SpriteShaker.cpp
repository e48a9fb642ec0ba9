/*
 * A shake is a countdown: startShake records the resting position and the number of moves, each
 * tick takes its side from the parity of what is left, and the tick that finds zero left restores
 * the position through putBack.
 */
#include "games/common/SpriteShaker.h"

#include <algorithm>

#include "common/FrameClockUtil.h"
#include "platform/display/DisplayObject.h"

namespace velloran {

SpriteShaker::SpriteShaker(std::shared_ptr<pf::display::DisplayObject> sprite) : sprite_(std::move(sprite)) {}

SpriteShaker::~SpriteShaker() = default;

void SpriteShaker::startShake(int count, bool vertical, bool horizontal, int offset) {
    // Comes before x and y are read, because a sprite caught mid-shake would give a displaced
    // origin.
    stopShake();
    if (!sprite_) {
        return;
    }
    origX_ = sprite_->x();
    origY_ = sprite_->y();
    shakeCount_ = std::min(count, MAX_SHAKE_COUNT);
    vertical_ = vertical;
    horizontal_ = horizontal;
    offset_ = offset;
    // One tick per move and one that puts the sprite back.
    const int ticks = shakeCount_ > 0 ? shakeCount_ + 1 : 1;
    shakeRepeater_ = calls_.keep(FrameClockUtil::repeatCall([this] { tick(); }, INTERVAL, ticks));
}

void SpriteShaker::stopShake() {
    // With no shake pending the stored origin may be stale or still 0, 0, and restoring it would
    // misplace the sprite.
    if (!shakeRepeater_.pending()) {
        return;
    }
    shakeRepeater_.cancel();
    putBack();
}

void SpriteShaker::destroy() {
    shakeRepeater_.cancel();
    sprite_.reset();
}

void SpriteShaker::tick() {
    if (!sprite_) {
        return;
    }
    if (shakeCount_ <= 0) {
        putBack();
        return;
    }
    // Count 3 with offset 2 moves to -2, +2, -2 from the origin, and the fourth tick restores it.
    const double side = shakeCount_ % 2 == 0 ? offset_ : -offset_;
    if (horizontal_) {
        sprite_->setX(origX_ + side);
    }
    if (vertical_) {
        sprite_->setY(origY_ + side);
    }
    --shakeCount_;
}

void SpriteShaker::putBack() {
    if (sprite_) {
        sprite_->setPosition(origX_, origY_);
    }
}

}  // namespace velloran
