#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "games/features/NeutralFeature.h"
#include "games/features/SpinReport.h"

namespace velloran {

// A respin: a spin that a winning rule or scatter grants, started by the feature after a delay.
// Its parameters are read; until it runs respins it answers neutrally at every hook.
class RespinFeature : public NeutralFeature {
public:
    struct Params {
        double delay = 1.2;  // seconds from the end of the granting spin to the respin
        int32_t shake = 0;   // shake steps of the first three reels when a respin is announced
        bool tickTock = false;
        // Colours (0xRRGGBB) of the respin texts; all 0 when the definition gives none.
        bool hasTextColors = false;
        uint32_t highlightTop = 0;
        uint32_t highlightBottom = 0;
        uint32_t downlightTop = 0;
        uint32_t downlightBottom = 0;
        std::string reelsBg;  // slot of the reel background shown while a respin is pending
    };

    explicit RespinFeature(Params params, std::shared_ptr<SpinReport> report)
        : params_(std::move(params)), report_(std::move(report)) {}

    const Params& params() const { return params_; }
    // Shared with the other plug-ins of the game that may take over the spin's report.
    const std::shared_ptr<SpinReport>& report() const { return report_; }

private:
    Params params_;
    std::shared_ptr<SpinReport> report_;
};

}  // namespace velloran
