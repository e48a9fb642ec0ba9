#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "games/common/slotmachineconfig/DefinitionConfig.h"
#include "games/common/slotmachineconfig/DefinitionFaults.h"
#include "games/dynamicgame/IGameLoadUtil.h"
#include "platform/core/LivenessGuard.h"
#include "platform/core/Signal.h"
#include "platform/json/Json.h"

namespace pf::core {
class Random;
}

namespace velloran {

class DefinitionReading;
class GameData;
class SlotMachine;
class StringSymbolDataMap;

// The definition of a downloaded slot game, read from its definition file ("config.bin", DES-ECB
// under the deployment's game-definition key, or plain "config.json"), and the ISlotMachineConfig
// its engine plays from.
//
// When the file arrives it is deciphered, parsed and read whole into the definition record
// (SlotMachineDefinition) and the game's parts: every section becomes the records
// the engine and the features use, and every rule the file must keep is checked on the way (the
// engine it names, the required sections, symbol names, indices and kinds, asset ids, bundles,
// multiplier sets, rules and scatters that name symbols and pay no negative factor, timings and
// sizes within the bounds below, feature parameters, asset urls that must stay inside the game's
// folder, and the outcome checks of DefinitionChecks on the tables as the engine will evaluate
// them). A definition with any fault is refused: every fault found goes to the error funnel as one
// game-loading error, `refused` is sent with them, no engine is made, no asset is asked for and
// `loaded` never comes, so nothing half built is handed on. A definition that holds gets its engine, then the
// graphics and sound assets are asked for; when the last one has arrived the sounds get their bytes and
// `loaded` is sent. With every file stored all of it happens inside load().
//
// Owned by the downloaded-game shell, made with create() (the loader's call-backs hold a liveness
// token, so a config destroyed mid-download ignores late files). The engine holds the config too;
// destroy() breaks that cycle. Getters return the same object on every call.
class DynamicConfig : public DefinitionConfig, public std::enable_shared_from_this<DynamicConfig> {
public:
    // Makes the engine a definition names, given the game id and this config.
    using EngineMaker = std::function<std::shared_ptr<SlotMachine>(const std::string& gameId,
                                                                   std::shared_ptr<DynamicConfig> config)>;

    static constexpr const char* OLD_SCHOOL_ENGINE = "OldSchoolEngine";
    static constexpr const char* OLD_SCHOOL_FIVE_REEL_ENGINE = "OldSchoolFiveReelEngine";

    // Bounds past which a definition is refused; no real game comes near them.
    static constexpr std::size_t kMaxFileBytes = 4u << 20;
    static constexpr std::size_t kMaxSymbols = 64;
    static constexpr std::size_t kMaxAssets = 1000;
    static constexpr std::size_t kMaxBundles = 64;
    static constexpr std::size_t kMaxSounds = 1000;
    static constexpr std::size_t kMaxFeatures = 64;
    static constexpr std::size_t kMaxWinActions = 100;
    static constexpr std::size_t kMaxLabels = 1000;
    static constexpr std::size_t kMaxListEntries = 10000;  // any other list
    // The pages of all the game's bundles together, at the size their headers state: as many
    // pixels as one bundle may hold (one page of the largest size, 256 MiB decoded), so that a
    // game of many bundles cannot hold more in memory than the largest single one.
    static constexpr uint64_t kMaxGamePixels = 8192ull * 8192ull;
    // Bounds of timings and sizes, refused past them when the file is read (the sample games and
    // the built-in title stay far inside: spins of 2 s, bounces of 0.15 s and 6 px, 20 strip
    // symbols a second, win displays of 10 s, art of 760 px).
    static constexpr double kMaxSpinSeconds = 60;      // each reel's spin duration (above 0)
    static constexpr double kMaxBounceSeconds = 5;     // "bounceTime"
    static constexpr double kMaxShowSeconds = 60;      // win displays, delays, dances, reveals
    static constexpr double kMaxIdleSeconds = 3600;    // the wait before the idle dance
    static constexpr double kMaxSpinLength = 200;      // "minSpinLength", strip symbols a second
    static constexpr double kMaxBounceLength = 1000;   // "bounceLength", pixels
    static constexpr double kMaxDanceDistance = 1000;  // reel dances, pixels either way
    static constexpr double kMaxArtSize = 10000;       // widths and heights of art (above 0)
    static constexpr double kMaxArtOffset = 100000;    // positions and offsets, either way

    struct Setup {
        std::shared_ptr<IGameLoadUtil> loader;
        std::string configFileName = "config.bin";
        bool useEncryption = true;
        // The game-definition key: 24 Base64 characters whose text is the 16 hex digits of a DES key.
        std::string configKey;
        // By engine name; a known name without a maker reads the definition but makes no engine.
        std::map<std::string, EngineMaker> engines;
        // Report a refusal through the error funnel (InstanceManager::errorHandler()).
        bool reportErrors = true;
        // Null: pf::core::Random::instance() (the spin-duration draw).
        pf::core::Random* random = nullptr;
    };

    static std::shared_ptr<DynamicConfig> create(Setup setup);
    ~DynamicConfig() override;

    // Starts the whole load; with every file stored it finishes (loaded or refused) inside the call.
    void load(std::shared_ptr<GameData> gameData, bool reload = false);

    // Once, when every section is read and checked.
    pf::core::Signal<> loaded;
    // Once, when the definition is refused; the faults, one per line.
    pf::core::Signal<const std::vector<std::string>&> refused;

    // Made when the file is parsed; null before, for a refused file, or without a maker.
    const std::shared_ptr<SlotMachine>& engine() const { return engine_; }
    // The number of reels the named engine runs (3 or 5); 0 before the file is parsed.
    std::size_t reelCount() const { return reelCount_; }
    // Bet amounts in coins not offered while the game is shown.
    const std::vector<double>& disabledBetLevels() const { return disabledBetLevels_; }
    bool isLoaded() const { return isLoaded_; }
    bool isRefused() const { return !faults_.empty(); }
    const DefinitionFaults& faults() const { return faults_; }
    // The parsed file; null before it arrives.
    const std::shared_ptr<const pf::json::Value>& definition() const { return json_; }
    // The bytes of a sound asset by name; null when absent.
    std::shared_ptr<const std::vector<uint8_t>> soundBytes(const std::string& name) const;

    void destroy() override;

private:
    explicit DynamicConfig(Setup setup);

    void parse(const IGameLoadUtil::Bytes& bytes);
    void onGraphic(const IGameLoadUtil::Bytes& bytes, const std::string& type, const std::string& name);
    void onSound(const IGameLoadUtil::Bytes& bytes, const std::string& name);
    void partLoaded();
    void readValues();
    void readPayoutTableLayout();
    void readSections();
    void readSymbols(DefinitionReading& read);
    void readPayoutTable(DefinitionReading& read);
    void readReels(DefinitionReading& read);
    void readAssets(DefinitionReading& read);
    void readWeighStops(DefinitionReading& read);
    void readWinActions(DefinitionReading& read);
    void readTopBanner(DefinitionReading& read);
    void readBounds(DefinitionReading& read);
    void readSounds();
    void refuse();
    double number(const char* key) const;
    int32_t whole(const char* key) const;
    bool flag(const char* key) const;

    Setup setup_;
    pf::core::LivenessGuard guard_;
    std::shared_ptr<GameData> gameData_;
    std::shared_ptr<const pf::json::Value> json_;
    DefinitionFaults faults_;
    std::size_t reelCount_ = 0;
    std::size_t graphicsLoaded_ = 0;
    std::size_t graphicsTotal_ = 0;
    uint64_t graphicsPixels_ = 0;  // of the bundles arrived so far
    std::size_t soundsLoaded_ = 0;
    std::size_t soundsTotal_ = 0;
    int partsLoaded_ = 0;
    bool isLoaded_ = false;

    std::shared_ptr<SlotMachine> engine_;
    std::unordered_map<std::string, IGameLoadUtil::Bytes> soundBytes_;
    std::shared_ptr<StringSymbolDataMap> symbolData_;
    std::vector<double> disabledBetLevels_;
};

}  // namespace velloran
