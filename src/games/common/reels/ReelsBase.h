#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "games/common/reels/IReels.h"
#include "platform/display/Sprite.h"

namespace pf::anim {
class Tween;
}

namespace velloran {

class ISlotMachineConfig;
class SlotMachineSignals;

// What every reels view shares, whatever its number of reels: the reel containers, the stops and
// the centre line (both the caller's own lists, not copies), the locked reels, one tween chain per
// reel, the tilt shift and the stop reports. The concrete view builds the strips, fills reelList,
// reelContainer and reelContainerOrgY, and runs reelStopped(i) when reel i's last tween ends; the
// end of the last reel counts as the stop of all (SlotSignals::reelsStopped), whatever the others do.
class ReelsBase : public pf::display::Sprite, public IReels {
public:
    ReelsBase(std::shared_ptr<ISlotMachineConfig> config, std::shared_ptr<SlotMachineSignals> signals,
              std::size_t reelCount);
    ~ReelsBase() override;

    const ReelContainers& getReels() const override { return reels; }
    void add(pf::display::DisplayObjectContainer& parent) override;
    double getYPos() const override { return y(); }
    const Strips& getReelLayout() const override { return reelList; }
    void setReelStops(std::shared_ptr<Stops> stops) override { reelStops = std::move(stops); }
    // shift = (58 + zAngle) / 4: the reel container moves down by it while its clip window moves up
    // by as much, so the window keeps its place and the strips slide inside it.
    void moveReels(double zAngle) override;
    void setLine(ReelLine value) override { line = value; }
    ReelLine getLine() const override { return line; }
    void destroy() override;
    const std::vector<int32_t>& lockedReels() const override { return _lockedReels; }

    const std::shared_ptr<Stops>& getReelStops() const { return reelStops; }
    const std::shared_ptr<pf::display::DisplayObjectContainer>& getReelContainer() const {
        return reelContainer;
    }

protected:
    // Takes reel i's tween chain off the frame clock and reports its stop: the hub's
    // reelOneStopped .. reelFourStopped with the line, or SlotSignals::reelsStopped for the last.
    void reelStopped(std::size_t reel);
    // Removes reelTweens[reel] and every tween chained after it.
    void removeTweenChain(std::size_t reel);

    Strips reelList;
    std::shared_ptr<pf::display::DisplayObjectContainer> reelContainer;
    double reelContainerOrgY = 0;
    std::shared_ptr<ISlotMachineConfig> config;
    std::shared_ptr<SlotMachineSignals> slotMachineSignals;
    ReelLine line;
    std::vector<int32_t> _lockedReels;
    ReelContainers reels;
    std::shared_ptr<Stops> reelStops;
    std::vector<std::shared_ptr<pf::anim::Tween>> reelTweens;
};

// The base of three-reel views.
class ThreeReelsBase : public ReelsBase {
public:
    ThreeReelsBase(std::shared_ptr<ISlotMachineConfig> config, std::shared_ptr<SlotMachineSignals> signals);

protected:
    void reelOneStopped() { reelStopped(0); }
    void reelTwoStopped() { reelStopped(1); }
    void reelsStopped() { reelStopped(2); }

    std::shared_ptr<pf::display::DisplayObjectContainer> reel1;
    std::shared_ptr<pf::display::DisplayObjectContainer> reel2;
    std::shared_ptr<pf::display::DisplayObjectContainer> reel3;
};

// The base of five-reel views.
class FiveReelsBase : public ReelsBase {
public:
    FiveReelsBase(std::shared_ptr<ISlotMachineConfig> config, std::shared_ptr<SlotMachineSignals> signals);

protected:
    void reelOneStopped() { reelStopped(0); }
    void reelTwoStopped() { reelStopped(1); }
    void reelThreeStopped() { reelStopped(2); }
    void reelFourStopped() { reelStopped(3); }
    void reelsStopped() { reelStopped(4); }

    std::shared_ptr<pf::display::DisplayObjectContainer> reel1;
    std::shared_ptr<pf::display::DisplayObjectContainer> reel2;
    std::shared_ptr<pf::display::DisplayObjectContainer> reel3;
    std::shared_ptr<pf::display::DisplayObjectContainer> reel4;
    std::shared_ptr<pf::display::DisplayObjectContainer> reel5;
};

}  // namespace velloran
