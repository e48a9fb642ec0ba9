/*
 * Decides from a single finger's path whether it is a swipe. Moves and the lift both go through
 * evaluate(), which either waits for more movement, fails the gesture, or stores the offsets and
 * dispatches onRecognized.
 */
#include "platform/gesture/SwipeGesture.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pf::gesture {

pf::core::Result<std::shared_ptr<SwipeGesture>> SwipeGesture::create(display::DisplayObject* target) {
    const auto status = checkCreate(target);
    if (!status) return pf::core::Result<std::shared_ptr<SwipeGesture>>::failure(status.error());
    auto gesture = std::make_shared<SwipeGesture>(Token{}, target);
    // Has to follow make_shared, because the listener takes a weak pointer to the finished object.
    gesture->attach();
    return gesture;
}

pf::core::Result<std::shared_ptr<SwipeGesture>> SwipeGesture::create(
    const std::shared_ptr<display::DisplayObject>& target) {
    return create(target.get());
}

SwipeGesture::SwipeGesture(Token, display::DisplayObject* target)
    : Gesture(target), minOffset_(dpi() / 6.0), minVelocity_(dpi() * 6.0 / 1000.0) {}

void SwipeGesture::fingerBegan(const Finger& /*finger*/) {
    if (fingers().size() > 1) fail();
}

void SwipeGesture::fingerMoved(const Finger& finger) {
    evaluate(finger);
}

void SwipeGesture::fingerEnded(const Finger& finger) {
    evaluate(finger);
}

void SwipeGesture::evaluate(const Finger& finger) {
    if (fingers().size() != 1) return;
    const int64_t elapsed = finger.lastMs - finger.beganMs;
    if (elapsed > maxDuration_) {
        fail();
        return;
    }
    const double dx = finger.current.x - finger.start.x;
    const double dy = finger.current.y - finger.start.y;
    if (dx == 0 && dy == 0) return;

    // 0 along the x axis, pi/2 along the y axis.
    const double angle = std::atan2(std::abs(dy), std::abs(dx));
    const bool horizontal = std::abs(dx) >= std::abs(dy) && angle <= angleTolerance_;
    const bool vertical = !horizontal && (std::numbers::pi / 2 - angle) <= angleTolerance_;
    const double along = horizontal ? std::abs(dx) : (vertical ? std::abs(dy) : std::hypot(dx, dy));
    // The average speed since the touch began; at least 1 ms is assumed, so a move in the same
    // millisecond does not divide by zero.
    const double speed = along / static_cast<double>(std::max<int64_t>(elapsed, 1));

    const bool far = along >= minOffset_;
    // At 96 DPI, 9 pixels in 10 ms pass: 9 is over 8, and 0.9 is over 0.576.
    const bool fast = along >= minOffset_ / 2 && speed >= minVelocity_;
    if (!far && !fast) return;
    // Judged only after enough movement, so a finger that starts off diagonally can still
    // straighten out.
    if (!horizontal && !vertical) {
        fail();
        return;
    }
    offsetX_ = horizontal ? dx : 0;
    offsetY_ = vertical ? dy : 0;
    // The state changes before the dispatch, so a listener that resets the recogniser has the last
    // word.
    recognize();
    onRecognized.dispatch(*this);
}

}  // namespace pf::gesture
