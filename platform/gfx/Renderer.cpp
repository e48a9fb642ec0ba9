#include "platform/gfx/Renderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <span>
#include <stdexcept>
#include <string>

#include "platform/gfx/GpuTexture.h"
#include "platform/gfx/RenderTarget.h"

namespace pf::gfx {

namespace {

Renderer* gCurrent = nullptr;

constexpr std::size_t kMaxBatchVertices = 65535;
// Quads the static index buffer covers: every quad a batch can hold.
constexpr std::size_t kMaxQuads = kMaxBatchVertices / 4;
// Vertex buffers per frame: the n-th draw call of a frame takes the n-th (wrapping past the last).
constexpr std::size_t kStreams = 32;
// Frames whose buffers are kept apart: a frame rewrites the buffers of the frame that many before
// it, which the GPU has finished with, instead of those of the frame it may still be drawing.
constexpr std::size_t kFramesInFlight = 3;

// The index pattern of one quad (corners top-left, top-right, bottom-left, bottom-right).
constexpr uint16_t kQuad[6] = {0, 1, 2, 1, 3, 2};

// What the vertex shader hands to every fragment shader; both stages are compiled with this text.
const char* const kVaryings = R"(
varying vec2 v_uv;
varying vec4 v_color;
varying float v_slot;
)";

const char* const kVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_uv;
attribute vec4 a_color;
attribute float a_slot;
uniform vec2 u_scale;
uniform vec2 u_offset;
void main() {
    gl_Position = vec4(a_position * u_scale + u_offset, 0.0, 1.0);
    v_uv = a_uv;
    v_color = a_color;
    v_slot = a_slot;
}
)";

// Put before the varyings of every fragment shader.
const char* const kFragmentPrecision = "precision mediump float;\n";

// Put after the varyings of every fragment shader: the texel of a vertex's texture unit, and the
// colour of a vertex times its texel when the vertex is textured (premultiplied). GLES2 cannot index
// an array of samplers by a varying, hence the chain; it is made for 1, 2, 4 or 8 units and a batch
// draws with the shortest that holds its textures, since a software rasteriser pays for every branch
// in every pixel. A batch of plain colour alone draws with no texture at all. The slot is the same at
// every corner of a triangle.
std::string fragmentCommon(int units) {
    if (units == 0) {
        return R"(vec4 texel() {
    return vec4(1.0);
}
vec4 vertexColor() {
    return v_color;
}
)";
    }
    std::string text;
    for (int i = 0; i < units; ++i) text += "uniform sampler2D u_texture" + std::to_string(i) + ";\n";
    text += "vec4 texel() {\n";
    for (int i = 0; i + 1 < units; ++i) {
        text += "    if (v_slot < " + std::to_string(i + 1) + ".5) return texture2D(u_texture" +
                std::to_string(i) + ", v_uv);\n";
    }
    text += "    return texture2D(u_texture" + std::to_string(units - 1) + ", v_uv);\n}\n";
    text += R"(vec4 vertexColor() {
    vec4 c = v_color;
    if (v_slot > 0.5) c *= texel();
    return c;
}
)";
    return text;
}

const char* const kPlainFragment = R"(
void main() {
    gl_FragColor = vertexColor();
}
)";

// Works on straight colour: premultiplied input is divided by its alpha, transformed, multiplied again.
const char* const kColorMatrixFragment = R"(
uniform mat4 u_matrix;
uniform vec4 u_matrixOffset;
void main() {
    vec4 c = vertexColor();
    if (c.a > 0.0) c.rgb /= c.a;
    c = clamp(u_matrix * c + u_matrixOffset, 0.0, 1.0);
    c.rgb *= c.a;
    gl_FragColor = c;
}
)";

// Masks count by shape: transparent texels (alpha under one half) of a textured mask do not mask.
const char* const kMaskFragment = R"(
void main() {
    float a = 1.0;
    if (v_slot > 0.5) a = texel().a;
    if (a < 0.5) discard;
    gl_FragColor = vec4(1.0);
}
)";

// Compiles the parts of one shader's source, in order.
GLuint compile(GLenum kind, std::initializer_list<const char*> parts) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, static_cast<GLsizei>(parts.size()), parts.begin(), nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == 0) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        glDeleteShader(shader);
        // Our own shader sources failing to compile is a programming error, not a run-time condition.
        throw std::logic_error(std::string("shader does not compile: ") + log);
    }
    return shader;
}

GLuint link(GLuint vertexShader, const char* fragment, int units) {
    const std::string common = fragmentCommon(units);
    GLuint fs = compile(GL_FRAGMENT_SHADER, {kFragmentPrecision, kVaryings, common.c_str(), fragment});
    GLuint program = glCreateProgram();
    glAttachShader(program, vertexShader);
    glAttachShader(program, fs);
    glBindAttribLocation(program, 0, "a_position");
    glBindAttribLocation(program, 1, "a_uv");
    glBindAttribLocation(program, 2, "a_color");
    glBindAttribLocation(program, 3, "a_slot");
    glLinkProgram(program);
    // The linked program needs neither shader object; the shared vertex shader stays for the next.
    glDetachShader(program, vertexShader);
    glDetachShader(program, fs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == 0) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        glDeleteProgram(program);
        throw std::logic_error(std::string("shader program does not link: ") + log);
    }
    return program;
}

// True when the indices draw vertexCount / 4 quads in the pattern of kQuad.
bool isQuadList(const uint16_t* indices, std::size_t vertexCount, std::size_t indexCount) {
    if (vertexCount % 4 != 0 || indexCount != vertexCount / 4 * 6) return false;
    for (std::size_t q = 0; q < vertexCount / 4; ++q) {
        for (std::size_t i = 0; i < 6; ++i) {
            if (indices[q * 6 + i] != q * 4 + kQuad[i]) return false;
        }
    }
    return true;
}

// Appends the indices of `quads` quads whose first vertex is `first`.
void appendQuadIndices(std::vector<uint16_t>& out, std::size_t first, std::size_t quads) {
    for (std::size_t q = 0; q < quads; ++q) {
        const std::size_t base = first + q * 4;
        for (uint16_t corner : kQuad) out.push_back(static_cast<uint16_t>(base + corner));
    }
}

// Sends what differs between `now` and `before` (the buffer's content) to the buffer bound to
// `target`, growing it when it is too small; returns the number of elements sent.
template <typename T>
std::size_t uploadChanges(GLenum target, const std::vector<T>& now, const std::vector<T>& before,
                          std::size_t& capacityBytes) {
    const std::size_t bytes = now.size() * sizeof(T);
    if (bytes > capacityBytes) {
        std::size_t grown = std::max<std::size_t>(capacityBytes * 2, 4096);
        while (grown < bytes) grown *= 2;
        glBufferData(target, static_cast<GLsizeiptr>(grown), nullptr, GL_DYNAMIC_DRAW);
        capacityBytes = grown;
        glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), now.data());
        return now.size();
    }
    const std::size_t common = std::min(now.size(), before.size());
    // The same, or a prefix of what the buffer holds: nothing to send.
    if (now.size() == common && std::memcmp(now.data(), before.data(), bytes) == 0) return 0;
    std::size_t first = 0;
    while (first < common && std::memcmp(&now[first], &before[first], sizeof(T)) == 0) ++first;
    std::size_t end = now.size();
    if (now.size() == before.size()) {
        while (end > first && std::memcmp(&now[end - 1], &before[end - 1], sizeof(T)) == 0) --end;
    }
    glBufferSubData(target, static_cast<GLintptr>(first * sizeof(T)),
                    static_cast<GLsizeiptr>((end - first) * sizeof(T)), now.data() + first);
    return end - first;
}

// Drawing outside a mask pass: inside maskDepth nested masks only pixels that every mask covers
// (stencil value maskDepth) are drawn; with no mask the stencil is off.
void applyMaskTest(int maskDepth) {
    if (maskDepth > 0) {
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_EQUAL, maskDepth, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    } else {
        glDisable(GL_STENCIL_TEST);
    }
}

// The part of a triangle or parallelogram of area `area` (points) that lies
// inside `clip` (left, top, right, bottom in points), given the bounds of all its corners.
double clippedArea(double area, const std::array<float, 4>& bounds, const std::array<float, 4>& clip) {
    const double w = bounds[2] - bounds[0];
    const double h = bounds[3] - bounds[1];
    if (w <= 0 || h <= 0) return 0;
    const double inW =
        std::max(0.0, static_cast<double>(std::min(bounds[2], clip[2]) - std::max(bounds[0], clip[0])));
    const double inH =
        std::max(0.0, static_cast<double>(std::min(bounds[3], clip[3]) - std::max(bounds[1], clip[1])));
    return area * (inW * inH) / (w * h);
}

std::array<float, 4> boundsOf(std::initializer_list<const Vertex*> corners) {
    std::array<float, 4> b{corners.begin()[0]->x, corners.begin()[0]->y, corners.begin()[0]->x,
                           corners.begin()[0]->y};
    for (const Vertex* v : corners) {
        b[0] = std::min(b[0], v->x);
        b[1] = std::min(b[1], v->y);
        b[2] = std::max(b[2], v->x);
        b[3] = std::max(b[3], v->y);
    }
    return b;
}

double cross(const Vertex& a, const Vertex& b, const Vertex& c) {
    return std::abs(static_cast<double>(b.x - a.x) * (c.y - a.y) -
                    static_cast<double>(b.y - a.y) * (c.x - a.x));
}

}  // namespace

double coveredArea(std::span<const Vertex> vertices, std::span<const uint16_t> indices,
                   const std::array<float, 4>& clip) {
    double points = 0;
    if (indices.empty()) {
        for (std::size_t q = 0; q + 3 < vertices.size(); q += 4) {
            const Vertex* v = &vertices[q];
            points += clippedArea(cross(v[0], v[1], v[2]), boundsOf({&v[0], &v[1], &v[2], &v[3]}), clip);
        }
        return points;
    }
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const Vertex& a = vertices[indices[i]];
        const Vertex& b = vertices[indices[i + 1]];
        const Vertex& c = vertices[indices[i + 2]];
        points += clippedArea(cross(a, b, c) / 2, boundsOf({&a, &b, &c}), clip);
    }
    return points;
}

uint32_t premultipliedColor(uint32_t rgb, double alpha) {
    const double a = std::clamp(alpha, 0.0, 1.0);
    const auto channel = [a](uint32_t value) { return static_cast<uint32_t>(std::lround(value * a)); };
    const uint32_t r = channel((rgb >> 16) & 0xFF);
    const uint32_t g = channel((rgb >> 8) & 0xFF);
    const uint32_t b = channel(rgb & 0xFF);
    const auto alphaByte = static_cast<uint32_t>(std::lround(a * 255.0));
    return r | (g << 8) | (b << 16) | (alphaByte << 24);
}

struct Renderer::Target {
    RenderTarget* renderTarget = nullptr;  // null: the window's framebuffer
    int drawableWidth = 0;
    int drawableHeight = 0;
    PixelRect viewport;
    float pointsWidth = 1;
    float pointsHeight = 1;
    std::vector<std::array<float, 4>> scissors;
    int maskDepth = 0;
};

Renderer* Renderer::current() {
    return gCurrent;
}

Renderer::Renderer() {
    assert(gCurrent == nullptr && "one renderer per context");
    createResources();
    vertices_.reserve(4096);
    gCurrent = this;
}

Renderer::~Renderer() {
    GpuTexture::loseAll(true);
    RenderTarget::loseAll(true);
    destroyResources(true);
    if (gCurrent == this) gCurrent = nullptr;
}

void Renderer::createResources() {
    // Programs are linked on first use (program()): a screen draws through a few of the fifteen,
    // and each linked program holds the driver's compiled code and memory.
    vertexShader_ = compile(GL_VERTEX_SHADER, {kVaryings, kVertexShader});

    std::vector<uint16_t> quadIndices;
    quadIndices.reserve(kMaxQuads * 6);
    appendQuadIndices(quadIndices, 0, kMaxQuads);
    glGenBuffers(1, &quadIndexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(quadIndices.size() * sizeof(uint16_t)),
                 quadIndices.data(), GL_STATIC_DRAW);
    streams_.resize(kStreams * kFramesInFlight);
    for (Stream& stream : streams_) {
        glGenBuffers(1, &stream.vertexBuffer);
        glGenBuffers(1, &stream.indexBuffer);
    }
    nextStream_ = 0;
    frameSet_ = 0;
}

const Renderer::Program& Renderer::program(std::size_t variant) {
    const int units = kUnitVariants[variant];
    const char* fragment = maskPass_ ? kMaskFragment : (matrix_ ? kColorMatrixFragment : kPlainFragment);
    Program& p = (maskPass_ ? mask_ : (matrix_ ? colorMatrix_ : plain_))[variant];
    if (p.id != 0) return p;
    p.id = link(vertexShader_, fragment, units);
    p.scale = glGetUniformLocation(p.id, "u_scale");
    p.offset = glGetUniformLocation(p.id, "u_offset");
    p.matrix = glGetUniformLocation(p.id, "u_matrix");
    p.matrixOffset = glGetUniformLocation(p.id, "u_matrixOffset");
    // Sampler n reads texture unit n, for good.
    glUseProgram(p.id);
    for (int unit = 0; unit < units; ++unit) {
        const std::string name = "u_texture" + std::to_string(unit);
        glUniform1i(glGetUniformLocation(p.id, name.c_str()), unit);
    }
    return p;
}

void Renderer::destroyResources(bool deleteNames) {
    if (deleteNames) {
        if (vertexShader_ != 0) glDeleteShader(vertexShader_);
        for (auto* set : {&plain_, &colorMatrix_, &mask_}) {
            for (Program& p : *set) {
                if (p.id != 0) glDeleteProgram(p.id);
            }
        }
        if (quadIndexBuffer_ != 0) glDeleteBuffers(1, &quadIndexBuffer_);
        for (Stream& stream : streams_) {
            glDeleteBuffers(1, &stream.vertexBuffer);
            glDeleteBuffers(1, &stream.indexBuffer);
        }
    }
    vertexShader_ = 0;
    plain_ = {};
    colorMatrix_ = {};
    mask_ = {};
    quadIndexBuffer_ = 0;
    streams_.clear();
}

Renderer::Target Renderer::newTarget() {
    Target t;
    if (!spareScissors_.empty()) {
        t.scissors = std::move(spareScissors_.back());
        spareScissors_.pop_back();
        t.scissors.clear();
    }
    return t;
}

void Renderer::popTarget() {
    spareScissors_.push_back(std::move(targets_.back().scissors));
    targets_.pop_back();
}

Renderer::Target& Renderer::target() {
    assert(!targets_.empty());
    return targets_.back();
}

const Renderer::Target& Renderer::target() const {
    assert(!targets_.empty());
    return targets_.back();
}

void Renderer::beginFrame(int drawableWidth, int drawableHeight, const PixelRect& viewport, float stageWidth,
                          float stageHeight, uint32_t clearColor, float clearAlpha) {
    assert(!inFrame_);
    frameStart_ = std::chrono::steady_clock::now();
    stats_ = {};
    inFrame_ = true;
    nextStream_ = 0;
    frameSet_ = (frameSet_ + 1) % kFramesInFlight;
    while (!targets_.empty()) popTarget();
    Target window = newTarget();
    window.drawableWidth = drawableWidth;
    window.drawableHeight = drawableHeight;
    window.viewport = viewport;
    window.pointsWidth = stageWidth;
    window.pointsHeight = stageHeight;
    targets_.push_back(std::move(window));
    blend_ = BlendMode::Normal;
    matrix_.reset();
    applyTarget();
    const auto clearStart = std::chrono::steady_clock::now();
    clear(clearColor, clearAlpha);
    stats_.submitMs +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - clearStart).count();
}

void Renderer::endFrame() {
    assert(inFrame_);
    flush();
    assert(targets_.size() == 1 && "render target pushed and not popped");
    assert(target().scissors.empty() && target().maskDepth == 0 && "clip or mask pushed and not popped");
    while (!targets_.empty()) popTarget();
    inFrame_ = false;
    stats_.cpuMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - frameStart_).count();
    lastStats_ = stats_;
}

void Renderer::applyTarget() {
    const Target& t = target();
    if (!lost_) {
        if (t.renderTarget == nullptr) {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glViewport(t.viewport.x, t.drawableHeight - t.viewport.y - t.viewport.height, t.viewport.width,
                       t.viewport.height);
        } else {
            glBindFramebuffer(GL_FRAMEBUFFER, t.renderTarget->framebuffer());
            glViewport(0, 0, t.renderTarget->width(), t.renderTarget->height());
        }
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        applyBlend();
        applyScissor();
        applyMaskTest(t.maskDepth);
    }
}

void Renderer::applyBlend() {
    if (lost_) return;
    switch (blend_) {
        case BlendMode::Normal:
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Add:
            glBlendFunc(GL_ONE, GL_ONE);
            break;
        case BlendMode::Multiply:
            glBlendFunc(GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Screen:
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_COLOR);
            break;
        case BlendMode::None:
            glBlendFunc(GL_ONE, GL_ZERO);
            break;
    }
}

void Renderer::applyScissor() {
    if (lost_) return;
    const Target& t = target();
    if (t.scissors.empty()) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    const auto& r = t.scissors.back();
    float sx = 1;
    float sy = 1;
    float ox = 0;
    float oy = 0;
    if (t.renderTarget == nullptr) {
        sx = static_cast<float>(t.viewport.width) / t.pointsWidth;
        sy = static_cast<float>(t.viewport.height) / t.pointsHeight;
        ox = static_cast<float>(t.viewport.x);
        oy = static_cast<float>(t.viewport.y);
    } else {
        sx = static_cast<float>(t.renderTarget->width()) / t.pointsWidth;
        sy = static_cast<float>(t.renderTarget->height()) / t.pointsHeight;
    }
    // Pixels whose centres lie inside the clip are drawn.
    const int left = static_cast<int>(std::lround(ox + r[0] * sx));
    const int top = static_cast<int>(std::lround(oy + r[1] * sy));
    const int right = static_cast<int>(std::lround(ox + (r[0] + r[2]) * sx));
    const int bottom = static_cast<int>(std::lround(oy + (r[1] + r[3]) * sy));
    const int w = std::max(0, right - left);
    const int h = std::max(0, bottom - top);
    // The window's rows count from the bottom; a render target is drawn upside down, so its rows
    // already count from the top of the picture.
    const int glY = t.renderTarget == nullptr ? t.drawableHeight - bottom : top;
    glEnable(GL_SCISSOR_TEST);
    glScissor(left, glY, w, h);
}

void Renderer::drawQuad(const Vertex* corners, GpuTexture* texture, bool smoothing) {
    drawTriangles(corners, 4, kQuad, 6, texture, smoothing);
}

float Renderer::slotFor(GpuTexture* texture, bool smoothing) {
    for (int i = 0; i < unitCount_; ++i) {
        if (units_[static_cast<std::size_t>(i)].texture != texture) continue;
        if (units_[static_cast<std::size_t>(i)].smoothing == smoothing) return static_cast<float>(i + 1);
        // The filter is the texture's own state: the same texture filtered two ways needs two draws.
        flush();
        break;
    }
    if (unitCount_ == kTextureUnits) flush();
    units_[static_cast<std::size_t>(unitCount_)] = {texture, smoothing};
    return static_cast<float>(++unitCount_);
}

void Renderer::drawTriangles(const Vertex* vertices, std::size_t vertexCount, const uint16_t* indices,
                             std::size_t indexCount, GpuTexture* texture, bool smoothing) {
    if (lost_ || targets_.empty() || vertexCount == 0 || indexCount == 0) return;
    if (texture != nullptr && !texture->usable()) return;
    assert(vertexCount <= kMaxBatchVertices);
    if (vertices_.size() + vertexCount > kMaxBatchVertices) flush();
    const bool quads = (vertexCount == 4 && indexCount == 6 && indices == kQuad) ||
                       isQuadList(indices, vertexCount, indexCount);
    const double pixels = pixelsOf(vertices, vertexCount, indices, indexCount, quads);
    // Nothing of it lies inside the target and the clip: no pixel would change.
    if (pixels <= 0) return;
    if (cheaperApart(pixels, texture, smoothing)) flush();
    const float slot = texture != nullptr ? slotFor(texture, smoothing) : 0.0f;
    const std::size_t base = vertices_.size();
    batchPixels_ += pixels;
    if (!quads || !quadsOnly_) {
        if (quadsOnly_) {
            // The first triangles that are not quads: the quads so far get their indices written out.
            indices_.clear();
            appendQuadIndices(indices_, 0, base / 4);
            quadsOnly_ = false;
        }
        for (std::size_t i = 0; i < indexCount; ++i)
            indices_.push_back(static_cast<uint16_t>(base + indices[i]));
    }
    vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
    for (std::size_t i = base; i < vertices_.size(); ++i) vertices_[i].textureSlot = slot;
}

void Renderer::bindUnits() {
    for (int i = 0; i < unitCount_; ++i) {
        const Unit& unit = units_[static_cast<std::size_t>(i)];
        glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + i));
        glBindTexture(GL_TEXTURE_2D, unit.texture->glName());
        unit.texture->applySmoothing(unit.smoothing);
    }
    glActiveTexture(GL_TEXTURE0);
}

void Renderer::upload(Stream& stream) {
    glBindBuffer(GL_ARRAY_BUFFER, stream.vertexBuffer);
    stats_.uploadedVertices +=
        static_cast<int>(uploadChanges(GL_ARRAY_BUFFER, vertices_, stream.vertices, stream.vertexCapacity));
    std::swap(vertices_, stream.vertices);
    if (quadsOnly_) {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndexBuffer_);
    } else {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, stream.indexBuffer);
        uploadChanges(GL_ELEMENT_ARRAY_BUFFER, indices_, stream.indices, stream.indexCapacity);
        std::swap(indices_, stream.indices);
    }
}

void Renderer::flush() {
    if (vertices_.empty()) return;
    const std::size_t indexCount = quadsOnly_ ? vertices_.size() / 4 * 6 : indices_.size();
    if (lost_ || indexCount == 0) {
        vertices_.clear();
        indices_.clear();
        quadsOnly_ = true;
        unitCount_ = 0;
        batchPixels_ = 0;
        return;
    }
    std::size_t variant = 0;
    while (kUnitVariants[variant] < unitCount_) ++variant;
    stats_.pixelsFilled += batchPixels_;
    if (unitCount_ > 0) stats_.unitPixels += batchPixels_ * kUnitVariants[variant];
    const auto submitStart = std::chrono::steady_clock::now();
    const Target& t = target();
    const Program& p = program(variant);
    glUseProgram(p.id);
    if (t.renderTarget == nullptr) {
        glUniform2f(p.scale, 2.0f / t.pointsWidth, -2.0f / t.pointsHeight);
        glUniform2f(p.offset, -1.0f, 1.0f);
    } else {
        glUniform2f(p.scale, 2.0f / t.pointsWidth, 2.0f / t.pointsHeight);
        glUniform2f(p.offset, -1.0f, -1.0f);
    }
    if (matrix_ && !maskPass_) {
        const auto& m = matrix_->values();
        // GLSL matrices are column-major: element (row, col) goes to col * 4 + row.
        float columns[16];
        for (int row = 0; row < 4; ++row) {
            for (int col = 0; col < 4; ++col)
                columns[col * 4 + row] = m[static_cast<std::size_t>(row * 5 + col)];
        }
        glUniformMatrix4fv(p.matrix, 1, GL_FALSE, columns);
        glUniform4f(p.matrixOffset, m[4], m[9], m[14], m[19]);
    }
    bindUnits();
    if (recorded_ != nullptr) {
        RecordedDraw draw{vertices_, quadsOnly_ ? std::vector<uint16_t>{} : indices_, {}, currentScissor()};
        for (int i = 0; i < unitCount_; ++i)
            draw.textures.push_back(units_[static_cast<std::size_t>(i)].texture->glName());
        recorded_->push_back(std::move(draw));
    }

    Stream& stream = streams_[frameSet_ * kStreams + nextStream_];
    nextStream_ = (nextStream_ + 1) % kStreams;
    upload(stream);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, x)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, u)));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, textureSlot)));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_SHORT, nullptr);
    ++stats_.drawCalls;
    stats_.triangles += static_cast<int>(indexCount / 3);
    stats_.submitMs +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - submitStart).count();

    vertices_.clear();
    indices_.clear();
    quadsOnly_ = true;
    unitCount_ = 0;
    batchPixels_ = 0;
}

double Renderer::pixelsOf(const Vertex* vertices, std::size_t vertexCount, const uint16_t* indices,
                          std::size_t indexCount, bool quads) const {
    const Target& t = target();
    std::array<float, 4> clip{0, 0, t.pointsWidth, t.pointsHeight};
    if (!t.scissors.empty()) {
        const auto& r = t.scissors.back();
        clip = {std::max(clip[0], r[0]), std::max(clip[1], r[1]), std::min(clip[2], r[0] + r[2]),
                std::min(clip[3], r[1] + r[3])};
    }
    const double pixelsPerPoint =
        t.renderTarget == nullptr
            ? static_cast<double>(t.viewport.width) / t.pointsWidth * t.viewport.height / t.pointsHeight
            : static_cast<double>(t.renderTarget->width()) / t.pointsWidth * t.renderTarget->height() /
                  t.pointsHeight;
    const std::span<const uint16_t> triangles =
        quads ? std::span<const uint16_t>{} : std::span<const uint16_t>{indices, indexCount};
    return coveredArea({vertices, vertexCount}, triangles, clip) * pixelsPerPoint;
}

double Renderer::chainCost(int units) {
    // Measured on a software rasteriser: the eight-unit chain fills at about a quarter of the rate of
    // the one-unit program, each unit of the chain adding about the same; plain colour with no
    // texture costs about half the one-unit program.
    if (units == 0) return kPlainColourCost;
    std::size_t variant = 0;
    while (variant + 1 < kUnitVariants.size() && kUnitVariants[variant] < units) ++variant;
    return 1.0 + 0.43 * (kUnitVariants[variant] - 1);
}

bool Renderer::cheaperApart(double pixels, GpuTexture* texture, bool smoothing) const {
    if (vertices_.empty()) return false;
    int units = unitCount_;
    if (texture != nullptr) {
        bool bound = false;
        for (int i = 0; i < unitCount_; ++i) {
            const Unit& unit = units_[static_cast<std::size_t>(i)];
            if (unit.texture != texture) continue;
            if (unit.smoothing != smoothing) return false;  // a batch of its own anyway
            bound = true;
        }
        if (!bound) {
            if (unitCount_ == kTextureUnits) return false;  // likewise
            ++units;
        }
    }
    const double together = (batchPixels_ + pixels) * chainCost(units);
    const double apart = batchPixels_ * chainCost(unitCount_) +
                         pixels * chainCost(texture != nullptr ? 1 : 0) + kDrawCallPixels;
    return together > apart;
}

void Renderer::setBlendMode(BlendMode mode) {
    if (mode == blend_) return;
    flush();
    blend_ = mode;
    applyBlend();
}

void Renderer::setColorMatrix(const ColorMatrix* matrix) {
    const bool none = matrix == nullptr || matrix->isIdentity();
    if (none && !matrix_) return;
    if (!none && matrix_ && *matrix_ == *matrix) return;
    flush();
    if (none) {
        matrix_.reset();
    } else {
        matrix_ = *matrix;
    }
}

void Renderer::pushScissor(float x, float y, float width, float height) {
    flush();
    Target& t = target();
    std::array<float, 4> r{x, y, std::max(0.0f, width), std::max(0.0f, height)};
    if (!t.scissors.empty()) {
        const auto& o = t.scissors.back();
        const float left = std::max(r[0], o[0]);
        const float top = std::max(r[1], o[1]);
        const float right = std::min(r[0] + r[2], o[0] + o[2]);
        const float bottom = std::min(r[1] + r[3], o[1] + o[3]);
        r = {left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top)};
    }
    t.scissors.push_back(r);
    applyScissor();
}

void Renderer::popScissor() {
    flush();
    Target& t = target();
    assert(!t.scissors.empty());
    t.scissors.pop_back();
    applyScissor();
}

std::optional<std::array<float, 4>> Renderer::currentScissor() const {
    if (targets_.empty() || target().scissors.empty()) return std::nullopt;
    return target().scissors.back();
}

void Renderer::beginMaskPass(bool increment) {
    flush();
    maskPass_ = true;
    if (lost_) return;
    const Target& t = target();
    glEnable(GL_STENCIL_TEST);
    glStencilMask(0xFF);
    // Only pixels inside every enclosing mask take part, so nested masks intersect.
    glStencilFunc(GL_EQUAL, t.maskDepth, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, increment ? GL_INCR : GL_DECR);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
}

void Renderer::endMaskPass() {
    flush();
    maskPass_ = false;
    if (lost_) return;
    const Target& t = target();
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    applyMaskTest(t.maskDepth);
}

void Renderer::pushMaskBegin() {
    ++stats_.stencilMasks;
    beginMaskPass(true);
}

void Renderer::pushMaskEnd() {
    flush();
    ++target().maskDepth;
    endMaskPass();
}

void Renderer::popMaskBegin() {
    beginMaskPass(false);
}

void Renderer::popMaskEnd() {
    flush();
    Target& t = target();
    assert(t.maskDepth > 0);
    --t.maskDepth;
    endMaskPass();
}

int Renderer::maskDepth() const {
    return targets_.empty() ? 0 : target().maskDepth;
}

bool Renderer::pushRenderTarget(RenderTarget& renderTarget, float widthPoints, float heightPoints) {
    if (lost_ || renderTarget.framebuffer() == 0) return false;
    if (!targets_.empty()) flush();
    Target t = newTarget();
    t.renderTarget = &renderTarget;
    t.pointsWidth = widthPoints;
    t.pointsHeight = heightPoints;
    t.viewport = {0, 0, renderTarget.width(), renderTarget.height()};
    targets_.push_back(std::move(t));
    applyTarget();
    glStencilMask(0xFF);
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
    return true;
}

void Renderer::popRenderTarget() {
    flush();
    assert(!targets_.empty() && target().renderTarget != nullptr);
    assert(target().scissors.empty() && target().maskDepth == 0);
    popTarget();
    if (!targets_.empty()) {
        applyTarget();
    } else if (!lost_) {
        // Outside a frame: leave the window's framebuffer bound, as it was before.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
}

void Renderer::clear(uint32_t color, float alpha) {
    flush();
    if (lost_) return;
    glDisable(GL_SCISSOR_TEST);
    const float r = static_cast<float>((color >> 16) & 0xFF) / 255.0f;
    const float g = static_cast<float>((color >> 8) & 0xFF) / 255.0f;
    const float b = static_cast<float>(color & 0xFF) / 255.0f;
    glClearColor(r * alpha, g * alpha, b * alpha, alpha);
    glStencilMask(0xFF);
    glClearStencil(0);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    applyScissor();
}

std::vector<uint8_t> Renderer::readPixels(const PixelRect& rect) {
    flush();
    std::vector<uint8_t> pixels(
        static_cast<std::size_t>(rect.width) * static_cast<std::size_t>(rect.height) * 4, 0);
    if (lost_ || targets_.empty() || rect.width <= 0 || rect.height <= 0) return pixels;
    const Target& t = target();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    const std::size_t rowBytes = static_cast<std::size_t>(rect.width) * 4;
    if (t.renderTarget != nullptr) {
        glReadPixels(rect.x, rect.y, rect.width, rect.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }
    std::vector<uint8_t> bottomUp(pixels.size());
    glReadPixels(rect.x, t.drawableHeight - rect.y - rect.height, rect.width, rect.height, GL_RGBA,
                 GL_UNSIGNED_BYTE, bottomUp.data());
    for (int row = 0; row < rect.height; ++row) {
        std::memcpy(pixels.data() + static_cast<std::size_t>(row) * rowBytes,
                    bottomUp.data() + static_cast<std::size_t>(rect.height - 1 - row) * rowBytes, rowBytes);
    }
    return pixels;
}

void Renderer::loseContext() {
    if (lost_) return;
    vertices_.clear();
    indices_.clear();
    quadsOnly_ = true;
    unitCount_ = 0;
    batchPixels_ = 0;
    GpuTexture::loseAll(true);
    RenderTarget::loseAll(true);
    destroyResources(true);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    lost_ = true;
}

void Renderer::restoreContext() {
    if (!lost_) return;
    createResources();
    lost_ = false;
    if (!targets_.empty()) applyTarget();
}

}  // namespace pf::gfx
