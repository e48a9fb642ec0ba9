#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/display/DisplayObject.h"
#include "platform/display/Geometry.h"
#include "platform/display/Matrix.h"
#include "platform/gfx/ColorMatrix.h"
#include "platform/gfx/RenderTypes.h"

namespace pf::gfx {
class Renderer;
}

namespace pf::display {

class Texture;

// A corner of a mesh in its object's space; u and v run 0..1 over the texture drawn with it.
struct MeshVertex {
    float x = 0;
    float y = 0;
    float u = 0;
    float v = 0;
    uint32_t color = 0xFFFFFF;  // 0xRRGGBB
    float alpha = 1;
};

// Texture coordinates of a quad's corners within its texture (0..1), top-left and bottom-right.
struct TexCoords {
    float u0 = 0;
    float v0 = 0;
    float u1 = 1;
    float v1 = 1;
};

// Walks display objects into the renderer: it keeps the state of the object being drawn (its
// transform to the render target, its combined alpha, blend mode and colour matrix), applies each
// child's filter, mask and clip around its drawing, and turns the quads and meshes of leaf objects
// into batched triangles. A mask that is one rectangle standing axis-aligned clips with a scissor
// instead of the stencil. Made for one frame or one render-texture drawing; not kept (its working
// lists are, so a frame allocates nothing once the first has run).
class Painter {
public:
    explicit Painter(gfx::Renderer& renderer);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    gfx::Renderer& renderer() { return renderer_; }
    // The transform from the object being drawn to the render target.
    const Matrix& matrix() const { return state().matrix; }
    double alpha() const { return state().alpha; }
    // True while a mask's shape is being drawn into the stencil buffer.
    bool inMaskPass() const { return maskPass_ > 0; }

    // Draws a child of the object being drawn, with its own transform, alpha, blend, filter and mask.
    void drawChild(DisplayObject& child);
    // Draws an object placed by `matrix` (its space to the current one) with `alpha` in place of its own.
    void drawObject(DisplayObject& object, const Matrix& matrix, double alpha);

    // A rectangle of the object's space filled with rgb x alpha, or with a texture tinted by it.
    void drawQuad(const Rectangle& rect, uint32_t rgb, double alpha, const Texture* texture = nullptr,
                  const TexCoords& uv = {}, bool smoothing = true);
    void drawMesh(const MeshVertex* vertices, std::size_t vertexCount, const uint16_t* indices,
                  std::size_t indexCount, const Texture* texture = nullptr, bool smoothing = true);

    // Clips what follows to a rectangle of the object's space (its bounding box in the target when
    // the object is rotated).
    void pushClip(const Rectangle& rect);
    void popClip();

private:
    struct State {
        Matrix matrix;
        double alpha = 1;
        gfx::BlendMode blend = gfx::BlendMode::Normal;
        int filterDepth = 0;
    };
    const State& state() const { return states_.back(); }
    // The working lists, taken from a pool that outlives painters (painters may nest).
    struct Buffers {
        std::vector<State> states;
        std::vector<gfx::ColorMatrix> filters;
        std::vector<gfx::Vertex> scratch;
    };
    static std::vector<std::unique_ptr<Buffers>>& bufferPool();
    static std::unique_ptr<Buffers> takeBuffers();
    void drawWithState(DisplayObject& object, const Matrix& matrix, double alpha);
    // True when it set a scissor for the object's mask, which then needs no stencil.
    bool pushMaskClip(DisplayObject& owner, DisplayObject& mask, const Matrix& ownerMatrix);
    void drawMaskShape(DisplayObject& owner, DisplayObject& mask, const Matrix& ownerMatrix);

    gfx::Renderer& renderer_;
    std::unique_ptr<Buffers> buffers_;
    std::vector<State>& states_;
    std::vector<gfx::ColorMatrix>& filters_;
    std::vector<gfx::Vertex>& scratch_;
    int maskPass_ = 0;
};

}  // namespace pf::display
