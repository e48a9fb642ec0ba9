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

// A definition of the old-school engines in the code's own form: a SampleSlotConfig with the outcome
// values of the samples plus what the strip views, sounds and win display read, over the sample
// game's generated bundles ("reels" with the symbols and pay lines, "reelarea" with the background,
// overlays and lamp clip).
using SampleEngineConfig = SampleSlotConfig;

// What every engine sample starts from: its geometry and timings, and empty lists of bundles,
// assets, bands and stop sounds for dressSample() to fill.
inline SlotMachineDefinition sampleEngineDefinition() {
    return {
        .payoutTable = std::make_shared<ISlotMachineConfig::PayLines>(),
        .originalWidth = 640,
        .originalHeight = 400,
        .assets = std::make_shared<AssetDataMap>(),
        .minSpinLength = 15,
        .graphicsAssets = std::make_shared<ISlotMachineConfig::GraphicAssets>(),
        .winActions = std::make_shared<ISlotMachineConfig::WinActions>(),
        .reelContainerY = 14,
        .reelContainerHeight = 372,
        .reelXOffset = 4,
        .reelStopSounds = std::make_shared<IntVectorStringMap>(),
        .customReelClips = std::make_shared<ISlotMachineConfig::Texts>(ISlotMachineConfig::Texts{"lamps"}),
        .symbolType = "AnimatedReelSymbol",
        .bounceTime = 0.15,
        .bounceLength = 4,
    };
}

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
inline void dressSample(SlotMachineDefinition& d, const std::filesystem::path& contentRoot,
                        const std::string& bg, const std::string& payline) {
    d.symbols = sampleReelSymbols();
    d.graphicsAssets->push_back(
        std::make_shared<GraphicAsset>("reels", sampleGameBytes(contentRoot, "reels.vlb"), true));
    d.graphicsAssets->push_back(
        std::make_shared<GraphicAsset>("reelarea", sampleGameBytes(contentRoot, "reelarea.vlb"), true));
    d.assets->put("reels_bg", std::make_shared<AssetData>(bg, "reelarea"));
    d.assets->put("reels_overlay", std::make_shared<AssetData>("reels/overlay", "reelarea"));
    d.assets->put("lamps", std::make_shared<AssetData>("reels/lamps", "reelarea"));
    d.assets->put("payline", std::make_shared<AssetData>(payline, "reels"));
    // Symbol index (the id here) to its stop sounds: cherries and sevens have the full three.
    d.reelStopSounds->put(CHERRY, {"stopCherry1", "stopCherry2", "stopCherry3"});
    d.reelStopSounds->put(SEVEN, {"stopSeven1", "stopSeven2", "stopSeven3"});
    d.reelStopSounds->put(BAR, {"stopBar"});
    const double top = std::numeric_limits<double>::max();
    *d.winActions = {std::make_shared<WinAction>(0, false, 10, false, "win", 1, 0.9, "winSmall"),
                     std::make_shared<WinAction>(10, true, top, true, "bigwin", 2, 1.5, "winBig")};
}

// The three-reel sample: the strips and pay of threeReelSample(), spun for 0.6, 0.8 and 1.0 s.
inline std::shared_ptr<SampleEngineConfig> threeReelEngineSample(const std::filesystem::path& contentRoot) {
    const auto outcome = threeReelSample();
    SlotMachineDefinition d = sampleEngineDefinition();
    d.payoutTable = outcome->record().payoutTable;
    d.reelLayouts = outcome->record().reelLayouts;
    d.reelWeights = outcome->record().reelWeights;
    dressSample(d, contentRoot, "reels/bg3", "payline/single");
    d.reelXPositions =
        std::make_shared<ISlotMachineConfig::Numbers>(ISlotMachineConfig::Numbers{66, 256, 446});
    d.reelOverlayXPositions =
        std::make_shared<ISlotMachineConfig::Numbers>(ISlotMachineConfig::Numbers{64, 254, 444});
    d.paylineX = 130;
    d.paylineY = 140;
    d.spinDurations = std::make_shared<SpinDurations>(std::vector<SpinDurations::Durations>{{0.6, 0.8, 1.0}});
    return std::make_shared<SampleEngineConfig>(std::move(d));
}

// The five-reel sample: the strips, 20 pay lines, scatter-flagged rule and scatter of
// fiveReelSample(), spun for 0.6 to 1.2 s.
inline std::shared_ptr<SampleEngineConfig> fiveReelEngineSample(const std::filesystem::path& contentRoot) {
    const auto outcome = fiveReelSample();
    SlotMachineDefinition d = sampleEngineDefinition();
    d.payoutTable = outcome->record().payoutTable;
    d.scatterTable = outcome->record().scatterTable;
    d.reelLayouts = outcome->record().reelLayouts;
    d.reelWeights = outcome->record().reelWeights;
    d.payLines = outcome->record().payLines;
    dressSample(d, contentRoot, "reels/bg5", "payline/lines");
    d.reelXPositions =
        std::make_shared<ISlotMachineConfig::Numbers>(ISlotMachineConfig::Numbers{8, 132, 256, 380, 504});
    d.reelOverlayXPositions =
        std::make_shared<ISlotMachineConfig::Numbers>(ISlotMachineConfig::Numbers{6, 130, 254, 378, 502});
    d.paylineX = 0;
    d.paylineY = 10;
    d.spinDurations =
        std::make_shared<SpinDurations>(std::vector<SpinDurations::Durations>{{0.6, 0.75, 0.9, 1.05, 1.2}});
    return std::make_shared<SampleEngineConfig>(std::move(d));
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
