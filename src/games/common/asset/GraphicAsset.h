#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace velloran {

// One asset bundle a game loads: its name (AssetData::getBundleName refers to it) and where its
// data comes from. A compiled-in definition names an embedded bundle; a downloaded game hands the
// bundle's bytes (isByteArray). The bundle loader turns each into a bundle at scale 1.
class GraphicAsset {
public:
    using Bytes = std::shared_ptr<const std::vector<uint8_t>>;
    // The embedded bundle's resource name, or the downloaded bytes.
    using BundleClass = std::variant<std::string, Bytes>;

    GraphicAsset(std::string name, BundleClass bundleClass, bool isByteArray = false);

    const std::string& getName() const { return name_; }
    const BundleClass& getBundleClass() const { return bundleClass_; }
    bool isByteArray() const { return isByteArray_; }

private:
    std::string name_;
    BundleClass bundleClass_;
    bool isByteArray_;
};

}  // namespace velloran
