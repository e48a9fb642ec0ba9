/*
 * Flattens recorded draws into one vertex array, one index array and a list of runs, then replays
 * them with direct GLES2 calls. The constructor does the work that need not repeat: merging,
 * statistics, programs and the index buffer. draw() rebuilds the vertices with the groups' shifts,
 * uploads them and issues one call per run. The constructor, draw() and the destructor all make GL
 * calls, so each needs the context current.
 */
#include "bench/support/HandWrittenFrame.h"

#include <GLES2/gl2.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace velloran::bench {

namespace {

// Positions have y pointing down from the top left corner, while clip space has y pointing up.
// With u_scale = (2/width, -2/height), the point (0, 0) lands on (-1, 1) and (width, height) on
// (1, -1).
const char* const kVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_uv;
attribute vec4 a_color;
uniform vec2 u_scale;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    gl_Position = vec4(a_position * u_scale + vec2(-1.0, 1.0), 0.0, 1.0);
    v_uv = a_uv;
    v_color = a_color;
})";

const char* const kTexturedFragment = R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    gl_FragColor = v_color * texture2D(u_texture, v_uv);
})";

const char* const kPlainFragment = R"(
precision mediump float;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    gl_FragColor = v_color;
})";

// Two triangles for corners 0 to 3, sharing the edge between corners 1 and 2.
constexpr uint16_t kQuad[6] = {0, 1, 2, 1, 3, 2};

}  // namespace

HandWrittenFrame::HandWrittenFrame(const std::vector<pf::gfx::RecordedDraw>& draws, int width, int height,
                                   const GroupOf& groupOf)
    : width_(width), height_(height) {
    // Every recorded triangle in order; a run goes on while the texture and the clip stay the same.
    for (const pf::gfx::RecordedDraw& d : draws) {
        // A draw's indices count from its own first vertex; this offset carries them over to the
        // shared array.
        const std::size_t first = base_.size();
        for (const pf::gfx::Vertex& v : d.vertices) {
            base_.push_back(v);
            groups_.push_back(groupOf ? groupOf(d, v) : -1);
        }
        std::vector<uint16_t> triangles = d.indices;
        // A draw without indices is a list of quads, four vertices each: eight vertices give 0 1 2
        // 1 3 2 and 4 5 6 5 7 6. Fewer than four left over at the end make no triangle.
        if (triangles.empty()) {
            for (std::size_t q = 0; q + 3 < d.vertices.size(); q += 4) {
                for (uint16_t corner : kQuad) triangles.push_back(static_cast<uint16_t>(q + corner));
            }
        }
        for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
            // The triangle's first vertex decides for all three. Slot 0 means untextured and slot
            // n means textures[n - 1], so slot 2 reads textures[1]; at() throws when the draw has
            // no such texture.
            const float slot = d.vertices[triangles[i]].textureSlot;
            const unsigned texture =
                slot > 0.5f ? d.textures.at(static_cast<std::size_t>(std::lround(slot)) - 1) : 0U;
            if (runs_.empty() || runs_.back().texture != texture || runs_.back().scissor != d.scissor) {
                runs_.push_back({indices_.size(), 0, texture, d.scissor});
            }
            for (std::size_t k = 0; k < 3; ++k) {
                const std::size_t index = first + triangles[i + k];
                // The indices are drawn as GL_UNSIGNED_SHORT, which cannot address a vertex past
                // 65535.
                if (index > 0xFFFF) throw std::length_error("the recorded frame has too many vertices");
                indices_.push_back(static_cast<uint16_t>(index));
            }
            runs_.back().indexCount += 3;
        }
    }
    // Gives vertices_ its full size now, so draw() only overwrites elements and never allocates
    // for them.
    vertices_ = base_;

    stats_.drawCalls = static_cast<int>(runs_.size());
    stats_.triangles = static_cast<int>(indices_.size() / 3);
    for (const Run& run : runs_) {
        std::array<float, 4> clip{0, 0, static_cast<float>(width), static_cast<float>(height)};
        if (run.scissor) {
            const auto& r = *run.scissor;
            // Scissors hold x, y, width and height, the clip holds its edges. A scissor at x = -10
            // with width 50 is cut to the span from 0 to 40.
            clip = {std::max(clip[0], r[0]), std::max(clip[1], r[1]), std::min(clip[2], r[0] + r[2]),
                    std::min(clip[3], r[1] + r[3])};
        }
        const double pixels = pf::gfx::coveredArea(
            base_, std::span<const uint16_t>(indices_).subspan(run.firstIndex, run.indexCount), clip);
        stats_.pixelsFilled += pixels;
        if (run.texture != 0) stats_.unitPixels += pixels;
    }

    textured_ = makeProgram(kTexturedFragment);
    plain_ = makeProgram(kPlainFragment);
    // glUniform1i acts on the program in use, so the textured one has to be selected first.
    glUseProgram(textured_);
    glUniform1i(glGetUniformLocation(textured_, "u_texture"), 0);
    glGenBuffers(1, &ibo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    // Shifts move vertices but never change the order, so one upload of the indices serves every
    // frame.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(uint16_t)),
                 indices_.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &vbo_);
}

HandWrittenFrame::~HandWrittenFrame() {
    glDeleteProgram(textured_);
    glDeleteProgram(plain_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
}

// Reads width_ and height_, which must be set before the call, and leaves the new program in use.
// Throws std::logic_error when a shader does not compile.
unsigned HandWrittenFrame::makeProgram(const char* fragment) {
    auto compile = [](GLenum kind, const char* text) {
        GLuint shader = glCreateShader(kind);
        glShaderSource(shader, 1, &text, nullptr);
        glCompileShader(shader);
        GLint ok = 0;
        glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
        if (ok == 0) throw std::logic_error("the anchor's shader does not compile");
        return shader;
    };
    GLuint v = compile(GL_VERTEX_SHADER, kVertexShader);
    GLuint f = compile(GL_FRAGMENT_SHADER, fragment);
    GLuint program = glCreateProgram();
    glAttachShader(program, v);
    glAttachShader(program, f);
    // Locations take effect only at linking, so they are bound before it. Both programs get the
    // same ones, which lets draw() set the attribute pointers once and switch programs freely.
    glBindAttribLocation(program, 0, "a_position");
    glBindAttribLocation(program, 1, "a_uv");
    glBindAttribLocation(program, 2, "a_color");
    glLinkProgram(program);
    // The shaders are still attached, so GL only marks them and frees them along with the program.
    glDeleteShader(v);
    glDeleteShader(f);
    glUseProgram(program);
    glUniform2f(glGetUniformLocation(program, "u_scale"), 2.0f / static_cast<float>(width_),
                -2.0f / static_cast<float>(height_));
    return program;
}

void HandWrittenFrame::draw(std::span<const float> shifts, double& ownMs, double& glMs) {
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < base_.size(); ++i) {
        // Starts from the recorded position each time; adding to last frame's vertex would let the
        // shifts pile up.
        vertices_[i] = base_[i];
        const int g = groups_[i];
        if (g >= 0 && static_cast<std::size_t>(g) < shifts.size())
            vertices_[i].y += shifts[static_cast<std::size_t>(g)];
    }
    const auto built = std::chrono::steady_clock::now();

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width_, height_);
    // glClear obeys the scissor test, so a clip left on from an earlier frame would leave part of
    // the window uncleared.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(pf::gfx::Vertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    const auto stride = static_cast<GLsizei>(sizeof(pf::gfx::Vertex));
    for (GLuint i = 0; i < 3; ++i) glEnableVertexAttribArray(i);
    glDisableVertexAttribArray(3);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(pf::gfx::Vertex, x)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(pf::gfx::Vertex, u)));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(pf::gfx::Vertex, color)));
    glActiveTexture(GL_TEXTURE0);
    unsigned program = 0;
    for (const Run& run : runs_) {
        const unsigned wanted = run.texture != 0 ? textured_ : plain_;
        if (wanted != program) {
            glUseProgram(wanted);
            program = wanted;
        }
        if (run.texture != 0) glBindTexture(GL_TEXTURE_2D, run.texture);
        if (run.scissor) {
            const auto& r = *run.scissor;
            // Rounds the edges and takes the size from them, so clips that share an edge still
            // meet. With x = 10.4 and width 10.4 the edges are 10 and 21, giving 11 pixels, where
            // rounding the width alone would give 10.
            const auto left = static_cast<GLint>(std::lround(r[0]));
            const auto top = static_cast<GLint>(std::lround(r[1]));
            const auto right = static_cast<GLint>(std::lround(r[0] + r[2]));
            const auto bottom = static_cast<GLint>(std::lround(r[1] + r[3]));
            glEnable(GL_SCISSOR_TEST);
            // GL measures from the bottom: in a window 768 high, a clip from 100 to 150 starts at
            // 618. A negative size is a GL error, hence the floor of zero.
            glScissor(left, height_ - bottom, std::max(0, right - left), std::max(0, bottom - top));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.indexCount), GL_UNSIGNED_SHORT,
                       reinterpret_cast<const void*>(run.firstIndex * sizeof(uint16_t)));
    }
    // No glFinish comes before this, so glMs is the time spent issuing calls and not the time the
    // GPU takes to complete them.
    const auto done = std::chrono::steady_clock::now();
    ownMs += std::chrono::duration<double, std::milli>(built - start).count();
    glMs += std::chrono::duration<double, std::milli>(done - built).count();
}

}  // namespace velloran::bench
