// A dialog of 50 controls (a panel with a header, buttons, toggles, checks, labels, a tab bar and a
// list in layout groups) under the demo theme, on an offscreen 1024 x 768 stage. Measures the CPU
// time of a frame that only draws (with our own share and the draw calls as counters), and the
// layout alone: every control invalidated and validated again, nothing drawn. Layout is a small part
// of a frame, so timing the two together would hide it in the noise of the draw.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/FrameCounters.h"
#include "platform/display/Stage.h"
#include "platform/gfx/GraphicsContext.h"
#include "platform/gfx/Renderer.h"
#include "platform/text/FontRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/List.h"
#include "platform/ui/Panel.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/ToggleButton.h"
#include "tools/uidemo/DemoTheme.h"

namespace {

using namespace pf::ui;

struct Dialog {
    std::unique_ptr<pf::gfx::GraphicsContext> context;
    std::unique_ptr<pf::gfx::Renderer> renderer;
    std::shared_ptr<pf::display::Stage> stage;
    std::shared_ptr<Panel> panel;
    std::vector<std::shared_ptr<Control>> controls;
};

Dialog* dialog() {
    static std::unique_ptr<Dialog> made = [] {
        auto d = std::make_unique<Dialog>();
        auto context = pf::gfx::GraphicsContext::create({1024, 768, "bench", true, false});
        if (!context) {
            std::fprintf(stderr, "no offscreen context: %s\n", context.error().c_str());
            return std::unique_ptr<Dialog>();
        }
        d->context = std::move(*context);
        d->renderer = std::make_unique<pf::gfx::Renderer>();
        if (!pf::text::FontRegistry::getInstance().registerFontsFrom(VELLORAN_FONTS_DIR))
            return std::unique_ptr<Dialog>();
        StyleNameTheme::setCurrent(uidemo::makeDemoTheme());
        d->stage = std::make_shared<pf::display::Stage>(1024, 768);
        d->stage->setDrawableSize(1024, 768);
        d->panel = Panel::create();
        d->panel->setTitle("Settings");
        d->panel->setWidth(700);
        auto keep = [&d](std::shared_ptr<Control> c) {
            d->controls.push_back(c);
            return c;
        };
        auto tabs = TabBar::create();
        tabs->setDataProvider({"Profile", "Tournaments", "Settings"});
        d->panel->addChild(keep(tabs));
        for (int r = 0; r < 9; ++r) {
            auto layout = std::make_shared<HorizontalLayout>();
            layout->gap = 8;
            layout->verticalAlign = VerticalAlign::Middle;
            auto row = LayoutGroup::create(layout);
            keep(row);
            auto label = Label::create();
            label->setText("Row " + std::to_string(r));
            row->addChild(keep(label));
            auto button = Button::create();
            button->setLabel("Button " + std::to_string(r));
            row->addChild(keep(button));
            auto toggle = ToggleButton::create();
            toggle->setLabel("Toggle");
            toggle->setIsSelected(r % 2 == 0);
            row->addChild(keep(toggle));
            auto check = Check::create();
            check->setLabel("Check " + std::to_string(r));
            row->addChild(keep(check));
            d->panel->addChild(row);
        }
        auto list = List::create();
        list->setDataProvider(
            std::make_shared<ListCollection>(std::vector<ListCollection::Item>{"a", "b", "c"}));
        d->panel->addChild(keep(list));
        d->controls.push_back(d->panel);
        d->stage->addChild(d->panel);
        d->stage->render(*d->renderer);
        return d;
    }();
    return made.get();
}

void countControls(benchmark::State& state, Dialog& d) {
    int n = 0;
    std::vector<pf::display::DisplayObjectContainer*> pending{d.panel.get()};
    while (!pending.empty()) {
        auto* c = pending.back();
        pending.pop_back();
        if (dynamic_cast<Control*>(c) != nullptr) ++n;
        for (auto& child : c->children()) {
            if (auto* sub = dynamic_cast<pf::display::DisplayObjectContainer*>(child.get()))
                pending.push_back(sub);
        }
    }
    state.counters["controls"] = n;
}

void BM_DialogDrawOnly(benchmark::State& state) {
    Dialog* d = dialog();
    if (d == nullptr) {
        state.SkipWithError("no graphics context");
        return;
    }
    velloran::bench::FrameCounters counters;
    d->context->finish();
    for (auto _ : state) {
        d->stage->render(*d->renderer);
        counters.add(d->renderer->lastFrameStats());
        velloran::bench::present(state, *d->context, false);
    }
    counters.report(state);
    countControls(state, *d);
}
BENCHMARK(BM_DialogDrawOnly)->Unit(benchmark::kMillisecond);

void BM_DialogLayout(benchmark::State& state) {
    Dialog* d = dialog();
    if (d == nullptr) {
        state.SkipWithError("no graphics context");
        return;
    }
    for (auto _ : state) {
        for (auto& c : d->controls) c->invalidate();
        d->panel->validate();
        // The panel lays out what it holds; anything it did not reach is validated here.
        for (auto& c : d->controls) c->validate();
        benchmark::DoNotOptimize(d->panel->width());
    }
    countControls(state, *d);
}
BENCHMARK(BM_DialogLayout)->Unit(benchmark::kMicrosecond);

}  // namespace
