#pragma once

#include <functional>
#include <memory>

#include "asset/TextureReloadLink.h"
#include "platform/display/Image.h"

namespace velloran {

// A plain image over a cached texture of a TextureCreator. It shows the texture without owning
// it; when the creator re-creates its textures, the reload function (set by the AssetFactory)
// fetches the texture of the same name again. Disposing it gives up its use of the texture: the
// texture is released only when no other image shows it.
class ImageAsset : public pf::display::Image {
public:
    ImageAsset(std::shared_ptr<VLRenderTexture> texture, pf::core::Signal<>& recreateSignal);
    ~ImageAsset() override;

    // The texture it was constructed with, or the one a reload gave it since.
    const std::shared_ptr<VLRenderTexture>& vlTexture() const { return link_.texture(); }
    void setVLTexture(std::shared_ptr<VLRenderTexture> texture);
    void setReloadTextures(std::function<void()> reload) { link_.setReloadTextures(std::move(reload)); }

    // Unhooks from the re-creation signal and gives up the texture; then disposes the image.
    void dispose() override;
    // The same unhooking and disposal, and nothing more.
    void disposeImage();

private:
    TextureReloadLink link_;
};

}  // namespace velloran
