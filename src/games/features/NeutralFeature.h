#pragma once

#include <memory>
#include <string>
#include <vector>

#include "games/common/IFeature.h"

namespace velloran {

// A spin plug-in that does nothing at any hook: 0, false, the matrix unchanged. Plug-ins derive
// from it and override the hooks they act on. It keeps the machine's hub from setSignals and lets
// go of it in destroy.
class NeutralFeature : public IFeature {
public:
    void setSignals(std::shared_ptr<SlotMachineSignals> hub) override { hub_ = std::move(hub); }
    bool spinReels(ReelLine) override { return false; }
    double evaluateOutcome(const LineResult&, const ScatterResult*, const std::vector<int32_t>&,
                           const std::vector<ReelPosition>*, const IPayLine*) override {
        return 0;
    }
    std::shared_ptr<ReelMatrix> calculateOutcome(std::shared_ptr<ReelMatrix> matrix) override {
        return matrix;
    }
    bool dispatchGameResult(const std::string&, double, double) override { return false; }
    bool spinCompletelyDone() override { return false; }
    bool stopWeighingStops(ReelLine) override { return false; }
    double postSpinActions() override { return 0; }
    void destroy() override { hub_.reset(); }

protected:
    const std::shared_ptr<SlotMachineSignals>& hub() const { return hub_; }

private:
    std::shared_ptr<SlotMachineSignals> hub_;
};

}  // namespace velloran
