/*
 * Keeps a pool of light clips and lays them behind the symbols of a win. The hub's signals drive
 * it: the config and the reel sprites are only stored as they come, and the reel bundle loader's
 * signal then builds the pool from both. Each win display hands out lights from the start of the
 * pool, and the next spin idles them all. The config and the reels must therefore have arrived
 * before the loader, or that signal makes no lights.
 */
#include "games/features/WinLights.h"

#include <cmath>

#include "asset/AssetBundleLoader.h"
#include "asset/GameSymbol.h"
#include "common/DebugConsole.h"
#include "games/common/SlotMachineSignals.h"
#include "games/common/asset/AssetData.h"
#include "games/common/asset/AssetDataMap.h"
#include "games/common/reels/IReels.h"
#include "games/common/reels/symbols/IReelSymbol.h"
#include "games/common/slotmachineconfig/ISlotMachineConfig.h"
#include "platform/display/DisplayObjectContainer.h"

namespace velloran {

WinLights::WinLights(Params params) : params_(std::move(params)) {}

// An offset of NaN counts as 0; otherwise it would carry through the sum in placeLight and leave
// the light without a usable y.
WinLights::WinLights(std::string resourceName, double winLightOffset)
    : WinLights(Params{.resourceName = std::move(resourceName),
                       .offset = std::isnan(winLightOffset) ? 0.0 : winLightOffset}) {}

WinLights::~WinLights() {
    destroyLights();
}

void WinLights::setSignals(std::shared_ptr<SlotMachineSignals> signals) {
    NeutralFeature::setSignals(signals);
    // Dropping the old connections first keeps a second call from handling each signal twice; a
    // null hub leaves the feature unconnected.
    connections_.disconnectAll();
    if (!signals) {
        return;
    }
    SlotMachineSignals& h = *signals;
    connections_ += h.slotMachineConfig.add(
        [this](const std::shared_ptr<ISlotMachineConfig>& config) { config_ = config; });
    // The reel sprites come before the reel bundles have loaded.
    connections_ += h.setReels.add([this](const std::shared_ptr<IReels>& reels) {
        // Null reels empty the list, so a loader that comes next finds no sprite to build on.
        reelSprites_ = reels ? reels->getReels() : IReels::ReelContainers{};
    });
    connections_ += h.reelBundleLoader.add([this](const std::shared_ptr<AssetBundleLoader>& loader) {
        if (loader) {
            createLights(*loader);
        }
    });
    connections_ += h.showSymbolWinnings.add(
        [this](SlotMachineSignals::ReelSymbols centre, SlotMachineSignals::ReelSymbols scatters,
               SlotMachineSignals::Positions positions) { showSymbolWinnings(centre, scatters, positions); });
    connections_ += h.preSpinActions.add([this] {
        // The whole pool is turned back, not just the lights of the last win, because no record is
        // kept of which ones were used.
        for (const auto& light : winLights_) {
            light->play("idle", 1);
        }
    });
}

void WinLights::createLights(AssetBundleLoader& loader) {
    // Only a filled pool stops a rebuild: if the asset or the reel sprites were lacking, a later
    // loader signal tries again.
    if (!winLights_.empty()) {
        return;  // made once, for the game's one set of reels
    }
    const auto assets = config_ ? config_->assets() : nullptr;
    const std::shared_ptr<AssetData> data = assets ? assets->get(params_.resourceName) : nullptr;
    if (!data) {
        DebugConsole::getInstance().warn("win lights: the game has no asset \"" + params_.resourceName +
                                         "\"");
        return;
    }
    // Three reel sprites give 3 x 5 = 15 lights. The sprite is only the first parent; any light
    // can later move to any reel.
    for (const auto& sprite : reelSprites_) {
        for (std::size_t i = 0; i < LIGHTS_PER_REEL; ++i) {
            auto light = loader.createGameSymbol(data->getLocation(), data->getBundleName(), sprite);
            light->add();
            winLights_.push_back(std::move(light));
        }
    }
}

void WinLights::showSymbolWinnings(const ReelSymbols& centre, const ReelSymbols& scatters,
                                   const std::vector<int32_t>& winningPositions) {
    // k is the next free light and starts at 0 on every call, so a new display reuses the lights
    // of the last one. Lights beyond those it needs are left as they are until the next spin.
    std::size_t k = 0;
    for (int32_t reel : winningPositions) {
        if (k >= winLights_.size()) {
            return;
        }
        // k moves on only when a light was really placed, so a skipped symbol costs none. With
        // positions {0, 2} and no symbol at centre[2], light 0 goes to reel 0 and light 1 is still
        // free for the first scatter.
        if (reel >= 0 && static_cast<std::size_t>(reel) < centre.size() &&
            placeLight(k, centre[static_cast<std::size_t>(reel)])) {
            ++k;
        }
    }
    for (const auto& symbol : scatters) {
        if (k >= winLights_.size()) {
            return;
        }
        if (placeLight(k, symbol)) {
            ++k;
        }
    }
}

bool WinLights::placeLight(std::size_t k, const std::shared_ptr<IReelSymbol>& symbol) {
    if (!symbol) {
        return false;
    }
    const auto parent = symbol->getParent();
    const auto shown = symbol->getDisplayObject();
    if (!parent || !shown) {
        return false;
    }
    // Behind the symbols of its reel, level with the symbol.
    GameSymbol& light = *winLights_[k];
    // The y is cut to a whole number towards zero: a symbol at 164 with an offset of 2.5 puts its
    // light at 166.
    light.addToParentAt(0, std::trunc(shown->y() + params_.offset), parent, 0);
    light.play("play", 0);
    return true;
}

void WinLights::destroyLights() {
    for (const auto& light : winLights_) {
        light->destroy();
    }
    // Emptying the pool lets the destructor run after destroy without destroying a light twice.
    winLights_.clear();
}

void WinLights::destroy() {
    // Disconnecting comes first, so that no signal can reach the feature while its lights and
    // sprites are being dropped.
    connections_.disconnectAll();
    destroyLights();
    reelSprites_.clear();
    config_.reset();
    NeutralFeature::destroy();
}

}  // namespace velloran
