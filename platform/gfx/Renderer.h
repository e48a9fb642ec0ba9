#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/gfx/ColorMatrix.h"
#include "platform/gfx/RenderTypes.h"

namespace pf::gfx {

class GpuTexture;
class RenderTarget;

// The GPU side of the display list: it owns the GL state, the shader programs, the batch of
// triangles being collected, the scissor stack and the stencil depth of the masks.
//
// The display list walks its objects each frame and hands their triangles to drawTriangles/drawQuad
// in points of the current render target. Consecutive triangles are collected into one draw call as
// long as the blend mode, the colour matrix and the clip stay the same and the batch's textures fit
// the texture units it binds (kTextureUnits; each vertex names its unit, plain colour joins any
// batch; one texture with two sampling filters takes two units' worth: it flushes), and as long as
// that fills for less than a draw call of its own would: the program's chain of units is paid on
// every pixel of the batch, so a large picture is not drawn through many units, nor do small pieces
// of other textures widen the batch of a large one (cheaperApart). Triangles wholly outside the target
// and the clip are dropped. Render textures
// draw through the same path into a framebuffer (pushRenderTarget / popRenderTarget).
//
// Uploads: quads use one static index buffer made once; only batches holding other triangles send
// indices. The n-th draw call of a frame reuses the n-th vertex buffer of its frame's set (a ring of
// three sets, so the GPU is done with a set when it comes round again) and sends only the range of
// vertices that differ from what that buffer held, so a screen that does not move uploads nothing.
//
// One renderer per GL context; it must be made and destroyed while that context is current. The
// app's loop owns it. While it exists it is reachable as Renderer::current(), which render textures
// use to draw outside the frame.
class Renderer {
public:
    // Texture units one batch binds at most (GLES2 guarantees eight to fragment shaders).
    static constexpr int kTextureUnits = 8;
    // The fill, in pixels through the one-unit program, that a draw call of its own is worth.
    static constexpr double kDrawCallPixels = 65536;

    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The live renderer, or null when there is none.
    static Renderer* current();

    // Starts a frame on the window's framebuffer: the stage (stageWidth x stageHeight points) is
    // mapped onto `viewport` (pixels of the drawable, top-left origin); everything is cleared to
    // clearColor (0xRRGGBB) first.
    void beginFrame(int drawableWidth, int drawableHeight, const PixelRect& viewport, float stageWidth,
                    float stageHeight, uint32_t clearColor, float clearAlpha = 1.0f);
    void endFrame();
    bool inFrame() const { return inFrame_; }
    const FrameStats& lastFrameStats() const { return lastStats_; }

    // Adds triangles to the batch. texture may be null (plain colour). Indices refer to `vertices`.
    void drawTriangles(const Vertex* vertices, std::size_t vertexCount, const uint16_t* indices,
                       std::size_t indexCount, GpuTexture* texture, bool smoothing);
    // Corners in the order top-left, top-right, bottom-left, bottom-right.
    void drawQuad(const Vertex* corners, GpuTexture* texture, bool smoothing);
    // Draws what is batched so far.
    void flush();
    // Appends a copy of every draw call to `out` until called with null (benchmarks' anchors).
    void recordDraws(std::vector<RecordedDraw>* out) { recorded_ = out; }

    void setBlendMode(BlendMode mode);
    BlendMode blendMode() const { return blend_; }
    // Null for none; the matrix is copied.
    void setColorMatrix(const ColorMatrix* matrix);

    // Clips to the rectangle (points of the current target), intersected with the clip in force.
    void pushScissor(float x, float y, float width, float height);
    void popScissor();
    // The clip in force, in points; empty when nothing clips.
    std::optional<std::array<float, 4>> currentScissor() const;

    // Stencil masks. Draw the mask's triangles between pushMaskBegin and pushMaskEnd; what follows is
    // drawn only inside it (and inside every enclosing mask). Undo it by drawing the same triangles
    // between popMaskBegin and popMaskEnd.
    void pushMaskBegin();
    void pushMaskEnd();
    void popMaskBegin();
    void popMaskEnd();
    int maskDepth() const;

    // Draws into a render target whose size is widthPoints x heightPoints points, until the matching
    // pop. May be called inside or outside a frame.
    bool pushRenderTarget(RenderTarget& target, float widthPoints, float heightPoints);
    void popRenderTarget();
    // Clears the current target (colour 0xRRGGBB with alpha) and its stencil.
    void clear(uint32_t color, float alpha);

    // Pixels of the current target, RGBA, top row first (rect in pixels, top-left origin).
    std::vector<uint8_t> readPixels(const PixelRect& rect);

    // Simulates a lost graphics context: every texture, framebuffer, buffer and program is dropped.
    void loseContext();
    // Makes programs and buffers again after loseContext (textures stay lost until re-made).
    void restoreContext();
    bool contextLost() const { return lost_; }

private:
    struct Target;
    struct Unit {
        GpuTexture* texture = nullptr;
        bool smoothing = true;
    };
    // One vertex buffer of the ring with the copy of what it holds, and the index buffer for
    // batches that are not all quads.
    struct Stream {
        unsigned vertexBuffer = 0;
        unsigned indexBuffer = 0;
        std::size_t vertexCapacity = 0;  // bytes
        std::size_t indexCapacity = 0;
        std::vector<Vertex> vertices;
        std::vector<uint16_t> indices;
    };

    // The texture slot (1 + unit) for a texture in the batch, flushing when it does not fit.
    float slotFor(GpuTexture* texture, bool smoothing);
    void bindUnits();
    void upload(Stream& stream);
    // The pixels that triangles cover inside the current target and clip.
    double pixelsOf(const Vertex* vertices, std::size_t vertexCount, const uint16_t* indices,
                    std::size_t indexCount, bool quads) const;
    // Whether triangles covering `pixels` fill for less in a new batch than in this one: every pixel
    // of a batch pays for each texture unit its program chains through, and a draw call costs about
    // kDrawCallPixels pixels' fill of its own.
    bool cheaperApart(double pixels, GpuTexture* texture, bool smoothing) const;
    // What a pixel costs to fill through the program for `units` texture units, relative to one unit.
    static double chainCost(int units);
    void createResources();
    void destroyResources(bool deleteNames);
    void applyTarget();
    void applyScissor();
    void applyBlend();
    void beginMaskPass(bool increment);
    void endMaskPass();
    Target& target();
    const Target& target() const;
    // Targets come and go every frame; their clip stacks are kept for the next ones.
    Target newTarget();
    void popTarget();

    struct Program {
        unsigned id = 0;
        int scale = -1;
        int offset = -1;
        int matrix = -1;
        int matrixOffset = -1;
    };

    // The program the batch draws through (mask pass, colour matrix, and the chain of
    // kUnitVariants[variant] units), linked the first time it is asked for.
    const Program& program(std::size_t variant);

    // Each program in a form per length of the texture chain (kUnitVariants), none for plain colour.
    static constexpr std::array<int, 5> kUnitVariants = {0, 1, 2, 4, kTextureUnits};
    static constexpr double kPlainColourCost = 0.5;
    std::array<Program, kUnitVariants.size()> plain_;
    std::array<Program, kUnitVariants.size()> colorMatrix_;
    std::array<Program, kUnitVariants.size()> mask_;
    unsigned vertexShader_ = 0;  // compiled once, attached to each program as it links
    unsigned quadIndexBuffer_ = 0;
    std::vector<Stream> streams_;
    std::size_t nextStream_ = 0;
    std::size_t frameSet_ = 0;  // which frame's set of buffers is in use

    // The batch: its vertices, its indices once it holds triangles that are not quads (until then
    // every four vertices are a quad drawn with the static indices), and its texture units.
    std::vector<Vertex> vertices_;
    std::vector<uint16_t> indices_;
    bool quadsOnly_ = true;
    std::array<Unit, kTextureUnits> units_{};
    int unitCount_ = 0;
    double batchPixels_ = 0;

    BlendMode blend_ = BlendMode::Normal;
    std::optional<ColorMatrix> matrix_;
    bool maskPass_ = false;

    std::vector<RecordedDraw>* recorded_ = nullptr;
    std::vector<Target> targets_;
    std::vector<std::vector<std::array<float, 4>>> spareScissors_;
    bool inFrame_ = false;
    bool lost_ = false;
    FrameStats stats_;
    FrameStats lastStats_;
    std::chrono::steady_clock::time_point frameStart_;
};

}  // namespace pf::gfx
