/*
 * Shows a three-slice set while the reload link holds the texture under it. The constructor gives
 * the slices to the base image, then goes through setTextureSet to fill the link and the stored
 * set.
 */
#include "asset/Scale3Asset.h"

namespace velloran {

Scale3Asset::Scale3Asset(std::shared_ptr<Scale3TextureSet> textures, pf::core::Signal<>& recreateSignal,
                         double textureScale)
    : pf::display::Scale3Image(textures ? textures->textures : nullptr, textureScale), link_(recreateSignal) {
    setTextureSet(std::move(textures));
}

Scale3Asset::~Scale3Asset() = default;

void Scale3Asset::setTextureSet(std::shared_ptr<Scale3TextureSet> textures) {
    setTextures(textures ? textures->textures : nullptr);
    link_.use(textures ? textures->texture : nullptr);
    // Moved last, because both calls above still read the pointer.
    set_ = std::move(textures);
}

void Scale3Asset::dispose() {
    link_.release();
    set_.reset();
    setTextures(nullptr);
    pf::display::Scale3Image::dispose();
}

}  // namespace velloran
