#pragma once

#include <cstdint>

namespace pf::gfx {

// One corner of a batched triangle. Positions are in points of the current render target, colours
// are premultiplied RGBA bytes (r in the lowest byte). `textured` is 0 for plain colour geometry,
// which can then join a batch whatever texture it draws with.
struct Vertex {
    float x = 0;
    float y = 0;
    float u = 0;
    float v = 0;
    uint32_t color = 0xFFFFFFFF;
    float textured = 0;
};

// How a drawn pixel is combined with the pixel under it (all on premultiplied colours).
enum class BlendMode { Normal, Add, Multiply, Screen, None };

// Packs a 0xRRGGBB colour and an alpha in 0..1 into a premultiplied vertex colour.
uint32_t premultipliedColor(uint32_t rgb, double alpha);

// A rectangle in whole pixels of a render target, origin at its top left.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// What the renderer did in the last finished frame.
struct FrameStats {
    int drawCalls = 0;
    int triangles = 0;
    double cpuMs = 0;     // time from beginFrame to endFrame
    double submitMs = 0;  // of that, time spent in GL calls (clears, uploads, draw submission)
};

}  // namespace pf::gfx
