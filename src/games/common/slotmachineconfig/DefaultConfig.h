#pragma once

#include "games/common/slotmachineconfig/ISlotMachineConfig.h"

namespace velloran {

// The neutral definition of games that bring their own reels, outcome and pay table: null for every
// object, list and map, 0 for every number and colour, false for every flag, except that scatter
// wins combine with line wins and the top banner is clipped. destroy() does nothing.
class DefaultConfig : public ISlotMachineConfig {
public:
    void destroy() override {}
    std::shared_ptr<const PayLines> payoutTable() const override { return nullptr; }
    std::shared_ptr<const Scatters> scatterTable() const override { return nullptr; }
    bool combineLineAndScatterWins() const override { return true; }
    std::shared_ptr<const PayoutTableItems> payoutTableLayout() const override { return nullptr; }
    std::shared_ptr<const Strips> reelLayouts() const override { return nullptr; }
    std::shared_ptr<const IntLists> reelWeights() const override { return nullptr; }
    std::shared_ptr<SpinDurations> spinDurations() const override { return nullptr; }
    std::shared_ptr<const pf::json::Value> reelEase() const override { return nullptr; }
    double originalWidth() const override { return 0; }
    double originalHeight() const override { return 0; }
    std::shared_ptr<const SymbolMap> symbols() const override { return nullptr; }
    std::shared_ptr<const pf::json::Value> symbolAnimations() const override { return nullptr; }
    std::shared_ptr<const StringVectorStringMap> timelineSymbolAnimations() const override { return nullptr; }
    std::shared_ptr<const AssetDataMap> assets() const override { return nullptr; }
    bool weighStops() const override { return false; }
    int32_t weightMax() const override { return 0; }
    int32_t weightFactorLimit() const override { return 0; }
    std::shared_ptr<const IntLists> weighStopsSymbols() const override { return nullptr; }
    std::shared_ptr<const IntLists> weighStopsSymbolCombos() const override { return nullptr; }
    std::shared_ptr<const Numbers> weights() const override { return nullptr; }
    std::shared_ptr<const Ints> forbiddenWeighSymbols() const override { return nullptr; }
    int32_t minSpinLength() const override { return 0; }
    std::shared_ptr<const GraphicAssets> graphicsAssets() const override { return nullptr; }
    std::shared_ptr<const GraphicAssets> paytableGraphicsAssets() const override { return nullptr; }
    std::shared_ptr<const GraphicAssets> topBannerGraphicsAssets() const override { return nullptr; }
    std::shared_ptr<const TopBannerClips> topBannerClips() const override { return nullptr; }
    bool topBannerMaskEnabled() const override { return true; }
    std::shared_ptr<const WinActions> winActions() const override { return nullptr; }
    std::shared_ptr<const Numbers> reelXPositions() const override { return nullptr; }
    std::shared_ptr<const Numbers> frameXPositions() const override { return nullptr; }
    std::shared_ptr<const Features> features() const override { return nullptr; }
    std::shared_ptr<IFrame> frame() const override { return nullptr; }
    double reelContainerY() const override { return 0; }
    double reelContainerHeight() const override { return 0; }
    double reelXOffset() const override { return 0; }
    double reelYOffset() const override { return 0; }
    double paylineX() const override { return 0; }
    double paylineY() const override { return 0; }
    std::shared_ptr<const SoundDatas> spinSounds() const override { return nullptr; }
    std::shared_ptr<SoundMap> sounds() const override { return nullptr; }
    std::shared_ptr<const IntVectorStringMap> reelStopSounds() const override { return nullptr; }
    bool randomSpinSounds() const override { return false; }
    int32_t reelDanceDistance() const override { return 0; }
    double reelDanceDuration() const override { return 0; }
    double paytableOrgWidth() const override { return 0; }
    double paytableOrgHeight() const override { return 0; }
    double topBannerTileWidth() const override { return 0; }
    double topBannerTileHeight() const override { return 0; }
    double bgTileWidth() const override { return 0; }
    double bgTileHeight() const override { return 0; }
    uint32_t backgroundColor() const override { return 0; }
    uint32_t topBannerBackgroundColor() const override { return 0; }
    std::shared_ptr<const Texts> customReelClips() const override { return nullptr; }
    std::shared_ptr<const Numbers> reelOverlayXPositions() const override { return nullptr; }
    std::shared_ptr<const pf::json::Value> topBannerAnimations() const override { return nullptr; }
    std::shared_ptr<const pf::json::Value> topBannerSymbolAnimations() const override { return nullptr; }
    std::shared_ptr<const TopBannerFeatures> topBannerFeatures() const override { return nullptr; }
    std::string symbolType() const override { return {}; }
    std::shared_ptr<const Numbers> symbolArguments() const override { return nullptr; }
    std::shared_ptr<const Texts> symbolLayersWhenWinning() const override { return nullptr; }
    std::shared_ptr<const StringNumberMap> symbolLayersShowTimes() const override { return nullptr; }
    bool symbolHideOthersWhenWinning() const override { return false; }
    bool hideTickClip() const override { return false; }
    std::shared_ptr<const Texts> tickTockLayers() const override { return nullptr; }
    bool scaleTopbannerAccordingToReels() const override { return false; }
    double bounceTime() const override { return 0; }
    int32_t bounceLength() const override { return 0; }
    std::shared_ptr<IdleReelDanceData> idleReelDance() const override { return nullptr; }
    bool hasTopBannerDivider() const override { return false; }
    double topBannerDividerY() const override { return 0; }
    std::shared_ptr<const WinFrameColors> winFrameColors() const override { return nullptr; }
    std::shared_ptr<const TopBarAlphaSettings> topBarAlphaSettings() const override { return nullptr; }
    std::shared_ptr<const IntLists> payLines() const override { return nullptr; }
    bool topBannerOnFront() const override { return false; }
};

}  // namespace velloran
