#pragma once

#include <memory>
#include <string>

#include "asset/IAsset.h"
#include "platform/core/Connection.h"

namespace pf::display {
class DisplayObjectContainer;
class Image;
class Texture;
}  // namespace pf::display

namespace velloran {

class FileAssetData;

// A picture loaded from a file (a game icon), shown as one image in a sprite of its own. The
// texture stays owned by its FileAssetData: destroying the asset disposes the image only. Given its
// entry, it also follows the entry's texture when that is decoded again after a lost context.
class FileAsset : public IAsset {
public:
    FileAsset(std::shared_ptr<pf::display::Texture> texture,
              std::shared_ptr<pf::display::DisplayObjectContainer> container, double textureScale,
              FileAssetData* source = nullptr);
    ~FileAsset() override;

    double getTextureScale() const override { return textureScale_; }
    std::shared_ptr<pf::display::Sprite> sprite() const override { return sprite_; }
    // Adds the sprite to the container, then positions it (whole units).
    void add(double x = 0, double y = 0, const std::string& initialState = "idle") override;
    void remove() override;
    void destroy() override;
    void scale(double factor) override;
    std::shared_ptr<pf::skel::Armature> getArmature() const override { return nullptr; }

    // The same as destroy().
    void dispose() { destroy(); }

private:
    std::shared_ptr<pf::display::Sprite> sprite_;
    std::shared_ptr<pf::display::Image> image_;
    std::shared_ptr<pf::display::DisplayObjectContainer> container_;
    double textureScale_;
    pf::core::ScopedConnection followSource_;
};

}  // namespace velloran
