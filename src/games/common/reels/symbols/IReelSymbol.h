#pragma once

#include <memory>
#include <string>

namespace pf::display {
class DisplayObject;
class DisplayObjectContainer;
}  // namespace pf::display

namespace velloran {

// The drawn object of one symbol at one place of a reel strip. The reels views pool them per
// symbol, place them on the strips for each spin and drive the symbols of the result; features
// reach single symbols through the game's signal hub. A cell may hold no symbol (null): every
// caller checks before it calls.
class IReelSymbol {
public:
    virtual ~IReelSymbol() = default;

    // The win display for the win band's action.
    virtual void win(const std::string& action = "win") = 0;
    // The display when the symbol's reel stops with it on the centre line.
    virtual void hit() = 0;
    // Called on every frame while a win is shown; starts child clips once they exist.
    virtual void checkWin() = 0;
    // Back to the normal display.
    virtual void reset(bool doStopSymbolAnimations = true) = 0;
    // Places the symbol at (x, y) in the asset's own container (whole reel-art units).
    virtual void add(int x, int y, const std::string& initialState = "idle") = 0;
    // Places the symbol at (x, y) in parent (a reel strip).
    virtual void addToParent(int x, int y, std::shared_ptr<pf::display::DisplayObjectContainer> parent,
                             const std::string& initialState = "idle") = 0;
    // Takes the symbol off its parent; it is free in its pool again.
    virtual void remove() = 0;
    virtual void destroy() = 0;
    // Plays a named action ("respin", "freespin", "nudge" are sent by features).
    virtual void animate(const std::string& action, bool doReset = true,
                         bool stopSymbolAnimations = false) = 0;
    // Starts the endless blink.
    virtual void startTickTock() = 0;
    // The sprite has a parent (a pooled object in use).
    virtual bool isAddedToStage() const = 0;
    virtual std::shared_ptr<pf::display::DisplayObjectContainer> getParent() const = 0;
    virtual std::shared_ptr<pf::display::DisplayObject> getDisplayObject() const = 0;
    // No effect in the symbol classes of the reels.
    virtual void reveal() = 0;
};

}  // namespace velloran
