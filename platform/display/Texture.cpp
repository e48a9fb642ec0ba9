/*
 * Makes textures from pixels, image bytes, a colour, an existing GPU texture or a region of
 * another texture, and tells whether they can still be drawn. The makers that start from pixel
 * data all end in fromBitmap, while regions share the GPU texture of their parent and keep that
 * parent alive. Drawing code gets the GPU texture through gpu(), which checks for disposal and
 * loss. The process-wide content scale is kept here too.
 */
#include "platform/display/Texture.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <vector>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/GpuTexture.h"

namespace pf::display {

namespace {

double gContentScale = 1.0;

}  // namespace

double contentScaleFactor() {
    return gContentScale;
}

void setContentScaleFactor(double scale) {
    // Zero, negative and NaN scales become 1, so the stored scale can be divided by.
    gContentScale = scale > 0 ? scale : 1.0;
}

// The width and height are divided by scale_, so scale_ must stay declared before them. The GPU
// texture must not be null, as its size is read here.
Texture::Texture(std::shared_ptr<gfx::GpuTexture> gpu, std::shared_ptr<Texture> parent, Rectangle pixelRect,
                 double scale)
    : gpu_(std::move(gpu)),
      parent_(std::move(parent)),
      pixelRect_(pixelRect),
      scale_(scale > 0 ? scale : 1.0),
      width_(pixelRect.width / scale_),
      height_(pixelRect.height / scale_) {
    const double w = gpu_->width();
    const double h = gpu_->height();
    // Pixel 64 of a texture 256 wide becomes 0.25.
    uvRect_ = {pixelRect_.x / w, pixelRect_.y / h, pixelRect_.width / w, pixelRect_.height / h};
}

Texture::~Texture() = default;

std::shared_ptr<Texture> Texture::fromPixels(int widthPx, int heightPx, std::span<const uint8_t> rgba,
                                             double scale) {
    assert(widthPx > 0 && heightPx > 0);
    assert(rgba.size() == static_cast<std::size_t>(widthPx) * static_cast<std::size_t>(heightPx) * 4);
    gfx::Bitmap bitmap{widthPx, heightPx, std::vector<uint8_t>(rgba.begin(), rgba.end())};
    return fromBitmap(bitmap, scale);
}

std::shared_ptr<Texture> Texture::fromBitmap(const gfx::Bitmap& bitmap, double scale) {
    auto gpu = gfx::GpuTexture::create(bitmap.width, bitmap.height, bitmap.premultiplied());
    const Rectangle whole{0, 0, static_cast<double>(bitmap.width), static_cast<double>(bitmap.height)};
    return std::shared_ptr<Texture>(new Texture(std::move(gpu), nullptr, whole, scale));
}

pf::core::Result<std::shared_ptr<Texture>> Texture::fromImageBytes(std::span<const uint8_t> bytes,
                                                                   double scale) {
    auto bitmap = gfx::Bitmap::decode(bytes);
    if (!bitmap) return pf::core::Result<std::shared_ptr<Texture>>::failure(bitmap.error());
    return fromBitmap(*bitmap, scale);
}

std::shared_ptr<Texture> Texture::fromColor(double width, double height, uint32_t rgb, double alpha,
                                            double scale) {
    // Rounds up to whole pixels, at least one: 10.5 points at scale 1 give 11 pixels, and the
    // texture then reports a width of 11.
    const int w = std::max(1, static_cast<int>(std::ceil(width * scale)));
    const int h = std::max(1, static_cast<int>(std::ceil(height * scale)));
    const auto a = static_cast<uint8_t>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255));
    gfx::Bitmap bitmap{w, h,
                       std::vector<uint8_t>(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4)};
    for (std::size_t i = 0; i < bitmap.rgba.size(); i += 4) {
        bitmap.rgba[i] = static_cast<uint8_t>((rgb >> 16) & 0xFF);
        bitmap.rgba[i + 1] = static_cast<uint8_t>((rgb >> 8) & 0xFF);
        bitmap.rgba[i + 2] = static_cast<uint8_t>(rgb & 0xFF);
        bitmap.rgba[i + 3] = a;
    }
    return fromBitmap(bitmap, scale);
}

std::shared_ptr<Texture> Texture::fromGpuTexture(std::shared_ptr<gfx::GpuTexture> gpu, double scale) {
    // Read before gpu is moved away below.
    const Rectangle whole{0, 0, static_cast<double>(gpu->width()), static_cast<double>(gpu->height())};
    return std::shared_ptr<Texture>(new Texture(std::move(gpu), nullptr, whole, scale));
}

std::shared_ptr<Texture> Texture::fromTexture(std::shared_ptr<Texture> parent, const Rectangle& region) {
    assert(parent);
    const double s = parent->scale();
    // The parent's own offset is added, so a region of a region still counts from the root. For a
    // parent at pixel 100 with scale 2, a region at x = 10 starts at pixel 120. The region is not
    // clipped to the parent.
    const Rectangle px{parent->pixelRect_.x + region.x * s, parent->pixelRect_.y + region.y * s,
                       region.width * s, region.height * s};
    // Copied first, because the call below moves parent and function arguments have no fixed order
    // of evaluation.
    auto gpu = parent->gpu_;
    return std::shared_ptr<Texture>(new Texture(std::move(gpu), std::move(parent), px, s));
}

gfx::GpuTexture* Texture::gpu() const {
    if (disposed_ || !gpu_->usable()) return nullptr;
    // Disposing a region releases no GPU memory, so regions cut from it are only stopped by this
    // walk up the parents.
    for (const Texture* p = parent_.get(); p != nullptr; p = p->parent_.get()) {
        if (p->disposed_) return nullptr;
    }
    return gpu_.get();
}

void Texture::dispose() {
    if (disposed_) return;
    // Set before the dispatch, so a listener that calls dispose() again returns at once.
    disposed_ = true;
    // Only a texture without a parent releases the memory, which includes one made by
    // fromGpuTexture; a region would take it from its siblings.
    if (!parent_) gpu_->release();
    onDisposed.dispatch();
}

}  // namespace pf::display
