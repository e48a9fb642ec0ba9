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

#include "games/common/slotmachineconfig/DefinitionFaults.h"
#include "games/common/slotmachineconfig/ISlotMachineConfig.h"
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
class TopBannerClip;

// The definition of a downloaded slot game, read from its definition file ("config.bin", DES-ECB
// under the deployment's game-definition key, or plain "config.json"), and the ISlotMachineConfig
// its engine plays from.
//
// When the file arrives it is deciphered, parsed and read whole: every section becomes the records
// the engine and the features use, and every rule the file must keep is checked on the way (the
// engine it names, the required sections, symbol names, indices and kinds, asset ids, bundles,
// multiplier sets, rules and scatters that name symbols and pay no negative factor, timings and
// sizes within the bounds below, feature parameters, asset urls that must stay inside the game's
// folder, and the outcome checks of DefinitionChecks on the tables as the engine will evaluate
// them). A definition with any fault is refused: every fault found goes to the error funnel as one
// game-loading error, `refused` is sent with them, no engine is made, no asset is asked for and
// `loaded` never comes, so nothing half built is handed on. A definition that holds gets its engine, then the graphics and sound
// assets are asked for; when the last one has arrived the sounds get their bytes and `loaded` is
// sent. With every file stored all of it happens inside load().
//
// Owned by the downloaded-game shell, made with create() (the loader's call-backs hold a liveness
// token, so a config destroyed mid-download ignores late files). The engine holds the config too;
// destroy() breaks that cycle. Getters return the same object on every call.
class DynamicConfig : public ISlotMachineConfig, public std::enable_shared_from_this<DynamicConfig> {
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

    std::shared_ptr<const PayLines> payoutTable() const override { return payoutTable_; }
    std::shared_ptr<const Scatters> scatterTable() const override { return scatterTable_; }
    bool combineLineAndScatterWins() const override { return combineLineAndScatterWins_; }
    std::shared_ptr<const PayoutTableItems> payoutTableLayout() const override { return payoutTableLayout_; }
    std::shared_ptr<const Strips> reelLayouts() const override { return reelLayouts_; }
    std::shared_ptr<const IntLists> reelWeights() const override { return reelWeights_; }
    std::shared_ptr<SpinDurations> spinDurations() const override { return spinDurations_; }
    std::shared_ptr<const pf::json::Value> reelEase() const override { return reelEase_; }
    double originalWidth() const override;
    double originalHeight() const override;
    std::shared_ptr<const SymbolMap> symbols() const override { return symbols_; }
    std::shared_ptr<const pf::json::Value> symbolAnimations() const override { return symbolAnimations_; }
    std::shared_ptr<const StringVectorStringMap> timelineSymbolAnimations() const override {
        return timelineSymbolAnimations_;
    }
    std::shared_ptr<const AssetDataMap> assets() const override { return assets_; }
    bool weighStops() const override;
    int32_t weightMax() const override;
    int32_t weightFactorLimit() const override;
    std::shared_ptr<const IntLists> weighStopsSymbols() const override { return weighStopsSymbols_; }
    std::shared_ptr<const IntLists> weighStopsSymbolCombos() const override {
        return weighStopsSymbolCombos_;
    }
    std::shared_ptr<const Numbers> weights() const override { return weights_; }
    std::shared_ptr<const Ints> forbiddenWeighSymbols() const override { return forbiddenWeighSymbols_; }
    int32_t minSpinLength() const override;
    std::shared_ptr<const GraphicAssets> graphicsAssets() const override { return graphicsAssets_; }
    std::shared_ptr<const GraphicAssets> paytableGraphicsAssets() const override {
        return paytableGraphicsAssets_;
    }
    std::shared_ptr<const GraphicAssets> topBannerGraphicsAssets() const override {
        return topBannerGraphicsAssets_;
    }
    std::shared_ptr<const TopBannerClips> topBannerClips() const override { return topBannerClips_; }
    bool topBannerMaskEnabled() const override { return topBannerMaskEnabled_; }
    std::shared_ptr<const WinActions> winActions() const override { return winActions_; }
    std::shared_ptr<const Numbers> reelXPositions() const override { return reelXPositions_; }
    std::shared_ptr<const Numbers> frameXPositions() const override { return frameXPositions_; }
    std::shared_ptr<const Features> features() const override { return features_; }
    std::shared_ptr<IFrame> frame() const override { return frame_; }
    double reelContainerY() const override;
    double reelContainerHeight() const override;
    double reelXOffset() const override;
    double reelYOffset() const override;
    double paylineX() const override;
    double paylineY() const override;
    std::shared_ptr<const SoundDatas> spinSounds() const override { return spinSounds_; }
    std::shared_ptr<SoundMap> sounds() const override { return sounds_; }
    std::shared_ptr<const IntVectorStringMap> reelStopSounds() const override { return reelStopSounds_; }
    bool randomSpinSounds() const override;
    int32_t reelDanceDistance() const override;
    double reelDanceDuration() const override;
    double paytableOrgWidth() const override;
    double paytableOrgHeight() const override;
    double topBannerTileWidth() const override;
    double topBannerTileHeight() const override;
    double bgTileWidth() const override;
    double bgTileHeight() const override;
    uint32_t backgroundColor() const override;
    uint32_t topBannerBackgroundColor() const override;
    std::shared_ptr<const Texts> customReelClips() const override { return customReelClips_; }
    std::shared_ptr<const Numbers> reelOverlayXPositions() const override { return reelOverlayXPositions_; }
    std::shared_ptr<const pf::json::Value> topBannerAnimations() const override {
        return topBannerAnimations_;
    }
    std::shared_ptr<const pf::json::Value> topBannerSymbolAnimations() const override {
        return topBannerSymbolAnimations_;
    }
    std::shared_ptr<const TopBannerFeatures> topBannerFeatures() const override { return topBannerFeatures_; }
    std::string symbolType() const override { return symbolType_; }
    std::shared_ptr<const Numbers> symbolArguments() const override { return symbolArguments_; }
    std::shared_ptr<const Texts> symbolLayersWhenWinning() const override { return symbolLayersWhenWinning_; }
    std::shared_ptr<const StringNumberMap> symbolLayersShowTimes() const override {
        return symbolLayersShowTimes_;
    }
    bool symbolHideOthersWhenWinning() const override { return symbolHideOthersWhenWinning_; }
    bool hideTickClip() const override { return hideTickClip_; }
    std::shared_ptr<const Texts> tickTockLayers() const override { return tickTockLayers_; }
    bool scaleTopbannerAccordingToReels() const override;
    double bounceTime() const override;
    int32_t bounceLength() const override;
    std::shared_ptr<IdleReelDanceData> idleReelDance() const override { return idleReelDance_; }
    bool hasTopBannerDivider() const override;
    double topBannerDividerY() const override;
    std::shared_ptr<const WinFrameColors> winFrameColors() const override { return winFrameColors_; }
    std::shared_ptr<const TopBarAlphaSettings> topBarAlphaSettings() const override {
        return topBarAlphaSettings_;
    }
    std::shared_ptr<const IntLists> payLines() const override { return payLines_; }
    bool topBannerOnFront() const override;

private:
    explicit DynamicConfig(Setup setup);

    void parse(const IGameLoadUtil::Bytes& bytes);
    void onGraphic(const IGameLoadUtil::Bytes& bytes, const std::string& type, const std::string& name);
    void onSound(const IGameLoadUtil::Bytes& bytes, const std::string& name);
    void partLoaded();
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
    std::shared_ptr<PayLines> payoutTable_;
    std::shared_ptr<Scatters> scatterTable_;
    bool combineLineAndScatterWins_ = true;
    std::shared_ptr<PayoutTableItems> payoutTableLayout_;
    std::shared_ptr<Strips> reelLayouts_;
    std::shared_ptr<IntLists> reelWeights_;
    std::shared_ptr<SymbolMap> symbols_;
    std::shared_ptr<const pf::json::Value> symbolAnimations_;
    std::shared_ptr<StringVectorStringMap> timelineSymbolAnimations_;
    std::shared_ptr<IntLists> weighStopsSymbols_;
    std::shared_ptr<IntLists> weighStopsSymbolCombos_;
    std::shared_ptr<Ints> forbiddenWeighSymbols_;
    std::shared_ptr<Numbers> weights_;
    std::shared_ptr<AssetDataMap> assets_;
    std::shared_ptr<GraphicAssets> graphicsAssets_;
    std::shared_ptr<GraphicAssets> paytableGraphicsAssets_;
    std::shared_ptr<GraphicAssets> topBannerGraphicsAssets_;
    std::shared_ptr<TopBannerClips> topBannerClips_;
    std::shared_ptr<const pf::json::Value> topBannerAnimations_;
    std::shared_ptr<const pf::json::Value> topBannerSymbolAnimations_;
    std::shared_ptr<TopBannerFeatures> topBannerFeatures_;
    bool topBannerMaskEnabled_ = true;
    std::shared_ptr<Texts> customReelClips_;
    std::shared_ptr<SoundMap> sounds_;
    std::shared_ptr<SoundDatas> spinSounds_;
    std::shared_ptr<IntVectorStringMap> reelStopSounds_;
    std::shared_ptr<WinActions> winActions_;
    std::vector<double> disabledBetLevels_;
    std::shared_ptr<IntLists> payLines_;
    std::shared_ptr<SpinDurations> spinDurations_;
    std::shared_ptr<const pf::json::Value> reelEase_;
    std::shared_ptr<Numbers> reelXPositions_;
    std::shared_ptr<Numbers> frameXPositions_;
    std::shared_ptr<Numbers> reelOverlayXPositions_;
    std::shared_ptr<IFrame> frame_;
    std::shared_ptr<Features> features_;
    std::string symbolType_;
    std::shared_ptr<Numbers> symbolArguments_;
    std::shared_ptr<Texts> symbolLayersWhenWinning_;
    std::shared_ptr<StringNumberMap> symbolLayersShowTimes_;
    bool symbolHideOthersWhenWinning_ = false;
    bool hideTickClip_ = false;
    std::shared_ptr<Texts> tickTockLayers_;
    std::shared_ptr<IdleReelDanceData> idleReelDance_;
    std::shared_ptr<WinFrameColors> winFrameColors_;
    std::shared_ptr<TopBarAlphaSettings> topBarAlphaSettings_;
};

}  // namespace velloran
