#pragma once

#include <memory>
#include <string>

#include "asset/IAsset.h"

namespace pf::display {
class DisplayObjectContainer;
}
namespace pf::skel {
class Factory;
}

namespace velloran {

// One armature of a bundle, built by name from a runtime factory, with the container it is shown
// in. When the factory has no armature of that name the asset is empty (null armature and
// sprite, NaN texture scale) and add/scale do nothing; a missing name that was not asked for as
// nullable is also written to the debug log.
class Asset : public IAsset {
public:
    Asset(const std::shared_ptr<pf::skel::Factory>& factory, const std::string& symbolName,
          std::shared_ptr<pf::display::DisplayObjectContainer> container = nullptr, bool nullable = false);
    ~Asset() override;

    double getTextureScale() const override { return textureScale_; }
    std::shared_ptr<pf::display::Sprite> sprite() const override { return sprite_; }
    void add(double x = 0, double y = 0, const std::string& initialState = "idle") override;
    void remove() override;
    void destroy() override;
    void scale(double factor) override;
    std::shared_ptr<pf::skel::Armature> getArmature() const override { return armature_; }

    // Makes `parent` the container, then add(x, y).
    void addToParent(double x, double y, std::shared_ptr<pf::display::DisplayObjectContainer> parent);
    // addToParent, then moves the sprite to `index` among the parent's children.
    void addToParentAt(double x, double y, std::shared_ptr<pf::display::DisplayObjectContainer> parent,
                       int index);

    const std::string& symbolName() const { return symbolName_; }
    const std::shared_ptr<pf::display::DisplayObjectContainer>& container() const { return container_; }

protected:
    std::shared_ptr<pf::skel::Armature> armature_;
    std::shared_ptr<pf::display::Sprite> sprite_;
    std::shared_ptr<pf::display::DisplayObjectContainer> container_;

private:
    std::string symbolName_;
    double textureScale_;
};

}  // namespace velloran
