#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "games/common/topbanner/features/ITopBannerFeature.h"
#include "platform/display/Sprite.h"

namespace velloran {

class Asset;

// The area a feature works in, in screen units.
struct FeatureArea {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

// The display container the top-banner features build on, with the parent name and the area
// every feature shares.
class BaseFeature : public pf::display::Sprite, public ITopBannerFeature {
public:
    explicit BaseFeature(std::optional<FeatureArea> positions = std::nullopt);

    void setParentName(std::string name) override { parentName_ = std::move(name); }
    const std::string& parentName() const override { return parentName_; }
    const std::optional<FeatureArea>& positions() const { return positions_; }

    // Releases what an earlier init built, takes the area, then build(); nothing without a container.
    void init(AssetBundleLoader& loader, const AssetDataMap& assets,
              const std::shared_ptr<pf::display::DisplayObjectContainer>& container) final;

protected:
    virtual void build(AssetBundleLoader& loader, const AssetDataMap& assets,
                       const std::shared_ptr<pf::display::DisplayObjectContainer>& container) = 0;
    // Without an area of its own the feature takes the top-bar strip: 0, 0, game width, top-bar
    // height on screen.
    void createPositions();
    // True when there is no list or the label is in it.
    static bool isListed(const std::optional<std::vector<std::string>>& actions, const std::string& label);
    // count plain assets of the picture with that asset id, shown in the feature's own container
    // once added; none when the asset list does not hold the id.
    std::vector<std::shared_ptr<Asset>> createPictures(AssetBundleLoader& loader, const AssetDataMap& assets,
                                                       const std::string& assetId, int count);

    std::optional<FeatureArea> positions_;

private:
    std::string parentName_ = BANNER_PARENT;
};

}  // namespace velloran
