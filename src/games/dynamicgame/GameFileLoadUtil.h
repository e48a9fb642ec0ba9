#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "games/dynamicgame/IGameLoadUtil.h"
#include "platform/core/LivenessGuard.h"
#include "platform/core/Result.h"
#include "platform/core/Signal.h"

namespace velloran {

class IErrorHandler;
class IFileUtil;
class ILoadUtil;
class UrlLoader;
struct LoaderError;

// The files of one downloaded game: each is read from the game's folder in storage,
// "dynamic_resources/games/" + game id, when it is there and no reload is asked for, and fetched
// from the game version's folder on the content server otherwise, then saved under the same
// relative path. Stored files call back inside the call; fetched ones call back from their
// downloads' completions, in the order they end.
//
// Nothing is kept that has not been read and accepted: a graphics file, stored or fetched, is
// handed on only when it reads whole as a bundle, and a fetched definition is stored only once
// its reader has accepted it. A graphics file that does not read fails the load (6002) and its
// stored copy, like a stored definition the reader refused, is removed, so that the next start
// fetches it again.
//
// The game id and every file name or asset `url` must be one confined path below the game's
// folder: a refused one is never read, written or fetched. A file that cannot be had is reported
// as a fatal game-loading error without retry (6001 definition, 6002 graphics, 6003 sound) and
// never calls back; the first such failure also abandons the fetches still running, so one game
// shows one alert, and `failed` tells the game's owner that the load will not finish.
//
// Owned by the game's definition reader; destroy() abandons every fetch still under way.
class GameFileLoadUtil : public IGameLoadUtil {
public:
    struct Services {
        std::shared_ptr<IFileUtil> fileUtil;
        std::shared_ptr<ILoadUtil> loadUtil;
        std::shared_ptr<IErrorHandler> errorHandler;
    };

    // The file store, content loader and error funnel of InstanceManager.
    GameFileLoadUtil();
    explicit GameFileLoadUtil(Services services);
    ~GameFileLoadUtil() override;

    void init(std::shared_ptr<GameData> gameData, bool reload) override;
    void loadConfig(ConfigCallback callback, const std::string& fileName) override;
    void parseAndLoadGraphicAssets(const pf::json::Value& assets, GraphicCallback callback) override;
    void parseAndLoadSoundAssets(const pf::json::Value& assets, SoundCallback callback) override;
    void destroy() override;

    // Once, with the error id, when a file cannot be had.
    pf::core::Signal<int> failed;

    // Whether a graphics file is a bundle that reads whole, every page decoded; the game download
    // holds what it fetches to the same test.
    static pf::core::Status readsAsBundle(const Bytes& bytes);

private:
    enum class FileKind { definition, graphics, sound };
    // Hands the bytes on; true when they were accepted.
    using Delivery = std::function<bool(Bytes)>;

    void loadAssets(const pf::json::Value& assets, int errorId, FileKind kind,
                    const std::function<Delivery(const pf::json::Value&)>& deliveryFor);
    // Reads the stored file or fetches it; `deliver` gets its bytes, or nothing on failure.
    void loadFile(const std::string& relativePath, int errorId, const pf::json::Value* assetEntry,
                  FileKind kind, Delivery deliver);
    // The bytes of a file, read from storage (`stored`) or fetched: checked, handed on, and kept
    // or removed as the file turns out.
    void take(const Bytes& bytes, const std::string& localFile, const std::string& relativePath, int errorId,
              FileKind kind, const Delivery& deliver, bool stored);
    void save(const std::string& localFile, const Bytes& bytes);
    void removeStored(const std::string& localFile);
    void fail(int errorId, const std::string& requestType, int platformErrorId, const std::string& info);
    void forget(UrlLoader& loader);

    Services services_;
    std::shared_ptr<GameData> gameData_;
    bool reload_ = false;
    bool failed_ = false;
    std::vector<std::shared_ptr<UrlLoader>> loaders_;  // fetches under way
    pf::core::LivenessGuard guard_;
};

}  // namespace velloran
