#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/json/Json.h"

namespace velloran {

class AssetDataMap;
class GraphicAsset;
class IFeature;
class IFrame;
class IPayLine;
class ITopBannerFeature;
class IdleReelDanceData;
class IntVectorStringMap;
class PayoutTableItem;
class Scatter;
class SoundData;
class SoundMap;
class SpinDurations;
class StringNumberMap;
class StringVectorStringMap;
class SymbolMap;
class TopBannerClip;
class TopBarAlphaSettings;
class WinAction;
class WinFrameColors;

// Everything that makes one slot game what it is, apart from code: pay rules and scatters, strips
// and stop weights, near-miss weighing, symbols, assets, sounds, top banner, win bands, frame,
// features and timings. Read-only for every reader.
//
// Every implementation returns the same object on every call of a getter for the life of the
// definition: the game sets up the features at init and the engine destroys the same ones, the pay
// table screens and the jackpot feature share the layout items, the spin durations keep their turn.
// Null stands for an absent object, list or map. The definition owns what it hands out; readers keep
// references but destroy nothing (the engines destroy the features and the frame with the game).
// The values are one record, SlotMachineDefinition, and DefinitionConfig answers every getter from
// it; a game supplies the record, not an implementation of its own.
class ISlotMachineConfig {
public:
    using PayLines = std::vector<std::shared_ptr<IPayLine>>;
    using Scatters = std::vector<std::shared_ptr<Scatter>>;
    using PayoutTableItems = std::vector<std::shared_ptr<PayoutTableItem>>;
    using Ints = std::vector<int32_t>;
    using IntLists = std::vector<std::vector<int32_t>>;
    using Strips = IntLists;
    using Numbers = std::vector<double>;
    using Texts = std::vector<std::string>;
    using GraphicAssets = std::vector<std::shared_ptr<GraphicAsset>>;
    using TopBannerClips = std::vector<std::shared_ptr<TopBannerClip>>;
    using TopBannerFeatures = std::vector<std::shared_ptr<ITopBannerFeature>>;
    using WinActions = std::vector<std::shared_ptr<WinAction>>;
    using Features = std::vector<std::shared_ptr<IFeature>>;
    using SoundDatas = std::vector<std::shared_ptr<SoundData>>;

    virtual ~ISlotMachineConfig() = default;

    // Releases the definition; called once, by the game's own destroy.
    virtual void destroy() = 0;
    // The pay rules in evaluation order; rule i also prices pay table label i.
    virtual std::shared_ptr<const PayLines> payoutTable() const = 0;
    // Scatter rules tried in order after the pay rules; null: none.
    virtual std::shared_ptr<const Scatters> scatterTable() const = 0;
    // True: a scatter win adds to the line win; false: it replaces it only when strictly larger.
    virtual bool combineLineAndScatterWins() const = 0;
    // The labels of the pay table screen (the same items on every call).
    virtual std::shared_ptr<const PayoutTableItems> payoutTableLayout() const = 0;
    // One strip of symbol ids per reel.
    virtual std::shared_ptr<const Strips> reelLayouts() const = 0;
    // Per reel one weight per strip position; weight i selects stop (i + 1) modulo the strip length.
    virtual std::shared_ptr<const IntLists> reelWeights() const = 0;
    // Per-reel spin times, asked once per spin.
    virtual std::shared_ptr<SpinDurations> spinDurations() const = 0;
    // Per reel the easing curve of its spin; null: linear.
    virtual std::shared_ptr<const pf::json::Value> reelEase() const = 0;
    // Width of the reel-area art (reel-art units).
    virtual double originalWidth() const = 0;
    // Height of the reel-area art (reel-art units).
    virtual double originalHeight() const = 0;
    // Symbol id to symbol.
    virtual std::shared_ptr<const SymbolMap> symbols() const = 0;
    // Light animations of the reel symbols; null: none.
    virtual std::shared_ptr<const pf::json::Value> symbolAnimations() const = 0;
    // Action name to symbol slots whose timelines loop; null: none.
    virtual std::shared_ptr<const StringVectorStringMap> timelineSymbolAnimations() const = 0;
    // Asset id to the place of the asset.
    virtual std::shared_ptr<const AssetDataMap> assets() const = 0;
    // Near-miss weighing is on.
    virtual bool weighStops() const = 0;
    // The near-miss gate draws a whole number from 0 to this, both included.
    virtual int32_t weightMax() const = 0;
    // A losing spin is weighed when that draw is below this.
    virtual int32_t weightFactorLimit() const = 0;
    // Groups of symbol ids for near misses.
    virtual std::shared_ptr<const IntLists> weighStopsSymbols() const = 0;
    // Near-miss combinations: per reel the index of a group.
    virtual std::shared_ptr<const IntLists> weighStopsSymbolCombos() const = 0;
    // One weight per combination.
    virtual std::shared_ptr<const Numbers> weights() const = 0;
    // Ids that must not stand next to a weighed stop; null: none.
    virtual std::shared_ptr<const Ints> forbiddenWeighSymbols() const = 0;
    // Symbols per second of spin on a spinning strip.
    virtual int32_t minSpinLength() const = 0;
    // Bundles of the reels view.
    virtual std::shared_ptr<const GraphicAssets> graphicsAssets() const = 0;
    // Bundles of the pay table screen.
    virtual std::shared_ptr<const GraphicAssets> paytableGraphicsAssets() const = 0;
    // Bundles of the top banner.
    virtual std::shared_ptr<const GraphicAssets> topBannerGraphicsAssets() const = 0;
    // Clips placed on the top banner, in placing order.
    virtual std::shared_ptr<const TopBannerClips> topBannerClips() const = 0;
    // The top banner is clipped to the top bar area.
    virtual bool topBannerMaskEnabled() const = 0;
    // Win bands in lookup order.
    virtual std::shared_ptr<const WinActions> winActions() const = 0;
    // X of each reel in the reel window (reel-art units).
    virtual std::shared_ptr<const Numbers> reelXPositions() const = 0;
    // X of each frame clip (reel-art units).
    virtual std::shared_ptr<const Numbers> frameXPositions() const = 0;
    // The spin plug-ins, called in this order; null: none.
    virtual std::shared_ptr<const Features> features() const = 0;
    // The frame around the reels.
    virtual std::shared_ptr<IFrame> frame() const = 0;
    // Y of the reel window (reel-art units).
    virtual double reelContainerY() const = 0;
    // Height of the reel window (reel-art units).
    virtual double reelContainerHeight() const = 0;
    // X of the reel window, background, custom clips and frame (reel-art units).
    virtual double reelXOffset() const = 0;
    // Added to the fitted y of the reels view (game-area units).
    virtual double reelYOffset() const = 0;
    // X of the pay-line graphic (reel-art units).
    virtual double paylineX() const = 0;
    // Y of the pay-line graphic (reel-art units).
    virtual double paylineY() const = 0;
    // The spin sounds.
    virtual std::shared_ptr<const SoundDatas> spinSounds() const = 0;
    // The game's named sounds.
    virtual std::shared_ptr<SoundMap> sounds() const = 0;
    // Symbol index to the sounds of a reel stopping on it.
    virtual std::shared_ptr<const IntVectorStringMap> reelStopSounds() const = 0;
    // Each spin picks its spin sound at random.
    virtual bool randomSpinSounds() const = 0;
    // Distance of the jackpot reel dance (reel-art units).
    virtual int32_t reelDanceDistance() const = 0;
    // Seconds per leg of the jackpot reel dance.
    virtual double reelDanceDuration() const = 0;
    // Reference width of the pay table art.
    virtual double paytableOrgWidth() const = 0;
    // Reference height of the pay table art.
    virtual double paytableOrgHeight() const = 0;
    // Width of the top banner tile (banner art units).
    virtual double topBannerTileWidth() const = 0;
    // Height of the top banner tile.
    virtual double topBannerTileHeight() const = 0;
    // Width of the background tile.
    virtual double bgTileWidth() const = 0;
    // Height of the background tile.
    virtual double bgTileHeight() const = 0;
    // Stage colour while the game is loaded (0xRRGGBB).
    virtual uint32_t backgroundColor() const = 0;
    // Not 0: a rectangle of this colour behind the banner.
    virtual uint32_t topBannerBackgroundColor() const = 0;
    // Asset ids of clips laid over the reels.
    virtual std::shared_ptr<const Texts> customReelClips() const = 0;
    // One reel overlay at each x.
    virtual std::shared_ptr<const Numbers> reelOverlayXPositions() const = 0;
    // Light animations of the top banner by label.
    virtual std::shared_ptr<const pf::json::Value> topBannerAnimations() const = 0;
    // Light animations of the top banner per symbol.
    virtual std::shared_ptr<const pf::json::Value> topBannerSymbolAnimations() const = 0;
    // Effects of the top banner.
    virtual std::shared_ptr<const TopBannerFeatures> topBannerFeatures() const = 0;
    // Class of the reel symbol objects; empty: none given.
    virtual std::string symbolType() const = 0;
    // Win scale, win half-pulse, hit scale, hit half-pulse, tick-tock interval.
    virtual std::shared_ptr<const Numbers> symbolArguments() const = 0;
    // Symbol slots shown during a timed action display.
    virtual std::shared_ptr<const Texts> symbolLayersWhenWinning() const = 0;
    // Action name to seconds those slots stay up; null: none.
    virtual std::shared_ptr<const StringNumberMap> symbolLayersShowTimes() const = 0;
    // The timed action display first hides every other slot.
    virtual bool symbolHideOthersWhenWinning() const = 0;
    // Layered symbols hide every slot for the win display.
    virtual bool hideTickClip() const = 0;
    // Further symbol slots of the win display.
    virtual std::shared_ptr<const Texts> tickTockLayers() const = 0;
    // The top banner art uses the reel texture scale.
    virtual bool scaleTopbannerAccordingToReels() const = 0;
    // Seconds of the settle at the end of each reel spin.
    virtual double bounceTime() const = 0;
    // How far a reel runs past its stop (reel-art units).
    virtual int32_t bounceLength() const = 0;
    // The idle dance of the first three reels; null: none.
    virtual std::shared_ptr<IdleReelDanceData> idleReelDance() const = 0;
    // Carried; nothing reads it.
    virtual bool hasTopBannerDivider() const = 0;
    // Carried; nothing reads it.
    virtual double topBannerDividerY() const = 0;
    // Carried; nothing reads it.
    virtual std::shared_ptr<const WinFrameColors> winFrameColors() const = 0;
    // How the top bar dims during a spin; null: no dimming.
    virtual std::shared_ptr<const TopBarAlphaSettings> topBarAlphaSettings() const = 0;
    // Five-reel pay lines: per reel a row 0 to 2 of the three middle rows.
    virtual std::shared_ptr<const IntLists> payLines() const = 0;
    // The top banner lies above the reels view.
    virtual bool topBannerOnFront() const = 0;
};

}  // namespace velloran
