#pragma once

#include <functional>
#include <memory>

#include "asset/TextureReloadLink.h"
#include "asset/TextureSets.h"
#include "platform/display/Scale3Image.h"

namespace velloran {

// A three-slice image over a cached set of a TextureCreator; reloads and counts its use of the
// texture under the set as ImageAsset does. Keeps its size when the set is replaced.
class Scale3Asset : public pf::display::Scale3Image {
public:
    Scale3Asset(std::shared_ptr<Scale3TextureSet> textures, pf::core::Signal<>& recreateSignal,
                double textureScale = 1);
    ~Scale3Asset() override;

    const std::shared_ptr<Scale3TextureSet>& textureSet() const { return set_; }
    void setTextureSet(std::shared_ptr<Scale3TextureSet> textures);
    void setReloadTextures(std::function<void()> reload) { link_.setReloadTextures(std::move(reload)); }

    void dispose() override;

private:
    std::shared_ptr<Scale3TextureSet> set_;
    TextureReloadLink link_;
};

}  // namespace velloran
