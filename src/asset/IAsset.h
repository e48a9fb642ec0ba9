#pragma once

#include <memory>
#include <string>

namespace pf::display {
class Sprite;
}
namespace pf::skel {
class Armature;
}

namespace velloran {

// Something displayable built by an asset bundle loader: an armature (Asset, GameSymbol) or a
// picture loaded from a file (FileAsset). Its owner adds it to its container, and destroys it
// before the loader that built it.
class IAsset {
public:
    virtual ~IAsset() = default;

    // The texture scale the asset was built at (NaN for an empty asset).
    virtual double getTextureScale() const = 0;
    // The display sprite; null for an empty asset.
    virtual std::shared_ptr<pf::display::Sprite> sprite() const = 0;
    // Positions the sprite at whole units (fractions cut toward zero) and adds it to the asset's
    // container. The state is for assets that play one (GameSymbol).
    virtual void add(double x = 0, double y = 0, const std::string& initialState = "idle") = 0;
    // Takes the sprite out of its container when the container holds it.
    virtual void remove() = 0;
    // Removes and releases the asset; it is not used afterwards.
    virtual void destroy() = 0;
    // Sets both scales of the sprite.
    virtual void scale(double factor) = 0;
    // The armature (animations, slots, bones); null for a FileAsset and an empty asset.
    virtual std::shared_ptr<pf::skel::Armature> getArmature() const = 0;
};

}  // namespace velloran
