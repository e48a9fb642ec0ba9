#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "platform/gfx/RenderTypes.h"

namespace velloran::bench {

// The anchor of the frame benchmarks: a frame's draws, recorded from the renderer once, replayed as a
// plain hand-written GLES2 program would draw them. Every triangle is drawn once, in the recorded
// order, with one texture per draw call (consecutive triangles of the same texture and clip share a
// call) through a one-texture program (untextured ones through a colour-only program); the vertices are
// written into one array and sent each frame. What it fills is what the recorded frame filled, so the
// frame beside it pays for the same pixels.
class HandWrittenFrame {
public:
    // Which moving group a vertex belongs to (-1: it stays put); see draw().
    using GroupOf = std::function<int(const pf::gfx::RecordedDraw&, const pf::gfx::Vertex&)>;

    // The window's framebuffer is width x height pixels and as many points; the draws must have been
    // recorded on it. The GL context must be current.
    HandWrittenFrame(const std::vector<pf::gfx::RecordedDraw>& draws, int width, int height,
                     const GroupOf& groupOf = {});
    ~HandWrittenFrame();
    HandWrittenFrame(const HandWrittenFrame&) = delete;
    HandWrittenFrame& operator=(const HandWrittenFrame&) = delete;

    // One frame: clears, then draws every triangle, those of group g moved down by shifts[g]. Adds the
    // time spent writing vertices to ownMs and the time in GL calls to glMs.
    void draw(std::span<const float> shifts, double& ownMs, double& glMs);

    // What one frame does, in the renderer's terms (pixels as the renderer counts them).
    const pf::gfx::FrameStats& stats() const { return stats_; }

private:
    struct Run {
        std::size_t firstIndex = 0;
        std::size_t indexCount = 0;
        unsigned texture = 0;  // 0: plain colour
        std::optional<std::array<float, 4>> scissor;
    };

    unsigned makeProgram(const char* fragment);

    int width_;
    int height_;
    std::vector<pf::gfx::Vertex> base_;
    std::vector<int> groups_;
    std::vector<pf::gfx::Vertex> vertices_;
    std::vector<uint16_t> indices_;
    std::vector<Run> runs_;
    pf::gfx::FrameStats stats_;
    unsigned textured_ = 0;
    unsigned plain_ = 0;
    unsigned vbo_ = 0;
    unsigned ibo_ = 0;
};

}  // namespace velloran::bench
