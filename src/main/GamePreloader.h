#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/LivenessGuard.h"
#include "platform/json/Json.h"

namespace velloran {

class GameData;
class IErrorHandler;
class IFileUtil;
class ILoadUtil;
class UrlLoader;
struct LoaderError;

// Downloads one downloadable game whole before it is first played: its definition file, then
// every graphics and sound asset the definition lists (all at once), into the game's folder in
// storage ("dynamic_resources/games/" + id), and on success records the stored version in
// "games.json". Progress goes out as SlotSignals::preloadProgress: 0.1 once the definition is
// accepted, then 0.1 + 0.9 x stored / all after each stored asset but the last (never 1).
//
// A download ends with exactly one of SlotSignals::preloadGameComplete and preloadGameFailed.
// Nothing is trusted that was not read and accepted: the definition must pass the definition
// reader (the same verdict as the content tool's check), a graphics file must read whole as a
// bundle, every path made from the catalogue or the definition passes the storage layer's
// confinement check, every file is held to its kind's byte cap and the content time-out by the
// content loader, and the game's files together to MAX_GAME_BYTES. Any failure (a refused path, a
// reply that is not 2xx, a transfer that fails or stalls, a refused file, a cap passed) stops the
// download: error 6005 (definition), 6006 (graphics) or 6007 (sound) goes to the error funnel as
// not fatal, the files already saved are removed with the game's folder, "games.json" is left as
// it was, and once the app is in the foreground the player sees "Game download failed".
//
// One preloader serves one download; its owner keeps it until `onEnded` has run (GameDownloads).
// Fetches still under way when it ends or goes are abandoned.
class GamePreloader {
public:
    // The files of one game together; a real game's art and sounds stay far below it.
    static constexpr uint64_t MAX_GAME_BYTES = 256ull << 20;
    // The progress once the definition has been stored, and the share the assets fill.
    static constexpr double DEFINITION_PROGRESS = 0.1;
    static constexpr double ASSETS_PROGRESS = 0.9;

    struct Services {
        std::shared_ptr<IFileUtil> fileUtil;
        std::shared_ptr<ILoadUtil> loadUtil;
        std::shared_ptr<IErrorHandler> errorHandler;
        std::string configFileName = "config.bin";
        bool useEncryption = true;
        // The game-definition key (a deployment secret, never logged).
        std::string configKey;
        uint64_t maxGameBytes = MAX_GAME_BYTES;
    };

    // The file store, content loader and error funnel of InstanceManager, and the definition file
    // name, cipher switch and key of GameConfig.
    explicit GamePreloader(std::shared_ptr<GameData> gameData);
    GamePreloader(std::shared_ptr<GameData> gameData, Services services);
    ~GamePreloader();
    GamePreloader(const GamePreloader&) = delete;
    GamePreloader& operator=(const GamePreloader&) = delete;

    // Starts the download; every outcome is announced later, never inside the call.
    void preloadGame();

    // Runs once, right after the completion or failure was announced; the owner may drop the
    // preloader from a later turn of the loop.
    std::function<void()> onEnded;

    const std::shared_ptr<GameData>& gameData() const { return gameData_; }
    bool hasEnded() const { return ended_; }

private:
    enum class Kind { definition, graphics, sound };

    void onDefinition(UrlLoader& loader);
    void fetchAssets(const pf::json::Value& definition);
    void fetchAsset(const pf::json::Value& entry, Kind kind);
    void onAsset(UrlLoader& loader, Kind kind, const std::string& url);
    void complete();
    void fail(int errorId, const std::string& requestType, int platformErrorId, const std::string& why);
    // fail() on a later turn of the runtime clock, for faults found inside preloadGame().
    void failLater(int errorId, const std::string& why);
    void forget(UrlLoader& loader);
    void release();
    void end();
    // The reader's verdict on the definition: its parsed object, or the faults.
    pf::core::Result<pf::json::Value> checkDefinition(const std::string& bytes) const;
    static int errorIdOf(Kind kind);

    std::shared_ptr<GameData> gameData_;
    Services services_;
    std::string folder_;
    std::vector<std::shared_ptr<UrlLoader>> loaders_;
    std::size_t totalAssets_ = 0;
    std::size_t loadedAssets_ = 0;
    uint64_t totalBytes_ = 0;
    bool started_ = false;
    bool ended_ = false;
    pf::core::LivenessGuard guard_;
};

}  // namespace velloran
