#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "games/features/NeutralFeature.h"

namespace velloran {

// Lights a clip of the game's assets at each winning symbol. Its parameters are read; until it
// lights symbols it answers neutrally at every hook.
class WinLights : public NeutralFeature {
public:
    struct Params {
        std::string resourceName;  // asset id of the light clip
        double offset = 0;         // vertical offset from the symbol, reel units
    };

    explicit WinLights(Params params) : params_(std::move(params)) {}
    // The built-in titles' form: the asset id of the light clip and its offset in reel units.
    explicit WinLights(std::string resourceName, double winLightOffset = 0)
        : WinLights(Params{.resourceName = std::move(resourceName), .offset = winLightOffset}) {}

    const Params& params() const { return params_; }

private:
    Params params_;
};

}  // namespace velloran
