#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Result.h"

namespace velloran {

// The celebration's particle configurations made to fit the screen: the sizes, speeds, the
// tangential acceleration's variance and the gravity's y of a Particle Designer document are
// multiplied by the UI scale, and nothing else. The document is changed as text (its attributes),
// so that an element the format spells differently (a lower-case "finishParticleSizeVariance") is
// left as it stands.
struct BigWinParticleConfig {
    struct Point {
        double x = 0;
        double y = 0;
    };

    // The elements whose `value` attribute is scaled; "gravity" has its `y` scaled.
    static constexpr const char* SCALED_VALUES[] = {"startParticleSize",      "startParticleSizeVariance",
                                                    "finishParticleSize",     "FinishParticleSizeVariance",
                                                    "speedVariance",          "speed",
                                                    "tangentialAccelVariance"};

    // The document with the listed attributes multiplied by `scale`; `sourcePositionVariance`, when
    // given, replaces that element's x and y first (unscaled: the caller passes pixels). Fails on a
    // document that is not XML or an attribute that is not a number.
    static pf::core::Result<std::string> scaled(std::string_view xml, double scale,
                                                std::optional<Point> sourcePositionVariance = std::nullopt);
};

}  // namespace velloran
