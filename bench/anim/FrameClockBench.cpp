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

// One frame of the main clock with 10,000 running tweens (two properties each, eased) and
// 10,000 delayed calls that are not yet due.
void FrameClockAdvanceTenThousandTweensAndCalls(benchmark::State& state) {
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
        clock.delayCall([&fired] { ++fired; }, 3600.0 + i);
    }
    for (auto _ : state) {
        clock.advanceTime(1.0 / 60.0);
        benchmark::DoNotOptimize(targets.front()->x);
    }
    benchmark::DoNotOptimize(fired);
    state.counters["tweens"] = static_cast<double>(clock.numTweens());
    state.counters["pendingCalls"] = static_cast<double>(clock.numPendingCalls());
}
BENCHMARK(FrameClockAdvanceTenThousandTweensAndCalls)->Unit(benchmark::kMicrosecond);

// Scheduling and cancelling delayed calls, as components do when they are shown and hidden.
void FrameClockScheduleAndCancel(benchmark::State& state) {
    pf::anim::FrameClock clock;
    for (auto _ : state) {
        auto call = clock.delayCall([] {}, 1.0);
        call.cancel();
    }
    clock.advanceTime(0.016);
}
BENCHMARK(FrameClockScheduleAndCancel);

}  // namespace
