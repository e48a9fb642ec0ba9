#include "platform/display/Painter.h"

#include <cassert>

#include "platform/display/ColorMatrixFilter.h"
#include "platform/display/Texture.h"
#include "platform/gfx/Renderer.h"

namespace pf::display {

namespace {

gfx::BlendMode toGfx(BlendMode mode, gfx::BlendMode inherited) {
    switch (mode) {
        case BlendMode::Auto:
            return inherited;
        case BlendMode::Normal:
            return gfx::BlendMode::Normal;
        case BlendMode::Add:
            return gfx::BlendMode::Add;
        case BlendMode::Multiply:
            return gfx::BlendMode::Multiply;
        case BlendMode::Screen:
            return gfx::BlendMode::Screen;
        case BlendMode::None:
            return gfx::BlendMode::None;
    }
    return inherited;
}

}  // namespace

std::vector<std::unique_ptr<Painter::Buffers>>& Painter::bufferPool() {
    static std::vector<std::unique_ptr<Buffers>> pool;
    return pool;
}

std::unique_ptr<Painter::Buffers> Painter::takeBuffers() {
    auto& pool = bufferPool();
    if (pool.empty()) return std::make_unique<Buffers>();
    std::unique_ptr<Buffers> buffers = std::move(pool.back());
    pool.pop_back();
    return buffers;
}

Painter::Painter(gfx::Renderer& renderer)
    : renderer_(renderer),
      buffers_(takeBuffers()),
      states_(buffers_->states),
      filters_(buffers_->filters),
      scratch_(buffers_->scratch) {
    State base;
    base.blend = renderer.blendMode();
    states_.push_back(base);
}

Painter::~Painter() {
    states_.clear();
    filters_.clear();
    bufferPool().push_back(std::move(buffers_));
}

void Painter::drawChild(DisplayObject& child) {
    drawWithState(child, child.transformationMatrix().then(state().matrix), state().alpha * child.alpha());
}

void Painter::drawObject(DisplayObject& object, const Matrix& matrix, double alpha) {
    drawWithState(object, matrix.then(state().matrix), state().alpha * alpha);
}

void Painter::drawWithState(DisplayObject& object, const Matrix& matrix, double alpha) {
    const State& parent = state();
    State s;
    s.matrix = matrix;
    s.alpha = alpha;
    s.blend = toGfx(object.blendMode(), parent.blend);
    s.filterDepth = parent.filterDepth;

    const bool filtered = !inMaskPass() && object.filter() && !object.filter()->disposed() &&
                          !object.filter()->matrix().isIdentity();
    if (filtered) {
        // The object's own matrix first, then whatever the enclosing filters do.
        gfx::ColorMatrix combined = object.filter()->matrix();
        if (!filters_.empty()) combined.concat(filters_.back());
        filters_.push_back(combined);
        s.filterDepth = static_cast<int>(filters_.size());
        renderer_.setColorMatrix(&filters_.back());
    }
    if (!inMaskPass()) renderer_.setBlendMode(s.blend);

    DisplayObject* mask = object.mask().get();
    const bool maskClipped = mask != nullptr && pushMaskClip(object, *mask, matrix);
    if (mask != nullptr && !maskClipped) {
        renderer_.pushMaskBegin();
        drawMaskShape(object, *mask, matrix);
        renderer_.pushMaskEnd();
    }

    states_.push_back(s);
    object.render(*this);
    states_.pop_back();

    if (maskClipped) {
        renderer_.popScissor();
    } else if (mask != nullptr) {
        renderer_.popMaskBegin();
        drawMaskShape(object, *mask, matrix);
        renderer_.popMaskEnd();
    }
    if (filtered) {
        filters_.pop_back();
        renderer_.setColorMatrix(filters_.empty() ? nullptr : &filters_.back());
    }
    if (!inMaskPass()) renderer_.setBlendMode(state().blend);
}

namespace {

// A mask in the display list stays where it stands; a free one sits in the owner's space.
Matrix maskToOwner(DisplayObject& owner, DisplayObject& mask) {
    return mask.parent() != nullptr ? mask.getTransformationMatrix(&owner) : mask.transformationMatrix();
}

}  // namespace

bool Painter::pushMaskClip(DisplayObject& owner, DisplayObject& mask, const Matrix& ownerMatrix) {
    if (inMaskPass()) return false;
    const std::optional<Rectangle> rect = mask.maskRectangle();
    if (!rect) return false;
    const Matrix toTarget = maskToOwner(owner, mask).then(ownerMatrix);
    if (!toTarget.isAxisAligned()) return false;
    const Rectangle b = toTarget.transformBounds(*rect);
    renderer_.pushScissor(static_cast<float>(b.x), static_cast<float>(b.y), static_cast<float>(b.width),
                          static_cast<float>(b.height));
    return true;
}

void Painter::drawMaskShape(DisplayObject& owner, DisplayObject& mask, const Matrix& ownerMatrix) {
    const Matrix toOwner = maskToOwner(owner, mask);
    ++maskPass_;
    State s;
    s.matrix = toOwner.then(ownerMatrix);
    s.alpha = 1;
    s.blend = state().blend;
    s.filterDepth = state().filterDepth;
    states_.push_back(s);
    mask.render(*this);
    states_.pop_back();
    --maskPass_;
}

void Painter::drawQuad(const Rectangle& rect, uint32_t rgb, double alpha, const Texture* texture,
                       const TexCoords& uv, bool smoothing) {
    gfx::GpuTexture* gpu = nullptr;
    float u0 = uv.u0;
    float v0 = uv.v0;
    float u1 = uv.u1;
    float v1 = uv.v1;
    if (texture != nullptr) {
        gpu = texture->gpu();
        if (gpu == nullptr) return;
        const Rectangle& r = texture->uvRect();
        u0 = static_cast<float>(r.x + uv.u0 * r.width);
        u1 = static_cast<float>(r.x + uv.u1 * r.width);
        v0 = static_cast<float>(r.y + uv.v0 * r.height);
        v1 = static_cast<float>(r.y + uv.v1 * r.height);
    }
    const Matrix& m = state().matrix;
    const uint32_t color = gfx::premultipliedColor(rgb, alpha * state().alpha);
    gfx::Vertex corners[4];
    const double xs[2] = {rect.x, rect.x + rect.width};
    const double ys[2] = {rect.y, rect.y + rect.height};
    for (int i = 0; i < 4; ++i) {
        const double lx = xs[i & 1];
        const double ly = ys[i >> 1];
        gfx::Vertex& v = corners[i];
        v.x = static_cast<float>(m.a * lx + m.c * ly + m.tx);
        v.y = static_cast<float>(m.b * lx + m.d * ly + m.ty);
        v.u = (i & 1) != 0 ? u1 : u0;
        v.v = (i >> 1) != 0 ? v1 : v0;
        v.color = color;
    }
    renderer_.drawQuad(corners, gpu, smoothing);
}

void Painter::drawMesh(const MeshVertex* vertices, std::size_t vertexCount, const uint16_t* indices,
                       std::size_t indexCount, const Texture* texture, bool smoothing) {
    gfx::GpuTexture* gpu = nullptr;
    Rectangle r{0, 0, 1, 1};
    if (texture != nullptr) {
        gpu = texture->gpu();
        if (gpu == nullptr) return;
        r = texture->uvRect();
    }
    const Matrix& m = state().matrix;
    const double a = state().alpha;
    scratch_.resize(vertexCount);
    for (std::size_t i = 0; i < vertexCount; ++i) {
        const MeshVertex& in = vertices[i];
        gfx::Vertex& out = scratch_[i];
        out.x = static_cast<float>(m.a * in.x + m.c * in.y + m.tx);
        out.y = static_cast<float>(m.b * in.x + m.d * in.y + m.ty);
        out.u = static_cast<float>(r.x + in.u * r.width);
        out.v = static_cast<float>(r.y + in.v * r.height);
        out.color = gfx::premultipliedColor(in.color, in.alpha * a);
    }
    renderer_.drawTriangles(scratch_.data(), vertexCount, indices, indexCount, gpu, smoothing);
}

void Painter::pushClip(const Rectangle& rect) {
    const Rectangle b = state().matrix.transformBounds(rect);
    renderer_.pushScissor(static_cast<float>(b.x), static_cast<float>(b.y), static_cast<float>(b.width),
                          static_cast<float>(b.height));
}

void Painter::popClip() {
    renderer_.popScissor();
}

}  // namespace pf::display
