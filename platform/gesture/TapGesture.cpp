/*
 * Recognises a tap when the finger lifts. Moves can only fail it; fingerEnded() repeats the
 * checks, stores the position and then dispatches onRecognized.
 */
#include "platform/gesture/TapGesture.h"

#include <cmath>

#include "platform/gesture/GestureManager.h"

namespace pf::gesture {

pf::core::Result<std::shared_ptr<TapGesture>> TapGesture::create(display::DisplayObject* target) {
    const auto status = checkCreate(target);
    if (!status) return pf::core::Result<std::shared_ptr<TapGesture>>::failure(status.error());
    auto gesture = std::make_shared<TapGesture>(Token{}, target);
    gesture->attach();
    return gesture;
}

pf::core::Result<std::shared_ptr<TapGesture>> TapGesture::create(
    const std::shared_ptr<display::DisplayObject>& target) {
    return create(target.get());
}

// At 96 DPI the tolerance is 8 pixels.
TapGesture::TapGesture(Token, display::DisplayObject* target) : Gesture(target), slop_(dpi() / 12.0) {}

bool TapGesture::strayed(const Finger& finger) const {
    // Straight distance from the start, not the length of the path; exactly slop_ still counts as
    // a tap.
    return std::hypot(finger.current.x - finger.start.x, finger.current.y - finger.start.y) > slop_;
}

void TapGesture::fingerBegan(const Finger& /*finger*/) {
    if (fingers().size() > 1) fail();
}

void TapGesture::fingerMoved(const Finger& finger) {
    if (strayed(finger) || finger.lastMs - finger.beganMs > maxTapDuration_) fail();
}

void TapGesture::fingerEnded(const Finger& finger) {
    // The time is checked again here because a finger held still may send no move that would have
    // failed it.
    if (fingers().size() != 1 || strayed(finger) || finger.lastMs - finger.beganMs > maxTapDuration_) {
        fail();
        return;
    }
    // Fingers are followed in screen pixels; dividing by the scale gives back stage coordinates.
    const double ppp = GestureManager::instance().pixelsPerPoint();
    tapX_ = finger.current.x / ppp;
    tapY_ = finger.current.y / ppp;
    recognize();
    onRecognized.dispatch(*this);
}

}  // namespace pf::gesture
