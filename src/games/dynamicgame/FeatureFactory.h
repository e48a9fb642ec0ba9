#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/json/Json.h"

namespace velloran {

class DefinitionFaults;
class IFeature;
class StringSymbolDataMap;

// Turns the "features" entries of a definition into spin plug-ins, in entry order, with a big-win
// plug-in (thresholds 50 and 200) appended when no entry is "BigWin". An entry of a type outside
// the known ones is skipped. Symbol names become indexes or bit masks as each plug-in wants them;
// a name the symbol list lacks, a required key that is missing, or a resource that the definition
// does not hold is added to `faults`, so the definition is refused rather than failing mid-spin.
class FeatureFactory {
public:
    using Features = std::vector<std::shared_ptr<IFeature>>;

    // The most reels a game has: per-reel lists of an entry (shake lines and their counts,
    // anticipation patterns and durations) longer than this are refused.
    static constexpr std::size_t MAX_REELS = 5;

    // What the entries may refer to besides symbols.
    struct Resources {
        std::unordered_set<std::string> assetIds;      // ids of the definition's "assets"
        std::unordered_set<std::string> featureClips;  // top-banner clips flagged "usedInFeature"
    };

    // Null `features`: the key is absent.
    static std::shared_ptr<Features> createFeatures(const pf::json::Value* features,
                                                    const StringSymbolDataMap& symbolMap,
                                                    const Resources& resources, DefinitionFaults& faults);
};

}  // namespace velloran
