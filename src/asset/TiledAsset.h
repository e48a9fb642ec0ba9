#pragma once

#include <functional>
#include <memory>

#include "asset/TextureReloadLink.h"
#include "platform/display/TiledImage.h"

namespace velloran {

// A tiled image over a cached texture of a TextureCreator; reloads and counts its use of the
// texture as ImageAsset does.
class TiledAsset : public pf::display::TiledImage {
public:
    TiledAsset(std::shared_ptr<VLRenderTexture> texture, pf::core::Signal<>& recreateSignal);
    ~TiledAsset() override;

    const std::shared_ptr<VLRenderTexture>& vlTexture() const { return link_.texture(); }
    void setVLTexture(std::shared_ptr<VLRenderTexture> texture);
    void setReloadTextures(std::function<void()> reload) { link_.setReloadTextures(std::move(reload)); }

    void dispose() override;

private:
    TextureReloadLink link_;
};

}  // namespace velloran
