#pragma once

#include <memory>

#include "platform/gfx/GpuTexture.h"

namespace pf::gfx {

// A framebuffer drawing into a texture of its own, with a stencil buffer so that masks work inside
// it. Owned by a render texture of the display list; the framebuffer is made on first use and,
// like every texture, lost with the graphics context.
class RenderTarget {
public:
    static std::shared_ptr<RenderTarget> create(int widthPx, int heightPx);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    int width() const { return texture_->width(); }
    int height() const { return texture_->height(); }
    const std::shared_ptr<GpuTexture>& texture() const { return texture_; }
    bool usable() const { return texture_->usable(); }

    // The GL framebuffer name, made on first use; 0 when the texture is not usable or the driver
    // refuses the framebuffer.
    unsigned framebuffer();
    void release();

    static void loseAll(bool deleteNames);

private:
    explicit RenderTarget(std::shared_ptr<GpuTexture> texture);
    void drop(bool deleteNames);

    std::shared_ptr<GpuTexture> texture_;
    unsigned fbo_ = 0;
    unsigned stencil_ = 0;
};

}  // namespace pf::gfx
