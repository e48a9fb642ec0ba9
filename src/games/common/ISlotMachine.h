#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pf::display {
class DisplayObject;
class DisplayObjectContainer;
}  // namespace pf::display

namespace velloran {

class IRewardHandler;
class ISlotMachineConfig;

// All the game loader sees of a slot game.
class ISlotMachine {
public:
    using Strips = std::vector<std::vector<int32_t>>;

    virtual ~ISlotMachine() = default;

    // The game id.
    virtual std::string getName() const = 0;
    // Starts listening to the spin controls and plays the welcome display.
    virtual void show() = 0;
    // What the game loader adds to its container.
    virtual std::shared_ptr<pf::display::DisplayObject> getDisplayObject() = 0;
    // Ends the game for good.
    virtual void destroy() = 0;
    // Builds the game once, before show.
    virtual void init(std::shared_ptr<pf::display::DisplayObjectContainer> payTableContainer,
                      std::shared_ptr<IRewardHandler> rewardHandler) = 0;
    // Per reel the symbol ids of its strip.
    virtual Strips getReelLayouts() const = 0;
    // Forces that reel's stop on every later spin; -1 removes the force (developer bar only).
    virtual void overrideReelStop(int32_t reelIndex, double stopIndex) = 0;
    virtual std::shared_ptr<ISlotMachineConfig> getConfig() const = 0;
    // A new pay table screen of the game.
    virtual std::shared_ptr<pf::display::DisplayObject> createPaytable() = 0;
};

}  // namespace velloran
