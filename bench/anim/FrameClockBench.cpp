#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/anim/FrameClock.h"

namespace {

// A display object's position, as tweens see it.
class Point : public pf::core::PropertyTarget {
public:
    std::optional<double> getProperty(std::string_view name) const override {
        if (name == "x") {
            return x;
        }
        if (name == "y") {
            return y;
        }
        return std::nullopt;
    }
    bool setProperty(std::string_view name, double value) override {
        if (name == "x") {
            x = value;
            return true;
        }
        if (name == "y") {
            y = value;
            return true;
        }
        return false;
    }
    double x = 0;
    double y = 0;
};

// One frame of the main clock with 10,000 running tweens (two properties each, eased) and 10,000
// repeated calls, each every 1 to 60 frames, so that a share of them (about 780) comes due and
// runs in every frame, as timers of a busy screen do.
void FrameClockAdvanceTenThousandTweensAndCalls(benchmark::State& state) {
    constexpr double kFrame = 1.0 / 60.0;
    pf::anim::FrameClock clock;
    std::vector<std::shared_ptr<Point>> targets;
    long fired = 0;
    for (int i = 0; i < 10'000; ++i) {
        auto target = std::make_shared<Point>();
        targets.push_back(target);
        clock.tween(target, 2.0,
                    {.properties = {{"x", 100.0 + i}, {"y", 50.0}},
                     .transition = "easeInOut",
                     .repeatCount = 0,
                     .reverse = true});
        clock.repeatCall([&fired] { ++fired; }, kFrame * (1 + i % 60));
    }
    for (auto _ : state) {
        clock.advanceTime(kFrame);
        benchmark::DoNotOptimize(targets.front()->x);
    }
    state.counters["tweens"] = static_cast<double>(clock.numTweens());
    state.counters["pendingCalls"] = static_cast<double>(clock.numPendingCalls());
    state.counters["callsPerFrame"] = static_cast<double>(fired) / static_cast<double>(state.iterations());
}
BENCHMARK(FrameClockAdvanceTenThousandTweensAndCalls)->Unit(benchmark::kMicrosecond);

// Scheduling and cancelling delayed calls, as components do when they are shown and hidden: 64 of
// each per frame, and the frames go on, so that cancelled calls are cleared away as they would
// be in the app.
void FrameClockScheduleAndCancel(benchmark::State& state) {
    pf::anim::FrameClock clock;
    std::size_t n = 0;
    for (auto _ : state) {
        auto call = clock.delayCall([] {}, 1.0);
        call.cancel();
        if (++n % 64 == 0) {
            clock.advanceTime(1.0 / 60.0);
        }
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["pendingCalls"] = static_cast<double>(clock.numPendingCalls());
}
BENCHMARK(FrameClockScheduleAndCancel);

// removeTweens for every target, at 100, 1,000 and 10,000 targets of one tween each: the time
// per target (items_per_second) should not grow with the count. The benchmark holds the tweens,
// as the components that make them often do, so that freeing them is not part of the timing.
void FrameClockRemoveTweensEach(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    std::vector<std::shared_ptr<Point>> targets;
    for (std::size_t i = 0; i < n; ++i) {
        targets.push_back(std::make_shared<Point>());
    }
    pf::anim::FrameClock clock;
    std::vector<std::shared_ptr<pf::anim::Tween>> held;
    for (auto _ : state) {
        state.PauseTiming();
        held.clear();
        for (const auto& target : targets) {
            held.push_back(clock.tween(target, 1.0, {.properties = {{"x", 100.0}}}));
        }
        clock.advanceTime(1.0 / 60.0);
        state.ResumeTiming();
        for (const auto& target : targets) {
            clock.removeTweens(target.get());
        }
        benchmark::DoNotOptimize(clock.numTweens());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(FrameClockRemoveTweensEach)->Arg(100)->Arg(1000)->Arg(10'000)->Unit(benchmark::kMicrosecond);

}  // namespace
