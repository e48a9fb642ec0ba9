#pragma once

#include <memory>
#include <string>

#include "games/common/slotmachineconfig/DefaultConfig.h"

namespace velloran::osmultistep {

// The definition of OldSchoolMultiStep, fixed in the code. The tables (symbols, pay rules, strips
// and weights, near misses, bands, layout, assets, banner) are built once, the first time any
// Config is made, and shared by every instance; nothing changes them afterwards.
//
// What the engine tears down with its game is made per instance instead: the named-sound map and
// the spin sounds (the sound player releases them and empties the map), the two features
// (ReelShaker, WinLights: destroyed one by one) and the frame (its clips are destroyed). So a game
// loaded again, or two instances alive while the loader swaps games, never share torn-down state.
// destroy() does nothing; the instance's parts go with the instance. What the title leaves neutral
// is DefaultConfig's.
class Config : public DefaultConfig {
public:
    Config();
    ~Config() override;

    std::shared_ptr<const PayLines> payoutTable() const override;
    std::shared_ptr<const PayoutTableItems> payoutTableLayout() const override;
    std::shared_ptr<const Strips> reelLayouts() const override;
    std::shared_ptr<const IntLists> reelWeights() const override;
    std::shared_ptr<SpinDurations> spinDurations() const override;
    double originalWidth() const override { return 653.45; }
    double originalHeight() const override { return 296.6; }
    std::shared_ptr<const SymbolMap> symbols() const override;
    std::shared_ptr<const AssetDataMap> assets() const override;
    bool weighStops() const override { return true; }
    int32_t weightMax() const override { return 99; }
    int32_t weightFactorLimit() const override { return 40; }
    std::shared_ptr<const IntLists> weighStopsSymbols() const override;
    std::shared_ptr<const IntLists> weighStopsSymbolCombos() const override;
    std::shared_ptr<const Numbers> weights() const override;
    int32_t minSpinLength() const override { return 15; }
    std::shared_ptr<const GraphicAssets> graphicsAssets() const override;
    std::shared_ptr<const GraphicAssets> paytableGraphicsAssets() const override;
    std::shared_ptr<const GraphicAssets> topBannerGraphicsAssets() const override;
    std::shared_ptr<const TopBannerClips> topBannerClips() const override;
    std::shared_ptr<const WinActions> winActions() const override;
    std::shared_ptr<const Numbers> reelXPositions() const override;
    std::shared_ptr<const Numbers> frameXPositions() const override;
    std::shared_ptr<const Features> features() const override { return features_; }
    std::shared_ptr<IFrame> frame() const override { return frame_; }
    double reelContainerY() const override { return 17; }
    double reelContainerHeight() const override { return 264; }
    double reelXOffset() const override { return 15; }
    double paylineY() const override { return 135; }
    std::shared_ptr<const SoundDatas> spinSounds() const override { return spinSounds_; }
    std::shared_ptr<SoundMap> sounds() const override { return sounds_; }
    std::shared_ptr<const IntVectorStringMap> reelStopSounds() const override;
    bool randomSpinSounds() const override { return true; }
    int32_t reelDanceDistance() const override { return 4; }
    double reelDanceDuration() const override { return 0.214; }
    double paytableOrgWidth() const override { return 609.75; }
    double paytableOrgHeight() const override { return 369.7; }
    double topBannerTileWidth() const override { return 120; }
    double topBannerTileHeight() const override { return 120; }
    double bgTileWidth() const override { return 60; }
    double bgTileHeight() const override { return 60; }
    std::shared_ptr<const Texts> customReelClips() const override;
    std::shared_ptr<const Numbers> reelOverlayXPositions() const override;
    std::string symbolType() const override { return "AnimatedReelSymbol"; }
    double bounceTime() const override { return 0.15; }
    int32_t bounceLength() const override { return 4; }

private:
    std::shared_ptr<SoundDatas> spinSounds_;
    std::shared_ptr<SoundMap> sounds_;
    std::shared_ptr<Features> features_;
    std::shared_ptr<IFrame> frame_;
};

}  // namespace velloran::osmultistep
