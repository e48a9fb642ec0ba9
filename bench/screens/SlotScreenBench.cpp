// One frame of a slot screen: 5 reels of 4 symbols spinning in a clipped reel window, 20 labels (one
// of them counting) and a bar of kit buttons with their labels, on an offscreen 1024 x 768 stage.
//
// Beside it, in the same run, the anchor: the same triangles drawn by hand in plain GLES2 (the display
// list's frame is recorded once and replayed, the reels moved the same way), one texture per draw call
// through a one-texture program, the same clip, so that both fill the same pixels. Both report their own CPU
// time per frame (ownUs: building the vertices, GL calls excluded) and the time in GL calls (glUs); the
// iteration time is the frame's CPU time with the fill left to the driver's threads. The whole-frame cases
// add the swap and a finish. The display list's cases also count the heap allocations made while the stage
// draws (allocationsPerFrame).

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
#include "bench/support/HandWrittenFrame.h"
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

// The anchor: the frame recorded once and replayed by hand (bench/support/HandWrittenFrame.h), one
// texture per draw call through a one-texture program, the reels' quads moved as the reels move.
struct RecordedAnchor {
    explicit RecordedAnchor(Screen& s) {
        std::vector<pf::gfx::RecordedDraw> draws;
        s.step();
        s.renderer->recordDraws(&draws);
        s.stage->render(*s.renderer);
        s.renderer->recordDraws(nullptr);
        recordedAt = s.t;
        frame = std::make_unique<velloran::bench::HandWrittenFrame>(
            draws, 1024, 768, [](const pf::gfx::RecordedDraw& d, const pf::gfx::Vertex& v) {
                return d.scissor ? static_cast<int>((v.x - kWindowX) / kCellWidth) : -1;
            });
    }
    void draw(double t, double& ownMs, double& glMs) {
        std::array<float, kReels> shift{};
        for (int r = 0; r < kReels; ++r)
            shift[static_cast<std::size_t>(r)] =
                static_cast<float>(reelOffset(r, t) - reelOffset(r, recordedAt));
        frame->draw(shift, ownMs, glMs);
    }
    double recordedAt = 0;
    std::unique_ptr<velloran::bench::HandWrittenFrame> frame;
};

void BM_SlotScreenAnchor(benchmark::State& state, bool wholeFrame) {
    Screen* s = screen();
    if (s == nullptr) {
        state.SkipWithError("no graphics context");
        return;
    }
    RecordedAnchor anchor(*s);
    velloran::bench::FrameCounters counters;
    const pf::gfx::FrameStats last = anchor.frame->stats();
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
