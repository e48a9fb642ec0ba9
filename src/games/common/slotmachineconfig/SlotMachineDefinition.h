#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "games/common/slotmachineconfig/ISlotMachineConfig.h"

namespace velloran {

// A slot game's definition as one record of values: each field answers the ISlotMachineConfig
// getter of the same name (DefinitionConfig does the answering), and its default is the
// contract's neutral value: null for every object, list and map, 0 for every number and colour,
// false for every flag, except that scatter wins combine with line wins and the top banner is
// clipped.
//
// How a game supplies it:
// - A built-in title writes its tables as a function that builds this record once (a function-local
//   static, with designated initialisers) and hands the same record to every instance, plus a maker
//   of SlotMachineInstanceParts called once per instance; its config is
//   `DefinitionConfig(tables(), makeParts())` (see games/osmultistep/Config). A new title on the
//   old-school engine is then that data and an engine subclass that names its game id.
// - A title hand-built on SlotMachine that needs no values takes a DefaultConfig (nothing set).
// - A downloaded game's DynamicConfig reads its definition file into the record.
//
// Whoever builds the record fills its lists and maps in place, so they are held here as mutable
// objects; the contract hands them out read-only, and nothing changes them once a game reads them.
// What the engine tears down with its game is not here but in SlotMachineInstanceParts, so a record
// shared by instances never carries it.
struct SlotMachineDefinition {
    using PayLines = ISlotMachineConfig::PayLines;
    using Scatters = ISlotMachineConfig::Scatters;
    using PayoutTableItems = ISlotMachineConfig::PayoutTableItems;
    using Ints = ISlotMachineConfig::Ints;
    using IntLists = ISlotMachineConfig::IntLists;
    using Strips = ISlotMachineConfig::Strips;
    using Numbers = ISlotMachineConfig::Numbers;
    using Texts = ISlotMachineConfig::Texts;
    using GraphicAssets = ISlotMachineConfig::GraphicAssets;
    using TopBannerClips = ISlotMachineConfig::TopBannerClips;
    using WinActions = ISlotMachineConfig::WinActions;

    // In the contract's order; what each value means is said there.
    std::shared_ptr<PayLines> payoutTable = nullptr;
    std::shared_ptr<Scatters> scatterTable = nullptr;
    bool combineLineAndScatterWins = true;
    std::shared_ptr<PayoutTableItems> payoutTableLayout = nullptr;
    std::shared_ptr<Strips> reelLayouts = nullptr;
    std::shared_ptr<IntLists> reelWeights = nullptr;
    std::shared_ptr<SpinDurations> spinDurations = nullptr;
    std::shared_ptr<pf::json::Value> reelEase = nullptr;
    double originalWidth = 0;
    double originalHeight = 0;
    std::shared_ptr<SymbolMap> symbols = nullptr;
    std::shared_ptr<pf::json::Value> symbolAnimations = nullptr;
    std::shared_ptr<StringVectorStringMap> timelineSymbolAnimations = nullptr;
    std::shared_ptr<AssetDataMap> assets = nullptr;
    bool weighStops = false;
    int32_t weightMax = 0;
    int32_t weightFactorLimit = 0;
    std::shared_ptr<IntLists> weighStopsSymbols = nullptr;
    std::shared_ptr<IntLists> weighStopsSymbolCombos = nullptr;
    std::shared_ptr<Numbers> weights = nullptr;
    std::shared_ptr<Ints> forbiddenWeighSymbols = nullptr;
    int32_t minSpinLength = 0;
    std::shared_ptr<GraphicAssets> graphicsAssets = nullptr;
    std::shared_ptr<GraphicAssets> paytableGraphicsAssets = nullptr;
    std::shared_ptr<GraphicAssets> topBannerGraphicsAssets = nullptr;
    std::shared_ptr<TopBannerClips> topBannerClips = nullptr;
    bool topBannerMaskEnabled = true;
    std::shared_ptr<WinActions> winActions = nullptr;
    std::shared_ptr<Numbers> reelXPositions = nullptr;
    std::shared_ptr<Numbers> frameXPositions = nullptr;
    double reelContainerY = 0;
    double reelContainerHeight = 0;
    double reelXOffset = 0;
    double reelYOffset = 0;
    double paylineX = 0;
    double paylineY = 0;
    std::shared_ptr<IntVectorStringMap> reelStopSounds = nullptr;
    bool randomSpinSounds = false;
    int32_t reelDanceDistance = 0;
    double reelDanceDuration = 0;
    double paytableOrgWidth = 0;
    double paytableOrgHeight = 0;
    double topBannerTileWidth = 0;
    double topBannerTileHeight = 0;
    double bgTileWidth = 0;
    double bgTileHeight = 0;
    uint32_t backgroundColor = 0;
    uint32_t topBannerBackgroundColor = 0;
    std::shared_ptr<Texts> customReelClips = nullptr;
    std::shared_ptr<Numbers> reelOverlayXPositions = nullptr;
    std::shared_ptr<pf::json::Value> topBannerAnimations = nullptr;
    std::shared_ptr<pf::json::Value> topBannerSymbolAnimations = nullptr;
    std::string symbolType = "";
    std::shared_ptr<Numbers> symbolArguments = nullptr;
    std::shared_ptr<Texts> symbolLayersWhenWinning = nullptr;
    std::shared_ptr<StringNumberMap> symbolLayersShowTimes = nullptr;
    bool symbolHideOthersWhenWinning = false;
    bool hideTickClip = false;
    std::shared_ptr<Texts> tickTockLayers = nullptr;
    bool scaleTopbannerAccordingToReels = false;
    double bounceTime = 0;
    int32_t bounceLength = 0;
    std::shared_ptr<IdleReelDanceData> idleReelDance = nullptr;
    bool hasTopBannerDivider = false;
    double topBannerDividerY = 0;
    std::shared_ptr<WinFrameColors> winFrameColors = nullptr;
    std::shared_ptr<TopBarAlphaSettings> topBarAlphaSettings = nullptr;
    std::shared_ptr<IntLists> payLines = nullptr;
    bool topBannerOnFront = false;
};

// What one instance of a game owns and its engine destroys with the game: the sound player
// releases the spin sounds and empties the sound map, the engine destroys the features and the
// frame, the top banner destroys its effects. Made anew for every instance, so that two instances of
// a title alive at once (one torn down during a switch while the next is built, or a game loaded
// again) never share torn-down state. Null: none.
struct SlotMachineInstanceParts {
    std::shared_ptr<ISlotMachineConfig::SoundDatas> spinSounds = nullptr;
    std::shared_ptr<SoundMap> sounds = nullptr;
    std::shared_ptr<ISlotMachineConfig::Features> features = nullptr;
    std::shared_ptr<IFrame> frame = nullptr;
    std::shared_ptr<ISlotMachineConfig::TopBannerFeatures> topBannerFeatures = nullptr;
};

}  // namespace velloran
