#pragma once

#include <memory>
#include <string>

#include "asset/EmbeddedAsset.h"
#include "platform/core/Result.h"

namespace pf::skel {
class Factory;
}

namespace velloran {

class OverrideBundleFactory;

// One skeletal-animation bundle of a loader: its key (assets are asked for by it), its source
// (embedded data or downloaded bytes), a scale that multiplies the loader's texture scale, and
// the factories made from it: the main one once loading starts, and the factory of an installed
// override bundle. Owned by its loader.
class AssetBundle {
public:
    // An embedded bundle.
    AssetBundle(std::string name, EmbeddedAsset asset, double scale = 1);
    // Downloaded bytes (isByteArray is true).
    AssetBundle(std::string name, std::string bytes, double scale = 1);

    const std::string& getName() const { return name_; }
    const EmbeddedAsset& getAsset() const { return asset_; }
    // The bundle's bytes: the downloaded ones, or the embedded data read now.
    pf::core::Result<std::string> bytes() const;
    double getScale() const { return scale_; }
    bool isByteArray() const { return isByteArray_; }

    const std::shared_ptr<pf::skel::Factory>& getFactory() const { return factory_; }
    void setFactory(std::shared_ptr<pf::skel::Factory> factory) { factory_ = std::move(factory); }
    const std::shared_ptr<OverrideBundleFactory>& getOverrideFactory() const { return overrideFactory_; }
    // The override's bytes are kept so that its factory can be made again after a lost context.
    void setOverrideFactory(std::shared_ptr<OverrideBundleFactory> factory, std::string bytes = {});
    const std::string& overrideBytes() const { return overrideBytes_; }

    // Disposes the main and the override factory and drops every reference.
    void destroy();

private:
    std::string name_;
    EmbeddedAsset asset_;
    std::string bytes_;
    double scale_;
    bool isByteArray_;
    std::shared_ptr<pf::skel::Factory> factory_;
    std::shared_ptr<OverrideBundleFactory> overrideFactory_;
    std::string overrideBytes_;
};

}  // namespace velloran
