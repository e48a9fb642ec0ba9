/*
 * Keeps the texture a plain image shows and the use its reload link holds in step. Construction
 * and replacement read the picture out of the shared texture before that pointer is moved into the
 * link, since the move empties it.
 */
#include "asset/ImageAsset.h"

#include "platform/display/RenderTexture.h"

namespace velloran {

ImageAsset::ImageAsset(std::shared_ptr<VLRenderTexture> texture, pf::core::Signal<>& recreateSignal)
    : pf::display::Image(texture ? texture->texture() : nullptr), link_(recreateSignal) {
    link_.use(std::move(texture));
}

ImageAsset::~ImageAsset() = default;

void ImageAsset::setVLTexture(std::shared_ptr<VLRenderTexture> texture) {
    setTexture(texture ? texture->texture() : nullptr);
    link_.use(std::move(texture));
}

void ImageAsset::dispose() {
    disposeImage();
}

void ImageAsset::disposeImage() {
    link_.release();
    setTexture(nullptr);
    pf::display::Image::dispose();
}

}  // namespace velloran
