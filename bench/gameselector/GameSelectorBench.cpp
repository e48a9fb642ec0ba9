// The game selector over the whole catalogue (the eight built-in ids and the three downloadable
// samples, every icon stored as the app keeps it) on the offscreen stage, with the app's theme
// and UI bundle:
// - the time from CHANGE SLOT to the first frame of the open grid (the selector made and shown,
//   the icon bundle parsed and the stored icons decoded, the grid built, one frame drawn), over
//   a fresh selector per iteration;
// - one frame while the grid scrolls up and down (the scroll position moved every frame, the
//   stage walked, batched and drawn), with the renderer's counters: our own CPU share, the GL
//   share and the draw calls of a frame.
// The display benchmark's frame of 2,000 sprites (DisplayBench.cpp, built into this executable)
// runs in the same run as the anchor. The game screen's frame budget is 16.7 ms.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "asset/AssetBundleLoaders.h"
#include "asset/EmbeddedAsset.h"
#include "asset/UIAssets.h"
#include "asset/UIAssetsFactory.h"
#include "bench/support/FrameCounters.h"
#include "common/FileUtil.h"
#include "common/GameConfig.h"
#include "common/GameData.h"
#include "common/InstanceManager.h"
#include "common/SizeConfig.h"
#include "common/loader/LoadUtil.h"
#include "components/gameselector/GameSelector.h"
#include "platform/anim/FrameClock.h"
#include "platform/display/Stage.h"
#include "platform/gfx/GraphicsContext.h"
#include "platform/gfx/Renderer.h"
#include "platform/skel/WorldClock.h"
#include "platform/ui/PopUpManager.h"
#include "platform/ui/ScrollContainer.h"
#include "theme/VelloranTheme.h"

namespace {

namespace fs = std::filesystem;
constexpr double kFrame = 1.0 / 60;

void advance(double seconds) {
    pf::anim::FrameClock::main().advanceTime(seconds);
    pf::skel::WorldClock::main().advanceTime(seconds);
}

// The app's services, theme and catalogue as a started app holds them, in a storage folder of its own.
class SelectorWorld {
public:
    SelectorWorld()
        : storage_(fs::temp_directory_path() / ("velloran-selector-bench-" + std::to_string(::getpid()))) {
        auto context = pf::gfx::GraphicsContext::create({1024, 768, "bench", true, false});
        if (!context) return;
        context_ = std::move(context.value());
        renderer_ = std::make_unique<pf::gfx::Renderer>();
        velloran::SizeConfig::measureScreen(1024, 768, 132);
        velloran::SizeConfig::setStageSize(1024, 768);
        fs::create_directories(storage_ / "game_icons");
        for (const auto& entry : fs::directory_iterator(fs::path(VELLORAN_CONTENT_DIR) / "game_icons")) {
            fs::copy_file(entry.path(), storage_ / "game_icons" / entry.path().filename(),
                          fs::copy_options::overwrite_existing);
        }
        velloran::FileUtil::getInstance()->init(storage_);
        velloran::InstanceManager::init(velloran::FileUtil::getInstance(), velloran::LoadUtil::getInstance(),
                                        nullptr, nullptr, nullptr);
        velloran::GameConfig& config = velloran::GameConfig::getInstance();
        config.games.clear();
        for (const char* id : {"osmultistep", "noble_hues", "grey_jasper", "violet_garnets", "osbigsix",
                               "ember_rush", "os_velloran_2x", "prism"}) {
            config.games.push_back(
                std::make_shared<velloran::GameData>(id, velloran::GameData::PRELOADED, "1.0", "1.0"));
        }
        for (const auto& [id, version] : {std::pair{"coral_tide", "1.1"}, std::pair{"dragon_vault", "1.0"},
                                          std::pair{"lantern_sevens", "1.0"}}) {
            const fs::path icon = fs::path("games") / id / version / "icon.jpg";
            fs::create_directories((storage_ / icon).parent_path());
            fs::copy_file(fs::path(VELLORAN_CONTENT_DIR) / icon, storage_ / icon,
                          fs::copy_options::overwrite_existing);
            config.games.push_back(
                std::make_shared<velloran::GameData>(id, velloran::GameData::DOWNLOADABLE, version, version));
        }
        config.newGames = {"coral_tide"};
        config.hotGames = {"noble_hues", "lantern_sevens"};
        config.backGames = {"prism"};

        velloran::EmbeddedAsset::setResourceRoot(VELLORAN_RESOURCES_DIR);
        int bundlesLoaded = 0;
        for (pf::core::Signal<>* loaded : {&uiLoaded_, &themeLoaded_, &dialogsLoaded_}) {
            connections_ += loaded->add([&bundlesLoaded] { ++bundlesLoaded; });
        }
        loaders_ = velloran::AssetBundleLoaders::createAppLoaders(uiLoaded_, themeLoaded_, dialogsLoaded_);
        for (int i = 0; i < 600 && bundlesLoaded < 3; ++i) advance(kFrame);
        if (bundlesLoaded < 3) return;
        velloran::VelloranTheme::getInstance().init(*loaders_);
        uiAssets_ = velloran::UIAssetsFactory::create(loaders_->getUi(), velloran::UIAssets::ASSET_NAME);
        stage_ = std::make_shared<pf::display::Stage>(1024, 768, 0x101010);
        pf::ui::PopUpManager::getInstance().setRoot(stage_.get());
        ready_ = true;
    }

    ~SelectorWorld() {
        if (stage_) stage_->dispose();
        pf::ui::PopUpManager::resetForTests();
        pf::anim::FrameClock::main().reset();
        pf::skel::WorldClock::main().clear();
        uiAssets_.reset();
        velloran::UIAssetsFactory::resetInstance();
        velloran::InstanceManager::resetForTests();
        velloran::VelloranTheme::resetForTests();
        velloran::GameConfig::resetInstance();
        std::error_code ignored;
        fs::remove_all(storage_, ignored);
    }

    bool ready() const { return ready_; }

    // A selector made and shown as CHANGE SLOT does, its grid built.
    std::shared_ptr<velloran::GameSelector> open() {
        auto selector = std::make_shared<velloran::GameSelector>(
            velloran::GameSelector::Definition{.bundleLoaders = loaders_,
                                               .assetFactory = uiAssets_,
                                               .rewardHandler = nullptr,
                                               .gameConfig = nullptr});
        selector->show();
        for (int i = 0; i < 600 && !selector->iconsCreated(); ++i) advance(kFrame);
        return selector;
    }

    pf::gfx::Renderer& renderer() { return *renderer_; }
    pf::gfx::GraphicsContext& context() { return *context_; }
    pf::display::Stage& stage() { return *stage_; }

private:
    fs::path storage_;
    std::unique_ptr<pf::gfx::GraphicsContext> context_;
    std::unique_ptr<pf::gfx::Renderer> renderer_;
    pf::core::Signal<> uiLoaded_;
    pf::core::Signal<> themeLoaded_;
    pf::core::Signal<> dialogsLoaded_;
    pf::core::ConnectionSet connections_;
    std::shared_ptr<velloran::AssetBundleLoaders> loaders_;
    std::shared_ptr<velloran::UIAssetsFactory> uiAssets_;
    std::shared_ptr<pf::display::Stage> stage_;
    bool ready_ = false;
};

void BM_GameSelectorTimeToFirstFrame(benchmark::State& state) {
    SelectorWorld world;
    if (!world.ready()) {
        state.SkipWithError("no offscreen OpenGL ES context or no embedded bundles");
        return;
    }
    std::size_t tiles = 0;
    for (auto _ : state) {
        auto selector = world.open();
        if (!selector->iconsCreated()) {
            state.SkipWithError("the icons did not load");
            break;
        }
        tiles = selector->gameButtons().size();
        world.stage().render(world.renderer());
        velloran::bench::present(state, world.context(), true);
        state.PauseTiming();
        selector->close();
        advance(kFrame);
        state.ResumeTiming();
    }
    state.counters["tiles"] = static_cast<double>(tiles);
}
BENCHMARK(BM_GameSelectorTimeToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

void BM_FrameOfTheGameSelectorWhileScrolling(benchmark::State& state) {
    SelectorWorld world;
    if (!world.ready()) {
        state.SkipWithError("no offscreen OpenGL ES context or no embedded bundles");
        return;
    }
    auto selector = world.open();
    if (!selector->iconsCreated()) {
        state.SkipWithError("the icons did not load");
        return;
    }
    world.stage().render(world.renderer());  // uploads the atlas pages and icons once
    pf::ui::ScrollContainer& scroll = *selector->scrollArea();
    selector->scrollArea()->validate();
    const double range = std::max(1.0, scroll.maxVerticalScrollPosition());
    velloran::bench::FrameCounters counters;
    double position = 0;
    double step = range / 60;  // top to bottom in a second, and back
    for (auto _ : state) {
        position += step;
        if (position > range || position < 0) {
            step = -step;
            position += 2 * step;
        }
        scroll.setVerticalScrollPosition(position);
        advance(kFrame);
        world.stage().render(world.renderer());
        counters.add(world.renderer().lastFrameStats());
        velloran::bench::present(state, world.context(), false);
    }
    counters.report(state);
    state.counters["scrollRange"] = range;
    selector->close();
}
BENCHMARK(BM_FrameOfTheGameSelectorWhileScrolling)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace
