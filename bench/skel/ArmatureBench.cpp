// Frame cost of skeletal animation: 200 armatures of 20 bones each, every bone keyed, advanced by
// the world clock once per frame, each bone's matrix written onto its slot's display; in the second
// case the matrix each display hands to drawing is read too, and in the third the whole scene is
// laid out (every object's transform and the bounds of the scene computed). `perBone` is the cost
// of a frame divided by the bones.

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "platform/anim/FrameClock.h"
#include "platform/display/Sprite.h"
#include "platform/gfx/Bitmap.h"
#include "platform/skel/Armature.h"
#include "platform/skel/BundleContainer.h"
#include "platform/skel/Factory.h"
#include "platform/skel/Slot.h"
#include "platform/skel/WorldClock.h"

namespace {

using Json = nlohmann::json;

constexpr int kArmatures = 200;
constexpr int kBones = 20;

std::vector<uint8_t> makeBundle() {
    pf::gfx::Bitmap page{8, 8, std::vector<uint8_t>(8 * 8 * 4, 255)};
    Json bones = Json::array();
    Json slots = Json::array();
    Json timelines = Json::array();
    for (int i = 0; i < kBones; ++i) {
        const std::string name = "b" + std::to_string(i);
        Json bone = {{"name", name}, {"x", 4}, {"y", 2}};
        if (i > 0) bone["parent"] = "b" + std::to_string((i - 1) / 2);
        bones.push_back(bone);
        slots.push_back(
            {{"name", "s" + std::to_string(i)},
             {"bone", name},
             {"displays",
              {{{"type", "image"}, {"atlas", "a"}, {"region", "r"}, {"pivotX", 2}, {"pivotY", 2}}}}});
        timelines.push_back({{"bone", name},
                             {"frames",
                              {{{"time", 0}, {"rotation", 0}, {"ease", "easeInOut"}},
                               {{"time", 0.5}, {"rotation", 20}, {"x", 3}, {"scaleX", 1.1}, {"scaleY", 1.1}},
                               {{"time", 1.0}, {"rotation", 0}}}}});
    }
    Json header = {
        {"format", 1},
        {"pageScale", 1},
        {"pages", {{{"width", 8}, {"height", 8}}}},
        {"atlases",
         {{{"name", "a"},
           {"regions", {{{"name", "r"}, {"page", 0}, {"x", 0}, {"y", 0}, {"width", 4}, {"height", 4}}}}}}},
        {"skeletons",
         {{{"name", "bench"},
           {"armatures",
            {{{"name", "rig"},
              {"bones", bones},
              {"slots", slots},
              {"animations",
               {{{"name", "loop"}, {"duration", 1.0}, {"playTimes", 0}, {"bones", timelines}}}}}}}}}}};
    return pf::skel::BundleContainer::encode(header.dump(), {page.encodePng().value()});
}

constexpr int kWarmFrames = 120;

struct Scene {
    pf::anim::FrameClock clock;
    std::shared_ptr<pf::skel::Factory> factory = pf::skel::Factory::create(clock);
    pf::skel::WorldClock world;
    std::shared_ptr<pf::display::Sprite> root = pf::display::Sprite::create();
    std::vector<std::shared_ptr<pf::skel::Armature>> armatures;

    Scene() {
        if (!factory->parse(makeBundle()).ok()) std::abort();
        for (int i = 0; i < kArmatures; ++i) {
            auto a = factory->buildArmature("rig");
            a->display()->setPosition(i % 20 * 50, i / 20 * 50);
            root->addChild(a->display());
            a->animation().play("loop");
            a->animation().advanceTime(i * 0.013);  // not all in step
            world.add(a);
            armatures.push_back(std::move(a));
        }
        // Two loops of the animation before any timing: every case then starts from a scene whose
        // caches, display lists and heap are settled, whatever ran before it in the process.
        for (int frame = 0; frame < kWarmFrames; ++frame) {
            world.advanceTime(1.0 / 60);
            benchmark::DoNotOptimize(root->getBounds(root.get()));
        }
    }
};

void reportPerBone(benchmark::State& state) {
    state.counters["bones"] = kArmatures * kBones;
    // Seconds per bone (printed with its SI prefix: 40n is 40 ns).
    state.counters["perBone"] = benchmark::Counter(
        kArmatures * kBones, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_AdvanceArmatures(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) scene.world.advanceTime(1.0 / 60);
    reportPerBone(state);
}
BENCHMARK(BM_AdvanceArmatures)->Unit(benchmark::kMicrosecond);

// Advanced, and each slot display's matrix read as drawing reads it: the bone's whole way to the screen.
void BM_AdvanceArmaturesToDisplayMatrices(benchmark::State& state) {
    Scene scene;
    std::vector<pf::display::DisplayObject*> displays;
    for (const auto& a : scene.armatures) {
        for (const auto& slot : a->slots()) displays.push_back(slot->display().get());
    }
    for (auto _ : state) {
        scene.world.advanceTime(1.0 / 60);
        double sum = 0;
        for (pf::display::DisplayObject* d : displays) sum += d->transformationMatrix().a;
        benchmark::DoNotOptimize(sum);
    }
    reportPerBone(state);
}
BENCHMARK(BM_AdvanceArmaturesToDisplayMatrices)->Unit(benchmark::kMicrosecond);

void BM_AdvanceAndLayOut(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        scene.world.advanceTime(1.0 / 60);
        benchmark::DoNotOptimize(scene.root->getBounds(scene.root.get()));
    }
    reportPerBone(state);
}
BENCHMARK(BM_AdvanceAndLayOut)->Unit(benchmark::kMicrosecond);

}  // namespace
