/*
 * Turns a catalogue entry into a GameData by scanning its versions once and keeping the best that
 * fits the build. The shorter overload only supplies the build number, then runs the same scan.
 * Malformed entries do not stop it: they yield a game with empty texts or no chosen version.
 */
#include "common/GameDataFactory.h"

#include <limits>

#include "common/DebugConsole.h"
#include "common/GameData.h"
#include "common/GameFolders.h"
#include "common/InstanceManager.h"
#include "common/Util.h"
#include "version/IVersionConfig.h"

namespace velloran {

namespace {

// A missing key, a value that is not a string and a non-object all read as empty text, so callers
// need no type checks.
std::string textOf(const pf::json::Value& object, const char* key) {
    if (!object.is_object()) {
        return {};
    }
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

std::shared_ptr<GameData> GameDataFactory::createGameData(const pf::json::Value& entry,
                                                          std::optional<std::string> storedVersion,
                                                          const std::string& buildNumber) {
    const double build = Util::semanticVersionToNumber(buildNumber);
    // Starting at 0 with a strict comparison below keeps out versions that fold to 0.
    double best = 0;
    std::optional<std::string> chosen;
    const auto versions = entry.is_object() ? entry.find("versions") : entry.end();
    if (entry.is_object() && versions != entry.end() && versions->is_array()) {
        for (const pf::json::Value& version : *versions) {
            const std::string gameVersion = textOf(version, "gameVersion");
            const double min = Util::semanticVersionToNumber(textOf(version, "minClientVersion"));
            const std::string maxText = textOf(version, "maxClientVersion");
            // Without a maxClientVersion the range is open upwards, so later builds still match.
            const double max = maxText.empty() ? std::numeric_limits<double>::infinity()
                                               : Util::semanticVersionToNumber(maxText);
            const double game = Util::semanticVersionToNumber(gameVersion);
            // Both ends of the range are inclusive. If fitting versions fold to 5, 7 and 7, best
            // goes from 0 to 5 to 7, and the second 7 is passed over.
            if (min <= build && build <= max && game > best) {
                // Checked before best is raised, so a refused version cannot displace a lower
                // usable one.
                if (!GameFolders::isFolderName(gameVersion)) {  // a version names one folder
                    DebugConsole::getInstance().warn("game version refused: " + textOf(entry, "name") + " " +
                                                     gameVersion);
                    continue;
                }
                best = game;
                chosen = gameVersion;
            }
        }
    }
    return std::make_shared<GameData>(textOf(entry, "name"), textOf(entry, "type"), chosen,
                                      std::move(storedVersion));
}

std::shared_ptr<GameData> GameDataFactory::createGameData(const pf::json::Value& entry,
                                                          std::optional<std::string> storedVersion) {
    const auto& versionConfig = InstanceManager::versionConfig();
    return createGameData(entry, std::move(storedVersion),
                          versionConfig ? versionConfig->getBuildNumber() : "");
}

}  // namespace velloran
