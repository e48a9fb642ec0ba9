// One frame of a slot screen: 5 reels of 4 symbols spinning in a clipped reel window, 20 labels (one
// of them counting) and a bar of kit buttons with their labels, on an offscreen 1024 x 768 stage.
//
// Beside it, in the same run, the anchor: the same quads drawn by hand in GLES2 from flat arrays (the
// display list's frame is recorded once and replayed, the reels moved the same way), with the same
// draw calls and clip. Both report their own CPU time per frame (ownUs: building the vertices, GL
// calls excluded) and the time in GL calls (glUs); the iteration time is the frame's CPU time with the
// fill left to the driver's threads. The whole-frame cases add the swap and a finish. The display
// list's cases also count the heap allocations made while the stage draws (allocationsPerFrame).

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "bench/support/FrameCounters.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/Texture.h"
#include "platform/gfx/GraphicsContext.h"
#include "platform/gfx/Renderer.h"
#include "platform/text/FontRegistry.h"
#include "platform/text/TextField.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutGroup.h"
#include "tools/uidemo/DemoTheme.h"

namespace {

constexpr int kReels = 5;
constexpr int kRows = 4;
constexpr double kCellWidth = 160;
constexpr double kCellHeight = 110;
constexpr double kWindowX = 112;
constexpr double kWindowY = 90;
constexpr double kFrame = 1.0 / 60;

// Where reel r stands at time t: scrolled down by its speed, wrapping every cell.
double reelOffset(int reel, double t) {
    return std::fmod(t * (900.0 + 120.0 * reel), kCellHeight) - kCellHeight;
}

struct Screen {
    std::unique_ptr<pf::gfx::GraphicsContext> context;
    std::unique_ptr<pf::gfx::Renderer> renderer;
    std::shared_ptr<pf::display::Stage> stage;
    std::vector<std::shared_ptr<pf::display::Sprite>> reels;
    std::shared_ptr<pf::text::TextField> counter;
    double t = 0;
    int amount = 0;

    // Spins the reels and counts the win on: what changes from frame to frame.
    void step() {
        t += kFrame;
        for (int r = 0; r < kReels; ++r) reels[static_cast<std::size_t>(r)]->setY(reelOffset(r, t));
        amount += 37;
        counter->setText("WIN " + std::to_string(amount));
    }
};

std::shared_ptr<pf::display::Texture> symbolAtlas() {
    // Eight symbols of 128 x 128 in a row, each a coloured disc on a lighter square.
    constexpr int kSize = 128;
    std::vector<uint8_t> px(static_cast<std::size_t>(kSize * 8 * kSize * 4));
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize * 8; ++x) {
            const int s = x / kSize;
            const int dx = x % kSize - kSize / 2;
            const int dy = y - kSize / 2;
            const bool disc = dx * dx + dy * dy < 50 * 50;
            uint8_t* p = &px[static_cast<std::size_t>((y * kSize * 8 + x) * 4)];
            p[0] = static_cast<uint8_t>(disc ? 60 + s * 24 : 230);
            p[1] = static_cast<uint8_t>(disc ? 200 - s * 20 : 225);
            p[2] = static_cast<uint8_t>(disc ? 40 + s * 12 : 210);
            p[3] = 255;
        }
    }
    return pf::display::Texture::fromPixels(kSize * 8, kSize, px);
}

Screen* screen() {
    static std::unique_ptr<Screen> made = []() -> std::unique_ptr<Screen> {
        auto s = std::make_unique<Screen>();
        auto context = pf::gfx::GraphicsContext::create({1024, 768, "bench", true, false});
        if (!context) {
            std::fprintf(stderr, "no offscreen context: %s\n", context.error().c_str());
            return nullptr;
        }
        s->context = std::move(*context);
        s->renderer = std::make_unique<pf::gfx::Renderer>();
        if (!pf::text::FontRegistry::getInstance().registerFontsFrom(VELLORAN_FONTS_DIR)) return nullptr;
        pf::ui::StyleNameTheme::setCurrent(uidemo::makeDemoTheme());
        s->stage = std::make_shared<pf::display::Stage>(1024, 768, 0x000000);
        s->stage->setDrawableSize(1024, 768);

        s->stage->addChild(pf::display::Quad::create(1024, 768, 0x301848));
        auto frame = pf::display::Quad::create(kReels * kCellWidth + 16, kRows * kCellHeight + 16, 0xC09030);
        frame->setPosition(kWindowX - 8, kWindowY - 8);
        s->stage->addChild(frame);

        auto atlas = symbolAtlas();
        std::vector<std::shared_ptr<pf::display::Texture>> symbols;
        for (int i = 0; i < 8; ++i)
            symbols.push_back(pf::display::Texture::fromTexture(atlas, {i * 128.0, 0, 128, 128}));
        auto window = pf::display::Sprite::create();
        window->setPosition(kWindowX, kWindowY);
        window->setClipRect(pf::display::Rectangle{0, 0, kReels * kCellWidth, kRows * kCellHeight});
        s->stage->addChild(window);
        for (int r = 0; r < kReels; ++r) {
            auto reel = pf::display::Sprite::create();
            reel->setX(r * kCellWidth);
            window->addChild(reel);
            for (int row = 0; row < kRows; ++row) {
                auto symbol =
                    pf::display::Image::create(symbols[static_cast<std::size_t>((r * 3 + row) % 8)]);
                symbol->setPosition(16, row * kCellHeight + 4);
                symbol->setScale(0.8);
                reel->addChild(symbol);
            }
            s->reels.push_back(reel);
        }

        const pf::text::ElementFormat small{{"Roboto", pf::text::FontWeight::Bold}, 18, 0xFFFFFF, 1.0};
        const pf::text::ElementFormat big{{"Bebas Neue", pf::text::FontWeight::Normal}, 30, 0xFFE080, 1.0};
        const char* top[] = {"BALANCE 1,250,000", "BET 5,000", "LEVEL 12", "JACKPOT 9,876,543"};
        for (int i = 0; i < 4; ++i) {
            auto label = pf::text::TextField::create(top[i], big);
            label->setPosition(40 + i * 250, 20);
            s->stage->addChild(label);
        }
        for (int i = 0; i < 10; ++i) {  // line numbers on both sides of the window
            auto label = pf::text::TextField::create(std::to_string(i % 5 + 1), small);
            label->setPosition(i < 5 ? 80 : 930, kWindowY + 30 + (i % 5) * 90);
            s->stage->addChild(label);
        }
        for (int i = 0; i < 5; ++i) {  // reel captions under the window
            auto label = pf::text::TextField::create("x" + std::to_string(i + 2), small);
            label->setPosition(kWindowX + i * kCellWidth + 70, kWindowY + kRows * kCellHeight + 14);
            s->stage->addChild(label);
        }
        s->counter = pf::text::TextField::create("WIN 0", big);
        s->counter->setPosition(440, 600);
        s->stage->addChild(s->counter);

        auto layout = std::make_shared<pf::ui::HorizontalLayout>();
        layout->gap = 12;
        auto bar = pf::ui::LayoutGroup::create(layout);
        bar->setPosition(120, 680);
        for (const char* name : {"AUTO", "BET -", "BET +", "MAX BET", "SPIN"}) {
            auto button = pf::ui::Button::create();
            button->setLabel(name);
            bar->addChild(button);
        }
        s->stage->addChild(bar);
        s->stage->render(*s->renderer);  // uploads textures and glyphs, lays out the kit
        return s;
    }();
    return made.get();
}

void BM_SlotScreenFrame(benchmark::State& state, bool wholeFrame) {
    Screen* s = screen();
    if (s == nullptr) {
        state.SkipWithError("no graphics context");
        return;
    }
    velloran::bench::FrameCounters counters;
    s->context->finish();  // nothing left over from the cases before
    long allocations = 0;
    for (auto _ : state) {
        s->step();
        const long before = velloran::bench::allocationCount();
        s->stage->render(*s->renderer);
        allocations += velloran::bench::allocationCount() - before;
        counters.add(s->renderer->lastFrameStats());
        velloran::bench::present(state, *s->context, wholeFrame);
    }
    counters.report(state);
    state.counters["allocationsPerFrame"] =
        static_cast<double>(allocations) / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
}
BENCHMARK_CAPTURE(BM_SlotScreenFrame, DisplayList, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SlotScreenFrame, DisplayListWholeFrame, true)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

// The anchor: the recorded quads as flat arrays, written into one vertex array per frame and drawn
// with a static index buffer and the same textures and clip.
class HandWrittenFrame {
public:
    explicit HandWrittenFrame(Screen& s) : screen_(s) {
        std::vector<pf::gfx::RecordedDraw> draws;
        s.step();
        s.renderer->recordDraws(&draws);
        s.stage->render(*s.renderer);
        s.renderer->recordDraws(nullptr);
        recordedAt_ = s.t;
        for (const auto& d : draws) {
            Draw draw;
            draw.first = quads_.size();
            draw.textures = d.textures;
            draw.scissor = d.scissor;
            for (std::size_t v = 0; v + 3 < d.vertices.size(); v += 4) {
                const auto& a = d.vertices[v];
                const auto& b = d.vertices[v + 3];
                int reel = -1;
                if (d.scissor) reel = static_cast<int>((a.x - kWindowX) / kCellWidth);
                quads_.push_back({a.x, a.y, b.x, b.y, a.u, a.v, b.u, b.v, a.color, a.textureSlot, reel});
            }
            draw.count = quads_.size() - draw.first;
            draws_.push_back(draw);
        }
        vertices_.resize(quads_.size() * 4);
        makeGl();
    }
    ~HandWrittenFrame() {
        glDeleteProgram(program_);
        glDeleteBuffers(1, &vbo_);
        glDeleteBuffers(1, &ibo_);
    }
    HandWrittenFrame(const HandWrittenFrame&) = delete;
    HandWrittenFrame& operator=(const HandWrittenFrame&) = delete;

    std::size_t drawCalls() const { return draws_.size(); }
    std::size_t triangles() const { return quads_.size() * 2; }

    // One frame; adds the time spent building vertices and in GL calls.
    void draw(double t, double& ownMs, double& glMs) {
        const auto start = std::chrono::steady_clock::now();
        float shift[kReels];
        for (int r = 0; r < kReels; ++r)
            shift[r] = static_cast<float>(reelOffset(r, t) - reelOffset(r, recordedAt_));
        Vertex* out = vertices_.data();
        for (const Quad& q : quads_) {
            const float dy = q.reel >= 0 && q.reel < kReels ? shift[q.reel] : 0.0f;
            out[0] = {q.x0, q.y0 + dy, q.u0, q.v0, q.color, q.slot};
            out[1] = {q.x1, q.y0 + dy, q.u1, q.v0, q.color, q.slot};
            out[2] = {q.x0, q.y1 + dy, q.u0, q.v1, q.color, q.slot};
            out[3] = {q.x1, q.y1 + dy, q.u1, q.v1, q.color, q.slot};
            out += 4;
        }
        const auto built = std::chrono::steady_clock::now();

        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, 1024, 768);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_STENCIL_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(program_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                     vertices_.data(), GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
        for (const Draw& d : draws_) {
            for (std::size_t i = 0; i < d.textures.size(); ++i) {
                glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + i));
                glBindTexture(GL_TEXTURE_2D, d.textures[i]);
            }
            if (d.scissor) {
                const auto& r = *d.scissor;
                glEnable(GL_SCISSOR_TEST);
                glScissor(static_cast<GLint>(std::lround(r[0])),
                          static_cast<GLint>(std::lround(768 - r[1] - r[3])),
                          static_cast<GLsizei>(std::lround(r[2])), static_cast<GLsizei>(std::lround(r[3])));
            } else {
                glDisable(GL_SCISSOR_TEST);
            }
            const auto stride = static_cast<GLsizei>(sizeof(Vertex));
            const std::size_t base = d.first * 4 * sizeof(Vertex);
            glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(base));
            glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(base + 8));
            glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                                  reinterpret_cast<const void*>(base + 16));
            glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(base + 20));
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(d.count * 6), GL_UNSIGNED_SHORT, nullptr);
        }
        glActiveTexture(GL_TEXTURE0);
        const auto done = std::chrono::steady_clock::now();
        ownMs += std::chrono::duration<double, std::milli>(built - start).count();
        glMs += std::chrono::duration<double, std::milli>(done - built).count();
    }

private:
    struct Quad {
        float x0, y0, x1, y1, u0, v0, u1, v1;
        uint32_t color;
        float slot;
        int reel;  // -1: does not move
    };
    struct Vertex {
        float x, y, u, v;
        uint32_t color;
        float slot;
    };
    struct Draw {
        std::size_t first = 0;
        std::size_t count = 0;
        std::vector<unsigned> textures;
        std::optional<std::array<float, 4>> scissor;
    };

    void makeGl() {
        const char* vs = R"(
attribute vec2 a_position; attribute vec2 a_uv; attribute vec4 a_color; attribute float a_slot;
varying vec2 v_uv; varying vec4 v_color; varying float v_slot;
void main() {
    gl_Position = vec4(a_position.x / 512.0 - 1.0, 1.0 - a_position.y / 384.0, 0.0, 1.0);
    v_uv = a_uv; v_color = a_color; v_slot = a_slot;
})";
        const char* fs = R"(
precision mediump float;
varying vec2 v_uv; varying vec4 v_color; varying float v_slot;
uniform sampler2D u_t0; uniform sampler2D u_t1; uniform sampler2D u_t2; uniform sampler2D u_t3;
void main() {
    vec4 c = v_color;
    if (v_slot > 0.5) {
        if (v_slot < 1.5) c *= texture2D(u_t0, v_uv);
        else if (v_slot < 2.5) c *= texture2D(u_t1, v_uv);
        else if (v_slot < 3.5) c *= texture2D(u_t2, v_uv);
        else c *= texture2D(u_t3, v_uv);
    }
    gl_FragColor = c;
})";
        auto compile = [](GLenum kind, const char* text) {
            GLuint shader = glCreateShader(kind);
            glShaderSource(shader, 1, &text, nullptr);
            glCompileShader(shader);
            return shader;
        };
        GLuint v = compile(GL_VERTEX_SHADER, vs);
        GLuint f = compile(GL_FRAGMENT_SHADER, fs);
        program_ = glCreateProgram();
        glAttachShader(program_, v);
        glAttachShader(program_, f);
        glBindAttribLocation(program_, 0, "a_position");
        glBindAttribLocation(program_, 1, "a_uv");
        glBindAttribLocation(program_, 2, "a_color");
        glBindAttribLocation(program_, 3, "a_slot");
        glLinkProgram(program_);
        glDeleteShader(v);
        glDeleteShader(f);
        glUseProgram(program_);
        const char* samplers[] = {"u_t0", "u_t1", "u_t2", "u_t3"};
        for (int i = 0; i < 4; ++i) glUniform1i(glGetUniformLocation(program_, samplers[i]), i);
        std::vector<uint16_t> indices;
        for (std::size_t q = 0; q < quads_.size(); ++q) {
            for (int i : {0, 1, 2, 1, 3, 2})
                indices.push_back(static_cast<uint16_t>(q * 4 + static_cast<std::size_t>(i)));
        }
        // Each draw starts its attributes at its first vertex, so its indices start at 0.
        glGenBuffers(1, &ibo_);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)),
                     indices.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &vbo_);
        for (GLuint i = 0; i < 4; ++i) glEnableVertexAttribArray(i);
    }

    Screen& screen_;
    double recordedAt_ = 0;
    std::vector<Quad> quads_;
    std::vector<Draw> draws_;
    std::vector<Vertex> vertices_;
    GLuint program_ = 0;
    GLuint vbo_ = 0;
    GLuint ibo_ = 0;
};

void BM_SlotScreenAnchor(benchmark::State& state, bool wholeFrame) {
    Screen* s = screen();
    if (s == nullptr) {
        state.SkipWithError("no graphics context");
        return;
    }
    HandWrittenFrame anchor(*s);
    velloran::bench::FrameCounters counters;
    pf::gfx::FrameStats last;
    last.drawCalls = static_cast<int>(anchor.drawCalls());
    last.triangles = static_cast<int>(anchor.triangles());
    double t = s->t;
    s->context->finish();
    for (auto _ : state) {
        t += kFrame;
        double ownMs = 0;
        double glMs = 0;
        anchor.draw(t, ownMs, glMs);
        counters.add(ownMs, glMs, last);
        velloran::bench::present(state, *s->context, wholeFrame);
    }
    counters.report(state);
}
BENCHMARK_CAPTURE(BM_SlotScreenAnchor, HandWrittenGles2, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SlotScreenAnchor, HandWrittenGles2WholeFrame, true)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

}  // namespace
