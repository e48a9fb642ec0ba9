#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "asset/FileAssetData.h"

namespace velloran {

class GameData;

// File-backed pictures by asset key, in the order they were put (keys). size() counts the put
// calls, so a key put twice counts twice (and the later value wins).
class StringFileAssetDataMap {
public:
    void put(const std::string& key, std::shared_ptr<FileAssetData> value);
    std::shared_ptr<FileAssetData> get(const std::string& key) const;
    // True when a non-null value is stored.
    bool containsKey(const std::string& key) const;
    int size() const { return static_cast<int>(keys_.size()); }
    const std::vector<std::string>& keys() const { return keys_; }
    // Destroys every stored value (disposing the textures) and empties the table.
    void destroy();

private:
    std::unordered_map<std::string, std::shared_ptr<FileAssetData>> table_;
    std::vector<std::string> keys_;
};

// Builds the map of the game icons from the catalogue.
class StringFileAssetDataMapFactory {
public:
    // One entry per game, in list order, under its icon name (GameIconAssets::iconName): a downloadable
    // game's icon lies in its version folder ("games/<name>/<currentVersion>/icon.jpg"), any other game's in
    // "game_icons/<name>_thumb.jpg". The loader checks each path before it is used.
    static std::shared_ptr<StringFileAssetDataMap> createIconAssetDataMap(
        const std::vector<std::shared_ptr<GameData>>& games);
};

}  // namespace velloran
