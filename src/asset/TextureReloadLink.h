#pragma once

#include <functional>
#include <memory>

#include "asset/VLRenderTexture.h"
#include "platform/core/Connection.h"
#include "platform/core/Signal.h"

namespace velloran {

// What every image asset keeps of the texture cache: the creator's re-creation signal with its
// reload function hooked to it, and its use of the shared render texture it shows (counted, so the
// texture is released with its last user and never under another image).
class TextureReloadLink {
public:
    explicit TextureReloadLink(pf::core::Signal<>& recreateSignal) : recreateSignal_(&recreateSignal) {}
    ~TextureReloadLink() { release(); }
    TextureReloadLink(const TextureReloadLink&) = delete;
    TextureReloadLink& operator=(const TextureReloadLink&) = delete;

    // Stores the function and adds it to the re-creation signal (replacing an earlier one).
    void setReloadTextures(std::function<void()> reload);
    // Counts the asset as a user of `texture` and gives up the texture used before.
    void use(std::shared_ptr<VLRenderTexture> texture);
    const std::shared_ptr<VLRenderTexture>& texture() const { return texture_; }
    // Unhooks the reload function and gives up the texture.
    void release();

private:
    pf::core::Signal<>* recreateSignal_;
    pf::core::ScopedConnection reload_;
    std::shared_ptr<VLRenderTexture> texture_;
};

}  // namespace velloran
