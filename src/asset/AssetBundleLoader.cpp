/*
 * Loads a set of animation bundles and downloadable pictures, signals once when they are done, and
 * then builds display assets from them. Both kinds of item meet in one counter: loadAssets() sets
 * the target, itemReady() raises the count, failFile() lowers the target, and checkComplete()
 * compares the two. Afterwards the create methods look up a bundle or picture by name. Override
 * bundles can be laid over loaded ones at run time, and a newly created graphics context makes the
 * loader rebuild its factories and textures from the source bytes. destroy() cuts the callbacks
 * before it releases what they use.
 */
#include "asset/AssetBundleLoader.h"

#include <algorithm>
#include <span>

#include "asset/Asset.h"
#include "asset/FileAsset.h"
#include "asset/GameSymbol.h"
#include "asset/OverrideBundleFactory.h"
#include "asset/PictureDecoder.h"
#include "asset/StringFileAssetDataMap.h"
#include "common/DebugConsole.h"
#include "common/IFileUtil.h"
#include "common/InstanceManager.h"
#include "common/SizeConfig.h"
#include "common/loader/ILoadUtil.h"
#include "error/ErrorIds.h"
#include "error/IErrorHandler.h"
#include "platform/display/Stage.h"
#include "platform/io/Storage.h"
#include "platform/skel/Factory.h"

namespace velloran {

namespace {

// A view, not a copy: the string must outlive the span and stay unchanged while it is read.
std::span<const uint8_t> asBytes(const std::string& bytes) {
    return {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
}

}  // namespace

// The signal is kept as a pointer, so it must outlive the loader's last dispatch. Nothing is
// loaded until loadAssets() is called.
AssetBundleLoader::AssetBundleLoader(std::vector<std::shared_ptr<AssetBundle>> assets, double textureScale,
                                     pf::core::Signal<>& completeSignal,
                                     std::shared_ptr<StringFileAssetDataMap> fileAssetDatas)
    : assets_(std::move(assets)),
      textureScale_(textureScale),
      completeSignal_(&completeSignal),
      fileAssetDatas_(std::move(fileAssetDatas)),
      fileUtil_(InstanceManager::fileUtil()),
      loadUtil_(InstanceManager::loadUtil()) {}

AssetBundleLoader::~AssetBundleLoader() {
    destroy();
}

double AssetBundleLoader::factoryScale(const AssetBundle& bundle) const {
    // A texture scale of 0.5 and a bundle scale of 1.5 give 0.75, or MAX_TEXTURE_SCALE if that is
    // lower.
    return std::min(textureScale_ * bundle.getScale(), SizeConfig::MAX_TEXTURE_SCALE);
}

void AssetBundleLoader::loadAssets() {
    // Every item is counted before any can report that it is ready.
    totalSize_ = static_cast<int>(assets_.size()) + (fileAssetDatas_ ? fileAssetDatas_->size() : 0);
    for (const std::shared_ptr<AssetBundle>& bundle : assets_) {
        auto factory = pf::skel::Factory::create();
        bundle->setFactory(factory);
        // Connected before load() is called, so a completion reported from inside that call is not
        // missed. The handler captures this, which is why destroy() disconnects it.
        connections_ += factory->onComplete.add([this](const pf::core::Status& parsed) {
            if (!parsed) {
                DebugConsole::getInstance().error("AssetBundleLoader: a bundle did not parse: " +
                                                  parsed.error());
            }
            // A failed parse counts as ready too; otherwise the count would stay below the target
            // and the complete signal would not come.
            itemReady();
        });
        factory->setTextureScale(factoryScale(*bundle));
        pf::core::Result<std::string> bytes = bundle->bytes();
        if (!bytes) {
            DebugConsole::getInstance().error("AssetBundleLoader: " + bytes.error());
        }
        // A bundle that cannot be read still completes (as a failed parse), so the loader does.
        factory->load(bytes ? std::move(bytes.value()) : std::string());
    }
    // Without a current stage at this moment the loader does not listen for new contexts at all.
    if (pf::display::Stage* stage = pf::display::Stage::current()) {
        connections_ += stage->onContextCreated.add([this] { remakeFactories(); });
    }
    if (fileAssetDatas_) {
        // A copy: the keys of entries put twice are loaded for each put, as counted.
        const std::vector<std::string> keys = fileAssetDatas_->keys();
        for (const std::string& key : keys) {
            loadFile(key);
        }
    }
}

// Gets one picture from storage when the stored copy is current, else from the network. Each route
// ends in decodeFile() or failFile(), which settle the item in the counter.
void AssetBundleLoader::loadFile(const std::string& key) {
    const std::shared_ptr<FileAssetData> entry = fileAssetDatas_->get(key);
    const std::string path = entry ? entry->path() : std::string();
    if (auto confined = pf::io::Storage::confine(path); !confined || path.find('?') != std::string::npos) {
        failFile(key, "ioError", -1, "refused picture path \"" + path + "\": " + confined.error());
        return;
    }
    if (!fileUtil_ || !loadUtil_) {
        failFile(key, "ioError", -1, "no file store or content loader to fetch " + path);
        return;
    }
    if (entry->currentVersionLoaded() && fileUtil_->exists(path)) {
        pf::core::Result<std::string> stored = fileUtil_->readBinaryFileAtLocation(path);
        if (stored) {
            decodeFile(key, stored.value());
            return;
        }
        // Not a failure yet: control falls through to the download below, which can replace the
        // unreadable copy.
        DebugConsole::getInstance().warn("AssetBundleLoader: stored " + path +
                                         " unreadable: " + stored.error());
    }
    // The URL is known only once the download is started; the handlers read it from the loader.
    const std::string url = loadUtil_->loadBinaryFileFromUrl(
        alive_.whileAlive(
            [this, key](UrlLoader& loader) { onFileDownloaded(loader.requestedUrl(), key, loader); }),
        alive_.whileAlive([this, key](UrlLoader& loader, const LoaderError& error) {
            onFileFailed(loader.requestedUrl(), key, loader, error);
        }),
        path);
    // Several keys may wait on the same URL, so the map holds one pair per download rather than
    // one key per URL.
    filesLoading_.emplace(url, key);
}

// Removes a single URL and key pair. If keys "a" and "b" both wait on one URL, finishing "a"
// leaves the pair for "b" in place.
void AssetBundleLoader::forgetLoading(const std::string& url, const std::string& key) {
    auto [first, last] = filesLoading_.equal_range(url);
    for (auto it = first; it != last; ++it) {
        if (it->second == key) {
            filesLoading_.erase(it);
            // The erased iterator is no longer valid, so the loop must not go on.
            return;
        }
    }
}

void AssetBundleLoader::onFileDownloaded(const std::string& url, const std::string& key, UrlLoader& loader) {
    loadUtil_->removeEventListeners(loader);
    forgetLoading(url, key);
    const std::shared_ptr<FileAssetData> entry = fileAssetDatas_ ? fileAssetDatas_->get(key) : nullptr;
    if (!entry) {
        return;
    }
    // Failing to store only costs the local copy: the picture is decoded from the downloaded bytes
    // in memory either way.
    if (pf::core::Status saved = fileUtil_->saveBinaryFileAtLocation(entry->path(), loader.data()); !saved) {
        DebugConsole::getInstance().warn("AssetBundleLoader: cannot store " + entry->path() + ": " +
                                         saved.error());
    }
    decodeFile(key, loader.data());
}

void AssetBundleLoader::onFileFailed(const std::string& url, const std::string& key, UrlLoader& loader,
                                     const LoaderError& error) {
    loadUtil_->removeEventListeners(loader);
    forgetLoading(url, key);
    failFile(key, error.type, error.errorId, error.text);
}

// Shared end of the stored and downloaded routes. The key must still have an entry and fileUtil_
// must be set; both callers have made sure of that.
void AssetBundleLoader::decodeFile(const std::string& key, const std::string& bytes) {
    const std::shared_ptr<FileAssetData> entry = fileAssetDatas_->get(key);
    auto texture = PictureDecoder::decode(bytes);
    if (!texture) {
        // A picture that cannot be shown is not kept: the next start downloads it again.
        if (fileUtil_->exists(entry->path())) {
            (void)fileUtil_->removeLoadedFolder(entry->path());
        }
        failFile(key, "ioError", -1, entry->path() + ": " + texture.error());
        return;
    }
    // Set before itemReady(), because that call may dispatch the complete signal, and a listener
    // may ask for this picture at once.
    entry->setTexture(texture.value());
    itemReady();
}

// Logs the failure, reports it to the error handler if there is one, and takes the item out of the
// total so that the rest can still complete.
void AssetBundleLoader::failFile(const std::string& key, const std::string& type, int platformErrorId,
                                 const std::string& why) {
    DebugConsole::getInstance().error("AssetBundleLoader: picture " + key + " failed: " + why);
    if (const std::shared_ptr<IErrorHandler>& errors = InstanceManager::errorHandler()) {
        errors->handleError(false, false, ErrorIds::DOWNLOAD_ERROR, type, -1, -1, "",
                            std::to_string(platformErrorId), nullptr);
    }
    // A failed picture lowers the target instead of raising the count. With 3 bundles and 2
    // pictures the target is 5; one failed picture makes it 4, which the 3 bundles and the other
    // picture reach.
    --totalSize_;
    checkComplete();
}

void AssetBundleLoader::itemReady() {
    ++assetsLoadedCounter_;
    checkComplete();
}

void AssetBundleLoader::checkComplete() {
    // The flag is set before dispatching, so a listener that leads back here cannot set off a
    // second signal. If two pictures are the whole load and both fail, the target drops from 2 to
    // 0, equals the count of 0, and completion is still signalled.
    if (!completed_ && assetsLoadedCounter_ == totalSize_) {
        completed_ = true;
        completeSignal_->dispatch();
    }
}

// The first bundle of that name wins, or null if there is none. The override methods differ: they
// act on all bundles that share the name.
std::shared_ptr<AssetBundle> AssetBundleLoader::findBundle(const std::string& name) const {
    for (const std::shared_ptr<AssetBundle>& bundle : assets_) {
        if (bundle->getName() == name) {
            return bundle;
        }
    }
    return nullptr;
}

std::shared_ptr<pf::skel::Factory> AssetBundleLoader::getFactory(const std::string& bundleName) const {
    const std::shared_ptr<AssetBundle> bundle = findBundle(bundleName);
    return bundle ? bundle->getFactory() : nullptr;
}

// Chooses per asset, not per bundle, so an override may hold just some of the art and the rest
// still comes from the main factory.
std::shared_ptr<pf::skel::Factory> AssetBundleLoader::getFactoryWithAsset(
    const std::string& bundleName, const std::string& assetName) const {
    const std::shared_ptr<AssetBundle> bundle = findBundle(bundleName);
    if (!bundle) {
        return nullptr;
    }
    if (const auto& override = bundle->getOverrideFactory(); override && override->hasAsset(assetName)) {
        return override;
    }
    return bundle->getFactory();
}

std::shared_ptr<Asset> AssetBundleLoader::createAsset(
    const std::string& assetName, const std::string& bundleName,
    std::shared_ptr<pf::display::DisplayObjectContainer> container, bool scaleAccordingToTextureScale,
    bool nullable) {
    auto asset = std::make_shared<Asset>(getFactoryWithAsset(bundleName, assetName), assetName,
                                         std::move(container), nullable);
    if (scaleAccordingToTextureScale) {
        // Uses the loader's own scale, without the bundle's factor or the cap that factoryScale()
        // applies.
        asset->scale(textureScale_);
    }
    return asset;
}

std::shared_ptr<GameSymbol> AssetBundleLoader::createGameSymbol(
    const std::string& assetName, const std::string& bundleName,
    std::shared_ptr<pf::display::DisplayObjectContainer> container, bool scaleAccordingToTextureScale) {
    // Takes the main factory directly, so an installed override has no effect on game symbols.
    auto symbol = std::make_shared<GameSymbol>(getFactory(bundleName), assetName, std::move(container));
    if (scaleAccordingToTextureScale) {
        symbol->scale(textureScale_);
    }
    return symbol;
}

// Pictures come before armatures: a name found among the file entries is answered from there even
// if a bundle has an armature of the same name. The scaling and nullable flags matter only on the
// armature route.
std::shared_ptr<IAsset> AssetBundleLoader::createAssetInterface(
    const std::string& assetName, const std::string& bundleName,
    std::shared_ptr<pf::display::DisplayObjectContainer> container, bool scaleAccordingToTextureScale,
    bool nullable) {
    if (fileAssetDatas_ && fileAssetDatas_->containsKey(assetName)) {
        const std::shared_ptr<FileAssetData> entry = fileAssetDatas_->get(assetName);
        // The picture has not been decoded, or its load failed. Callers must be ready for null
        // here.
        if (!entry->texture()) {
            return nullptr;
        }
        // The bundle only lends its texture scale to the picture; with no bundle name or no such
        // factory the scale is 1.
        const std::shared_ptr<pf::skel::Factory> factory =
            bundleName.empty() ? nullptr : getFactory(bundleName);
        return std::make_shared<FileAsset>(entry->texture(), std::move(container),
                                           factory ? factory->textureScale() : 1.0, entry.get());
    }
    return createAsset(assetName, bundleName, std::move(container), scaleAccordingToTextureScale, nullable);
}

void AssetBundleLoader::addOverrideBundle(const std::shared_ptr<AssetBundle>& bundle,
                                          std::function<void()> callback) {
    // Without a failure handler, the callback also runs after a parse that failed.
    addOverrideBundle(bundle, std::move(callback), nullptr);
}

// Installs the override on each loaded bundle of the same name, with a separate factory for each,
// so the callback can run more than once. The bytes are read once up front and shared by all of
// them.
void AssetBundleLoader::addOverrideBundle(const std::shared_ptr<AssetBundle>& bundle,
                                          std::function<void()> callback,
                                          std::function<void(const std::string&)> failed) {
    const pf::core::Result<std::string> bytes = bundle->bytes();
    for (const std::shared_ptr<AssetBundle>& target : assets_) {
        if (target->getName() != bundle->getName()) {
            continue;
        }
        // An override installed without clearOverride first is replaced: its textures go with it.
        if (const std::shared_ptr<OverrideBundleFactory> replaced = target->getOverrideFactory()) {
            replaced->dispose();
        }
        auto factory = OverrideBundleFactory::create();
        target->setOverrideFactory(factory, bytes ? bytes.value() : std::string());
        // Weak, since the handler is stored in the factory's own signal: a shared capture would
        // make the factory keep itself alive.
        std::weak_ptr<OverrideBundleFactory> weakFactory = factory;
        std::weak_ptr<AssetBundle> weakTarget = target;
        connections_ += factory->onComplete.add([weakFactory, weakTarget, callback,
                                                 failed](const pf::core::Status& parsed) {
            const std::shared_ptr<OverrideBundleFactory> parsedFactory = weakFactory.lock();
            // An override that was replaced or cleared before its parse was reported ends here,
            // and neither callback runs.
            if (!parsedFactory || parsedFactory->disposed()) {
                return;
            }
            if (!parsed) {
                DebugConsole::getInstance().error("AssetBundleLoader: an override bundle did not parse: " +
                                                  parsed.error());
                // The comparison with the installed factory keeps a late failure from removing a
                // newer override. The locked pointer keeps this factory alive while the bundle
                // lets go of it.
                if (failed) {
                    // The caller hears of it; the bundle keeps drawing from its embedded art.
                    if (const std::shared_ptr<AssetBundle> owner = weakTarget.lock();
                        owner && owner->getOverrideFactory() == parsedFactory) {
                        parsedFactory->dispose();
                        owner->setOverrideFactory(nullptr);
                    }
                    failed(parsed.error());
                    return;
                }
            }
            // Names are converted before the factory is marked ready and before the caller is
            // told, so an asset requested in the callback is looked up under its final name.
            parsedFactory->convertToLowerCase();
            parsedFactory->setReady(true);
            if (callback) {
                callback();
            }
        });
        factory->setTextureScale(factoryScale(*target));
        // The handler and the texture scale are in place by now, as parsing may complete inside
        // this call. Bytes that could not be read are parsed as an empty span.
        const pf::core::Status parsed =
            factory->parse(bytes ? asBytes(bytes.value()) : std::span<const uint8_t>());
        // Only bytes that parsed are kept in storage.
        const std::string stored = "override" + bundle->getName() + ".pack";
        // A bundle named "lobby" is stored as "overridelobby.pack". The name comes from the
        // bundle, so it has to pass confine() before it is used as a path.
        if (parsed && fileUtil_ && bytes && pf::io::Storage::confine(stored)) {
            if (pf::core::Status saved = fileUtil_->saveBinaryFileAtLocation(stored, bytes.value()); !saved) {
                DebugConsole::getInstance().warn("AssetBundleLoader: cannot store " + stored + ": " +
                                                 saved.error());
            }
        }
    }
}

// Rebuilds from source bytes what was built in the old graphics context. The new factories get no
// completion handlers, so the load counter and the complete signal are not touched.
void AssetBundleLoader::remakeFactories() {
    for (const std::shared_ptr<AssetBundle>& bundle : assets_) {
        if (const std::shared_ptr<pf::skel::Factory> old = bundle->getFactory()) {
            auto factory = pf::skel::Factory::create();
            // The old scale is carried over, so sizes match what was built before.
            factory->setTextureScale(old->textureScale());
            pf::core::Result<std::string> bytes = bundle->bytes();
            if (bytes) {
                (void)factory->parse(asBytes(bytes.value()));
            }
            // The new factory is installed before the old one is disposed, so the bundle does not
            // point at a disposed factory in between.
            bundle->setFactory(factory);
            old->dispose();
        }
        // An override that is not ready yet is left alone; its own handler from
        // addOverrideBundle() is still to finish it.
        if (const std::shared_ptr<OverrideBundleFactory> old = bundle->getOverrideFactory();
            old && old->ready()) {
            auto factory = OverrideBundleFactory::create();
            factory->setTextureScale(old->textureScale());
            // A copy, because the parse reads from it and it is then moved back into the bundle
            // along with the new factory.
            std::string bytes = bundle->overrideBytes();
            (void)factory->parse(asBytes(bytes));
            factory->convertToLowerCase();
            factory->setReady(true);
            bundle->setOverrideFactory(factory, std::move(bytes));
            old->dispose();
        }
    }
    // Decoded pictures are decoded again from their stored copies.
    if (fileAssetDatas_ && fileUtil_) {
        for (const std::string& key : fileAssetDatas_->keys()) {
            const std::shared_ptr<FileAssetData> entry = fileAssetDatas_->get(key);
            // Pictures that were not decoded before have nothing to replace.
            if (!entry || !entry->texture()) {
                continue;
            }
            pf::core::Result<std::string> stored = fileUtil_->readBinaryFileAtLocation(entry->path());
            auto texture =
                stored ? PictureDecoder::decode(stored.value())
                       : pf::core::Result<std::shared_ptr<pf::display::Texture>>::failure(stored.error());
            if (texture) {
                entry->replaceTexture(texture.value());
            } else {
                DebugConsole::getInstance().warn("AssetBundleLoader: cannot decode " + entry->path() +
                                                 " again: " + texture.error());
            }
        }
    }
}

// Disposes the override and removes it with its kept bytes, after which getFactoryWithAsset()
// answers from the main factory again.
void AssetBundleLoader::clearOverride(const std::string& name) {
    for (const std::shared_ptr<AssetBundle>& bundle : assets_) {
        if (bundle->getName() == name && bundle->getOverrideFactory()) {
            bundle->getOverrideFactory()->dispose();
            bundle->setOverrideFactory(nullptr);
        }
    }
}

// Order matters: pending downloads and signal handlers are cut off first, since they use the
// bundles and entries released after them. The destructor calls this again after an explicit call,
// which is harmless because the lists are empty by then.
void AssetBundleLoader::destroy() {
    alive_.renew();
    connections_.disconnectAll();
    for (const std::shared_ptr<AssetBundle>& bundle : assets_) {
        bundle->destroy();
    }
    assets_.clear();
    if (fileAssetDatas_) {
        fileAssetDatas_->destroy();
        fileAssetDatas_.reset();
    }
    filesLoading_.clear();
}

}  // namespace velloran
