#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "games/common/reels/ReelCell.h"

namespace pf::display {
class DisplayObjectContainer;
}

namespace velloran {

class WinAction;

// What the spin cycle, the engines and the features see of a reels view. Reel indices are 0-based;
// rows 0..4 of a reel are the strip positions stop - 2 .. stop + 2, row 2 being the centre row.
//
// A view dispatches SlotSignals::reelsStopped exactly once for every spin it was set spinning, when
// its last reel has stopped (also after showResult); the spin never ends otherwise.
class IReels {
public:
    using Stops = std::vector<int32_t>;
    using Strips = std::vector<std::vector<int32_t>>;
    using ReelContainers = std::vector<std::shared_ptr<pf::display::DisplayObjectContainer>>;

    virtual ~IReels() = default;

    // The view becomes a display child of the parent.
    virtual void add(pf::display::DisplayObjectContainer& parent) = 0;
    virtual double getYPos() const = 0;
    // Starts the win display on the paying centre symbols, the scatter symbols (null: none) and the
    // drawn pay line; no view shows the text.
    virtual void showWin(const std::string& text, const std::vector<int32_t>& winningPositions,
                         const std::vector<ReelPosition>* scatterWinningPositions,
                         const std::string& winAction) = 0;
    // The strips the view was built from.
    virtual const Strips& getReelLayout() const = 0;
    // Starts building; completion is reported later through the signal given at construction.
    virtual void init() = 0;
    // Clears the previous result's win display; called at the start of every spin.
    virtual void resetWinnings() = 0;
    virtual void onOrientationChanged() = 0;
    // The stops of the next spin; the view keeps that very list.
    virtual void setReelStops(std::shared_ptr<Stops> stops) = 0;
    // Seconds per reel for the next spins, kept until set again.
    virtual void setSpinDurations(const std::vector<double>& durations) = 0;
    // Every unlocked reel moves to its stop.
    virtual void spin() = 0;
    virtual void startReelDance(double distance, double duration) = 0;
    virtual void stopReelDance() = 0;
    // Quick stop: every moving reel lands at once, in reel order, with its stop reports.
    virtual void showResult() = 0;
    // Tilt in degrees, -90..90.
    virtual void moveReels(double zAngle) = 0;
    // The centre-row cells of the current result; the view keeps the caller's list.
    virtual void setLine(ReelLine line) = 0;
    virtual ReelLine getLine() const = 0;
    virtual void destroy() = 0;
    virtual void playWinAction(const WinAction& winAction) = 0;
    virtual const ReelContainers& getReels() const = 0;
    virtual const std::vector<int32_t>& lockedReels() const = 0;
    // Schedules the idle dance when the game has one.
    virtual void idle() = 0;
    // Passes reveal to the centre-row symbols.
    virtual void reveal() = 0;
};

}  // namespace velloran
