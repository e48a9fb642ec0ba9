/*
 * Holds the chosen and the stored version of one game and compares them by folded number, not by
 * text.
 */
#include "common/GameData.h"

#include "common/Util.h"

namespace velloran {

GameData::GameData(std::string name, std::string type, std::optional<std::string> currentVersion,
                   std::optional<std::string> loadedVersion)
    : name_(std::move(name)),
      type_(std::move(type)),
      currentVersion_(std::move(currentVersion)),
      loadedVersion_(std::move(loadedVersion)) {}

bool GameData::isCurrentVersionLoaded() const {
    // Two absent versions do not count as a match: without a stored or a chosen version the answer
    // is false.
    if (!loadedVersion_ || !currentVersion_) {
        return false;
    }
    return Util::semanticVersionToNumber(*loadedVersion_) == Util::semanticVersionToNumber(*currentVersion_);
}

void GameData::destroy() {
    name_.clear();
    type_.clear();
    currentVersion_.reset();
    loadedVersion_.reset();
}

}  // namespace velloran
