#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace velloran {

class AssetData;

// Asset id to the place of the asset. Built from two parallel lists, in order, so a later
// duplicate id replaces the earlier entry.
class AssetDataMap {
public:
    AssetDataMap() = default;
    // Pairs beyond the shorter of the two lists are ignored.
    AssetDataMap(const std::vector<std::string>& keys, const std::vector<std::shared_ptr<AssetData>>& values);

    void put(const std::string& key, std::shared_ptr<AssetData> value);
    // Null for an id the map does not hold.
    std::shared_ptr<AssetData> get(const std::string& key) const;
    // Destroys every entry and empties the map.
    void destroy();

private:
    std::unordered_map<std::string, std::shared_ptr<AssetData>> table_;
};

}  // namespace velloran
