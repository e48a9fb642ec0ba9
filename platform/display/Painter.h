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
//
// A walk may leave out what an opaque picture drawn later wholly hides. The stage walks its tree
// twice: first with a surveying painter, which touches no GL and notes where each draw lands and
// which draws are opaque covers (an opaque texture, untinted, at full alpha, normal blending, no
// colour matrix, no stencil mask, unrotated); then with the drawing painter, given the survey, which
// leaves out each draw that a later cover wholly hides. A large quad that a later cover hides in
// part is drawn as the bands around the cover. Covers are shrunk by a margin wider than any
// bleed of the texture's filtering at its edges, and a draw is left out only when its bounds in the
// same walk match the surveyed ones, so what reaches the screen is the same pixel for pixel.
class Painter {
public:
    enum class Pass { Draw, Survey };

    explicit Painter(gfx::Renderer& renderer);
    // `pointsPerPixel` of the target sizes the margins of a survey.
    Painter(gfx::Renderer& renderer, Pass pass, double pointsPerPixel = 1.0);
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

    // Finds, after a survey's walk, the draws that later covers hide.
    void finishSurvey();
    // Leaves out what `survey` (finished, over the same tree) found hidden; null draws everything.
    void leaveOutHidden(const Painter* survey) { survey_ = survey; }
    // Draws left out whole, and draws cut to the parts around a cover, so far.
    int drawsLeftOut() const { return leftOut_; }
    int drawsCut() const { return cut_; }

private:
    struct State {
        Matrix matrix;
        double alpha = 1;
        gfx::BlendMode blend = gfx::BlendMode::Normal;
        int filterDepth = 0;
    };
    const State& state() const { return states_.back(); }
    // A rectangle of the target by its edges, in points.
    struct Box {
        double left = 0;
        double top = 0;
        double right = 0;
        double bottom = 0;
        bool empty() const { return !(right > left && bottom > top); }
        bool operator==(const Box&) const = default;
    };
    // What the survey saw of one draw: the box it may touch (clipped, grown by the margin), the
    // box of a cover it is (shrunk by the margin; empty when it is none), and what it comes to.
    struct Sighting {
        Box reach;
        Box cover;
        Box cut;  // a later cover hiding part of it, when it is a quad worth cutting
        bool quad = false;
        bool maskShape = false;
        bool hidden = false;
    };
    // The working lists, taken from a pool that outlives painters (painters may nest).
    struct Buffers {
        std::vector<Sighting> sightings;
        std::vector<Box> clips;
        std::vector<Box> covers;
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

    // Covers a survey weighs each draw against (the latest first), and how far in from a cover's
    // edges its texels are sure to come out opaque.
    static constexpr std::size_t kMaxCovers = 16;
    static constexpr double kCoverMarginTexels = 4;
    // A quad is cut around a cover only when that saves at least this many pixels of fill.
    static constexpr double kMinCutPixels = 4096;
    static Box intersect(const Box& a, const Box& b);
    static bool contains(const Box& outer, const Box& inner);
    static Box grown(const Box& b, double by);
    bool surveying() const { return pass_ == Pass::Survey; }
    void pushClipBox(const Rectangle& bounds);
    // Notes a draw (survey) or says how to draw it (drawing pass): false when it is left out.
    bool seeDraw(const Box& bounds, const Box& cover, bool quad, const Sighting** sighting);
    // Where a quad is sure to come out opaque, in the target; empty when nowhere.
    Box coverOf(const Rectangle& rect, const Texture* texture, const TexCoords& uv) const;
    // Draws the parts of an unrotated quad around `cut` (points of the target).
    void drawQuadParts(const Rectangle& rect, const Box& cut, uint32_t rgb, double alpha,
                       const Texture* texture, const TexCoords& uv, bool smoothing);
    void emitQuad(const Rectangle& rect, uint32_t rgb, double alpha, const Texture* texture,
                  const TexCoords& uv, bool smoothing);

    gfx::Renderer& renderer_;
    Pass pass_ = Pass::Draw;
    double pixel_ = 1.0;  // one pixel of the target, in points
    int stencilDepth_ = 0;
    std::size_t drawIndex_ = 0;
    const Painter* survey_ = nullptr;
    int leftOut_ = 0;
    int cut_ = 0;
    std::unique_ptr<Buffers> buffers_;
    std::vector<State>& states_;
    std::vector<gfx::ColorMatrix>& filters_;
    std::vector<gfx::Vertex>& scratch_;
    std::vector<Sighting>& sightings_;
    std::vector<Box>& clips_;
    int maskPass_ = 0;
};

}  // namespace pf::display
