/*
 * Keeps a bundle's source data, embedded or downloaded, next to the factories built from it, so
 * that they can be built again, and disposes those factories together.
 */
#include "asset/AssetBundle.h"

#include "asset/OverrideBundleFactory.h"

namespace velloran {

AssetBundle::AssetBundle(std::string name, EmbeddedAsset asset, double scale)
    : name_(std::move(name)), asset_(std::move(asset)), scale_(scale), isByteArray_(false) {}

AssetBundle::AssetBundle(std::string name, std::string bytes, double scale)
    : name_(std::move(name)), bytes_(std::move(bytes)), scale_(scale), isByteArray_(true) {}

pf::core::Result<std::string> AssetBundle::bytes() const {
    if (isByteArray_) {
        return bytes_;
    }
    return asset_.bytes();
}

void AssetBundle::setOverrideFactory(std::shared_ptr<OverrideBundleFactory> factory, std::string bytes) {
    overrideFactory_ = std::move(factory);
    // Passing a null factory also drops the kept bytes, so clearing an override needs no second
    // call.
    overrideBytes_ = overrideFactory_ ? std::move(bytes) : std::string();
}

// May run twice: the factories are reset after disposal, so a second call finds none.
void AssetBundle::destroy() {
    if (factory_) {
        factory_->dispose();
    }
    if (overrideFactory_) {
        overrideFactory_->dispose();
    }
    factory_.reset();
    overrideFactory_.reset();
    overrideBytes_.clear();
    bytes_.clear();
}

}  // namespace velloran
