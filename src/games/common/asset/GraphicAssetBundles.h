#pragma once

#include <memory>
#include <vector>

namespace velloran {

class AssetBundle;
class GraphicAsset;

// The loader bundle of a game's graphic asset (embedded or downloaded), at scale 1.
std::shared_ptr<AssetBundle> toAssetBundle(const GraphicAsset& asset);
// One bundle per asset of the list, in order; null entries and a null list give none.
std::vector<std::shared_ptr<AssetBundle>> toAssetBundles(
    const std::vector<std::shared_ptr<GraphicAsset>>* assets);

}  // namespace velloran
