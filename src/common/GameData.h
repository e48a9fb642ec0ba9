#pragma once

#include <optional>
#include <string>

namespace velloran {

// One game of the catalogue: its id, its kind, the version chosen for this build and the version
// of the copy stored on the device. Made by GameConfig (built-in games) and GameDataFactory
// (downloadable games); shared with the game selector, the loader and the download.
class GameData {
public:
    GameData(std::string name, std::string type, std::optional<std::string> currentVersion,
             std::optional<std::string> loadedVersion = std::nullopt);

    const std::string& name() const { return name_; }
    const std::string& type() const { return type_; }
    // None when no version fits this build.
    const std::optional<std::string>& currentVersion() const { return currentVersion_; }
    // The stored copy's version as "games.json" records it; none when nothing is stored.
    const std::optional<std::string>& loadedVersion() const { return loadedVersion_; }
    void setLoadedVersion(std::optional<std::string> version) { loadedVersion_ = std::move(version); }

    // The stored version folds to the same number as the chosen one.
    bool isCurrentVersionLoaded() const;

    // Drops all four values.
    void destroy();

    static constexpr const char* PRELOADED = "preloaded";
    static constexpr const char* DOWNLOADABLE = "downloadable";

private:
    std::string name_;
    std::string type_;
    std::optional<std::string> currentVersion_;
    std::optional<std::string> loadedVersion_;
};

}  // namespace velloran
