/*
 * Builds image assets by looking up a texture or slice set by name in the factory's TextureCreator
 * and wrapping it in the matching asset type. Each asset also gets the creator's recreateTexture
 * and, through hookReload, a function that repeats the same lookup later. That function reaches
 * the creator through the factory, so one swapped in with setTextureCreator also serves assets
 * handed out earlier. Reloads do nothing once the factory is gone.
 */
#include "asset/AssetFactory.h"

#include "asset/AssetBundleLoader.h"
#include "asset/ImageAsset.h"
#include "asset/Scale3Asset.h"
#include "asset/Scale9Asset.h"
#include "asset/TiledAsset.h"
#include "common/DebugConsole.h"

namespace velloran {

namespace {

// A reload function for `asset`: fetches a texture of the same name from the factory's creator as
// it is at reload time and hands it to the asset. Both are held weakly; the asset unhooks the
// function when it is disposed.
template <class AssetType, class Fetch, class Apply>
void hookReload(const std::shared_ptr<AssetType>& asset, const std::weak_ptr<AssetFactory>& factory,
                Fetch fetch, Apply apply) {
    // A strong pointer here would let the asset's own reload function keep the asset alive.
    std::weak_ptr<AssetType> weakAsset = asset;
    asset->setReloadTextures([weakAsset, factory, fetch, apply] {
        const std::shared_ptr<AssetType> shown = weakAsset.lock();
        const std::shared_ptr<AssetFactory> owner = factory.lock();
        // setTextureCreator accepts null, hence the third test.
        if (shown && owner && owner->textureCreator()) {
            apply(*shown, fetch(*owner->textureCreator()));
        }
    });
}

}  // namespace

// The loader is copied into bundleLoader before it is moved into the creator. Members are
// initialised in declaration order, so declaring textureCreator_ ahead of bundleLoader could leave
// bundleLoader empty.
AssetFactory::AssetFactory(std::shared_ptr<AssetBundleLoader> loader, std::string bundleName, double scale)
    : bundleLoader(loader),
      textureCreator_(std::make_shared<TextureCreator>(std::move(loader), std::move(bundleName))),
      scale_(scale) {}

AssetFactory::~AssetFactory() = default;

std::shared_ptr<AssetFactory> AssetFactory::create(std::shared_ptr<AssetBundleLoader> loader,
                                                   std::string bundleName, double scale) {
    return std::make_shared<AssetFactory>(std::move(loader), std::move(bundleName), scale);
}

std::shared_ptr<Scale9Asset> AssetFactory::getScale9Asset(const std::string& assetName, double width,
                                                          double height) {
    std::shared_ptr<Scale9TextureSet> set = textureCreator_->getScale9Textures(assetName);
    if (!set) {
        DebugConsole::getInstance().error("AssetFactory: no nine-slice data for " + assetName);
    }
    auto asset = std::make_shared<Scale9Asset>(set, textureCreator_->recreateTexture, scale_);
    // The name is captured by value because the caller's string may be gone by the time a reload
    // runs.
    hookReload(
        asset, weak_from_this(),
        [assetName](TextureCreator& creator) { return creator.getScale9Textures(assetName); },
        [](Scale9Asset& shown, std::shared_ptr<Scale9TextureSet> textures) {
            shown.setTextureSet(std::move(textures));
        });
    // Each side is tested on its own: (120, -1) sets the width to 120 and leaves the height as the
    // asset made it.
    if (width != -1) {
        asset->setWidth(width);
    }
    if (height != -1) {
        asset->setHeight(height);
    }
    return asset;
}

std::shared_ptr<Scale3Asset> AssetFactory::getScale3Asset(const std::string& assetName, double size) {
    std::shared_ptr<Scale3TextureSet> set = textureCreator_->getScale3Textures(assetName);
    if (!set) {
        DebugConsole::getInstance().error("AssetFactory: no three-slice data for " + assetName);
    }
    auto asset = std::make_shared<Scale3Asset>(set, textureCreator_->recreateTexture, scale_);
    hookReload(
        asset, weak_from_this(),
        [assetName](TextureCreator& creator) { return creator.getScale3Textures(assetName); },
        [](Scale3Asset& shown, std::shared_ptr<Scale3TextureSet> textures) {
            shown.setTextureSet(std::move(textures));
        });
    // A missing set has no direction to read, so the size is then dropped. With size 200, a
    // horizontal set gets width 200 and a set of the other direction gets height 200.
    if (size != -1 && set) {
        if (set->textures->direction() == pf::display::Scale3Direction::Horizontal) {
            asset->setWidth(size);
        } else {
            asset->setHeight(size);
        }
    }
    return asset;
}

std::shared_ptr<ImageAsset> AssetFactory::getImageAsset(const std::string& assetName) {
    auto asset = std::make_shared<ImageAsset>(textureCreator_->getTexture(assetName),
                                              textureCreator_->recreateTexture);
    // The constructor is given no scale, so it is applied here; the reload function below passes
    // on only a texture.
    asset->setScale(scale_);
    hookReload(
        asset, weak_from_this(),
        [assetName](TextureCreator& creator) { return creator.getTexture(assetName); },
        [](ImageAsset& shown, std::shared_ptr<VLRenderTexture> texture) {
            shown.setVLTexture(std::move(texture));
        });
    return asset;
}

// Runs the same steps as getImageAsset over the same getTexture lookup, with only the asset type
// differing, so a change to one usually belongs in both.
std::shared_ptr<TiledAsset> AssetFactory::getTiledAsset(const std::string& assetName) {
    auto asset = std::make_shared<TiledAsset>(textureCreator_->getTexture(assetName),
                                              textureCreator_->recreateTexture);
    asset->setScale(scale_);
    hookReload(
        asset, weak_from_this(),
        [assetName](TextureCreator& creator) { return creator.getTexture(assetName); },
        [](TiledAsset& shown, std::shared_ptr<VLRenderTexture> texture) {
            shown.setVLTexture(std::move(texture));
        });
    return asset;
}

}  // namespace velloran
