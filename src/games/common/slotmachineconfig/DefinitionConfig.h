/*
 * Answers the engine's questions about a game from two stored structs, a record of values and
 * tables and a set of per-instance parts. Each getter only reads one field: there is no checking,
 * computing or caching, so a table that was not set comes back as the field holds it. Tables leave
 * as shared pointers, so a caller that keeps one keeps the object alive beyond this config. Most
 * pointers are to const data, but a few give out mutable objects that all holders then share.
 */
#pragma once

#include <utility>

#include "games/common/slotmachineconfig/ISlotMachineConfig.h"
#include "games/common/slotmachineconfig/SlotMachineDefinition.h"

namespace velloran {

// The one answer to the definition contract: every getter returns the field of the same name, of
// the record (the values, shared or copied) or of the instance's parts (what the engine tears down).
// Both are fixed when it is made; a downloaded game's DynamicConfig fills them as it reads its file.
// destroy() does nothing: the record's objects go with their last holder.
class DefinitionConfig : public ISlotMachineConfig {
public:
    // Leaves both structs at their own defaults. A subclass can use it and fill the protected
    // members itself, or leave them as they are, as DefaultConfig does.
    DefinitionConfig() = default;
    // Both arguments are taken by value and moved in, so a caller that passes temporaries pays for
    // no copy of the tables. Leaving out the parts gives a config whose features, frame and sounds
    // are the defaults of SlotMachineInstanceParts. Being explicit, it stops a bare record from
    // turning into a config unnoticed.
    explicit DefinitionConfig(SlotMachineDefinition definition, SlotMachineInstanceParts parts = {})
        : definition_(std::move(definition)), parts_(std::move(parts)) {}

    // The getters go on answering after this call, since neither struct is cleared.
    void destroy() override {}
    // May be null, which DefinitionChecks accepts as a game without pay rules. A table that is
    // present must hold no null entry and no rule that wants more symbols than there are reels.
    // The scatter table below may be null on the same terms.
    std::shared_ptr<const PayLines> payoutTable() const override { return definition_.payoutTable; }
    std::shared_ptr<const Scatters> scatterTable() const override { return definition_.scatterTable; }
    bool combineLineAndScatterWins() const override { return definition_.combineLineAndScatterWins; }
    std::shared_ptr<const PayoutTableItems> payoutTableLayout() const override {
        return definition_.payoutTableLayout;
    }
    // Strips and weights belong together: both have one list per reel, and the two lists of a reel
    // must be equally long. A strip of 20 positions needs 20 weights. A change to one without the
    // other fails DefinitionChecks.
    std::shared_ptr<const Strips> reelLayouts() const override { return definition_.reelLayouts; }
    std::shared_ptr<const IntLists> reelWeights() const override { return definition_.reelWeights; }
    // The pointer is to a mutable object even though the method is const. A change made through it
    // is seen by every other holder, including later callers of this getter.
    std::shared_ptr<SpinDurations> spinDurations() const override { return definition_.spinDurations; }
    std::shared_ptr<const pf::json::Value> reelEase() const override { return definition_.reelEase; }
    double originalWidth() const override { return definition_.originalWidth; }
    double originalHeight() const override { return definition_.originalHeight; }
    // The ids in the reel strips are looked up in this map, so removing a symbol from it makes
    // each strip that still uses the id invalid.
    std::shared_ptr<const SymbolMap> symbols() const override { return definition_.symbols; }
    std::shared_ptr<const pf::json::Value> symbolAnimations() const override {
        return definition_.symbolAnimations;
    }
    std::shared_ptr<const StringVectorStringMap> timelineSymbolAnimations() const override {
        return definition_.timelineSymbolAnimations;
    }
    std::shared_ptr<const AssetDataMap> assets() const override { return definition_.assets; }
    // The switch for the near-miss tables. DefinitionChecks looks at the groups, combinations,
    // weights and weightMax only when this is true, so with false a caller should not count on
    // them being present or consistent.
    bool weighStops() const override { return definition_.weighStops; }
    int32_t weightMax() const override { return definition_.weightMax; }
    int32_t weightFactorLimit() const override { return definition_.weightFactorLimit; }
    std::shared_ptr<const IntLists> weighStopsSymbols() const override {
        return definition_.weighStopsSymbols;
    }
    // Every combination has one entry per reel, and each entry is an index into weighStopsSymbols,
    // not a symbol id. On three reels the combination 0, 0, 1 names the first group twice and then
    // the second. The list runs parallel to weights.
    std::shared_ptr<const IntLists> weighStopsSymbolCombos() const override {
        return definition_.weighStopsSymbolCombos;
    }
    std::shared_ptr<const Numbers> weights() const override { return definition_.weights; }
    std::shared_ptr<const Ints> forbiddenWeighSymbols() const override {
        return definition_.forbiddenWeighSymbols;
    }
    int32_t minSpinLength() const override { return definition_.minSpinLength; }
    std::shared_ptr<const GraphicAssets> graphicsAssets() const override {
        return definition_.graphicsAssets;
    }
    std::shared_ptr<const GraphicAssets> paytableGraphicsAssets() const override {
        return definition_.paytableGraphicsAssets;
    }
    std::shared_ptr<const GraphicAssets> topBannerGraphicsAssets() const override {
        return definition_.topBannerGraphicsAssets;
    }
    std::shared_ptr<const TopBannerClips> topBannerClips() const override {
        return definition_.topBannerClips;
    }
    bool topBannerMaskEnabled() const override { return definition_.topBannerMaskEnabled; }
    std::shared_ptr<const WinActions> winActions() const override { return definition_.winActions; }
    std::shared_ptr<const Numbers> reelXPositions() const override { return definition_.reelXPositions; }
    std::shared_ptr<const Numbers> frameXPositions() const override { return definition_.frameXPositions; }
    // This one and the frame come from the parts, unlike the layout values around them, so a
    // config built from a record alone does not get them from that record.
    std::shared_ptr<const Features> features() const override { return parts_.features; }
    std::shared_ptr<IFrame> frame() const override { return parts_.frame; }
    double reelContainerY() const override { return definition_.reelContainerY; }
    double reelContainerHeight() const override { return definition_.reelContainerHeight; }
    double reelXOffset() const override { return definition_.reelXOffset; }
    double reelYOffset() const override { return definition_.reelYOffset; }
    double paylineX() const override { return definition_.paylineX; }
    double paylineY() const override { return definition_.paylineY; }
    // Sound is split between the structs: spinSounds and sounds are parts of the instance, while
    // reelStopSounds and randomSpinSounds are read from the record. The sound map is also handed
    // out mutable.
    std::shared_ptr<const SoundDatas> spinSounds() const override { return parts_.spinSounds; }
    std::shared_ptr<SoundMap> sounds() const override { return parts_.sounds; }
    std::shared_ptr<const IntVectorStringMap> reelStopSounds() const override {
        return definition_.reelStopSounds;
    }
    bool randomSpinSounds() const override { return definition_.randomSpinSounds; }
    int32_t reelDanceDistance() const override { return definition_.reelDanceDistance; }
    double reelDanceDuration() const override { return definition_.reelDanceDuration; }
    double paytableOrgWidth() const override { return definition_.paytableOrgWidth; }
    double paytableOrgHeight() const override { return definition_.paytableOrgHeight; }
    double topBannerTileWidth() const override { return definition_.topBannerTileWidth; }
    double topBannerTileHeight() const override { return definition_.topBannerTileHeight; }
    double bgTileWidth() const override { return definition_.bgTileWidth; }
    double bgTileHeight() const override { return definition_.bgTileHeight; }
    uint32_t backgroundColor() const override { return definition_.backgroundColor; }
    uint32_t topBannerBackgroundColor() const override { return definition_.topBannerBackgroundColor; }
    std::shared_ptr<const Texts> customReelClips() const override { return definition_.customReelClips; }
    std::shared_ptr<const Numbers> reelOverlayXPositions() const override {
        return definition_.reelOverlayXPositions;
    }
    std::shared_ptr<const pf::json::Value> topBannerAnimations() const override {
        return definition_.topBannerAnimations;
    }
    std::shared_ptr<const pf::json::Value> topBannerSymbolAnimations() const override {
        return definition_.topBannerSymbolAnimations;
    }
    // The exception among the top banner getters: it reads the parts, where the others read the
    // record.
    std::shared_ptr<const TopBannerFeatures> topBannerFeatures() const override {
        return parts_.topBannerFeatures;
    }
    std::string symbolType() const override { return definition_.symbolType; }
    std::shared_ptr<const Numbers> symbolArguments() const override { return definition_.symbolArguments; }
    std::shared_ptr<const Texts> symbolLayersWhenWinning() const override {
        return definition_.symbolLayersWhenWinning;
    }
    std::shared_ptr<const StringNumberMap> symbolLayersShowTimes() const override {
        return definition_.symbolLayersShowTimes;
    }
    bool symbolHideOthersWhenWinning() const override { return definition_.symbolHideOthersWhenWinning; }
    bool hideTickClip() const override { return definition_.hideTickClip; }
    std::shared_ptr<const Texts> tickTockLayers() const override { return definition_.tickTockLayers; }
    bool scaleTopbannerAccordingToReels() const override {
        return definition_.scaleTopbannerAccordingToReels;
    }
    double bounceTime() const override { return definition_.bounceTime; }
    int32_t bounceLength() const override { return definition_.bounceLength; }
    // Mutable and shared in the same way as spinDurations.
    std::shared_ptr<IdleReelDanceData> idleReelDance() const override { return definition_.idleReelDance; }
    bool hasTopBannerDivider() const override { return definition_.hasTopBannerDivider; }
    double topBannerDividerY() const override { return definition_.topBannerDividerY; }
    std::shared_ptr<const WinFrameColors> winFrameColors() const override {
        return definition_.winFrameColors;
    }
    std::shared_ptr<const TopBarAlphaSettings> topBarAlphaSettings() const override {
        return definition_.topBarAlphaSettings;
    }
    // DefinitionChecks demands this list for five-reel games, with one row from 0 to 2 for each
    // reel in every line. For other reel counts it may be null.
    std::shared_ptr<const IntLists> payLines() const override { return definition_.payLines; }
    bool topBannerOnFront() const override { return definition_.topBannerOnFront; }

protected:
    // Protected so that a subclass can fill them after construction. Replacing a table later does
    // not reach callers that already hold the old pointer, so filling should be finished before
    // the getters are used.
    SlotMachineDefinition definition_;
    SlotMachineInstanceParts parts_;
};

}  // namespace velloran
