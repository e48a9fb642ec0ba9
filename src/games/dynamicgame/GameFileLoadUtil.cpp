/*
 * Brings a game's files from storage or download to the caller, with one path for the three kinds
 * of file. init() sets the game and the reload choice, and then loadConfig() and the two asset
 * calls go through loadFile(), which reads or fetches the bytes and gives them to take() to check,
 * deliver and store. Running downloads sit in loaders_ until they end, fail() stops them or
 * destroy() drops them. Call-backs may destroy this object, so code that runs after one tests a
 * liveness token first or touches no member.
 */
#include "games/dynamicgame/GameFileLoadUtil.h"

#include <algorithm>
#include <span>
#include <string_view>
#include <utility>

#include "common/DebugConsole.h"
#include "common/GameData.h"
#include "common/GameFolders.h"
#include "common/IFileUtil.h"
#include "common/InstanceManager.h"
#include "common/loader/DynamicGraphicsLoader.h"
#include "common/loader/DynamicSoundLoader.h"
#include "common/loader/ILoadUtil.h"
#include "common/loader/UrlLoader.h"
#include "common/loader/VLUrlLoader.h"
#include "error/ErrorIds.h"
#include "error/IErrorHandler.h"
#include "platform/json/Fields.h"
#include "platform/json/Json.h"
#include "platform/skel/BundleContainer.h"
#include "platform/skel/BundleReader.h"

namespace velloran {

namespace {

// Copies the text into a shared, unchangeable byte list, so a receiver may keep the bytes after
// the loader or the read result they came from is gone.
IGameLoadUtil::Bytes bytesOf(const std::string& data) {
    return std::make_shared<const std::vector<uint8_t>>(data.begin(), data.end());
}

}  // namespace

// A graphics file is a bundle that reads whole, every page decoded. It is read at the scale its
// pages are stored at, so that no page is resampled, and what the reading makes is released at
// once: the game's views parse the bundle again for themselves.
pf::core::Status GameFileLoadUtil::readsAsBundle(const Bytes& bytes) {
    const std::span<const uint8_t> data(*bytes);
    auto container = pf::skel::BundleContainer::decode(data);
    if (!container.ok()) {
        return pf::core::Status::failure(container.error());
    }
    // The scale stays 1 when the header is nested too deeply, is not an object, or has a pageScale
    // that is not a number above 0 and at most kMaxTextureScale; a pageScale of 0 or -2 therefore
    // reads at 1. Nesting is tested before the parse, so a header that fails that test is never
    // parsed here.
    double pageScale = 1;
    if (pf::json::nestingWithin(container.value().header)) {
        const pf::json::Value header = pf::json::parseOrDiscarded(container.value().header);
        if (const pf::json::Value* scale = header.is_object() ? pf::json::find(header, "pageScale") : nullptr;
            scale && scale->is_number() && scale->get<double>() > 0 &&
            scale->get<double>() <= pf::skel::BundleReader::kMaxTextureScale) {
            pageScale = scale->get<double>();
        }
    }
    auto parsed = pf::skel::BundleReader::read(data, pageScale);
    if (!parsed.ok()) {
        return pf::core::Status::failure(parsed.error());
    }
    for (const auto& atlas : parsed.value().atlases) {
        atlas->dispose();
    }
    return {};
}

GameFileLoadUtil::GameFileLoadUtil()
    : GameFileLoadUtil(Services{InstanceManager::fileUtil(), InstanceManager::loadUtil(),
                                InstanceManager::errorHandler()}) {}

GameFileLoadUtil::GameFileLoadUtil(Services services) : services_(std::move(services)) {}

// A virtual call in a destructor runs this class's own version. After an earlier explicit
// destroy() it finds no loaders and no game left to release.
GameFileLoadUtil::~GameFileLoadUtil() {
    destroy();
}

void GameFileLoadUtil::init(std::shared_ptr<GameData> gameData, bool reload) {
    gameData_ = std::move(gameData);
    reload_ = reload;
}

void GameFileLoadUtil::loadConfig(ConfigCallback callback, const std::string& fileName) {
    const std::string id = gameData_ ? gameData_->name() : std::string();
    // Both paths are worked out before anything is removed, so a refused file name leaves the
    // stored folder as it was.
    pf::core::Result<std::string> folder = GameFolders::gameFolder(id);
    if (!folder) {
        fail(ErrorIds::GAME_INIT_LOAD_CONFIG, "ioError", -1, folder.error());
        return;
    }
    pf::core::Result<std::string> file = GameFolders::gameFile(id, fileName);
    if (!file) {
        fail(ErrorIds::GAME_INIT_LOAD_CONFIG, "ioError", -1, file.error());
        return;
    }
    // The folder is removed when it holds the definition file. A failed removal is just a warning,
    // because with reload_ set loadFile() passes over stored copies anyway.
    if (reload_ && services_.fileUtil->exists(file.value())) {
        // A copy to be renewed goes whole, so that nothing of an older version stays beside it.
        if (pf::core::Status removed = services_.fileUtil->removeLoadedFolder(folder.value()); !removed) {
            DebugConsole::getInstance().warn("GameFileLoadUtil: " + folder.value() +
                                             " not removed: " + removed.error());
        }
    }
    loadFile(fileName, ErrorIds::GAME_INIT_LOAD_CONFIG, nullptr, FileKind::definition, std::move(callback));
}

void GameFileLoadUtil::parseAndLoadGraphicAssets(const pf::json::Value& assets, GraphicCallback callback) {
    loadAssets(assets, ErrorIds::GAME_INIT_LOAD_GRAPHICS, FileKind::graphics,
               [&callback](const pf::json::Value& entry) -> Delivery {
                   // Type and name are copied into the delivery, since a download may end long
                   // after the asset list has gone out of scope. The true it returns carries no
                   // meaning here: take() looks at the result for a definition alone.
                   return [callback, type = pf::json::getString(entry, "type"),
                           name = pf::json::getString(entry, "name")](Bytes bytes) {
                       callback(std::move(bytes), type, name);
                       return true;
                   };
               });
}

void GameFileLoadUtil::parseAndLoadSoundAssets(const pf::json::Value& assets, SoundCallback callback) {
    loadAssets(assets, ErrorIds::GAME_INIT_LOAD_SOUND, FileKind::sound,
               [&callback](const pf::json::Value& entry) -> Delivery {
                   return [callback, name = pf::json::getString(entry, "name")](Bytes bytes) {
                       callback(std::move(bytes), name);
                       return true;
                   };
               });
}

void GameFileLoadUtil::loadAssets(const pf::json::Value& assets, int errorId, FileKind kind,
                                  const std::function<Delivery(const pf::json::Value&)>& deliveryFor) {
    if (!assets.is_array()) {
        return;
    }
    // The token is taken before the first file, because a stored file is delivered inside
    // loadFile() and its receiver may destroy this object. The loop tests it ahead of failed_,
    // which is a member and may no longer exist.
    const pf::core::LivenessToken alive = guard_.token();
    for (const pf::json::Value& entry : assets) {
        if (!alive || failed_) {
            return;  // a stored file's call-back ended the game, or an earlier entry failed
        }
        loadFile(pf::json::getString(entry, "url"), errorId, &entry, kind, deliveryFor(entry));
    }
}

void GameFileLoadUtil::destroy() {
    // Renewing comes first, so that the completions already bound and the tokens held further up
    // the call stack are stale before the loaders are closed.
    guard_.renew();
    for (const std::shared_ptr<UrlLoader>& loader : loaders_) {
        // Listeners go before close(), so that closing does not lead back into forget(), which
        // would erase from loaders_ while this loop walks it.
        services_.loadUtil->removeEventListeners(*loader);
        loader->close();
    }
    loaders_.clear();
    gameData_.reset();
}

void GameFileLoadUtil::loadFile(const std::string& relativePath, int errorId,
                                const pf::json::Value* assetEntry, FileKind kind, Delivery deliver) {
    const std::string id = gameData_ ? gameData_->name() : std::string();
    pf::core::Result<std::string> local = GameFolders::gameFile(id, relativePath);
    if (!local) {
        fail(errorId, "ioError", -1, local.error());
        return;
    }
    // A stored copy that exists but cannot be read is no failure: control drops out of this block
    // and the file is fetched as if it were absent.
    if (!reload_ && services_.fileUtil->exists(local.value())) {
        pf::core::Result<std::string> stored = services_.fileUtil->readBinaryFileAtLocation(local.value());
        if (stored) {
            take(bytesOf(stored.value()), local.value(), relativePath, errorId, kind, deliver, true);
            return;
        }
        DebugConsole::getInstance().warn("GameFileLoadUtil: " + local.value() +
                                         " unreadable, fetched again: " + stored.error());
    }
    // The version is needed for a fetch alone, so a game whose files are all stored loads without
    // one.
    if (!gameData_->currentVersion()) {
        fail(errorId, "ioError", -1, "no version of " + id + " to fetch");
        return;
    }
    const GameFolderRef folder{id, *gameData_->currentVersion()};
    // The wrapper drops the call once the guard is renewed, which is what lets the lambdas hold a
    // plain `this` across a download.
    auto onComplete = guard_.whileAlive(
        [this, file = local.value(), relativePath, errorId, kind, deliver](UrlLoader& loader) {
            // The data is copied out first, because forget() gives up the list's hold on the
            // loader and the reference may be dead afterwards.
            const std::string data = loader.data();
            forget(loader);
            take(bytesOf(data), file, relativePath, errorId, kind, deliver, false);
        });
    auto onError = guard_.whileAlive([this, errorId](UrlLoader& loader, const LoaderError& error) {
        forget(loader);
        fail(errorId, error.type, error.errorId, error.text);
    });
    std::shared_ptr<UrlLoader> loader;
    // No asset entry means the definition, which is asked for by its path; graphics and sounds are
    // asked for through their whole entry.
    if (!assetEntry) {
        loader = services_.loadUtil->loadBinaryFile(onComplete, onError, relativePath, folder);
    } else if (kind == FileKind::graphics) {
        loader = services_.loadUtil->parseAndLoadGraphicsAsset(*assetEntry, onComplete, onError, folder);
    } else {
        loader = services_.loadUtil->parseAndLoadSoundAsset(*assetEntry, onComplete, onError, folder);
    }
    loaders_.push_back(std::move(loader));
}

void GameFileLoadUtil::take(const Bytes& bytes, const std::string& localFile, const std::string& relativePath,
                            int errorId, FileKind kind, const Delivery& deliver, bool stored) {
    // Stored graphics are tested again at each load, so a copy damaged since it was saved is
    // caught before a view gets it.
    if (kind == FileKind::graphics) {
        if (pf::core::Status bundle = readsAsBundle(bytes); !bundle) {
            // Never handed on and never kept: the next start fetches the file again.
            if (stored) {
                removeStored(localFile);
            }
            fail(errorId, "ioError", -1,
                 relativePath + " is not a bundle that can be read: " + bundle.error());
            return;
        }
    }
    if (kind != FileKind::definition) {
        if (!stored) {
            // Saving precedes delivery because the receiver may end the game and this object with
            // it; no member is used after deliver() on this path.
            save(localFile, bytes);
        }
        deliver(bytes);
        return;
    }
    // The definition is kept only once its reader has accepted it.
    const pf::core::LivenessToken alive = guard_.token();
    // The reader may start the asset loads, or destroy this object, inside this call, so the token
    // is tested before any member is used again.
    const bool accepted = deliver(bytes);
    if (!alive) {
        return;  // the game went while it read its files
    }
    // Two of the four cases change storage: a refused stored copy is removed and an accepted
    // fetched one is saved. An accepted stored copy stays, and a refused fetched one was never
    // written. A refusal does not go through fail(), so `failed` stays silent about it.
    if (!accepted && stored) {
        removeStored(localFile);
    } else if (accepted && !stored) {
        save(localFile, bytes);
    }
}

void GameFileLoadUtil::save(const std::string& localFile, const Bytes& bytes) {
    const std::string_view data(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    if (pf::core::Status saved = services_.fileUtil->saveBinaryFileAtLocation(localFile, data); !saved) {
        // The game can still be played from the fetched bytes; it is fetched again next time.
        DebugConsole::getInstance().warn("GameFileLoadUtil: " + localFile + " not stored: " + saved.error());
    }
}

void GameFileLoadUtil::removeStored(const std::string& localFile) {
    if (pf::core::Status removed = services_.fileUtil->removeLoadedFolder(localFile); !removed) {
        DebugConsole::getInstance().warn("GameFileLoadUtil: " + localFile +
                                         " not removed: " + removed.error());
    }
}

// Listeners are removed while the loader is surely alive, as the erase may release its last owner.
// Callers must not touch the loader after this.
void GameFileLoadUtil::forget(UrlLoader& loader) {
    services_.loadUtil->removeEventListeners(loader);
    std::erase_if(loaders_,
                  [&loader](const std::shared_ptr<UrlLoader>& held) { return held.get() == &loader; });
}

void GameFileLoadUtil::fail(int errorId, const std::string& requestType, int platformErrorId,
                            const std::string& info) {
    if (failed_) {
        return;
    }
    // Set before the loaders are closed and the handlers run, so that a second failure arriving
    // meanwhile returns at the top. With three downloads running, the first to fail closes the
    // other two, and one alert and one signal result.
    failed_ = true;
    DebugConsole::getInstance().error("GameFileLoadUtil: " + std::to_string(errorId) + " " + info);
    // The game cannot finish now: the fetches still under way are of no use.
    for (const std::shared_ptr<UrlLoader>& loader : loaders_) {
        services_.loadUtil->removeEventListeners(*loader);
        loader->close();
    }
    loaders_.clear();
    if (services_.errorHandler) {
        services_.errorHandler->handleError(true, false, errorId, requestType, -1, -1, "",
                                            std::to_string(platformErrorId), IErrorHandler::RetryCallback());
    }
    // Dispatched last, since a listener may destroy this object in answer.
    failed.dispatch(errorId);
}

}  // namespace velloran
