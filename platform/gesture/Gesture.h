#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Connection.h"
#include "platform/core/Result.h"
#include "platform/display/Geometry.h"

namespace pf::display {
class DisplayObject;
class Touch;
struct TouchEvent;
}  // namespace pf::display

namespace pf::gesture {

// Possible: watching the touches; Recognized: the gesture happened (it stays so until every finger
// has lifted); Failed: these touches will not make it (until every finger has lifted).
enum class GestureState { Possible, Recognized, Failed };

// The base of the recognisers: it listens to the touches that reach its target display object
// (touches on the target or on anything inside it), follows each finger in screen pixels and
// milliseconds of pf::core::Clock::runtime(), and starts over once the last finger has lifted.
//
// Recognisers are made by their create() functions and held by std::shared_ptr by whoever made
// them, which may be the target itself (a touch area may make them in its constructor). The target
// holds only the listener, which goes with the recogniser (or with dispose()); the recogniser knows
// the target by a plain pointer that is valid while that listener is connected.
class Gesture : public std::enable_shared_from_this<Gesture> {
public:
    virtual ~Gesture();
    Gesture(const Gesture&) = delete;
    Gesture& operator=(const Gesture&) = delete;

    // Null once the target is gone or disposed, or the recogniser disposed.
    display::DisplayObject* target() const;
    GestureState state() const { return state_; }
    // A disabled recogniser drops the touches it follows and ignores new ones.
    bool enabled() const { return enabled_; }
    void setEnabled(bool value);
    // Stops listening for good.
    void dispose();
    bool disposed() const { return disposed_; }

protected:
    // A finger being followed; positions in screen pixels of the stage, times in clock ms.
    struct Finger {
        int id = 0;
        display::Point start;
        display::Point current;
        int64_t beganMs = 0;
        int64_t lastMs = 0;
    };

    explicit Gesture(display::DisplayObject* target);

    // The common checks of create(): the facility is installed and the target is usable.
    static pf::core::Status checkCreate(const display::DisplayObject* target);
    // Starts listening at the target; called once by create() after construction.
    void attach();

    // Called for the finger that changed; fingers() already holds it (an ended one for the
    // duration of the call). Only while the state is Possible.
    virtual void fingerBegan(const Finger& finger) = 0;
    virtual void fingerMoved(const Finger& finger) = 0;
    virtual void fingerEnded(const Finger& finger) = 0;
    // Called when the last finger has lifted, before the state returns to Possible.
    virtual void resetGesture() {}

    const std::vector<Finger>& fingers() const { return fingers_; }
    void fail() { state_ = GestureState::Failed; }
    void recognize() { state_ = GestureState::Recognized; }
    // The facility's screen DPI, read when the recogniser was made.
    double dpi() const { return dpi_; }

private:
    void handle(const display::TouchEvent& event);
    void handleTouch(const display::Touch& touch);
    void startOver();

    display::DisplayObject* target_;
    pf::core::ScopedConnection listener_;
    std::vector<Finger> fingers_;
    GestureState state_ = GestureState::Possible;
    double dpi_ = 0;
    bool enabled_ = true;
    bool disposed_ = false;
};

}  // namespace pf::gesture
