#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "asset/AssetBundle.h"
#include "platform/core/Connection.h"
#include "platform/core/LivenessGuard.h"
#include "platform/core/Signal.h"

namespace pf::display {
class DisplayObjectContainer;
}
namespace pf::skel {
class Factory;
}

namespace velloran {

class Asset;
class GameSymbol;
class IAsset;
class IFileUtil;
class ILoadUtil;
class StringFileAssetDataMap;
class UrlLoader;
struct LoaderError;

// Loads one set of bundles at one texture scale, optionally with file-backed pictures (game icons
// cached in the app's storage), and signals once when every item is ready or has failed. Then it
// builds assets by asset name and bundle key, from an installed override bundle where that holds
// the asset.
//
// Each bundle's factory parses at min(textureScale x bundle scale, SizeConfig::MAX_TEXTURE_SCALE);
// getTextureScale() is the loader's own, uncapped scale. A picture that fails to download, is
// refused by the storage layer's path check, or cannot be decoded is reported as a download error
// (not fatal), counts as done, and its stored copy is removed; so the completion signal always
// fires, once, after the last outstanding item. Downloads still under way when the loader is
// destroyed never reach it.
//
// A lost graphics context takes the factories' atlas pages with it: when the stage announces the
// context again, the loader parses every bundle (and installed override) anew into fresh factories,
// before the texture creators made after it draw their pictures again, and decodes its pictures
// again from their stored copies (FileAssets follow their entry). Armatures built before the loss
// stay blank; their owners build them again.
//
// The file store and content loader come from InstanceManager at construction. The owner keeps
// the completion signal alive as long as the loader and destroys its assets before the loader.
class AssetBundleLoader {
public:
    AssetBundleLoader(std::vector<std::shared_ptr<AssetBundle>> assets, double textureScale,
                      pf::core::Signal<>& completeSignal,
                      std::shared_ptr<StringFileAssetDataMap> fileAssetDatas = nullptr);
    ~AssetBundleLoader();
    AssetBundleLoader(const AssetBundleLoader&) = delete;
    AssetBundleLoader& operator=(const AssetBundleLoader&) = delete;

    // Starts parsing every bundle and loading every file entry; call once.
    void loadAssets();

    std::shared_ptr<Asset> createAsset(
        const std::string& assetName, const std::string& bundleName,
        std::shared_ptr<pf::display::DisplayObjectContainer> container = nullptr,
        bool scaleAccordingToTextureScale = false, bool nullable = false);
    // From the bundle's main factory; overrides are not consulted.
    std::shared_ptr<GameSymbol> createGameSymbol(
        const std::string& assetName, const std::string& bundleName,
        std::shared_ptr<pf::display::DisplayObjectContainer> container = nullptr,
        bool scaleAccordingToTextureScale = false);
    // A FileAsset for a file-backed key (null while its picture is not decoded), else createAsset.
    // bundleName may be empty for a file-backed key: the picture then has texture scale 1.
    std::shared_ptr<IAsset> createAssetInterface(
        const std::string& assetName, const std::string& bundleName,
        std::shared_ptr<pf::display::DisplayObjectContainer> container = nullptr,
        bool scaleAccordingToTextureScale = false, bool nullable = false);

    double getTextureScale() const { return textureScale_; }
    // The main factory of the first bundle of that key, or null.
    std::shared_ptr<pf::skel::Factory> getFactory(const std::string& bundleName) const;
    // The override factory when it holds the asset, else the main factory; null for an unknown key.
    std::shared_ptr<pf::skel::Factory> getFactoryWithAsset(const std::string& bundleName,
                                                           const std::string& assetName) const;

    // Installs downloaded bytes as the override of every bundle of the same key; `callback` runs
    // once the override has parsed and its names are lower-cased. The bytes are also stored as
    // "override" + name + ".pack" once they have parsed. An unknown key does nothing (no callback).
    void addOverrideBundle(const std::shared_ptr<AssetBundle>& bundle, std::function<void()> callback);
    // The same, but bytes that do not parse install nothing: the override is dropped, nothing is
    // stored, and `failed` gets the reason instead of `callback`.
    void addOverrideBundle(const std::shared_ptr<AssetBundle>& bundle, std::function<void()> callback,
                           std::function<void(const std::string&)> failed);
    // Disposes and drops the override factory of every bundle of that key.
    void clearOverride(const std::string& name);

    // Releases the factories and the decoded pictures; the loader is not used afterwards.
    void destroy();

    const std::vector<std::shared_ptr<AssetBundle>>& assets() const { return assets_; }
    int totalSize() const { return totalSize_; }
    int assetsLoadedCounter() const { return assetsLoadedCounter_; }
    // Downloads under way: full URL to the entry's key, one pair per download (entries sharing a
    // path each have their own).
    const std::multimap<std::string, std::string>& filesLoading() const { return filesLoading_; }

private:
    void loadFile(const std::string& key);
    void onFileDownloaded(const std::string& url, const std::string& key, UrlLoader& loader);
    void onFileFailed(const std::string& url, const std::string& key, UrlLoader& loader,
                      const LoaderError& error);
    void decodeFile(const std::string& key, const std::string& bytes);
    // A picture that cannot be had: logged, reported as a download error, counted down.
    void failFile(const std::string& key, const std::string& type, int platformErrorId,
                  const std::string& why);
    void forgetLoading(const std::string& url, const std::string& key);
    void remakeFactories();
    void itemReady();
    void checkComplete();
    double factoryScale(const AssetBundle& bundle) const;
    std::shared_ptr<AssetBundle> findBundle(const std::string& name) const;

    std::vector<std::shared_ptr<AssetBundle>> assets_;
    double textureScale_;
    pf::core::Signal<>* completeSignal_;
    std::shared_ptr<StringFileAssetDataMap> fileAssetDatas_;
    std::shared_ptr<IFileUtil> fileUtil_;
    std::shared_ptr<ILoadUtil> loadUtil_;
    int totalSize_ = 0;
    int assetsLoadedCounter_ = 0;
    bool completed_ = false;
    std::multimap<std::string, std::string> filesLoading_;
    pf::core::ConnectionSet connections_;
    // Deferred work (downloads) holds it weakly: once the loader is gone, their outcome is dropped.
    pf::core::LivenessGuard alive_;
};

}  // namespace velloran
