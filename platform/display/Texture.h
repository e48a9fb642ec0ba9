#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "platform/core/Result.h"
#include "platform/core/Signal.h"
#include "platform/display/Geometry.h"

namespace pf::gfx {
class GpuTexture;
struct Bitmap;
}  // namespace pf::gfx

namespace pf::display {

// A picture that images draw: a whole GPU texture, or a region of one (an atlas frame), held by
// std::shared_ptr. Sizes are in points: pixels divided by the texture's scale. A region shares the
// GPU memory of its root texture.
//
// dispose() releases the GPU memory of a root texture at once (regions of it draw nothing
// afterwards) and dispatches onDisposed once; disposing a region lets go of the region only. A lost
// graphics context takes every texture's content with it: valid() turns false and the owner makes
// the texture again.
class Texture {
public:
    virtual ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // From straight (not premultiplied) RGBA bytes, top row first.
    static std::shared_ptr<Texture> fromPixels(int widthPx, int heightPx, std::span<const uint8_t> rgba,
                                               double scale = 1.0);
    static std::shared_ptr<Texture> fromBitmap(const gfx::Bitmap& bitmap, double scale = 1.0);
    // From PNG or JPEG bytes.
    static pf::core::Result<std::shared_ptr<Texture>> fromImageBytes(std::span<const uint8_t> bytes,
                                                                     double scale = 1.0);
    // One colour all over.
    static std::shared_ptr<Texture> fromColor(double width, double height, uint32_t rgb, double alpha = 1.0,
                                              double scale = 1.0);
    // Over a GPU texture made elsewhere (the glyph atlas), whole.
    static std::shared_ptr<Texture> fromGpuTexture(std::shared_ptr<gfx::GpuTexture> gpu, double scale = 1.0);
    // A region (in the parent's points) of another texture; it shares the parent's GPU memory.
    static std::shared_ptr<Texture> fromTexture(std::shared_ptr<Texture> parent, const Rectangle& region);

    // Size in points.
    double width() const { return width_; }
    double height() const { return height_; }
    // Size in pixels.
    double nativeWidth() const { return width_ * scale_; }
    double nativeHeight() const { return height_ * scale_; }
    double scale() const { return scale_; }

    // The texture this one is a region of, or null.
    const std::shared_ptr<Texture>& parent() const { return parent_; }
    // Where it lies in its root's GPU texture, in 0..1 coordinates of that texture.
    const Rectangle& uvRect() const { return uvRect_; }
    // The region in pixels of the root texture.
    const Rectangle& pixelRect() const { return pixelRect_; }

    // A rectangle (points of this texture, from its top-left corner) where every pixel is known to
    // be wholly opaque (alpha 255), as the content generator records it for atlas regions; none when
    // not known. A drawing may leave out what the picture hides there.
    const std::optional<Rectangle>& opaqueRect() const { return opaqueRect_; }
    void setOpaqueRect(std::optional<Rectangle> rect) { opaqueRect_ = rect; }
    // Whether all of it is known to be opaque.
    bool opaque() const { return opaqueRect_ && *opaqueRect_ == Rectangle{0, 0, width_, height_}; }
    void setOpaque(bool value) {
        opaqueRect_ = value ? std::optional<Rectangle>(Rectangle{0, 0, width_, height_}) : std::nullopt;
    }

    // The GPU texture to draw, or null when disposed or lost.
    gfx::GpuTexture* gpu() const;
    bool valid() const { return gpu() != nullptr; }

    virtual void dispose();
    bool disposed() const { return disposed_; }
    // Dispatched once, when dispose() is first called (after the GPU memory is released).
    pf::core::Signal<> onDisposed;

protected:
    Texture(std::shared_ptr<gfx::GpuTexture> gpu, std::shared_ptr<Texture> parent, Rectangle pixelRect,
            double scale);

    const std::shared_ptr<gfx::GpuTexture>& gpuTexture() const { return gpu_; }

private:
    std::shared_ptr<gfx::GpuTexture> gpu_;
    std::shared_ptr<Texture> parent_;
    Rectangle pixelRect_;
    Rectangle uvRect_;
    double scale_;
    double width_;
    double height_;
    bool disposed_ = false;
    std::optional<Rectangle> opaqueRect_;
};

// The scale that textures made with scale -1 use: the stage's pixels per point. The stage keeps it
// up to date.
double contentScaleFactor();
void setContentScaleFactor(double scale);

}  // namespace pf::display
