// The theme's costs on an offscreen 1024 x 768 stage: installing it (every text and control style
// registered, the theme bundle already loaded), styling a screen of 98 controls (beside the same
// screen under an empty kit theme, the anchor, so that the theme's own share shows), and
// registering and looking up N styles, whose cost per style must stay flat as N grows.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "asset/AssetBundle.h"
#include "asset/AssetBundleLoader.h"
#include "asset/AssetBundleLoaders.h"
#include "asset/EmbeddedAsset.h"
#include "platform/anim/FrameClock.h"
#include "platform/display/Stage.h"
#include "platform/gfx/GraphicsContext.h"
#include "platform/gfx/Renderer.h"
#include "platform/text/FontRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/ToggleButton.h"
#include "theme/ButtonStyles.h"
#include "theme/StyleNames.h"
#include "theme/ThemeAssets.h"
#include "theme/VelloranTheme.h"

namespace {

using namespace velloran;

// What the benchmarks here share. Members are destroyed in reverse order, so the context, declared
// first, outlives the renderer and the stage.
struct World {
    std::unique_ptr<pf::gfx::GraphicsContext> context;
    std::unique_ptr<pf::gfx::Renderer> renderer;
    std::shared_ptr<pf::display::Stage> stage;
    std::shared_ptr<pf::core::Signal<>> loaded = std::make_shared<pf::core::Signal<>>();
    std::shared_ptr<AssetBundleLoaders> loaders = std::make_shared<AssetBundleLoaders>();
};

// Builds the world on the first call and returns the same one afterwards. A failure is kept as
// well: the pointer stays null, later calls do not try again, and each benchmark has to check for
// it and skip.
World* world() {
    static std::unique_ptr<World> made = [] {
        auto w = std::make_unique<World>();
        auto context = pf::gfx::GraphicsContext::create({1024, 768, "bench", true, false});
        if (!context) {
            std::fprintf(stderr, "no offscreen context: %s\n", context.error().c_str());
            return std::unique_ptr<World>();
        }
        w->context = std::move(*context);
        w->renderer = std::make_unique<pf::gfx::Renderer>();
        if (!pf::text::FontRegistry::getInstance().registerFontsFrom(VELLORAN_FONTS_DIR))
            return std::unique_ptr<World>();
        EmbeddedAsset::setResourceRoot(VELLORAN_RESOURCES_DIR);
        w->stage = std::make_shared<pf::display::Stage>(1024, 768);
        w->stage->setDrawableSize(1024, 768);
        bool done = false;
        w->loaded->add([&done] { done = true; });
        auto loader = std::make_shared<AssetBundleLoader>(
            std::vector<std::shared_ptr<AssetBundle>>{
                std::make_shared<AssetBundle>(ThemeAssets::THEME_ASSET_NAME, ThemeAssets::ThemeAsset)},
            1.0, *w->loaded);
        loader->loadAssets();
        // Loading moves on with the frame clock, so the clock is stepped by hand. The loop ends
        // when the signal fires or after 120 steps of 1/60, which is two seconds of clock time; if
        // loadAssets() has already finished, it does not run at all.
        for (int frame = 0; frame < 120 && !done; ++frame) pf::anim::FrameClock::main().advanceTime(1.0 / 60);
        w->loaders->setTheme(loader);
        return w;
    }();
    return made.get();
}

// The reset comes first, so repeated calls do not build on the styles of the previous one.
void installTheme(World& w) {
    VelloranTheme::resetForTests();
    VelloranTheme::getInstance().init(*w.loaders);
}

void BM_InstallTheme(benchmark::State& state) {
    World* w = world();
    if (w == nullptr) {
        state.SkipWithError("no graphics context");
        return;
    }
    // The reset inside installTheme() is part of the measured time.
    for (auto _ : state) installTheme(*w);
    state.counters["text_styles"] = static_cast<double>(VelloranTheme::getInstance().numTextFormats());
}
BENCHMARK(BM_InstallTheme)->Unit(benchmark::kMicrosecond);

// 98 controls: a panel of each dialog kind, named and default buttons, toggles, check boxes and
// labels in text styles.
std::vector<std::shared_ptr<pf::ui::Control>> makeScreen() {
    std::vector<std::shared_ptr<pf::ui::Control>> controls;
    // In this table and the next, an empty string means that no style name is set, so the control
    // keeps its default look.
    const char* buttons[] = {"",
                             StyleNames::WHITE_BUTTON_STYLE,
                             StyleNames::GOLD_BUTTON_STYLE,
                             StyleNames::OFFER_BUTTON_STYLE,
                             StyleNames::GREEN_BUTTON_STYLE,
                             StyleNames::BLUE_ROUND_BUTTON_STYLE,
                             StyleNames::SMALL_BUTTON_STYLE,
                             ButtonStyles::POPUP_BLUE,
                             ButtonStyles::POPUP_GREY,
                             ButtonStyles::COLLECT,
                             ButtonStyles::CLOSE,
                             ButtonStyles::GREEN};
    const char* labels[] = {"BOLD_24_DARK",
                            "MEDIUM_26_WHITE",
                            "REGULAR_24_FIXED_LIGHT_LEFT",
                            "HEAVY_48_0xFFAE04",
                            "DIGITAL_32_RED",
                            "ALT_REGULAR_32_FIXED_YELLOW_LEFT",
                            ""};
    for (const char* panel : {"", StyleNames::BASE_DIALOG, StyleNames::BIG_DIALOG, StyleNames::TAB_DIALOG}) {
        auto p = pf::ui::Panel::create();
        if (*panel != '\0') p->setStyleName(panel);
        controls.push_back(p);
    }
    // The four panels are in already, so i runs from 0 to 93: 48 buttons, 23 toggles or check
    // boxes and 23 labels. The choices depend on i alone, which makes every screen the same and
    // the themed and unthemed times comparable.
    for (int i = 0; controls.size() < 98; ++i) {
        std::shared_ptr<pf::ui::Control> control;
        switch (i % 4) {
            case 0:
            case 1: {
                auto b = pf::ui::Button::create();
                const char* name = buttons[i % std::size(buttons)];
                if (*name != '\0') b->setStyleName(name);
                b->setLabel("Button");
                control = b;
                break;
            }
            case 2: {
                // Of the i that reach this case, 2, 10, 18 and so on make check boxes, and 6, 14,
                // 22 and so on make toggles in the spin style. The explicit conversion gives both
                // branches of the conditional one type.
                auto t = i % 8 == 2 ? std::shared_ptr<pf::ui::ToggleButton>(pf::ui::Check::create())
                                    : pf::ui::ToggleButton::create();
                if (i % 8 == 6) t->setStyleName(StyleNames::SPIN_BUTTON_STYLE);
                t->setLabel("Toggle");
                control = t;
                break;
            }
            default: {
                auto l = pf::ui::Label::create();
                // Labels come at every fourth i and the table has seven entries. The two numbers
                // share no factor, so all entries get used: 3, 0, 4, 1, 5, 2, 6, and round again.
                const char* name = labels[i % std::size(labels)];
                if (*name != '\0') l->setStyleName(name);
                l->setText("Label");
                control = l;
            }
        }
        controls.push_back(control);
    }
    return controls;
}

// Making and styling the controls (initialisation runs the styles); `themed` false is the anchor.
void styleScreen(benchmark::State& state, bool themed) {
    World* w = world();
    if (w == nullptr) {
        state.SkipWithError("no graphics context");
        return;
    }
    // The theme has to be current before the first control is initialised, since that is when
    // styles run.
    if (themed) {
        installTheme(*w);
    } else {
        VelloranTheme::resetForTests();
        pf::ui::StyleNameTheme::setCurrent(std::make_shared<pf::ui::StyleNameTheme>());
    }
    std::size_t count = 0;
    for (auto _ : state) {
        auto controls = makeScreen();
        for (auto& control : controls) control->initializeNow();
        count = controls.size();
        // Disposing and freeing the controls is not what is measured. clear() belongs inside the
        // pause too, or the last references would be dropped at the end of the scope with the
        // timer running.
        state.PauseTiming();
        for (auto& control : controls) control->dispose();
        controls.clear();
        state.ResumeTiming();
    }
    state.counters["controls"] = static_cast<double>(count);
    // An inverted rate is seconds per item: 98 controls over 1000 iterations in 0.98 s come to 10
    // microseconds per control.
    state.counters["per_control"] =
        benchmark::Counter(static_cast<double>(count) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // The current theme is global, so it is cleared here and does not carry over to whatever runs
    // next.
    pf::ui::StyleNameTheme::setCurrent(nullptr);
}

void BM_StyleScreenOf98Controls(benchmark::State& state) {
    styleScreen(state, true);
}
BENCHMARK(BM_StyleScreenOf98Controls)->Unit(benchmark::kMicrosecond);

void BM_SameScreenUnthemed_Anchor(benchmark::State& state) {
    styleScreen(state, false);
}
BENCHMARK(BM_SameScreenUnthemed_Anchor)->Unit(benchmark::kMicrosecond);

// Registering N text styles beyond the theme's own, then looking each up once and styling a label
// by it; the time per style should not grow with N beyond a logarithmic factor.
void BM_RegisterAndLookUpNStyles(benchmark::State& state) {
    World* w = world();
    if (w == nullptr) {
        state.SkipWithError("no graphics context");
        return;
    }
    const int n = static_cast<int>(state.range(0));
    std::vector<std::string> names;
    // Building the strings ahead of the loop keeps their cost out of the time per style.
    for (int i = 0; i < n; ++i) names.push_back("BENCH_STYLE_" + std::to_string(i));
    auto label = pf::ui::Label::create();
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration registers the same names, so it needs a theme that does not hold them
        // yet. Installing it costs the same whatever N is and would blur the growth, so the timer
        // is stopped meanwhile.
        installTheme(*w);
        state.ResumeTiming();
        VelloranTheme& theme = VelloranTheme::getInstance();
        for (const std::string& name : names) theme.createFontStyle(name, "BOLD", 24, 0xFFFFFF, "left");
        for (const std::string& name : names) {
            // Keeps the compiler from dropping a lookup whose result nobody reads.
            benchmark::DoNotOptimize(theme.hasTextFormat(name));
            label->setStyleName(name);
        }
    }
    state.SetComplexityN(n);
    // Seconds per style, with registration, lookup and naming the label taken together: 64 styles
    // over 1000 iterations in 0.064 s give one microsecond.
    state.counters["per_style"] =
        benchmark::Counter(static_cast<double>(n) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// Runs N = 64, 256, 1024, 4096 and 16384. Complexity() without an argument picks the curve that
// fits the times best, using the N given to SetComplexityN().
BENCHMARK(BM_RegisterAndLookUpNStyles)
    ->RangeMultiplier(4)
    ->Range(64, 16384)
    ->Complexity()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
