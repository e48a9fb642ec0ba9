#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace pf::gfx {

// One corner of a batched triangle. Positions are in points of the current render target, colours
// are premultiplied RGBA bytes (r in the lowest byte). `textureSlot` is set by the renderer: 0 for
// plain colour geometry (which joins a batch whatever textures it binds), else 1 + the texture unit
// the batch bound the vertex's texture to.
struct Vertex {
    float x = 0;
    float y = 0;
    float u = 0;
    float v = 0;
    uint32_t color = 0xFFFFFFFF;
    float textureSlot = 0;
};

// How a drawn pixel is combined with the pixel under it (all on premultiplied colours).
enum class BlendMode { Normal, Add, Multiply, Screen, None };

// Packs a 0xRRGGBB colour and an alpha in 0..1 into a premultiplied vertex colour.
uint32_t premultipliedColor(uint32_t rgb, double alpha);

// The area in points that triangles cover inside `clip` (left, top, right, bottom): the triangles of
// `indices` over `vertices`, or with no indices every four vertices a quad (corners top-left,
// top-right, bottom-left, bottom-right). A triangle the clip cuts counts by the share of its bounds
// inside the clip, exact for rectangles and an estimate for slanted shapes.
double coveredArea(std::span<const Vertex> vertices, std::span<const uint16_t> indices,
                   const std::array<float, 4>& clip);

// A rectangle in whole pixels of a render target, origin at its top left.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// A copy of one draw call, for benchmarks that replay a frame by hand (Renderer::recordDraws).
struct RecordedDraw {
    std::vector<Vertex> vertices;
    std::vector<uint16_t> indices;                // empty: every four vertices are a quad
    std::vector<unsigned> textures;               // GL names bound to units 0, 1, ...
    std::optional<std::array<float, 4>> scissor;  // points of the target: x, y, width, height
};

// What the renderer did in the last finished frame.
struct FrameStats {
    int drawCalls = 0;
    int triangles = 0;
    int stencilMasks = 0;      // masks drawn into the stencil buffer (rectangles become scissors)
    int uploadedVertices = 0;  // vertices sent to the GPU (unchanged ones stay where they are)
    // Pixels the draw calls cover (triangle areas inside the target and the clip, in pixels of the
    // target; what a clip leaves out of a slanted triangle is estimated from its bounds), and the same
    // weighted by the texture units the program of each draw samples through: a software rasteriser
    // pays every unit of the chain on every pixel.
    double pixelsFilled = 0;
    double unitPixels = 0;
    double cpuMs = 0;     // time from beginFrame to endFrame
    double submitMs = 0;  // of that, time spent in GL calls (clears, uploads, draw submission)
    // The renderer's own share, traversal and batching included: cpuMs less submitMs.
    double ownMs() const { return cpuMs - submitMs; }
};

}  // namespace pf::gfx
