/*
 * Takes both strings by value and moves them in; after destroy the getters return empty strings.
 */
#include "games/common/asset/AssetData.h"

#include <utility>

namespace velloran {

AssetData::AssetData(std::string location, std::string bundleName)
    : location_(std::move(location)), bundleName_(std::move(bundleName)) {}

void AssetData::destroy() {
    location_.clear();
    bundleName_.clear();
}

}  // namespace velloran
