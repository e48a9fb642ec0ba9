#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "games/common/asset/AssetData.h"
#include "games/common/asset/AssetDataMap.h"
#include "games/common/asset/GraphicAsset.h"
#include "games/common/slotmachineconfig/SlotMachineDefinition.h"

// What the compiled-in titles write their definitions with: each of their lists is a table of rows
// in code, and these turn the rows into the records a SlotMachineDefinition holds.
namespace velloran::definition_tables {

template <class T>
std::shared_ptr<T> shared(T value) {
    return std::make_shared<T>(std::move(value));
}

// One asset of the definition: its id, where it lies in its bundle, and the bundle.
struct AssetRow {
    const char* id;
    const char* location;
    const char* bundle;
};

inline std::shared_ptr<AssetDataMap> assetMap(std::initializer_list<AssetRow> rows) {
    auto map = std::make_shared<AssetDataMap>();
    for (const AssetRow& row : rows) {
        map->put(row.id, std::make_shared<AssetData>(row.location, row.bundle));
    }
    return map;
}

// Graphic bundles by name and file, in the order they load.
inline std::shared_ptr<SlotMachineDefinition::GraphicAssets> graphics(
    std::initializer_list<std::pair<const char*, const char*>> bundles) {
    SlotMachineDefinition::GraphicAssets list;
    for (const auto& [name, file] : bundles) {
        list.push_back(std::make_shared<GraphicAsset>(name, std::string(file)));
    }
    return shared(std::move(list));
}

}  // namespace velloran::definition_tables
