/*
 * Manages textures whose GL object is made on demand and may vanish with the context. Each object
 * enters a shared registry when constructed and leaves it when destroyed, which lets loseAll reach
 * them all. glName is where a GL object is created and pixels move to the GPU; coverage writes
 * only change the CPU copy and widen a dirty rectangle that the next glName call sends. Once lost
 * or released, a texture gets no new GL object.
 */
#include "platform/gfx/GpuTexture.h"

#include <GLES2/gl2.h>
#include <SDL_video.h>

#include <algorithm>
#include <cassert>
#include <cstring>
#include <unordered_set>

namespace pf::gfx {

namespace {

// Never destroyed: textures held by other statics may outlive every ordinary static.
std::unordered_set<GpuTexture*>& registry() {
    static auto* live = new std::unordered_set<GpuTexture*>();
    return *live;
}

}  // namespace

std::shared_ptr<GpuTexture> GpuTexture::create(int width, int height,
                                               std::vector<uint8_t> premultipliedRgba) {
    assert(width > 0 && height > 0);
    const std::size_t expected = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    assert(premultipliedRgba.size() == expected);
    // Never read past the pixels given: a short buffer is padded with transparent black.
    premultipliedRgba.resize(expected, 0);
    // The constructor is private, so std::make_shared could not call it.
    std::shared_ptr<GpuTexture> texture(
        new GpuTexture(width, height, std::move(premultipliedRgba), Kind::Rgba));
    if (SDL_GL_GetCurrentContext() != nullptr) {
        // Upload now and drop the CPU copy, so that textures made one after another (the pages of
        // a bundle) never hold more than one of them in memory beside what the GPU keeps. The
        // binding of the active unit is put back: the renderer may be between two binds.
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        texture->glName();
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    }
    return texture;
}

std::shared_ptr<GpuTexture> GpuTexture::createBlank(int width, int height) {
    assert(width > 0 && height > 0);
    // No pixels are kept here; glName makes the zeros when it creates the storage.
    return std::shared_ptr<GpuTexture>(new GpuTexture(width, height, {}, Kind::Blank));
}

std::shared_ptr<GpuTexture> GpuTexture::createCoverage(int width, int height) {
    assert(width > 0 && height > 0);
    std::vector<uint8_t> coverage(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    return std::shared_ptr<GpuTexture>(new GpuTexture(width, height, std::move(coverage), Kind::Coverage));
}

GpuTexture::GpuTexture(int width, int height, std::vector<uint8_t> pixels, Kind kind)
    : width_(width), height_(height), pixels_(std::move(pixels)), kind_(kind) {
    registry().insert(this);
    // dirty_ already starts true but with an empty rectangle, so this sets the bounds to the whole
    // texture.
    markDirty(0, 0, width, height);
}

GpuTexture::~GpuTexture() {
    drop(true);
    registry().erase(this);
}

void GpuTexture::release() {
    // The object stays registered and keeps its size; released_ is what stops glName from creating
    // a new name later.
    drop(true);
    pixels_.clear();
    pixels_.shrink_to_fit();
    released_ = true;
}

void GpuTexture::drop(bool deleteName) {
    if (name_ != 0 && deleteName) {
        glDeleteTextures(1, &name_);
    }
    // Forgotten even when not deleted: after a context loss the old number means nothing, and a
    // new context could give it to another texture.
    name_ = 0;
    smoothing_ = -1;
}

void GpuTexture::updateCoverage(int x, int y, int width, int height, const uint8_t* coverage) {
    assert(kind_ == Kind::Coverage);
    assert(x >= 0 && y >= 0 && x + width <= width_ && y + height <= height_);
    for (int row = 0; row < height; ++row) {
        // Source rows are packed `width` bytes apart, while rows of the copy are width_ bytes
        // apart, hence one copy per row.
        std::memcpy(pixels_.data() + static_cast<std::size_t>(y + row) * static_cast<std::size_t>(width_) +
                        static_cast<std::size_t>(x),
                    coverage + static_cast<std::size_t>(row) * static_cast<std::size_t>(width),
                    static_cast<std::size_t>(width));
    }
    markDirty(x, y, width, height);
}

void GpuTexture::markDirty(int x, int y, int width, int height) {
    // An empty rectangle is replaced, not merged, or bounds left from an earlier upload would
    // widen the new one. Otherwise the two are joined: x 2..6 and x 10..12 become 2..12, and the
    // pixels between are simply sent again from the copy.
    if (!dirty_ || dirtyX1_ <= dirtyX0_) {
        dirtyX0_ = x;
        dirtyY0_ = y;
        dirtyX1_ = x + width;
        dirtyY1_ = y + height;
    } else {
        dirtyX0_ = std::min(dirtyX0_, x);
        dirtyY0_ = std::min(dirtyY0_, y);
        dirtyX1_ = std::max(dirtyX1_, x + width);
        dirtyY1_ = std::max(dirtyY1_, y + height);
    }
    dirty_ = true;
}

void GpuTexture::uploadCoverage(bool whole) {
    const int x0 = whole ? 0 : dirtyX0_;
    const int y0 = whole ? 0 : dirtyY0_;
    const int w = whole ? width_ : dirtyX1_ - dirtyX0_;
    const int h = whole ? height_ : dirtyY1_ - dirtyY0_;
    // Cleared only after the bounds were read above. Setting the right edge to the left one
    // empties the rectangle for markDirty.
    dirty_ = false;
    dirtyX1_ = dirtyX0_;
    // Rows are sent tightly packed. Three pixels take 6 bytes, and GL's default alignment of 4
    // would step 8 from row to row.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (whole) {
        // Only allocates the storage, with undefined content; the bands below fill all of it.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE_ALPHA, width_, height_, 0, GL_LUMINANCE_ALPHA,
                     GL_UNSIGNED_BYTE, nullptr);
    }
    if (w <= 0 || h <= 0) return;
    // Luminance and alpha are both the coverage: sampled, that is white premultiplied by it. Sent in
    // bands of rows, so a whole page never needs a second copy of itself.
    constexpr int kBandBytes = 128 * 1024;
    // A width of 1024 takes 2048 bytes a row, so a band holds 131072 / 2048 = 64 rows. The lower
    // limit of 1 keeps the loop advancing when a single row exceeds the band size.
    const int bandRows = std::max(1, std::min(h, kBandBytes / (w * 2)));
    std::vector<uint8_t> pairs(static_cast<std::size_t>(w) * static_cast<std::size_t>(bandRows) * 2);
    for (int band = 0; band < h; band += bandRows) {
        const int rows = std::min(bandRows, h - band);
        for (int row = 0; row < rows; ++row) {
            const uint8_t* in = pixels_.data() +
                                static_cast<std::size_t>(y0 + band + row) * static_cast<std::size_t>(width_) +
                                static_cast<std::size_t>(x0);
            uint8_t* out = pairs.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(w) * 2;
            for (int col = 0; col < w; ++col) {
                out[col * 2] = in[col];
                out[col * 2 + 1] = in[col];
            }
        }
        glTexSubImage2D(GL_TEXTURE_2D, 0, x0, y0 + band, w, rows, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE,
                        pairs.data());
    }
}

unsigned GpuTexture::glName() {
    if (!usable()) return 0;
    if (name_ == 0) {
        glGenTextures(1, &name_);
        glBindTexture(GL_TEXTURE_2D, name_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        if (kind_ == Kind::Coverage) {
            uploadCoverage(true);
        } else if (kind_ == Kind::Blank) {
            std::vector<uint8_t> zeros(
                static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         zeros.data());
        } else {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         pixels_.data());
        }
        // Creation sent everything, so no partial upload is due. Except for coverage, the CPU copy
        // can go now, and a later context loss cannot be undone from it.
        dirty_ = false;
        if (!retains()) {
            pixels_.clear();
            pixels_.shrink_to_fit();
        }
        // A new GL texture has GL's default filters, and the default minifying one needs mipmaps,
        // which are not made here. Unknown forces the next applySmoothing to set both filters.
        smoothing_ = -1;
    } else if (dirty_ && retains()) {
        glBindTexture(GL_TEXTURE_2D, name_);
        uploadCoverage(false);
    }
    // The texture is left bound only if it was created or updated in this call; with nothing to
    // upload, the binding is untouched and the caller has to bind the name itself.
    return name_;
}

void GpuTexture::applySmoothing(bool smooth) {
    const int want = smooth ? 1 : 0;
    // The filters belong to the GL texture object, so the remembered value holds for as long as
    // the name does.
    if (smoothing_ == want) return;
    const GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    smoothing_ = want;
}

void GpuTexture::loseAll(bool deleteNames) {
    for (GpuTexture* texture : registry()) {
        texture->drop(deleteNames);
        if (texture->retains()) {
            texture->dirty_ = true;  // uploads again from its own copy
            continue;
        }
        // This includes textures never uploaded, whose waiting pixels are dropped as well. lost_
        // is never cleared, so the content needs a new texture; one released earlier stays merely
        // released.
        if (!texture->released_) texture->lost_ = true;
        texture->pixels_.clear();
        texture->pixels_.shrink_to_fit();
    }
}

std::size_t GpuTexture::liveCount() {
    // Counts objects, not GPU memory: lost and released textures are included until they are
    // destroyed.
    return registry().size();
}

}  // namespace pf::gfx
