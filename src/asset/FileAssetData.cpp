/*
 * Holds the decoded texture of one file entry and disposes it on replacement or destroy().
 */
#include "asset/FileAssetData.h"

#include <utility>

#include "platform/display/Texture.h"

namespace velloran {

FileAssetData::FileAssetData(std::string path, bool currentVersionLoaded)
    : path_(std::move(path)), currentVersionLoaded_(currentVersionLoaded) {}

void FileAssetData::replaceTexture(std::shared_ptr<pf::display::Texture> texture) {
    // The new texture is already stored when the signal goes out, so listeners that call texture()
    // get the new one.
    std::shared_ptr<pf::display::Texture> old = std::exchange(texture_, std::move(texture));
    if (old) {
        old->dispose();
    }
    textureReplaced.dispatch(texture_);
}

void FileAssetData::destroy() {
    if (texture_) {
        texture_->dispose();
    }
    texture_.reset();
    path_.clear();
}

}  // namespace velloran
