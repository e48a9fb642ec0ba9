/*
 * Pairs a blank texture with a framebuffer and, where the driver accepts it, a stencil
 * renderbuffer. A zero name means "not made", so framebuffer() builds whatever drop() has zeroed,
 * provided the texture is usable. Live targets register themselves in one set, through which
 * loseAll() reaches them when the renderer gives up its GL objects.
 */
#include "platform/gfx/RenderTarget.h"

#include <GLES2/gl2.h>

#include <unordered_set>

namespace pf::gfx {

namespace {

// Never destroyed, like the texture registry.
std::unordered_set<RenderTarget*>& targets() {
    static auto* live = new std::unordered_set<RenderTarget*>();
    return *live;
}

}  // namespace

std::shared_ptr<RenderTarget> RenderTarget::create(int widthPx, int heightPx) {
    // std::make_shared cannot reach the private constructor, hence the plain new.
    return std::shared_ptr<RenderTarget>(new RenderTarget(GpuTexture::createBlank(widthPx, heightPx)));
}

RenderTarget::RenderTarget(std::shared_ptr<GpuTexture> texture) : texture_(std::move(texture)) {
    targets().insert(this);
}

RenderTarget::~RenderTarget() {
    // After loseAll() both names are 0, so this makes no GL call.
    drop(true);
    targets().erase(this);
}

unsigned RenderTarget::framebuffer() {
    if (!usable()) return 0;
    if (fbo_ != 0) return fbo_;
    const unsigned colour = texture_->glName();
    if (colour == 0) return 0;
    GLint previous = 0;
    // Renderer::pushRenderTarget() calls this before it flushes, so the pending batch still needs
    // the earlier framebuffer bound.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
    glGenRenderbuffers(1, &stencil_);
    glBindRenderbuffer(GL_RENDERBUFFER, stencil_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, width(), height());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, stencil_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        // Without a stencil buffer the target still draws; only masks inside it are not honoured.
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
        glDeleteRenderbuffers(1, &stencil_);
        stencil_ = 0;
    }
    // Checked again because dropping the stencil may have made the framebuffer complete.
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (!complete) {
        // Zeroing the names lets a later call try again.
        drop(true);
        return 0;
    }
    return fbo_;
}

void RenderTarget::release() {
    drop(true);
    texture_->release();
}

// With deleteNames false the names are only forgotten, not deleted in GL.
void RenderTarget::drop(bool deleteNames) {
    if (deleteNames) {
        if (fbo_ != 0) glDeleteFramebuffers(1, &fbo_);
        if (stencil_ != 0) glDeleteRenderbuffers(1, &stencil_);
    }
    fbo_ = 0;
    stencil_ = 0;
}

void RenderTarget::loseAll(bool deleteNames) {
    for (RenderTarget* target : targets()) target->drop(deleteNames);
}

}  // namespace pf::gfx
