#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Result.h"
#include "platform/core/Signal.h"
#include "platform/gesture/Gesture.h"

namespace pf::gesture {

// Recognises a tap: one finger touching and lifting within maxTapDuration() without moving more
// than slop() pixels from where it touched; one tap makes it. A second finger fails it.
class TapGesture : public Gesture {
public:
    // Fails when the gesture input is not installed (GestureManager) or the target is null or
    // disposed. The target may be an object under construction (`this` in its constructor).
    static pf::core::Result<std::shared_ptr<TapGesture>> create(display::DisplayObject* target);
    static pf::core::Result<std::shared_ptr<TapGesture>> create(
        const std::shared_ptr<display::DisplayObject>& target);

    // Milliseconds; stock: 1500.
    int64_t maxTapDuration() const { return maxTapDuration_; }
    void setMaxTapDuration(int64_t ms) { maxTapDuration_ = ms; }
    // The movement tolerance in pixels; stock: DPI / 12, half a swipe's minimum offset, so that a
    // finger that stays a tap never makes a swipe.
    double slop() const { return slop_; }
    void setSlop(double pixels) { slop_ = pixels; }

    // Where the last tap lifted, in stage coordinates.
    double tapX() const { return tapX_; }
    double tapY() const { return tapY_; }

    // Dispatched when a tap is recognised.
    pf::core::Signal<const TapGesture&> onRecognized;

    static constexpr int64_t kMaxTapDuration = 1500;

private:
    struct Token {};

public:
    TapGesture(Token, display::DisplayObject* target);

private:
    void fingerBegan(const Finger& finger) override;
    void fingerMoved(const Finger& finger) override;
    void fingerEnded(const Finger& finger) override;
    bool strayed(const Finger& finger) const;

    int64_t maxTapDuration_ = kMaxTapDuration;
    double slop_;
    double tapX_ = 0;
    double tapY_ = 0;
};

}  // namespace pf::gesture
