#pragma once

#include <memory>
#include <string>

#include "asset/TextureCreator.h"

namespace velloran {

class AssetBundleLoader;
class ImageAsset;
class Scale3Asset;
class Scale9Asset;
class TiledAsset;

// Hands out image assets over the texture cache of one bundle: plain, tiled, nine-slice and
// three-slice. Every asset gets a reload function that fetches the same kind of texture of the
// same name from the factory's current texture creator when that re-creates its textures.
//
// Made with create() (or a subclass's make_shared), since the reload functions refer to the
// factory weakly. `scale` is the texture scale of slice images and the display scale of plain
// and tiled images; every factory of the app uses 1.
class AssetFactory : public std::enable_shared_from_this<AssetFactory> {
public:
    AssetFactory(std::shared_ptr<AssetBundleLoader> loader, std::string bundleName, double scale = 1);
    virtual ~AssetFactory();
    AssetFactory(const AssetFactory&) = delete;
    AssetFactory& operator=(const AssetFactory&) = delete;

    static std::shared_ptr<AssetFactory> create(std::shared_ptr<AssetBundleLoader> loader,
                                                std::string bundleName, double scale = 1);

    // Needs a registered name; width and height are set when not -1.
    std::shared_ptr<Scale9Asset> getScale9Asset(const std::string& assetName, double width = -1,
                                                double height = -1);
    // Needs a registered name; size becomes the width of a horizontal set, else the height, when
    // not -1.
    std::shared_ptr<Scale3Asset> getScale3Asset(const std::string& assetName, double size = -1);
    std::shared_ptr<ImageAsset> getImageAsset(const std::string& assetName);
    std::shared_ptr<TiledAsset> getTiledAsset(const std::string& assetName);

    const std::shared_ptr<TextureCreator>& textureCreator() const { return textureCreator_; }
    void setTextureCreator(std::shared_ptr<TextureCreator> creator) { textureCreator_ = std::move(creator); }
    double scale() const { return scale_; }

protected:
    std::shared_ptr<AssetBundleLoader> bundleLoader;

private:
    std::shared_ptr<TextureCreator> textureCreator_;
    double scale_;
};

}  // namespace velloran
