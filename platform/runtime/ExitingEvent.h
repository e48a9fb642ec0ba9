#pragma once

namespace pf::runtime {

// Passed to the listeners of Runtime::exiting when the user or the system asks the app to close.
// A listener that calls preventDefault() keeps the app running; it then ends the run itself with
// Runtime::exit() when it is ready.
class ExitingEvent {
public:
    void preventDefault();
    bool isDefaultPrevented() const;

private:
    bool prevented_ = false;
};

}  // namespace pf::runtime
