/*
 * Turns a walk over display objects into renderer calls, with positions, colours and texture
 * coordinates worked out here and nested state kept on stacks. A surveying walk draws nothing but
 * records where each draw lands and what it surely covers; finishSurvey() then marks draws that
 * later ones hide in whole or in part. A painter that holds such a survey matches its own draws to
 * the records by their number, so both walks must make the same draws in the same order.
 */
#include "platform/display/Painter.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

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
    // Reached only by a value outside the enumerators.
    return inherited;
}

}  // namespace

// Boxes that lie apart give crossed edges (0..10 with 20..30 gives left 20, right 10), so test the
// result with empty() before using its size.
Painter::Box Painter::intersect(const Box& a, const Box& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

bool Painter::contains(const Box& outer, const Box& inner) {
    return !outer.empty() && inner.left >= outer.left && inner.top >= outer.top &&
           inner.right <= outer.right && inner.bottom <= outer.bottom;
}

// A negative amount shrinks the box, which coverOf() uses to keep inside a clip.
Painter::Box Painter::grown(const Box& b, double by) {
    return {b.left - by, b.top - by, b.right + by, b.bottom + by};
}

// Shared by all painters and without a lock, so painters must be made and destroyed on one thread.
// It holds as many sets as were ever in use at once.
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

Painter::Painter(gfx::Renderer& renderer) : Painter(renderer, Pass::Draw) {}

// The references bind into *buffers_, so buffers_ has to be initialised before them. A scale that
// is not positive falls back to one point per pixel.
Painter::Painter(gfx::Renderer& renderer, Pass pass, double pointsPerPixel)
    : renderer_(renderer),
      pass_(pass),
      pixel_(pointsPerPixel > 0 ? pointsPerPixel : 1.0),
      buffers_(takeBuffers()),
      states_(buffers_->states),
      filters_(buffers_->filters),
      scratch_(buffers_->scratch),
      sightings_(buffers_->sightings),
      clips_(buffers_->clips) {
    sightings_.clear();
    clips_.clear();
    // The bottom state lets the outermost object find a parent like any other; its Auto blend mode
    // then means the one the renderer had at the start.
    State base;
    base.blend = renderer.blendMode();
    states_.push_back(base);
}

// Clearing keeps the capacity for the next painter. It also matters for correctness, since the
// constructor expects states_ and filters_ to come out of the pool empty.
Painter::~Painter() {
    states_.clear();
    filters_.clear();
    sightings_.clear();
    clips_.clear();
    bufferPool().push_back(std::move(buffers_));
}

// The child's matrix applies first, then the parent's; alphas multiply, so 0.5 inside 0.5 draws at
// 0.25.
void Painter::drawChild(DisplayObject& child) {
    drawWithState(child, child.transformationMatrix().then(state().matrix), state().alpha * child.alpha());
}

// The given matrix and alpha stand in for the object's own; its blend mode, filter and mask still
// apply.
void Painter::drawObject(DisplayObject& object, const Matrix& matrix, double alpha) {
    drawWithState(object, matrix.then(state().matrix), state().alpha * alpha);
}

// Sets up filter, blend mode and mask, renders, then undoes them. The stacks change in a survey as
// well, only the renderer calls are left out, so both walks see the same clips and depths.
void Painter::drawWithState(DisplayObject& object, const Matrix& matrix, double alpha) {
    const State& parent = state();
    State s;
    s.matrix = matrix;
    s.alpha = alpha;
    s.blend = toGfx(object.blendMode(), parent.blend);
    s.filterDepth = parent.filterDepth;

    // An identity filter is skipped because a non-empty filters_ would also keep the quads below
    // from counting as covers.
    const bool filtered = !inMaskPass() && object.filter() && !object.filter()->disposed() &&
                          !object.filter()->matrix().isIdentity();
    if (filtered) {
        // The object's own matrix first, then whatever the enclosing filters do.
        gfx::ColorMatrix combined = object.filter()->matrix();
        if (!filters_.empty()) combined.concat(filters_.back());
        filters_.push_back(combined);
        s.filterDepth = static_cast<int>(filters_.size());
        if (!surveying()) renderer_.setColorMatrix(&filters_.back());
    }
    if (!inMaskPass() && !surveying()) renderer_.setBlendMode(s.blend);

    DisplayObject* mask = object.mask().get();
    // A rectangular mask becomes a clip where possible; otherwise its shape is drawn as a mask.
    // The result must be remembered, since the two are undone differently.
    const bool maskClipped = mask != nullptr && pushMaskClip(object, *mask, matrix);
    if (mask != nullptr && !maskClipped) {
        if (!surveying()) renderer_.pushMaskBegin();
        drawMaskShape(object, *mask, matrix);
        if (!surveying()) renderer_.pushMaskEnd();
        // While this is above zero no quad counts as a cover, because the mask may cut pieces out
        // of it.
        ++stencilDepth_;
    }

    states_.push_back(s);
    object.render(*this);
    states_.pop_back();

    if (maskClipped) {
        clips_.pop_back();
        if (!surveying()) renderer_.popScissor();
    } else if (mask != nullptr) {
        --stencilDepth_;
        if (!surveying()) renderer_.popMaskBegin();
        // The shape is drawn a second time, from the same matrix, to take the mask away. Both
        // drawings take a number in the survey.
        drawMaskShape(object, *mask, matrix);
        if (!surveying()) renderer_.popMaskEnd();
    }
    if (filtered) {
        filters_.pop_back();
        // The entry now on top already includes the filters around it, so setting that one is
        // enough.
        if (!surveying()) renderer_.setColorMatrix(filters_.empty() ? nullptr : &filters_.back());
    }
    // The object's state is popped by now, so this is the parent's mode, which the parent's
    // further draws rely on.
    if (!inMaskPass() && !surveying()) renderer_.setBlendMode(state().blend);
}

namespace {

// A mask in the display list stays where it stands; a free one sits in the owner's space.
Matrix maskToOwner(DisplayObject& owner, DisplayObject& mask) {
    return mask.parent() != nullptr ? mask.getTransformationMatrix(&owner) : mask.transformationMatrix();
}

}  // namespace

// True means a clip was pushed and the caller must pop it; false leaves everything as it was. A
// rotated or skewed mask gives false, because its bounding box would let too much through.
bool Painter::pushMaskClip(DisplayObject& owner, DisplayObject& mask, const Matrix& ownerMatrix) {
    if (inMaskPass()) return false;
    const std::optional<Rectangle> rect = mask.maskRectangle();
    if (!rect) return false;
    const Matrix toTarget = maskToOwner(owner, mask).then(ownerMatrix);
    if (!toTarget.isAxisAligned()) return false;
    const Rectangle b = toTarget.transformBounds(*rect);
    pushClipBox(b);
    return true;
}

// Calls render() directly, so the mask's own alpha, blend mode, filter and mask do not apply. The
// owner's alpha is left out too: fading the owner must not change the mask.
void Painter::drawMaskShape(DisplayObject& owner, DisplayObject& mask, const Matrix& ownerMatrix) {
    const Matrix toOwner = maskToOwner(owner, mask);
    // A count rather than a flag, since objects inside the mask may have masks of their own.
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
    // Such a quad takes no number in the survey.
    if (texture != nullptr && texture->gpu() == nullptr) return;
    if (surveying() || survey_ != nullptr) {
        const Matrix& m = state().matrix;
        const Rectangle t = m.transformBounds(rect);
        const Box bounds{t.x, t.y, t.x + t.width, t.y + t.height};
        const bool axisAligned = m.isAxisAligned();
        Box cover;
        // Only a quad that replaces all beneath it may hide earlier draws: unrotated, opaque in
        // texture and final alpha, with no mask or filter at work and a blend mode that lets
        // nothing through. An alpha of 0.5, for instance, fails the 0xFF test.
        if (surveying() && axisAligned && (texture == nullptr || texture->opaqueRect()) && !inMaskPass() &&
            stencilDepth_ == 0 && filters_.empty() &&
            (state().blend == gfx::BlendMode::Normal || state().blend == gfx::BlendMode::None) &&
            (gfx::premultipliedColor(rgb, alpha * state().alpha) >> 24) == 0xFF &&
            (texture == nullptr || (rgb & 0xFFFFFF) == 0xFFFFFF)) {
            cover = coverOf(rect, texture, uv);
        }
        const Sighting* sighting = nullptr;
        if (!seeDraw(bounds, cover, axisAligned, &sighting)) return;
        if (sighting != nullptr) {
            // The parts go straight to emitQuad(), so they take no numbers and later draws stay in
            // step with the survey.
            drawQuadParts(rect, sighting->cut, rgb, alpha, texture, uv, smoothing);
            return;
        }
    }
    emitQuad(rect, rgb, alpha, texture, uv, smoothing);
}

// The area, in target space, that the quad is sure to paint opaque; empty when there is none or it
// cannot be told. A textured quad must have an opaqueRect(), which drawQuad() checks first.
Painter::Box Painter::coverOf(const Rectangle& rect, const Texture* texture, const TexCoords& uv) const {
    const Matrix& m = state().matrix;
    Rectangle inside = rect;
    double texelX = 0;  // a texel in the quad's space
    double texelY = 0;
    if (texture != nullptr) {
        // The texture's opaque rectangle in its 0..1 coordinates, within what the quad shows of it.
        if (!(uv.u1 > uv.u0 && uv.v1 > uv.v0 && uv.u0 >= 0 && uv.v0 >= 0 && uv.u1 <= 1 && uv.v1 <= 1) ||
            texture->width() <= 0 || texture->height() <= 0)
            return {};
        const Rectangle& o = *texture->opaqueRect();
        // With a texture 100 wide and opaque from 10 to 90, shown whole on a quad 200 wide, u runs
        // 0.1..0.9 and the inside spans 20..180 of the quad.
        const double u0 = std::max<double>(uv.u0, o.x / texture->width());
        const double u1 = std::min<double>(uv.u1, (o.x + o.width) / texture->width());
        const double v0 = std::max<double>(uv.v0, o.y / texture->height());
        const double v1 = std::min<double>(uv.v1, (o.y + o.height) / texture->height());
        if (!(u1 > u0 && v1 > v0)) return {};
        const double sx = rect.width / (uv.u1 - uv.u0);
        const double sy = rect.height / (uv.v1 - uv.v0);
        inside = {rect.x + (u0 - uv.u0) * sx, rect.y + (v0 - uv.v0) * sy, (u1 - u0) * sx, (v1 - v0) * sy};
        texelX = sx / texture->nativeWidth();
        texelY = sy / texture->nativeHeight();
    }
    // Plain colour is opaque to its edges. Filtering blends a texture's outermost texels with what
    // lies around them (and so does resampling a page at load): only the inside, kCoverMarginTexels
    // texels in, is sure to come out opaque; and a pixel more for the rasteriser's rounding.
    const Rectangle t = m.transformBounds(inside);
    // The scale may be negative in a mirrored quad, hence the absolute value. Without a texture
    // the texel size is 0 and only the pixel remains.
    const double dx = kCoverMarginTexels * texelX * std::abs(m.a) + pixel_;
    const double dy = kCoverMarginTexels * texelY * std::abs(m.d) + pixel_;
    Box cover{t.x + dx, t.y + dy, t.x + t.width - dx, t.y + t.height - dy};
    // The clip's own rounding to pixels may take a pixel of it.
    if (!clips_.empty()) cover = intersect(cover, grown(clips_.back(), -pixel_));
    return cover.empty() ? Box{} : cover;
}

// Draws what is left around the hidden cut as up to four quads. The divisions need non-zero
// scales; a quad scaled to nothing has an empty reach and so gets no cut.
void Painter::drawQuadParts(const Rectangle& rect, const Box& cut, uint32_t rgb, double alpha,
                            const Texture* texture, const TexCoords& uv, bool smoothing) {
    // The cut in the quad's own space (the matrix only scales and moves it), inside the quad.
    const Matrix& m = state().matrix;
    const double right = rect.x + rect.width;
    const double bottom = rect.y + rect.height;
    double x0 = (cut.left - m.tx) / m.a;
    double x1 = (cut.right - m.tx) / m.a;
    double y0 = (cut.top - m.ty) / m.d;
    double y1 = (cut.bottom - m.ty) / m.d;
    // Mirroring swaps the edges of the cut.
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) std::swap(y0, y1);
    // The cut comes from a reach grown by a pixel and may stick out of the quad.
    x0 = std::clamp(x0, rect.x, right);
    x1 = std::clamp(x1, rect.x, right);
    y0 = std::clamp(y0, rect.y, bottom);
    y1 = std::clamp(y1, rect.y, bottom);
    ++cut_;
    // Texture coordinates at a place of the quad, exact at its edges.
    const auto u = [&](double x) {
        if (x == rect.x) return uv.u0;
        if (x == right) return uv.u1;
        return static_cast<float>(uv.u0 + (x - rect.x) / rect.width * (uv.u1 - uv.u0));
    };
    const auto v = [&](double y) {
        if (y == rect.y) return uv.v0;
        if (y == bottom) return uv.v1;
        return static_cast<float>(uv.v0 + (y - rect.y) / rect.height * (uv.v1 - uv.v0));
    };
    const auto part = [&](double l, double t, double r, double b) {
        if (!(r > l && b > t)) return;
        emitQuad({l, t, r - l, b - t}, rgb, alpha, texture, {u(l), v(t), u(r), v(b)}, smoothing);
    };
    // Full-width strips above and below, the sides between them. They do not overlap, so a
    // translucent quad is not blended twice. A quad 0..100 both ways with a cut of 20..100 by
    // 0..60 leaves two: 0..20 by 0..60 and 0..100 by 60..100.
    part(rect.x, rect.y, right, y0);
    part(rect.x, y0, x0, y1);
    part(x1, y0, right, y1);
    part(rect.x, y1, right, bottom);
}

void Painter::emitQuad(const Rectangle& rect, uint32_t rgb, double alpha, const Texture* texture,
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
        // Maps the texture's own 0..1 range into its part of the page: with r.x 0.25 and r.width
        // 0.5, 0.5 stays 0.5 and 1 becomes 0.75.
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
    // Bit 0 of i picks right over left and bit 1 bottom over top, giving top-left, top-right,
    // bottom-left, bottom-right.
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
    // Leaves the coordinates unchanged when there is no texture.
    Rectangle r{0, 0, 1, 1};
    if (texture != nullptr) {
        gpu = texture->gpu();
        if (gpu == nullptr) return;
        r = texture->uvRect();
    }
    const Matrix& m = state().matrix;
    if ((surveying() || survey_ != nullptr) && vertexCount > 0) {
        // Starts inside out, so that the first vertex sets all four edges.
        Box bounds{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
                   -std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
        for (std::size_t i = 0; i < vertexCount; ++i) {
            const double x = m.a * vertices[i].x + m.c * vertices[i].y + m.tx;
            const double y = m.b * vertices[i].x + m.d * vertices[i].y + m.ty;
            bounds = {std::min(bounds.left, x), std::min(bounds.top, y), std::max(bounds.right, x),
                      std::max(bounds.bottom, y)};
        }
        const Sighting* unused = nullptr;
        // A mesh can be hidden but hides nothing itself, and as it is not a quad it never gets a
        // cut.
        if (!seeDraw(bounds, {}, false, &unused)) return;
    }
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

// Under a rotation the clip is the bounding box of the turned rectangle. Each call needs its own
// popClip().
void Painter::pushClip(const Rectangle& rect) {
    pushClipBox(state().matrix.transformBounds(rect));
}

void Painter::popClip() {
    clips_.pop_back();
    if (!surveying()) renderer_.popScissor();
}

void Painter::pushClipBox(const Rectangle& b) {
    Box box{b.x, b.y, b.x + std::max(0.0, b.width), b.y + std::max(0.0, b.height)};
    // Each entry is already narrowed by those around it, so the last one alone tells what is
    // visible.
    if (!clips_.empty()) box = intersect(box, clips_.back());
    clips_.push_back(box);
    if (!surveying())
        renderer_.pushScissor(static_cast<float>(b.x), static_cast<float>(b.y), static_cast<float>(b.width),
                              static_cast<float>(b.height));
}

// Runs after the surveying walk and before the drawing one, which reads hidden and cut.
void Painter::finishSurvey() {
    // Walked from the last draw back, the covers drawn after the one looked at.
    auto& covers = buffers_->covers;
    covers.clear();
    // The limit is in pixels, areas are in points: at 0.5 points per pixel, each pixel counts
    // 0.25.
    const double cutArea = kMinCutPixels * pixel_ * pixel_;
    for (std::size_t i = sightings_.size(); i-- > 0;) {
        Sighting& s = sightings_[i];
        // Mask shapes are never left out or cut, since the mask needs them whole even where later
        // draws cover them.
        if (!s.maskShape && !s.reach.empty()) {
            double best = 0;
            for (const Box& c : covers) {
                // One cover must hold the whole reach; two that hide it only together do not
                // count.
                if (contains(c, s.reach)) {
                    s.hidden = true;
                    break;
                }
                const Box part = intersect(c, s.reach);
                const double area = part.empty() ? 0 : (part.right - part.left) * (part.bottom - part.top);
                // A quad gets one cut, the largest overlap with a single cover.
                if (s.quad && area >= cutArea && area > best) {
                    best = area;
                    s.cut = part;
                }
            }
            // An earlier cover in the list may have set a cut before this one hid the draw.
            if (s.hidden) s.cut = {};
        }
        // Added after the test, so a draw cannot hide itself. The cap bounds the work per draw;
        // covers beyond it only mean that more is drawn.
        if (!s.cover.empty() && covers.size() < kMaxCovers) covers.push_back(s.cover);
    }
}

// Returns whether to draw now. When only part is needed, sighting is set to the record with the
// cut; otherwise it is left alone.
bool Painter::seeDraw(const Box& bounds, const Box& cover, bool quad, const Sighting** sighting) {
    if (!surveying() && survey_ == nullptr) return true;
    // What the draw may touch: clipped, grown by a pixel for the scissor's rounding to pixels.
    Box reach = clips_.empty() ? bounds : intersect(bounds, clips_.back());
    // An empty reach stays empty, as growing it would make a draw outside the clip look visible.
    if (!reach.empty()) reach = grown(reach, pixel_);
    if (surveying()) {
        sightings_.push_back({.reach = reach,
                              .cover = cover,
                              .cut = {},
                              .quad = quad,
                              .maskShape = inMaskPass(),
                              .hidden = false});
        return false;
    }
    // Counts hidden draws too, or the following ones would be matched to the wrong records.
    const std::size_t index = drawIndex_++;
    const auto& seen = survey_->sightings_;
    // A walk that differs from the survey's draws everything from where it differs.
    if (index >= seen.size() || !(seen[index].reach == reach) || seen[index].maskShape != inMaskPass())
        return true;
    if (seen[index].hidden) {
        ++leftOut_;
        return false;
    }
    if (!seen[index].cut.empty()) *sighting = &seen[index];
    return true;
}

}  // namespace pf::display
