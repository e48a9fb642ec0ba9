#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "games/features/NeutralFeature.h"

namespace velloran {

// The progressive jackpot shown on a top-banner clip. Its parameters are read; until it runs the
// jackpot it answers neutrally at every hook.
class JackpotFeature : public NeutralFeature {
public:
    struct Params {
        std::string graphicsName;  // the top-banner clip flagged usedInFeature
        std::string fontType;
        double fontSize = 0;
        uint32_t fontColor = 0;
        std::string fontAlignment;
        double countSpeed = 0;     // seconds of a count-up
        double animationTime = 0;  // seconds of one cycle through the light layers
        std::string animationLayerName;
        int32_t paytableIndex = 0;
    };

    explicit JackpotFeature(Params params) : params_(std::move(params)) {}

    const Params& params() const { return params_; }

private:
    Params params_;
};

}  // namespace velloran
