/*
 * Hooks a reload function to a signal and swaps a counted texture, taking the new one before
 * letting go of the old.
 */
#include "asset/TextureReloadLink.h"

namespace velloran {

void TextureReloadLink::setReloadTextures(std::function<void()> reload) {
    reload_ = recreateSignal_->add(std::move(reload));
}

void TextureReloadLink::use(std::shared_ptr<VLRenderTexture> texture) {
    if (texture == texture_) {
        return;
    }
    if (texture) {
        texture->addUser();
    }
    std::shared_ptr<VLRenderTexture> previous = std::exchange(texture_, std::move(texture));
    if (previous) {
        previous->removeUser();
    }
}

void TextureReloadLink::release() {
    reload_.disconnect();
    // Does nothing on a second call, since texture_ is already null.
    use(nullptr);
}

}  // namespace velloran
