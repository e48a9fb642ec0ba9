#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/map/IntVectorStringMap.h"
#include "games/common/asset/AssetData.h"
#include "games/common/asset/AssetDataMap.h"
#include "games/common/asset/GraphicAsset.h"
#include "games/common/slotmachineconfig/WinAction.h"
#include "games/engines/oldschool/OldSchoolEngine.h"
#include "games/engines/oldschool/SpinDurations.h"
#include "tests/support/SampleSlotConfig.h"

namespace velloran::test {

// A definition of the old-school engines in the code's own form: the outcome values of
// SampleSlotConfig plus what the strip views, sounds and win display read, over the sample game's
// generated bundles ("reels" with the symbols and pay lines, "reelarea" with the background,
// overlays and lamp clip).
class SampleEngineConfig : public SampleSlotConfig {
public:
    std::shared_ptr<SpinDurations> spinDurations() const override { return durations; }
    std::shared_ptr<const pf::json::Value> reelEase() const override { return ease; }
    double originalWidth() const override { return 640; }
    double originalHeight() const override { return 400; }
    std::shared_ptr<const AssetDataMap> assets() const override { return assetMap; }
    int32_t minSpinLength() const override { return spinLength; }
    std::shared_ptr<const GraphicAssets> graphicsAssets() const override { return graphics; }
    std::shared_ptr<const WinActions> winActions() const override { return actions; }
    std::shared_ptr<const Numbers> reelXPositions() const override { return xs; }
    std::shared_ptr<IFrame> frame() const override { return frameObject; }
    double reelContainerY() const override { return 14; }
    double reelContainerHeight() const override { return clipHeight; }
    double reelXOffset() const override { return 4; }
    double paylineX() const override { return payX; }
    double paylineY() const override { return payY; }
    std::shared_ptr<const IntVectorStringMap> reelStopSounds() const override { return stopSounds; }
    std::shared_ptr<const Texts> customReelClips() const override { return clips; }
    std::shared_ptr<const Numbers> reelOverlayXPositions() const override { return overlays; }
    std::string symbolType() const override { return "AnimatedReelSymbol"; }
    double bounceTime() const override { return bounce; }
    int32_t bounceLength() const override { return overshoot; }
    std::shared_ptr<IdleReelDanceData> idleReelDance() const override { return idleDance; }

    std::shared_ptr<SpinDurations> durations;
    std::shared_ptr<pf::json::Value> ease;
    std::shared_ptr<AssetDataMap> assetMap = std::make_shared<AssetDataMap>();
    int32_t spinLength = 15;
    std::shared_ptr<GraphicAssets> graphics = std::make_shared<GraphicAssets>();
    std::shared_ptr<WinActions> actions = std::make_shared<WinActions>();
    std::shared_ptr<Numbers> xs;
    std::shared_ptr<IFrame> frameObject;
    double clipHeight = 372;
    double payX = 0;
    double payY = 0;
    std::shared_ptr<IntVectorStringMap> stopSounds = std::make_shared<IntVectorStringMap>();
    std::shared_ptr<Texts> clips = std::make_shared<Texts>(Texts{"lamps"});
    std::shared_ptr<Numbers> overlays;
    double bounce = 0.15;
    int32_t overshoot = 4;
    std::shared_ptr<IdleReelDanceData> idleDance;
};

// The bytes of a file of the sample game's version folder below the generated content tree.
inline std::shared_ptr<const std::vector<uint8_t>> sampleGameBytes(const std::filesystem::path& contentRoot,
                                                                   const std::string& file) {
    std::ifstream in(contentRoot / "games/sample_slot/1.0" / file, std::ios::binary);
    return std::make_shared<const std::vector<uint8_t>>(std::istreambuf_iterator<char>(in),
                                                        std::istreambuf_iterator<char>());
}

// The symbols of the samples by the ids of SampleSymbol, drawn with the sample game's pictures;
// every symbol is 120 units high.
inline std::shared_ptr<SymbolMap> sampleReelSymbols() {
    const std::vector<std::pair<int32_t, std::string>> pictures = {
        {CHERRY, "cherry"}, {BAR, "bar"}, {SEVEN, "seven"}, {WILD, "wild"}, {STAR, "bell"}, {BLANK, "lemon"}};
    auto ids = std::make_shared<SymbolMap::Ids>();
    std::vector<std::shared_ptr<Symbol>> symbols;
    for (const auto& [id, name] : pictures) {
        ids->push_back(id);
        symbols.push_back(std::make_shared<Symbol>(120, 120, "symbols/" + name, "reels", id, true, name));
    }
    return std::make_shared<SymbolMap>(ids, symbols);
}

// Bundles, assets, sounds and win bands that both samples share.
inline void dressSample(SampleEngineConfig& c, const std::filesystem::path& contentRoot,
                        const std::string& bg, const std::string& payline) {
    c.symbolMap = sampleReelSymbols();
    c.graphics->push_back(
        std::make_shared<GraphicAsset>("reels", sampleGameBytes(contentRoot, "reels.vlb"), true));
    c.graphics->push_back(
        std::make_shared<GraphicAsset>("reelarea", sampleGameBytes(contentRoot, "reelarea.vlb"), true));
    c.assetMap->put("reels_bg", std::make_shared<AssetData>(bg, "reelarea"));
    c.assetMap->put("reels_overlay", std::make_shared<AssetData>("reels/overlay", "reelarea"));
    c.assetMap->put("lamps", std::make_shared<AssetData>("reels/lamps", "reelarea"));
    c.assetMap->put("payline", std::make_shared<AssetData>(payline, "reels"));
    // Symbol index (the id here) to its stop sounds: cherries and sevens have the full three.
    c.stopSounds->put(CHERRY, {"stopCherry1", "stopCherry2", "stopCherry3"});
    c.stopSounds->put(SEVEN, {"stopSeven1", "stopSeven2", "stopSeven3"});
    c.stopSounds->put(BAR, {"stopBar"});
    const double top = std::numeric_limits<double>::max();
    *c.actions = {std::make_shared<WinAction>(0, false, 10, false, "win", 1, 0.9, "winSmall"),
                  std::make_shared<WinAction>(10, true, top, true, "bigwin", 2, 1.5, "winBig")};
}

// The three-reel sample: the strips and pay of threeReelSample(), spun for 0.6, 0.8 and 1.0 s.
inline std::shared_ptr<SampleEngineConfig> threeReelEngineSample(const std::filesystem::path& contentRoot) {
    auto c = std::make_shared<SampleEngineConfig>();
    const auto outcome = threeReelSample();
    c->rules = outcome->rules;
    c->strips = outcome->strips;
    c->reelWeightLists = outcome->reelWeightLists;
    dressSample(*c, contentRoot, "reels/bg3", "payline/single");
    c->xs = std::make_shared<ISlotMachineConfig::Numbers>(ISlotMachineConfig::Numbers{66, 256, 446});
    c->overlays = std::make_shared<ISlotMachineConfig::Numbers>(ISlotMachineConfig::Numbers{64, 254, 444});
    c->payX = 130;
    c->payY = 140;
    c->durations = std::make_shared<SpinDurations>(std::vector<SpinDurations::Durations>{{0.6, 0.8, 1.0}});
    return c;
}

// The five-reel sample: the strips, 20 pay lines, scatter-flagged rule and scatter of
// fiveReelSample(), spun for 0.6 to 1.2 s.
inline std::shared_ptr<SampleEngineConfig> fiveReelEngineSample(const std::filesystem::path& contentRoot) {
    auto c = std::make_shared<SampleEngineConfig>();
    const auto outcome = fiveReelSample();
    c->rules = outcome->rules;
    c->scatters = outcome->scatters;
    c->strips = outcome->strips;
    c->reelWeightLists = outcome->reelWeightLists;
    c->lines = outcome->lines;
    dressSample(*c, contentRoot, "reels/bg5", "payline/lines");
    c->xs = std::make_shared<ISlotMachineConfig::Numbers>(ISlotMachineConfig::Numbers{8, 132, 256, 380, 504});
    c->overlays =
        std::make_shared<ISlotMachineConfig::Numbers>(ISlotMachineConfig::Numbers{6, 130, 254, 378, 502});
    c->payX = 0;
    c->payY = 10;
    c->durations =
        std::make_shared<SpinDurations>(std::vector<SpinDurations::Durations>{{0.6, 0.75, 0.9, 1.05, 1.2}});
    return c;
}

// The first stops of the game's strips (reels counted like an odometer) whose outcome satisfies
// `wanted`, found by forcing each in turn; the forced stops are left on the last one tried.
inline std::optional<std::vector<int32_t>> firstStopsWhere(
    OldSchoolEngine& engine, const std::function<bool(const OutcomeCalculator&)>& wanted) {
    OutcomeCalculator& unit = *engine.outcomeCalculator();
    const ISlotMachineConfig::Strips strips = engine.getReelLayouts();
    std::vector<int32_t> stops(strips.size(), 0);
    while (true) {
        for (std::size_t r = 0; r < stops.size(); ++r) {
            engine.overrideReelStop(static_cast<int32_t>(r), stops[r]);
        }
        unit.drawStops();
        unit.calculateOutcome();
        if (wanted(unit)) {
            return stops;
        }
        std::size_t r = 0;
        for (; r < stops.size(); ++r) {
            if (++stops[r] < static_cast<int32_t>(strips[r].size())) {
                break;
            }
            stops[r] = 0;
        }
        if (r == stops.size()) {
            return std::nullopt;
        }
    }
}

}  // namespace velloran::test
