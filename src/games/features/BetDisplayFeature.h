#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "games/features/NeutralFeature.h"
#include "platform/core/Connection.h"

namespace pf::skel {
class Armature;
}

namespace velloran {

// Shows the current bet level on a top-banner clip: the clip (the one flagged usedInFeature whose
// resource name is `resourceName`) holds one layer per bet index, the slots "bet0", "bet1", ...;
// the layer of the current index is shown and every other one hidden, from the moment the banner
// makes the clip and at every bet change after (SlotSignals::betLevelChanged, heard from
// construction; a change before the clip exists is ignored). An index without a layer shows none.
// It answers neutrally at every hook.
class BetDisplayFeature : public NeutralFeature {
public:
    struct Params {
        std::string resourceName;  // the top-banner clip flagged usedInFeature
    };

    static constexpr const char* BET_LAYER_PREFIX = "bet";

    explicit BetDisplayFeature(Params params);
    ~BetDisplayFeature() override;

    void setSignals(std::shared_ptr<SlotMachineSignals> hub) override;
    void destroy() override;

    const Params& params() const { return params_; }
    const std::shared_ptr<pf::skel::Armature>& armature() const { return armature_; }

private:
    void hideBetLayers();
    void showBet(double index);

    Params params_;
    std::shared_ptr<pf::skel::Armature> armature_;
    pf::core::ScopedConnection betLevelChanged_;
    pf::core::ConnectionSet connections_;
};

}  // namespace velloran
