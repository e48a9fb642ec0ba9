/*
 * Downloads one game's files through a chain of guarded callbacks. preloadGame checks the names
 * and clears the old folder, onDefinition checks and saves the definition, fetchAssets requests
 * the listed files together, and onAsset saves them as they arrive until the count reaches the
 * total. loaders_ holds the requests under way, and each reply takes its own loader out before its
 * result is judged. Both endings, complete and fail, set ended_ before they release the remaining
 * loaders and announce the outcome, so a failure reported after that is dropped.
 */
#include "main/GamePreloader.h"

#include <algorithm>
#include <utility>

#include "common/DebugConsole.h"
#include "common/GameConfig.h"
#include "common/GameData.h"
#include "common/GameFolders.h"
#include "common/IFileUtil.h"
#include "common/InstanceManager.h"
#include "common/SlotSignals.h"
#include "common/loader/DynamicGraphicsLoader.h"
#include "common/loader/DynamicSoundLoader.h"
#include "common/loader/ILoadUtil.h"
#include "common/loader/UrlLoader.h"
#include "common/loader/VLUrlLoader.h"
#include "error/AlertPresenter.h"
#include "error/ErrorIds.h"
#include "error/IErrorHandler.h"
#include "games/dynamicgame/DynamicConfig.h"
#include "games/dynamicgame/GameFileLoadUtil.h"
#include "games/dynamicgame/IGameLoadUtil.h"
#include "main/StoredGames.h"
#include "platform/core/Clock.h"
#include "platform/json/Fields.h"
#include "platform/runtime/Runtime.h"

namespace velloran {

namespace {

// The definition's bytes for its reader, read once; the assets it lists answer at once without
// bytes (the reader passes asset bytes on unread), so every check of the definition runs.
class HeldDefinition : public IGameLoadUtil {
public:
    explicit HeldDefinition(Bytes bytes) : bytes_(std::move(bytes)) {}
    void init(std::shared_ptr<GameData>, bool) override {}
    // Answers inside the call, which is why checkDefinition can read the verdict as soon as load
    // returns.
    void loadConfig(ConfigCallback callback, const std::string&) override { callback(bytes_); }
    void parseAndLoadGraphicAssets(const pf::json::Value& assets, GraphicCallback callback) override {
        for (const pf::json::Value& entry : assets) {
            callback(nullptr, pf::json::getString(entry, "type"), pf::json::getString(entry, "name"));
        }
    }
    void parseAndLoadSoundAssets(const pf::json::Value& assets, SoundCallback callback) override {
        for (const pf::json::Value& entry : assets) {
            callback(nullptr, pf::json::getString(entry, "name"));
        }
    }
    void destroy() override {}

private:
    Bytes bytes_;
};

void showFailureAlert() {
    // Held by nobody: the alert comes also when the download is long gone.
    pf::runtime::Runtime::instance().runWhenActive([] {
        AlertPresenter::current().show(AlertSpec{.title = "Game download failed",
                                                 .text = "Please try to download the game again",
                                                 .buttons = {AlertButton{.label = "OK", .action = {}}}});
    });
}

}  // namespace

// The services and settings are read once, here; a later change to GameConfig does not reach a
// preloader that already exists.
GamePreloader::GamePreloader(std::shared_ptr<GameData> gameData)
    : GamePreloader(std::move(gameData), Services{
                                             .fileUtil = InstanceManager::fileUtil(),
                                             .loadUtil = InstanceManager::loadUtil(),
                                             .errorHandler = InstanceManager::errorHandler(),
                                             .configFileName = GameConfig::getInstance().configFileName(),
                                             .useEncryption = GameConfig::getInstance().useEncryption,
                                             .configKey = GameConfig::getInstance().configKey,
                                             .maxGameBytes = MAX_GAME_BYTES,
                                         }) {}

GamePreloader::GamePreloader(std::shared_ptr<GameData> gameData, Services services)
    : gameData_(std::move(gameData)), services_(std::move(services)) {}

GamePreloader::~GamePreloader() {
    // Revoked before the loaders are closed, so that no guarded callback can run into a
    // half-destroyed object.
    guard_.revoke();
    release();
}

int GamePreloader::errorIdOf(Kind kind) {
    switch (kind) {
        case Kind::graphics:
            return ErrorIds::GAME_PRELOAD_GRAPHICS;
        case Kind::sound:
            return ErrorIds::GAME_PRELOAD_SOUND;
        case Kind::definition:
            break;
    }
    return ErrorIds::GAME_PRELOAD_CONFIG;
}

void GamePreloader::preloadGame() {
    // started_ is never reset, so a second call does nothing, even after a failure; another try
    // needs a new preloader.
    if (started_) {
        return;
    }
    started_ = true;
    if (!gameData_) {
        return failLater(ErrorIds::GAME_PRELOAD_CONFIG, "no game to download");
    }
    const std::string& id = gameData_->name();
    pf::core::Result<std::string> folder = GameFolders::gameFolder(id);
    if (!folder) {
        return failLater(ErrorIds::GAME_PRELOAD_CONFIG, folder.error());
    }
    // Only the check matters here: onDefinition later takes the same path with value() and relies
    // on this having succeeded.
    if (pf::core::Result<std::string> file = GameFolders::gameFile(id, services_.configFileName); !file) {
        return failLater(ErrorIds::GAME_PRELOAD_CONFIG, file.error());
    }
    // The version goes into the folder reference of each request, and later code dereferences it
    // without asking again, so a missing or unusable one must stop the download here.
    if (!gameData_->currentVersion() || !GameFolders::isFolderName(*gameData_->currentVersion())) {
        return failLater(ErrorIds::GAME_PRELOAD_CONFIG, "no version of " + id + " that can be fetched");
    }
    // Set only after the id, file name and version have passed. fail removes folder_ when it is
    // not empty, so a refusal above deletes nothing.
    folder_ = folder.value();
    // Whatever an earlier version or an unfinished download left goes first.
    if (services_.fileUtil->exists(folder_)) {
        if (pf::core::Status removed = services_.fileUtil->removeLoadedFolder(folder_); !removed) {
            return failLater(ErrorIds::GAME_PRELOAD_CONFIG,
                             "the stale copy cannot be removed: " + removed.error());
        }
    }
    const GameFolderRef ref{id, *gameData_->currentVersion()};
    loaders_.push_back(services_.loadUtil->loadBinaryFile(
        guard_.whileAlive([this](UrlLoader& loader) { onDefinition(loader); }),
        guard_.whileAlive([this](UrlLoader& loader, const LoaderError& error) {
            // The loader that reported leaves the list first, so the release inside fail closes
            // only the others.
            forget(loader);
            fail(ErrorIds::GAME_PRELOAD_CONFIG, error.type, error.errorId, error.text);
        }),
        services_.configFileName, ref));
}

pf::core::Result<pf::json::Value> GamePreloader::checkDefinition(const std::string& bytes) const {
    using R = pf::core::Result<pf::json::Value>;
    // A throwaway reader is run over the bytes in memory, with its own error reporting off, so
    // that a refusal comes back as text for fail to report once.
    auto config = DynamicConfig::create(DynamicConfig::Setup{
        .loader = std::make_shared<HeldDefinition>(
            std::make_shared<const std::vector<uint8_t>>(bytes.begin(), bytes.end())),
        .configFileName = services_.configFileName,
        .useEncryption = services_.useEncryption,
        .configKey = services_.configKey,
        .engines = {},
        .reportErrors = false,
        .random = nullptr,
    });
    std::string faults;
    // Connected before load, because the refusal is raised while load runs. Several lines are
    // joined into one text: "a" and "b" become "a; b".
    config->refused.add([&faults](const std::vector<std::string>& lines) {
        for (const std::string& line : lines) {
            faults += (faults.empty() ? "" : "; ") + line;
        }
    });
    config->load(gameData_, true);
    // Built before destroy(), so the result does not depend on what the reader keeps afterwards. A
    // reader that neither finished nor named a fault still counts as a failure.
    R verdict = config->isLoaded() && config->definition()
                    ? R(*config->definition())
                    : R::failure(faults.empty() ? "the definition was not read to its end" : faults);
    config->destroy();
    return verdict;
}

void GamePreloader::onDefinition(UrlLoader& loader) {
    // Copied out first: forget may drop the last reference to the loader, which must not be
    // touched after it.
    const std::string bytes = loader.data();
    forget(loader);
    pf::core::Result<pf::json::Value> definition = checkDefinition(bytes);
    if (!definition) {
        return fail(ErrorIds::GAME_PRELOAD_CONFIG, "definitionRefused", -1,
                    "definition refused: " + definition.error());
    }
    const std::string file = GameFolders::gameFile(gameData_->name(), services_.configFileName).value();
    if (pf::core::Status saved = services_.fileUtil->saveBinaryFileAtLocation(file, bytes); !saved) {
        return fail(ErrorIds::GAME_PRELOAD_CONFIG, "ioError", -1, saved.error());
    }
    // The definition counts towards the size cap too; onAsset adds each asset to this figure.
    totalBytes_ = bytes.size();
    SlotSignals::preloadProgress.dispatch(gameData_, DEFINITION_PROGRESS);
    // Listeners run inside the dispatch, so the state is looked at again before any asset is
    // requested.
    if (ended_) {
        return;
    }
    fetchAssets(definition.value());
}

void GamePreloader::fetchAssets(const pf::json::Value& definition) {
    const pf::json::Value* graphics = pf::json::find(definition, "graphicsAssets");
    const pf::json::Value* sounds = pf::json::find(definition, "soundAssets");
    // Fixed before the first request, since onAsset compares its count with it. A list that is
    // absent counts as 0: 3 graphics and no sound list give 3.
    totalAssets_ = (graphics ? graphics->size() : 0) + (sounds ? sounds->size() : 0);
    loadedAssets_ = 0;
    // With nothing to fetch no reply would ever come to finish the download, so it is completed
    // here.
    if (totalAssets_ == 0) {
        return complete();
    }
    for (const auto& [list, kind] : {std::pair{graphics, Kind::graphics}, std::pair{sounds, Kind::sound}}) {
        if (!list) continue;
        for (const pf::json::Value& entry : *list) {
            // A request that fails within its own call ends the download at once; the entries
            // after it are then not requested.
            if (ended_) return;
            fetchAsset(entry, kind);
        }
    }
}

void GamePreloader::fetchAsset(const pf::json::Value& entry, Kind kind) {
    const std::string url = pf::json::getString(entry, "url");
    // The reader has checked the url already; the local path is made only through the check again.
    if (pf::core::Result<std::string> local = GameFolders::gameFile(gameData_->name(), url); !local) {
        // Because the failure comes on a later turn, fetchAssets still requests the entries after
        // this one, and fail then abandons them. The count cannot reach the total without this
        // asset, so complete does not run first.
        return failLater(errorIdOf(kind), local.error());
    }
    const GameFolderRef ref{gameData_->name(), *gameData_->currentVersion()};
    // The url is captured by value, because the definition that holds the entry is gone by the
    // time a later reply arrives.
    auto onComplete = guard_.whileAlive([this, kind, url](UrlLoader& loader) { onAsset(loader, kind, url); });
    auto onError = guard_.whileAlive([this, kind](UrlLoader& loader, const LoaderError& error) {
        forget(loader);
        fail(errorIdOf(kind), error.type, error.errorId, error.text);
    });
    if (kind == Kind::graphics) {
        loaders_.push_back(services_.loadUtil->parseAndLoadGraphicsAsset(entry, onComplete, onError, ref));
    } else {
        loaders_.push_back(services_.loadUtil->parseAndLoadSoundAsset(entry, onComplete, onError, ref));
    }
}

void GamePreloader::onAsset(UrlLoader& loader, Kind kind, const std::string& url) {
    const std::string bytes = loader.data();
    forget(loader);
    if (ended_) {
        return;
    }
    totalBytes_ += bytes.size();
    // Checked before saving, so the file that passes the cap is never written. A total equal to
    // the cap is accepted: with a cap of 1000 bytes, 1000 passes and 1001 fails.
    if (totalBytes_ > services_.maxGameBytes) {
        return fail(errorIdOf(kind), "ioError", -1,
                    "with " + url + " the game's files hold " + std::to_string(totalBytes_) +
                        " bytes, more than the cap of " + std::to_string(services_.maxGameBytes));
    }
    if (kind == Kind::graphics) {
        if (pf::core::Status bundle = GameFileLoadUtil::readsAsBundle(
                std::make_shared<const std::vector<uint8_t>>(bytes.begin(), bytes.end()));
            !bundle) {
            return fail(errorIdOf(kind), "ioError", -1,
                        url + " is not a bundle that can be read: " + bundle.error());
        }
    }
    // value() relies on fetchAsset having checked the same id and url before the request was made.
    const std::string local = GameFolders::gameFile(gameData_->name(), url).value();
    if (pf::core::Status saved = services_.fileUtil->saveBinaryFileAtLocation(local, bytes); !saved) {
        return fail(errorIdOf(kind), "ioError", -1, saved.error());
    }
    ++loadedAssets_;
    if (loadedAssets_ == totalAssets_) {
        return complete();
    }
    DebugConsole::getInstance().debug("GamePreloader: " + gameData_->name() + " " +
                                      std::to_string(loadedAssets_) + " of " + std::to_string(totalAssets_) +
                                      " assets stored");
    // With 4 assets, the second one stored gives 0.1 + 2 / 4 x 0.9 = 0.55. Without the casts the
    // integer division would give 0 until the end.
    SlotSignals::preloadProgress.dispatch(
        gameData_, DEFINITION_PROGRESS + static_cast<double>(loadedAssets_) /
                                             static_cast<double>(totalAssets_) * ASSETS_PROGRESS);
}

void GamePreloader::complete() {
    const std::optional<std::string> before = gameData_->loadedVersion();
    // Set before recording, because record is handed the game data itself. If the write fails the
    // former version is put back, and ended_ is still false so that fail takes effect.
    gameData_->setLoadedVersion(gameData_->currentVersion());
    if (pf::core::Status recorded = StoredGames::record(*services_.fileUtil, *gameData_); !recorded) {
        gameData_->setLoadedVersion(before);
        return fail(ErrorIds::GAME_PRELOAD_CONFIG, "ioError", -1,
                    std::string(StoredGames::FILE_NAME) + " not written: " + recorded.error());
    }
    ended_ = true;
    release();
    DebugConsole::getInstance().debug("GamePreloader: " + gameData_->name() + " " +
                                      gameData_->currentVersion().value_or("") + " stored");
    SlotSignals::preloadGameComplete.dispatch(gameData_);
    end();
}

void GamePreloader::fail(int errorId, const std::string& requestType, int platformErrorId,
                         const std::string& why) {
    // Assets load side by side, so several may fail; the first failure decides the error id and
    // later ones are ignored.
    if (ended_) {
        return;
    }
    ended_ = true;
    // Comes before the folder is removed, so that no reply still under way can save a file into it
    // afterwards.
    release();
    // The game data is null when preloadGame was started without a game; the failure is then
    // announced with an empty id.
    const std::string id = gameData_ ? gameData_->name() : std::string();
    DebugConsole::getInstance().error("GamePreloader: download of " + id + " failed, " +
                                      std::to_string(errorId) + " " + requestType + ": " + why);
    // Nothing of a failed download is left for a later start to trust.
    if (!folder_.empty()) {
        if (pf::core::Status removed = services_.fileUtil->removeLoadedFolder(folder_); !removed) {
            DebugConsole::getInstance().warn("GamePreloader: " + folder_ +
                                             " not removed: " + removed.error());
        }
    }
    if (services_.errorHandler) {
        services_.errorHandler->handleError(false, false, errorId, requestType, -1, -1, "",
                                            std::to_string(platformErrorId), IErrorHandler::RetryCallback());
    }
    showFailureAlert();
    SlotSignals::preloadGameFailed.dispatch(id);
    end();
}

void GamePreloader::failLater(int errorId, const std::string& why) {
    // A delay of 0 still leaves the current call first. If the preloader is destroyed before that
    // turn, the guard drops the failure and nothing is announced.
    pf::core::Clock::runtime().schedule(
        0, guard_.whileAlive([this, errorId, why] { fail(errorId, "ioError", -1, why); }));
}

void GamePreloader::forget(UrlLoader& loader) {
    services_.loadUtil->removeEventListeners(loader);
    // Matched by address. This may destroy the loader, so callers must not use their reference
    // after the call.
    std::erase_if(loaders_,
                  [&loader](const std::shared_ptr<UrlLoader>& held) { return held.get() == &loader; });
}

void GamePreloader::release() {
    for (const std::shared_ptr<UrlLoader>& loader : loaders_) {
        // Listeners go before close(), so closing cannot report back as a failure. A second
        // release finds the list empty and does nothing.
        services_.loadUtil->removeEventListeners(*loader);
        loader->close();
    }
    loaders_.clear();
}

void GamePreloader::end() {
    // Moved into a local so that the callback runs at most once and stays alive while it runs,
    // even if it assigns onEnded anew. The member is cleared explicitly because a moved-from
    // std::function has no guaranteed state.
    if (std::function<void()> ended = std::move(onEnded)) {
        onEnded = nullptr;
        ended();
    }
}

}  // namespace velloran
