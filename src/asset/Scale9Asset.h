#pragma once

#include <functional>
#include <memory>

#include "asset/TextureReloadLink.h"
#include "asset/TextureSets.h"
#include "platform/display/Scale9Image.h"

namespace velloran {

// A nine-slice image over a cached set of a TextureCreator; reloads and counts its use of the
// texture under the set as ImageAsset does. Keeps its size when the set is replaced.
class Scale9Asset : public pf::display::Scale9Image {
public:
    Scale9Asset(std::shared_ptr<Scale9TextureSet> textures, pf::core::Signal<>& recreateSignal,
                double textureScale = 1);
    ~Scale9Asset() override;

    const std::shared_ptr<Scale9TextureSet>& textureSet() const { return set_; }
    void setTextureSet(std::shared_ptr<Scale9TextureSet> textures);
    void setReloadTextures(std::function<void()> reload) { link_.setReloadTextures(std::move(reload)); }

    void dispose() override;

private:
    std::shared_ptr<Scale9TextureSet> set_;
    TextureReloadLink link_;
};

}  // namespace velloran
