/*
 * Stores file-backed pictures by key next to a list of the keys in put order, and fills such a map
 * from the game catalogue. The table serves lookups; the list alone gives order and size.
 */
#include "asset/StringFileAssetDataMap.h"

#include "asset/GameIconAssets.h"
#include "common/GameData.h"

namespace velloran {

// A repeated key replaces the table's value but is appended to the list again: after two puts of
// one key the table has one entry and size() is 2.
void StringFileAssetDataMap::put(const std::string& key, std::shared_ptr<FileAssetData> value) {
    table_.insert_or_assign(key, std::move(value));
    keys_.push_back(key);
}

std::shared_ptr<FileAssetData> StringFileAssetDataMap::get(const std::string& key) const {
    const auto found = table_.find(key);
    return found == table_.end() ? nullptr : found->second;
}

// A key put with a null value counts as absent here, though keys() still lists it.
bool StringFileAssetDataMap::containsKey(const std::string& key) const {
    return get(key) != nullptr;
}

void StringFileAssetDataMap::destroy() {
    for (auto& [key, value] : table_) {
        if (value) {
            value->destroy();
        }
    }
    table_.clear();
    keys_.clear();
}

std::shared_ptr<StringFileAssetDataMap> StringFileAssetDataMapFactory::createIconAssetDataMap(
    const std::vector<std::shared_ptr<GameData>>& games) {
    auto map = std::make_shared<StringFileAssetDataMap>();
    for (const std::shared_ptr<GameData>& game : games) {
        // Null games get no entry, so the map can be shorter than the list.
        if (!game) {
            continue;
        }
        const std::string path =
            game->type() == GameData::DOWNLOADABLE
                ? "games/" + game->name() + "/" + game->currentVersion().value_or("") + "/icon.jpg"
                : "game_icons/" + game->name() + "_thumb.jpg";
        map->put(GameIconAssets::iconName(game->name()),
                 std::make_shared<FileAssetData>(path, game->isCurrentVersionLoaded()));
    }
    return map;
}

}  // namespace velloran
