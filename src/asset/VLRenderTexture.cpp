/*
 * Ties the engine texture's life to a user count and makes sure that its end is announced once,
 * whichever side disposes it first.
 */
#include "asset/VLRenderTexture.h"

#include "platform/display/RenderTexture.h"

namespace velloran {

std::shared_ptr<VLRenderTexture> VLRenderTexture::create(int width, int height, bool persistent, double scale,
                                                         std::string format, bool repeat) {
    auto texture = pf::display::RenderTexture::create(width, height, persistent, scale);
    return std::shared_ptr<VLRenderTexture>(
        new VLRenderTexture(std::move(texture), width, height, std::move(format), repeat));
}

VLRenderTexture::VLRenderTexture(std::shared_ptr<pf::display::RenderTexture> texture, int width, int height,
                                 std::string format, bool repeat)
    : texture_(std::move(texture)),
      width_(width),
      height_(height),
      format_(std::move(format)),
      repeat_(repeat) {
    if (texture_) {
        engineDisposal_ = texture_->onDisposed.add([this] { announceDisposal(); });
    }
}

VLRenderTexture::~VLRenderTexture() = default;

void VLRenderTexture::dispose() {
    if (texture_ && !texture_->disposed()) {
        texture_->dispose();  // announces through onDisposed
    }
    // Finds disposed_ already set when onDisposed has fired; without an engine texture this call
    // makes the announcement.
    announceDisposal();
}

void VLRenderTexture::announceDisposal() {
    if (disposed_) {
        return;
    }
    // Set before the dispatch, so a listener that calls dispose() again causes no second signal.
    disposed_ = true;
    disposedSignal.dispatch(*this);
}

void VLRenderTexture::removeUser() {
    // With a count of 0 an extra call changes nothing; two users need two calls before disposal.
    if (users_ > 0 && --users_ == 0) {
        dispose();
    }
}

}  // namespace velloran
