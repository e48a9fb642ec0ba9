#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "games/common/asset/AssetData.h"
#include "games/common/asset/AssetDataMap.h"
#include "games/common/asset/GraphicAsset.h"
#include "games/common/topbanner/TopBannerClip.h"
#include "games/dynamicgame/TopBannerFeatureFactory.h"
#include "platform/json/Json.h"
#include "tests/support/SampleSlotConfig.h"

namespace velloran::test {

// The top-banner part of a game definition, for the banner's tests and gallery pages: empty lists
// of bundles, clips, assets and effects to fill, and the tile sizes of the test banner bundle.
class SampleBannerConfig : public SampleSlotConfig {
public:
    SampleBannerConfig()
        : SampleSlotConfig(
              {
                  .assets = std::make_shared<AssetDataMap>(),
                  .topBannerGraphicsAssets = std::make_shared<GraphicAssets>(),
                  .topBannerClips = std::make_shared<TopBannerClips>(),
                  .topBannerTileWidth = 40,
                  .topBannerTileHeight = 30,
                  .bgTileWidth = 48,
                  .bgTileHeight = 48,
              },
              {.topBannerFeatures = std::make_shared<TopBannerFeatures>()}) {}

    void setAsset(const std::string& id, const std::string& location) {
        record().assets->put(id, std::make_shared<AssetData>(location, "topbanner"));
    }
    std::shared_ptr<TopBannerClip> addClip(TopBannerClip clip) {
        record().topBannerClips->push_back(std::make_shared<TopBannerClip>(std::move(clip)));
        return record().topBannerClips->back();
    }
};

// The generated test banner bundle ("topbannertest.vlb") as the bytes of a downloaded bundle.
inline std::shared_ptr<GraphicAsset> sampleBannerBundle(const std::filesystem::path& bundlesDir) {
    std::ifstream in(bundlesDir / "topbannertest.vlb", std::ios::binary);
    auto bytes = std::make_shared<std::vector<uint8_t>>(std::istreambuf_iterator<char>(in),
                                                        std::istreambuf_iterator<char>());
    return std::make_shared<GraphicAsset>("topbanner", GraphicAsset::Bytes(bytes), true);
}

// A three-reel game's banner: background gradient and tiles, a violet band, the top-bar tiles, the
// logo with eight code-driven lights (and three lights of symbol 3), a row of tiles along the
// bottom, a brightness flash on wins and stars that pop up while it welcomes.
inline std::shared_ptr<SampleBannerConfig> threeReelBanner(const std::filesystem::path& bundlesDir) {
    auto c = std::make_shared<SampleBannerConfig>();
    SlotMachineDefinition& d = c->record();
    d.topBannerGraphicsAssets->push_back(sampleBannerBundle(bundlesDir));
    c->setAsset("gradient", "banner/gradient");
    c->setAsset("bg_tile", "banner/bg_tile");
    c->setAsset("topbanner_gradient", "banner/gradient");
    c->setAsset("topbanner_tile", "banner/tile");
    c->setAsset("logo", "banner/logo");
    c->setAsset("row", "banner/row");
    c->setAsset("star", "banner/star");
    d.topBannerBackgroundColor = 0x311B92;
    c->addClip({.resourceName = "logo",
                .relativeXPos = 0.3,
                .relativeYPos = 0.05,
                .relativeHeight = 0.7,
                .animateInCode = true,
                .downLightOnTopBannerSymbolAnimationWin = true,
                .usedInFeature = true});
    c->addClip({.resourceName = "row",
                .relativeXPos = 0,
                .relativeYPos = 0.8,
                .relativeWidth = 1,
                .relativeHeight = 1,
                .tile = true});
    d.topBannerAnimations = std::make_shared<pf::json::Value>(pf::json::Value::parse(R"([
        ["welcome", [["logo", -1, ["FillInsideOutAnimation", [0.8, 0.1]], ["ClearInsideOutAnimation", [0.8, 0.9]]]]],
        ["winSmall", [["logo", 2, ["FlashAllAnimation", [0.4, 0, 2]]]]],
        ["freespin", [["logo", 1, ["HighlightAnimation", [0.2, 0]]]]]
    ])"));
    d.topBannerSymbolAnimations = std::make_shared<pf::json::Value>(pf::json::Value::parse(R"([
        [3, "hit3", [["logo", 1, ["FlashAllAnimation", [0.2, 0, 1]]]]],
        [3, "win3", [["logo", 1, ["FlashAllAnimation", [0.6, 0, 3]]]]]
    ])"));
    const auto entries = pf::json::Value::parse(R"([
        {"type": "BrightnessAnimator", "animations": [{"action": "winSmall", "values": [[0.1, 0.6], [0.3, 0]]}]},
        {"type": "DisplayObjectRandomAnimator", "resourceName": "star", "scales": [1.2, 1.8, 2.4],
         "minAmountObjects": 2, "maxAmountObjects": 5, "switchPositionsDuration": 0.5,
         "switchScalesDuration": 0.7, "actions": ["welcome"]}
    ])");
    *c->parts().topBannerFeatures = TopBannerFeatureFactory::createFeatures(&entries);
    return c;
}

}  // namespace velloran::test
