#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "games/features/NeutralFeature.h"
#include "platform/core/Connection.h"

namespace pf::display {
class DisplayObjectContainer;
}

namespace velloran {

class AssetBundleLoader;
class GameSymbol;
class IReelSymbol;
class ISlotMachineConfig;

// Puts a looping light clip behind every winning symbol. When the reel bundles have loaded it makes
// a pool of LIGHTS_PER_REEL lights for every reel sprite (clips of the asset `resourceName` of the
// game's assets); at each win display it moves the next free light of the pool behind each centre
// symbol of a winning reel, then behind each scatter symbol, and plays it endlessly; the next spin
// turns them all back to "idle". The pool is never grown: a win of more symbols than it holds
// lights the first ones, and a symbol the reels view could not place (no object, no reel sprite)
// is passed over. An asset id the game lacks leaves the pool empty. It answers neutrally at every
// hook and works on hub signals only; destroy takes the lights off the reels.
class WinLights : public NeutralFeature {
public:
    struct Params {
        std::string resourceName;  // asset id of the light clip
        double offset = 0;         // vertical offset from the symbol, reel units
    };

    static constexpr std::size_t LIGHTS_PER_REEL = 5;

    explicit WinLights(Params params);
    // The built-in titles' form: the asset id of the light clip and its offset in reel units.
    explicit WinLights(std::string resourceName, double winLightOffset = 0);
    ~WinLights() override;

    void setSignals(std::shared_ptr<SlotMachineSignals> hub) override;
    void destroy() override;

    const Params& params() const { return params_; }
    // The pool, reel 1's lights first.
    const std::vector<std::shared_ptr<GameSymbol>>& winLights() const { return winLights_; }

private:
    using ReelSymbols = std::vector<std::shared_ptr<IReelSymbol>>;

    void createLights(AssetBundleLoader& loader);
    void showSymbolWinnings(const ReelSymbols& centre, const ReelSymbols& scatters,
                            const std::vector<int32_t>& winningPositions);
    // Moves light k behind the symbol; false when the symbol cannot carry one.
    bool placeLight(std::size_t k, const std::shared_ptr<IReelSymbol>& symbol);
    void destroyLights();

    Params params_;
    std::shared_ptr<ISlotMachineConfig> config_;
    std::vector<std::shared_ptr<pf::display::DisplayObjectContainer>> reelSprites_;
    std::vector<std::shared_ptr<GameSymbol>> winLights_;
    pf::core::ConnectionSet connections_;
};

}  // namespace velloran
