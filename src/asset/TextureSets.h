#pragma once

#include <memory>

#include "asset/VLRenderTexture.h"
#include "platform/display/Scale3Image.h"
#include "platform/display/Scale9Image.h"

namespace velloran {

// A nine-slice set of the texture cache: the UI kit's set, and the shared render texture it is
// cut from.
struct Scale9TextureSet {
    std::shared_ptr<VLRenderTexture> texture;
    std::shared_ptr<pf::display::Scale9Textures> textures;
};

// A three-slice set of the texture cache, likewise.
struct Scale3TextureSet {
    std::shared_ptr<VLRenderTexture> texture;
    std::shared_ptr<pf::display::Scale3Textures> textures;
};

inline VLRenderTexture* textureUnder(VLRenderTexture& texture) {
    return &texture;
}
inline VLRenderTexture* textureUnder(Scale9TextureSet& set) {
    return set.texture.get();
}
inline VLRenderTexture* textureUnder(Scale3TextureSet& set) {
    return set.texture.get();
}

}  // namespace velloran
