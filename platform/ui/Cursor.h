#pragma once

#include <functional>

namespace pf::ui {

// The pointer's look over controls with a hand cursor. The kit only asks; the window layer installs
// the handler that changes the system cursor (none in tests and offscreen).
class Cursor {
public:
    static void setHandler(std::function<void(bool hand)> handler);
    static void request(bool hand);
    static bool hand();

private:
    static std::function<void(bool)>& handler();
    static bool& state();
};

}  // namespace pf::ui
