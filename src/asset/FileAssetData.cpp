#include "asset/FileAssetData.h"

#include "platform/display/Texture.h"

namespace velloran {

FileAssetData::FileAssetData(std::string path, bool currentVersionLoaded)
    : path_(std::move(path)), currentVersionLoaded_(currentVersionLoaded) {}

void FileAssetData::destroy() {
    if (texture_) {
        texture_->dispose();
    }
    texture_.reset();
    path_.clear();
}

}  // namespace velloran
