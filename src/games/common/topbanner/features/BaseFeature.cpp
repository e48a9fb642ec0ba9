/*
 * Shared groundwork of the top-banner features: init() clears the previous build, settles the area
 * and hands over to the subclass's build(), which can call createPictures() for its pictures.
 * isListed() is the label filter for start().
 */
#include "games/common/topbanner/features/BaseFeature.h"

#include <algorithm>

#include "asset/Asset.h"
#include "asset/AssetBundleLoader.h"
#include "common/SizeConfig.h"
#include "games/common/asset/AssetData.h"
#include "games/common/asset/AssetDataMap.h"

namespace velloran {

BaseFeature::BaseFeature(std::optional<FeatureArea> positions) : positions_(positions) {}

void BaseFeature::init(AssetBundleLoader& loader, const AssetDataMap& assets,
                       const std::shared_ptr<pf::display::DisplayObjectContainer>& container) {
    if (!container) {
        return;
    }
    // Runs before the first build as well, so a subclass's destroy() must cope with having nothing
    // to release.
    destroy();
    // Must precede build(), where subclasses may dereference positions_ without a check.
    createPositions();
    build(loader, assets, container);
}

void BaseFeature::createPositions() {
    if (!positions_) {
        positions_ = FeatureArea{.x = 0,
                                 .y = 0,
                                 .width = static_cast<double>(SizeConfig::GAME_WIDTH),
                                 .height = SizeConfig::TOP_BAR_HEIGHT * SizeConfig::UI_SCALE_FACTOR};
    }
}

// A missing list accepts every label, while a list that is present but empty accepts none.
bool BaseFeature::isListed(const std::optional<std::vector<std::string>>& actions, const std::string& label) {
    return !actions || std::find(actions->begin(), actions->end(), label) != actions->end();
}

std::vector<std::shared_ptr<Asset>> BaseFeature::createPictures(AssetBundleLoader& loader,
                                                                const AssetDataMap& assets,
                                                                const std::string& assetId, int count) {
    std::vector<std::shared_ptr<Asset>> pictures;
    if (const auto data = assets.get(assetId)) {
        // shared_from_this() needs the feature to be owned by a shared_ptr already, so this can't
        // be called from a constructor.
        auto self = std::static_pointer_cast<pf::display::DisplayObjectContainer>(shared_from_this());
        for (int i = 0; i < count; ++i) {
            pictures.push_back(loader.createAsset(data->getLocation(), data->getBundleName(), self));
        }
    }
    return pictures;
}

}  // namespace velloran
