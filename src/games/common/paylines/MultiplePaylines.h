#pragma once

#include <cstddef>
#include <memory>

#include "games/common/paylines/IPaylineGraphics.h"
#include "platform/anim/DelayedCall.h"
#include "platform/core/Connection.h"

namespace pf::skel {
class Slot;
}

namespace velloran {

class Asset;
class SlotMachineSignals;
class WinningPaylineList;

// The drawn pay lines of the five-reel view: the asset's slots "line0", "line1", ... and lights
// "light0", ... (a child armature whose bone "h" is the highlight). On a win the winning lines are
// shown one after another, one per second, each lighting its symbols through the hub (rows of the
// five-row matrix: the line's row plus 1); a single winning line is shown once. Reset hides all.
class MultiplePaylines : public IPaylineGraphics {
public:
    static constexpr double kSwitchSeconds = 1;

    MultiplePaylines(std::shared_ptr<Asset> asset, SlotMachineSignals& slotMachineSignals);
    ~MultiplePaylines() override;

    void win() override;
    void reset() override;
    void add(double x, double y, const std::string& initialState = "idle") override;
    void destroy() override;

    // The index of the line shown next.
    std::size_t nextIndex() const { return index_; }

private:
    void switchWinLine();
    void hideLines();
    void hideLights();
    std::shared_ptr<pf::skel::Slot> lineSlot(int32_t index) const;
    std::shared_ptr<pf::skel::Slot> lightSlot(int32_t index) const;

    std::shared_ptr<Asset> asset_;
    SlotMachineSignals& signals_;
    std::shared_ptr<WinningPaylineList> lines_;
    std::size_t index_ = 0;
    pf::anim::DelayedCall repeat_;
    pf::core::ConnectionSet calls_;  // cancelled at destruction
    pf::core::ConnectionSet connections_;
};

}  // namespace velloran
