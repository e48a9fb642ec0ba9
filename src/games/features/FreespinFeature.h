#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "games/features/NeutralFeature.h"
#include "games/features/SpinReport.h"

namespace velloran {

// Free spins granted by a symbol that stops on the centre line. Its parameters are read; until it
// runs free spins it answers neutrally at every hook.
class FreespinFeature : public NeutralFeature {
public:
    struct Params {
        struct Grant {
            int32_t symbol = 0;  // bit mask
            int32_t rounds = 0;
        };
        std::vector<Grant> symbols;
        double spinDelay = 0;     // seconds from the end of a spin to the next free spin
        double animateDelay = 0;  // seconds from the end of a spin to the free-spin animation
    };

    explicit FreespinFeature(Params params, std::shared_ptr<SpinReport> report)
        : params_(std::move(params)), report_(std::move(report)) {}

    const Params& params() const { return params_; }
    // Shared with the other plug-ins of the game that may take over the spin's report.
    const std::shared_ptr<SpinReport>& report() const { return report_; }

private:
    Params params_;
    std::shared_ptr<SpinReport> report_;
};

}  // namespace velloran
