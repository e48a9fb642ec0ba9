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
#include "games/common/slotmachineconfig/DefaultConfig.h"
#include "games/common/topbanner/TopBannerClip.h"
#include "games/dynamicgame/TopBannerFeatureFactory.h"
#include "platform/json/Json.h"

namespace velloran::test {

// The top-banner part of a game definition as plain members, for the banner's tests and gallery
// pages; everything else is DefaultConfig's.
class SampleBannerConfig : public DefaultConfig {
public:
    std::shared_ptr<const GraphicAssets> topBannerGraphicsAssets() const override { return bundles; }
    std::shared_ptr<const TopBannerClips> topBannerClips() const override { return clips; }
    bool topBannerMaskEnabled() const override { return mask; }
    std::shared_ptr<const AssetDataMap> assets() const override { return assetMap; }
    std::shared_ptr<const pf::json::Value> topBannerAnimations() const override { return animations; }
    std::shared_ptr<const pf::json::Value> topBannerSymbolAnimations() const override {
        return symbolAnimations;
    }
    std::shared_ptr<const TopBannerFeatures> topBannerFeatures() const override { return features; }
    double topBannerTileWidth() const override { return bannerTileWidth; }
    double topBannerTileHeight() const override { return bannerTileHeight; }
    double bgTileWidth() const override { return bgTileW; }
    double bgTileHeight() const override { return bgTileH; }
    uint32_t topBannerBackgroundColor() const override { return bannerColor; }
    bool scaleTopbannerAccordingToReels() const override { return reelScale; }

    void setAsset(const std::string& id, const std::string& location) {
        assetMap->put(id, std::make_shared<AssetData>(location, "topbanner"));
    }
    std::shared_ptr<TopBannerClip> addClip(TopBannerClip clip) {
        clips->push_back(std::make_shared<TopBannerClip>(std::move(clip)));
        return clips->back();
    }

    std::shared_ptr<GraphicAssets> bundles = std::make_shared<GraphicAssets>();
    std::shared_ptr<TopBannerClips> clips = std::make_shared<TopBannerClips>();
    bool mask = true;
    std::shared_ptr<AssetDataMap> assetMap = std::make_shared<AssetDataMap>();
    std::shared_ptr<pf::json::Value> animations;
    std::shared_ptr<pf::json::Value> symbolAnimations;
    std::shared_ptr<TopBannerFeatures> features = std::make_shared<TopBannerFeatures>();
    double bannerTileWidth = 40;
    double bannerTileHeight = 30;
    double bgTileW = 48;
    double bgTileH = 48;
    uint32_t bannerColor = 0;
    bool reelScale = false;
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
    c->bundles->push_back(sampleBannerBundle(bundlesDir));
    c->setAsset("gradient", "banner/gradient");
    c->setAsset("bg_tile", "banner/bg_tile");
    c->setAsset("topbanner_gradient", "banner/gradient");
    c->setAsset("topbanner_tile", "banner/tile");
    c->setAsset("logo", "banner/logo");
    c->setAsset("row", "banner/row");
    c->setAsset("star", "banner/star");
    c->bannerColor = 0x311B92;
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
    c->animations = std::make_shared<pf::json::Value>(pf::json::Value::parse(R"([
        ["welcome", [["logo", -1, ["FillInsideOutAnimation", [0.8, 0.1]], ["ClearInsideOutAnimation", [0.8, 0.9]]]]],
        ["winSmall", [["logo", 2, ["FlashAllAnimation", [0.4, 0, 2]]]]],
        ["freespin", [["logo", 1, ["HighlightAnimation", [0.2, 0]]]]]
    ])"));
    c->symbolAnimations = std::make_shared<pf::json::Value>(pf::json::Value::parse(R"([
        [3, "hit3", [["logo", 1, ["FlashAllAnimation", [0.2, 0, 1]]]]],
        [3, "win3", [["logo", 1, ["FlashAllAnimation", [0.6, 0, 3]]]]]
    ])"));
    const auto entries = pf::json::Value::parse(R"([
        {"type": "BrightnessAnimator", "animations": [{"action": "winSmall", "values": [[0.1, 0.6], [0.3, 0]]}]},
        {"type": "DisplayObjectRandomAnimator", "resourceName": "star", "scales": [1.2, 1.8, 2.4],
         "minAmountObjects": 2, "maxAmountObjects": 5, "switchPositionsDuration": 0.5,
         "switchScalesDuration": 0.7, "actions": ["welcome"]}
    ])");
    *c->features = TopBannerFeatureFactory::createFeatures(&entries);
    return c;
}

}  // namespace velloran::test
