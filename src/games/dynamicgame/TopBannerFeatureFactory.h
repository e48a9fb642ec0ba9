#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/json/Json.h"

namespace velloran {

class ITopBannerFeature;

// Turns the "topBannerFeatures" entries of a game definition into top-banner features, in entry
// order. An entry of an unknown "type" is dropped; so is one whose counts pass the bounds below,
// with a fault naming it. No state.
class TopBannerFeatureFactory {
public:
    static constexpr std::size_t MAX_FEATURES = 64;
    // Labels of one brightness feature, and steps of one label.
    static constexpr std::size_t MAX_LABELS = 100;
    static constexpr std::size_t MAX_STEPS = 100;
    // Scale factors of one random feature (its copies are bounded by the feature itself).
    static constexpr std::size_t MAX_SCALES = 100;
    // Property sets of one position feature.
    static constexpr std::size_t MAX_PROPERTY_SETS = 1000;

    using Features = std::vector<std::shared_ptr<ITopBannerFeature>>;
    using FaultSink = std::function<void(const std::string&)>;

    // entries may be null (no list: no features). Faults go to the sink, else to the debug log.
    static Features createFeatures(const pf::json::Value* entries, const FaultSink& faults = nullptr);
};

}  // namespace velloran
