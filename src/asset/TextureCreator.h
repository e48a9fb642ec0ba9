#pragma once

#include <memory>
#include <string>
#include <vector>

#include "asset/TextureCacheMap.h"
#include "platform/core/Connection.h"
#include "platform/core/Signal.h"
#include "platform/display/Geometry.h"

namespace velloran {

class AssetBundleLoader;

// The texture cache of one bundle of one loader. Each armature is drawn once into a render
// texture, the first time a picture of its name is asked for, and every image of that name shows
// that one texture; nine- and three-slice sets are cut over the same texture from slicing
// registered in advance (the first registration of a name wins, and registrations outlive clean).
//
// An entry leaves its cache as soon as its texture is disposed, by whomever. clean() empties the
// caches (disposing each texture once) and dispatches recreateTexture, on which every image asset
// of the creator fetches its texture again by name, drawn anew from the bundle as it then stands
// (from an installed override where that holds the armature). A re-created graphics context
// (the stage's onContextCreated, heard from construction on) cleans the creator and dispatches
// SlotSignals::uiFactoryRecreatedTextures.
//
// Owned by its AssetFactory; it keeps its loader alive.
class TextureCreator {
public:
    struct Scale3Data {
        std::string assetName;
        double region1 = 0;  // bundle units
        double region2 = 0;
        bool horizontal = true;
    };
    struct Scale9Data {
        std::string assetName;
        pf::display::Rectangle grid;  // already scaled by the caller
    };

    TextureCreator(std::shared_ptr<AssetBundleLoader> loader, std::string bundleName);
    ~TextureCreator();
    TextureCreator(const TextureCreator&) = delete;
    TextureCreator& operator=(const TextureCreator&) = delete;

    // The texture of that name, drawn now when not cached; null when the bundle has no armature of
    // that name.
    std::shared_ptr<VLRenderTexture> getTexture(const std::string& assetName);
    // Registers nine-slice data unless the name has some already.
    void createScale9TexturesData(const std::string& assetName, const pf::display::Rectangle& grid);
    // The nine-slice set, built now when registered and not cached; null when never registered.
    std::shared_ptr<Scale9TextureSet> getScale9Textures(const std::string& assetName);
    // Registers three-slice data (bundle units, multiplied by the loader's texture scale when the
    // set is built) unless the name has some already.
    void createScale3TexturesData(const std::string& assetName, double firstRegionSize,
                                  double secondRegionSize, bool horizontal = true);
    std::shared_ptr<Scale3TextureSet> getScale3Textures(const std::string& assetName);

    // Empties the three caches and dispatches recreateTexture.
    void clean();
    pf::core::Signal<> recreateTexture;

    const std::shared_ptr<AssetBundleLoader>& bundleLoader() const { return bundleLoader_; }
    const std::string& bundleName() const { return bundleName_; }
    // Every asset name ever drawn, in order.
    const std::vector<std::string>& textureData() const { return textureData_; }
    bool hasScale9Data(const std::string& assetName) const;
    bool hasScale3Data(const std::string& assetName) const;
    const Scale9Data* scale9Data(const std::string& assetName) const;
    const Scale3Data* scale3Data(const std::string& assetName) const;
    // Cached entries, for inspection.
    std::size_t cachedTextures() const { return textures_.size(); }
    bool isCached(const std::string& assetName) const { return textures_.hasKey(assetName); }

private:
    std::shared_ptr<VLRenderTexture> drawTexture(const std::string& assetName);
    void onContextCreated();

    std::shared_ptr<AssetBundleLoader> bundleLoader_;
    std::string bundleName_;
    TexturesMap textures_;
    std::vector<std::string> textureData_;
    Scale3TexturesMap scale3Textures_;
    std::vector<Scale3Data> scale3TextureData_;
    Scale9TexturesMap scale9Textures_;
    std::vector<Scale9Data> scale9TextureData_;
    pf::core::ConnectionSet connections_;
};

}  // namespace velloran
