/*
 * Pairs each change of the tiled image's texture with the same change in link_, which does the
 * user counting.
 */
#include "asset/TiledAsset.h"

#include "platform/display/RenderTexture.h"

namespace velloran {

TiledAsset::TiledAsset(std::shared_ptr<VLRenderTexture> texture, pf::core::Signal<>& recreateSignal)
    : pf::display::TiledImage(texture ? texture->texture() : nullptr), link_(recreateSignal) {
    link_.use(std::move(texture));
}

TiledAsset::~TiledAsset() = default;

void TiledAsset::setVLTexture(std::shared_ptr<VLRenderTexture> texture) {
    // The image switches first, because link_.use() may dispose the old texture and also empties
    // the `texture` pointer.
    setTexture(texture ? texture->texture() : nullptr);
    link_.use(std::move(texture));
}

void TiledAsset::dispose() {
    link_.release();
    setTexture(nullptr);
    pf::display::TiledImage::dispose();
}

}  // namespace velloran
