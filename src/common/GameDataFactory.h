#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/json/Json.h"

namespace velloran {

class GameData;

// Chooses the version of a downloadable game that this build runs: of the catalogue entry's
// versions whose client range holds the build, the greatest game version (the first listed
// among equals); a game version that folds to 0 is never chosen.
class GameDataFactory {
public:
    // `entry`: {name, type, versions: [{gameVersion, minClientVersion, maxClientVersion}]};
    // `buildNumber`: this build's dotted version. Versions that cannot name a storage folder are
    // passed over.
    static std::shared_ptr<GameData> createGameData(const pf::json::Value& entry,
                                                    std::optional<std::string> storedVersion,
                                                    const std::string& buildNumber);
    // As above with the build number of InstanceManager's version config.
    static std::shared_ptr<GameData> createGameData(const pf::json::Value& entry,
                                                    std::optional<std::string> storedVersion = std::nullopt);
};

}  // namespace velloran
