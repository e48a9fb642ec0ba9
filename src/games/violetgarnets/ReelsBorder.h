#pragma once

#include <memory>

#include "games/handbuilt/HandBuiltReelsBorder.h"

namespace velloran {
class Asset;
}

namespace velloran::violetgarnets {

// VioletGarnets' reel border: four edge pictures of the reels bundle round the reel area.
class ReelsBorder : public HandBuiltReelsBorder {
public:
    void init(double w, double h, AssetBundleLoader& loader, double scale) override;
    void destroyBorder() override;

private:
    std::shared_ptr<Asset> top_;
    std::shared_ptr<Asset> bottom_;
    std::shared_ptr<Asset> left_;
    std::shared_ptr<Asset> right_;
};

}  // namespace velloran::violetgarnets
