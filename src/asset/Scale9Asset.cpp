/*
 * Shows a nine-slice set while the reload link holds the texture under it. Construction and later
 * replacement both end in setTextureSet, so slices, link and stored set change together; dispose
 * clears all three before the base image goes.
 */
#include "asset/Scale9Asset.h"

namespace velloran {

Scale9Asset::Scale9Asset(std::shared_ptr<Scale9TextureSet> textures, pf::core::Signal<>& recreateSignal,
                         double textureScale)
    : pf::display::Scale9Image(textures ? textures->textures : nullptr, textureScale), link_(recreateSignal) {
    setTextureSet(std::move(textures));
}

Scale9Asset::~Scale9Asset() = default;

void Scale9Asset::setTextureSet(std::shared_ptr<Scale9TextureSet> textures) {
    setTextures(textures ? textures->textures : nullptr);
    link_.use(textures ? textures->texture : nullptr);
    // Moved last, because both calls above still read the pointer.
    set_ = std::move(textures);
}

void Scale9Asset::dispose() {
    link_.release();
    set_.reset();
    setTextures(nullptr);
    pf::display::Scale9Image::dispose();
}

}  // namespace velloran
