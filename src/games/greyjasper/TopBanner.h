#pragma once

#include <memory>
#include <string>
#include <vector>

#include "games/handbuilt/HandBuiltTopBanner.h"
#include "platform/anim/DelayedCall.h"
#include "platform/core/Connection.h"
#include "platform/core/LivenessGuard.h"

namespace velloran::greyjasper {

// GreyJasper's top banner, scaled as a whole by the UI scale (its pictures unscaled, its places in
// reference units): a tile grid, the diamonds grouped with the "2X" text in the middle and the
// logo. It draws no screen background. "welcome" plays on the logo and 0.4 s later on the
// diamonds; "winSmall" plays on the diamonds at once, "winMedium" and "winBig" 0.05 s later as
// "winMedium"; other labels show nothing. Every delayed diamonds call keeps its own handle and
// holds the banner's liveness token, so reset() and destroy() cancel each one that is pending.
class TopBanner : public HandBuiltTopBanner {
public:
    static constexpr double WELCOME_DELAY = 0.4;
    static constexpr double WIN_DELAY = 0.05;

    explicit TopBanner(std::shared_ptr<SlotMachineSignals> signals);
    ~TopBanner() override;

    void reset() override;
    void play(const std::string& label, int32_t playTimes = 1) override;

    const std::shared_ptr<GameSymbol>& diamonds() const { return diamonds_; }
    const std::shared_ptr<pf::display::Sprite>& diamondsGroup() const { return group_; }
    // Delayed diamonds calls not yet run or cancelled.
    std::size_t pendingCalls() const;

protected:
    void build() override;
    void cancelPending() override;

private:
    void later(double seconds, std::string state, int32_t playTimes);

    std::shared_ptr<GameSymbol> diamonds_;
    std::shared_ptr<pf::display::Sprite> group_;
    std::vector<pf::anim::DelayedCall> pending_;
    pf::core::ConnectionSet calls_;
    pf::core::LivenessGuard alive_;
};

}  // namespace velloran::greyjasper
