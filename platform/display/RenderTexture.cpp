/*
 * Draws display objects into an offscreen target, clears it and reads it back. Each of these takes
 * the current renderer, checks that the texture is valid, pushes the target, does its work and
 * pops the target again. A push that fails is not popped.
 */
#include "platform/display/RenderTexture.h"

#include <algorithm>
#include <cmath>

#include "platform/display/DisplayObject.h"
#include "platform/display/Painter.h"
#include "platform/gfx/RenderTarget.h"
#include "platform/gfx/Renderer.h"

namespace pf::display {

std::shared_ptr<RenderTexture> RenderTexture::create(double width, double height, bool persistent,
                                                     double scale) {
    const double s = scale > 0 ? scale : contentScaleFactor();
    // Rounds up so a fractional size still fits, 10.5 points at scale 1 giving 11 pixels. The
    // small subtraction absorbs floating-point error: 100 * 1.1 comes out just above 110 and would
    // otherwise give 111. An empty size still gets one pixel.
    const int w = std::max(1, static_cast<int>(std::ceil(width * s - 1e-9)));
    const int h = std::max(1, static_cast<int>(std::ceil(height * s - 1e-9)));
    // The constructor is private, so make_shared cannot reach it.
    return std::shared_ptr<RenderTexture>(new RenderTexture(gfx::RenderTarget::create(w, h), s, persistent));
}

// The base is initialised before the members, so it reads `target` before the move into target_
// empties it. The region passed to it is in pixels, with `scale` beside it.
RenderTexture::RenderTexture(std::shared_ptr<gfx::RenderTarget> target, double scale, bool persistent)
    : Texture(target->texture(), nullptr,
              Rectangle{0, 0, static_cast<double>(target->width()), static_cast<double>(target->height())},
              scale),
      target_(std::move(target)),
      persistent_(persistent) {}

RenderTexture::~RenderTexture() = default;

pf::core::Status RenderTexture::draw(DisplayObject& object, const Matrix* matrix, double alpha) {
    gfx::Renderer* renderer = gfx::Renderer::current();
    if (renderer == nullptr) return pf::core::Status::failure("no renderer to draw the render texture with");
    if (!valid()) return pf::core::Status::failure("render texture is disposed or lost");
    if (!renderer->pushRenderTarget(*target_, static_cast<float>(width()), static_cast<float>(height()))) {
        return pf::core::Status::failure("render texture has no usable framebuffer");
    }
    if (!persistent_) renderer->clear(0, 0);
    // An invisible object draws nothing and still counts as success; a texture that is not
    // persistent has been cleared by then.
    if (object.visible()) {
        // The inner scope ends the painter while the target is still pushed.
        Painter painter(*renderer);
        // A given matrix replaces the object's own, while the alphas multiply: 0.5 and 0.5 give
        // 0.25.
        painter.drawObject(object, matrix != nullptr ? *matrix : object.transformationMatrix(),
                           object.alpha() * alpha);
    }
    renderer->popRenderTarget();
    return pf::core::Status::success();
}

pf::core::Status RenderTexture::clear(uint32_t color, double alpha) {
    gfx::Renderer* renderer = gfx::Renderer::current();
    if (renderer == nullptr) return pf::core::Status::failure("no renderer to clear the render texture with");
    if (!valid()) return pf::core::Status::failure("render texture is disposed or lost");
    if (!renderer->pushRenderTarget(*target_, static_cast<float>(width()), static_cast<float>(height()))) {
        return pf::core::Status::failure("render texture has no usable framebuffer");
    }
    renderer->clear(color, static_cast<float>(alpha));
    renderer->popRenderTarget();
    return pf::core::Status::success();
}

std::vector<uint8_t> RenderTexture::readPixels() const {
    gfx::Renderer* renderer = gfx::Renderer::current();
    if (renderer == nullptr || !valid()) return {};
    if (!renderer->pushRenderTarget(*target_, static_cast<float>(width()), static_cast<float>(height())))
        return {};
    // The rectangle is in the target's pixels, unlike the size pushed above.
    auto pixels = renderer->readPixels({0, 0, target_->width(), target_->height()});
    renderer->popRenderTarget();
    return pixels;
}

void RenderTexture::dispose() {
    if (disposed()) return;
    target_->release();
    Texture::dispose();
}

}  // namespace pf::display
