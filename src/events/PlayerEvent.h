#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace velloran {

// A running promotion event as the screens read it: its id, the name of its art folder on the
// content server and the files that folder holds (override bundles and pictures such as
// "splash_v2.png"), the features it switches on ("splash", "sale", "level_boost") and how often
// its start-up splash may be shown (none: without limit). The economy makes it from the state
// block's "event" record.
class PlayerEvent {
public:
    std::string id;
    std::string graphics;
    std::vector<std::string> graphicsResources;
    std::vector<std::string> features;
    std::optional<int32_t> splashDisplayCount;
    // The factor on the experience points of paid spins while "level_boost" is on; NaN when the
    // event names none.
    double levelBoostMultiplier = std::numeric_limits<double>::quiet_NaN();
    // When the event ends, in server time (ms since the epoch); unset when it names none.
    std::optional<double> endTime;
    // The upgrade dialog's texts for an optional and for a forced upgrade, when the event has them.
    std::optional<std::string> upgradeDescription;
    std::optional<std::string> upgradeDescriptionForce;

    bool hasResource(const std::string& file) const;
    bool hasFeature(const std::string& feature) const;
};

}  // namespace velloran
