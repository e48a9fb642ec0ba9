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

std::shared_ptr<GpuTexture> GpuTexture::create(int width, int height, std::vector<uint8_t> premultipliedRgba,
                                               bool retainPixels) {
    assert(width > 0 && height > 0);
    const std::size_t expected = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    assert(premultipliedRgba.size() == expected);
    // Never read past the pixels given: a short buffer is padded with transparent black.
    premultipliedRgba.resize(expected, 0);
    std::shared_ptr<GpuTexture> texture(
        new GpuTexture(width, height, std::move(premultipliedRgba), retainPixels, false));
    if (!retainPixels && SDL_GL_GetCurrentContext() != nullptr) {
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
    return std::shared_ptr<GpuTexture>(new GpuTexture(width, height, {}, false, true));
}

GpuTexture::GpuTexture(int width, int height, std::vector<uint8_t> pixels, bool retain, bool blank)
    : width_(width), height_(height), pixels_(std::move(pixels)), retain_(retain), blank_(blank) {
    registry().insert(this);
}

GpuTexture::~GpuTexture() {
    drop(true);
    registry().erase(this);
}

void GpuTexture::release() {
    drop(true);
    pixels_.clear();
    pixels_.shrink_to_fit();
    released_ = true;
}

void GpuTexture::drop(bool deleteName) {
    if (name_ != 0 && deleteName) {
        glDeleteTextures(1, &name_);
    }
    name_ = 0;
    smoothing_ = -1;
}

void GpuTexture::updateRegion(int x, int y, int width, int height, const uint8_t* rgba) {
    assert(retain_);
    assert(x >= 0 && y >= 0 && x + width <= width_ && y + height <= height_);
    const auto rowBytes = static_cast<std::size_t>(width) * 4;
    for (int row = 0; row < height; ++row) {
        std::memcpy(pixels_.data() + (static_cast<std::size_t>(y + row) * static_cast<std::size_t>(width_) +
                                      static_cast<std::size_t>(x)) *
                                         4,
                    rgba + static_cast<std::size_t>(row) * rowBytes, rowBytes);
    }
    dirty_ = true;
}

unsigned GpuTexture::glName() {
    if (!usable()) return 0;
    if (name_ == 0) {
        glGenTextures(1, &name_);
        glBindTexture(GL_TEXTURE_2D, name_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        if (blank_) {
            std::vector<uint8_t> zeros(
                static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         zeros.data());
        } else {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         pixels_.data());
        }
        dirty_ = false;
        if (!retain_) {
            pixels_.clear();
            pixels_.shrink_to_fit();
        }
        smoothing_ = -1;
    } else if (dirty_ && retain_) {
        glBindTexture(GL_TEXTURE_2D, name_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
        dirty_ = false;
    }
    return name_;
}

void GpuTexture::applySmoothing(bool smooth) {
    const int want = smooth ? 1 : 0;
    if (smoothing_ == want) return;
    const GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    smoothing_ = want;
}

void GpuTexture::loseAll(bool deleteNames) {
    for (GpuTexture* texture : registry()) {
        texture->drop(deleteNames);
        if (texture->retain_) {
            texture->dirty_ = true;  // uploads again from its own copy
            continue;
        }
        if (!texture->released_) texture->lost_ = true;
        texture->pixels_.clear();
        texture->pixels_.shrink_to_fit();
    }
}

std::size_t GpuTexture::liveCount() {
    return registry().size();
}

}  // namespace pf::gfx
