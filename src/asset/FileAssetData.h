#pragma once

#include <memory>
#include <string>

#include "platform/core/Signal.h"

namespace pf::display {
class Texture;
}

namespace velloran {

// One picture kept as a file: its relative path (the same below the content server's base and
// below the app's storage directory), whether the stored copy may be used, and the decoded
// texture once its loader has it. The texture belongs to the entry; FileAssets only show it.
class FileAssetData {
public:
    FileAssetData(std::string path, bool currentVersionLoaded);

    const std::string& path() const { return path_; }
    bool currentVersionLoaded() const { return currentVersionLoaded_; }
    const std::shared_ptr<pf::display::Texture>& texture() const { return texture_; }
    void setTexture(std::shared_ptr<pf::display::Texture> texture) { texture_ = std::move(texture); }
    // Puts a newly decoded texture in place of a lost one (after a lost graphics context): the old
    // one is disposed and textureReplaced tells the FileAssets that show it.
    void replaceTexture(std::shared_ptr<pf::display::Texture> texture);
    pf::core::Signal<const std::shared_ptr<pf::display::Texture>&> textureReplaced;

    // Disposes the texture when present and drops the path.
    void destroy();

private:
    std::string path_;
    bool currentVersionLoaded_;
    std::shared_ptr<pf::display::Texture> texture_;
};

}  // namespace velloran
