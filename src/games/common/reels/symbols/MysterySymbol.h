#pragma once

#include <memory>
#include <string>
#include <vector>

#include "games/common/reels/symbols/SimpleReelSymbol.h"

namespace velloran {

// A layered symbol that shows a covered picture ("reveal1") and, when it wins, uncovers itself
// through its slots "reveal1", "reveal2", ... one step every revealTime / N seconds before the
// ordinary win display starts with the kept action. The reveal time comes from the symbol's
// customData.revealTime (seconds).
class MysterySymbol : public SimpleReelSymbol {
public:
    MysterySymbol(std::shared_ptr<Asset> asset, Symbol symbol, ReelSymbolSettings settings);
    ~MysterySymbol() override;

    void win(const std::string& action = "win") override;
    void reset(bool doStopSymbolAnimations = true) override;
    void destroy() override;

    std::size_t revealLayerCount() const { return revealLayers_.size(); }
    double revelTimeStep() const { return revelTimeStep_; }
    bool isRevealing() const { return revealRepeater_.pending(); }

private:
    void animateReveal();
    void showCovered();

    std::vector<std::shared_ptr<pf::skel::Slot>> revealLayers_;
    double revelTimeStep_ = 0;
    std::size_t revealIndex_ = 1;
    std::string winAction_;
    pf::anim::DelayedCall revealRepeater_;
    pf::core::ConnectionSet revealCalls_;  // cancelled at destruction
};

}  // namespace velloran
