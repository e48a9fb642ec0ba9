/*
 * Turns graphic assets into loader bundles. The list version passes each non-null entry to the
 * single one, so its result can be shorter than the input and positions need not match.
 */
#include "games/common/asset/GraphicAssetBundles.h"

#include <string>
#include <variant>

#include "asset/AssetBundle.h"
#include "asset/EmbeddedAsset.h"
#include "games/common/asset/GraphicAsset.h"

namespace velloran {

std::shared_ptr<AssetBundle> toAssetBundle(const GraphicAsset& asset) {
    // The alternative held by the variant picks the source; isByteArray() is not consulted.
    if (const auto* bytes = std::get_if<GraphicAsset::Bytes>(&asset.getBundleClass())) {
        // A null byte pointer counts as empty data. The conditional yields a temporary vector,
        // which the const reference keeps alive for this block.
        const auto& data = *bytes ? **bytes : std::vector<uint8_t>{};
        return std::make_shared<AssetBundle>(asset.getName(), std::string(data.begin(), data.end()), 1);
    }
    return std::make_shared<AssetBundle>(asset.getName(),
                                         EmbeddedAsset(std::get<std::string>(asset.getBundleClass())), 1);
}

std::vector<std::shared_ptr<AssetBundle>> toAssetBundles(
    const std::vector<std::shared_ptr<GraphicAsset>>* assets) {
    std::vector<std::shared_ptr<AssetBundle>> bundles;
    if (assets) {
        for (const auto& asset : *assets) {
            if (asset) {
                bundles.push_back(toAssetBundle(*asset));
            }
        }
    }
    return bundles;
}

}  // namespace velloran
