#pragma once

#include "asset/Asset.h"

namespace velloran {

// An armature asset with animation control, as the reel symbols and game clips use it: add()
// places it, joins the skeletal-animation clock and plays the initial state; remove() leaves the
// clock. The clip behaviour of the games (child layers, per-frame checks) builds on this.
class GameSymbol : public Asset {
public:
    GameSymbol(const std::shared_ptr<pf::skel::Factory>& factory, const std::string& symbolName,
               std::shared_ptr<pf::display::DisplayObjectContainer> container = nullptr);

    void add(double x = 0, double y = 0, const std::string& initialState = "idle") override;
    void remove() override;
    void destroy() override;

    // Plays the state when the armature has an animation of that name; 0 plays it endlessly.
    void play(const std::string& state, int playTimes = 1);
};

}  // namespace velloran
