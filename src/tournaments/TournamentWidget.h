#pragma once

#include <memory>

#include "platform/display/Sprite.h"

namespace velloran {

// The top bar's tournament widget (170 x 40 UI units with a clock band above): the running
// tournament's standing and time left. Made while tournaments are switched on; dispose() takes it
// down with its signal listeners. The tournament engine draws into it; without one it is empty.
class TournamentWidget : public pf::display::Sprite {
public:
    TournamentWidget();
    static std::shared_ptr<TournamentWidget> create() { return std::make_shared<TournamentWidget>(); }
};

}  // namespace velloran
