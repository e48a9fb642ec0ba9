#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/UpstartSignal.h"
#include "common/map/StringClassMap.h"
#include "platform/core/Connection.h"
#include "platform/core/Signal.h"
#include "platform/json/Json.h"

namespace velloran {

class GameData;
class SlotMachine;

// The single holder of the game server's configuration. It fetches /gameConfig, spreads its
// values into the shared tables (bet amounts, server clock offset, promotions, XP table), keeps
// the store's products, the game selector's badge lists and two feature switches, points the file
// store and the content loader at their places, and builds the game catalogue: which games this
// build can play, in which version, and which of them are stored on the device already.
//
// One instance for the run (getInstance()); it also keeps a few values of the running login that
// other components leave with it.
class GameConfig {
public:
    // Fails with "Singleton can only be accessed through GameConfig.getInstance()" when the
    // instance exists already.
    GameConfig();
    ~GameConfig();
    GameConfig(const GameConfig&) = delete;
    GameConfig& operator=(const GameConfig&) = delete;

    static GameConfig& getInstance();
    // Tests only: drops the instance (and the listeners of configLoaded, and its dispatched state).
    static void resetInstance();

    // Rebuilt from ClientConfig::serverUrl + "/gameConfig".
    void updateEndpointUrl();
    const std::string& url() const { return url_; }

    // GET /gameConfig, fatal (NR_CONFIG); the answer rebuilds the catalogue and the shared tables.
    void load();
    // GET /gameConfig, fatal (NR_CONFIG_UPDATE); the answer moves only the server clock offset,
    // then configUpdated is dispatched.
    void updateValues();

    // The answer handlers of load() and updateValues().
    void loadComplete(const pf::json::Value& answer);
    void updateComplete(const pf::json::Value& answer);

    std::string getCurrentGame() const { return currentGame_; }
    std::shared_ptr<GameData> getGameData(const std::string& id) const;
    bool gamesContains(const std::string& id) const;

    // Empties the values of the running login before a reload; the environment name stays.
    void reset();

    // "config.bin" while game definitions are enciphered, else "config.json".
    std::string configFileName() const { return useEncryption ? "config.bin" : "config.json"; }

    // The built-in games by id, in catalogue order. The title classes register their factories
    // (registerGameClass) when their subsystem is linked in; an id without one is not contained.
    static const std::vector<std::string>& builtInGameIds();
    static const StringClassMap<SlotMachine>& GAME_CLASSES();
    static void registerGameClass(const std::string& id, StringClassMap<SlotMachine>::Factory factory);

    // Dispatched each time a /gameConfig answer of load() has been applied: the boot graph's
    // configLoaded itself. The player record listens to it for the whole run.
    inline static UpstartSignal& configLoaded = UpstartSignals::configLoaded;

    // The playable catalogue in the answer's order, and the games whose files are present.
    std::vector<std::shared_ptr<GameData>> games;
    std::vector<std::shared_ptr<GameData>> loadedGames;
    pf::json::Value products;  // null until loaded
    std::vector<std::string> hotGames;
    std::vector<std::string> newGames;
    std::vector<std::string> backGames;
    bool enableAdjust = false;
    bool enableBranch = false;
    bool loaded = false;

    bool useEncryption = true;
    // The key of enciphered game definitions (a deployment secret, never logged).
    std::string configKey;

    std::optional<std::string> appId;
    std::optional<std::string> environment;
    std::optional<std::string> startGame;
    std::optional<std::string> testGroup;
    bool newPlayer = false;
    double daysSinceLastActivity = 0;
    bool connectedWithFacebook = false;
    double connectedWithFacebookBonus;  // NaN until the social connect flow sets it

    // The raw answer of the last /gameConfig; null until one arrived or after reset().
    pf::json::Value raw;

private:
    void applySharedValues(const pf::json::Value& answer);
    void setUpStorage(const pf::json::Value& answer);
    pf::json::Value readStoredGames() const;
    void buildCatalogue(const pf::json::Value& answer, const pf::json::Value& storedGames);

    std::string url_;
    std::string currentGame_;
    pf::core::ConnectionSet connections_;

    inline static std::unique_ptr<GameConfig> instance_;
    inline static bool constructing_ = false;
};

}  // namespace velloran
