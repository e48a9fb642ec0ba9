#pragma once

#include <string>

namespace velloran {

// Where one asset of a game lives: its path inside a bundle and the bundle's name (a GraphicAsset
// name of the same game).
class AssetData {
public:
    AssetData(std::string location, std::string bundleName);

    const std::string& getLocation() const { return location_; }
    const std::string& getBundleName() const { return bundleName_; }
    void destroy();

private:
    std::string location_;
    std::string bundleName_;
};

}  // namespace velloran
