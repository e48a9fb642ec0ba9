#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Result.h"
#include "platform/core/Signal.h"
#include "platform/gesture/Gesture.h"

namespace pf::gesture {

// Recognises a swipe: one finger moving mainly along one axis (within angleTolerance() of it)
// that, within maxDuration() of touching, has moved minOffset() pixels along that axis, or half of
// that at minVelocity() or faster. Two fingers, a diagonal line or a slow finger never make one.
// It is recognised once per touch, as soon as the finger has gone far or fast enough, and reports
// the offset from where the finger touched: offsetX() for a horizontal swipe and offsetY() for a
// vertical one, the other 0 (screen pixels; positive is right and down).
class SwipeGesture : public Gesture {
public:
    // Fails when the gesture input is not installed (GestureManager) or the target is null or
    // disposed; it may be an object under construction (`this` in its constructor). The stock settings come
    // from the installed screen DPI.
    static pf::core::Result<std::shared_ptr<SwipeGesture>> create(display::DisplayObject* target);
    static pf::core::Result<std::shared_ptr<SwipeGesture>> create(
        const std::shared_ptr<display::DisplayObject>& target);

    // Pixels; stock: DPI / 6 (a sixth of an inch).
    double minOffset() const { return minOffset_; }
    void setMinOffset(double pixels) { minOffset_ = pixels; }
    // Pixels per millisecond; stock: six inches a second.
    double minVelocity() const { return minVelocity_; }
    void setMinVelocity(double pixelsPerMs) { minVelocity_ = pixelsPerMs; }
    // Radians from the axis; stock: 40 degrees.
    double angleTolerance() const { return angleTolerance_; }
    void setAngleTolerance(double radians) { angleTolerance_ = radians; }
    // Milliseconds from touching; stock: 500.
    int64_t maxDuration() const { return maxDuration_; }
    void setMaxDuration(int64_t ms) { maxDuration_ = ms; }

    // The offsets of the last recognised swipe.
    double offsetX() const { return offsetX_; }
    double offsetY() const { return offsetY_; }

    // Dispatched when a swipe is recognised.
    pf::core::Signal<const SwipeGesture&> onRecognized;

    static constexpr double kAngleTolerance = 0.6981317007977318;  // 40 degrees
    static constexpr int64_t kMaxDuration = 500;

private:
    struct Token {};

public:
    SwipeGesture(Token, display::DisplayObject* target);

private:
    void fingerBegan(const Finger& finger) override;
    void fingerMoved(const Finger& finger) override;
    void fingerEnded(const Finger& finger) override;
    void evaluate(const Finger& finger);

    double minOffset_;
    double minVelocity_;
    double angleTolerance_ = kAngleTolerance;
    int64_t maxDuration_ = kMaxDuration;
    double offsetX_ = 0;
    double offsetY_ = 0;
};

}  // namespace pf::gesture
