#pragma once

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <vector>

#include "platform/gfx/GraphicsContext.h"
#include "platform/gfx/RenderTypes.h"

namespace velloran::bench {

// Collects the renderer's statistics over the frames of a benchmark and reports them as counters, so
// that every frame benchmark shows the project's own share apart from the driver's: `ownUs` is the
// time from beginFrame to endFrame outside GL calls (traversal, batching), `glUs` the time inside them,
// each the median over the frames (the clock is the wall clock, and on a busy machine a frame now and
// then loses its thread for a while); `pageFaults` counts the thread's minor page faults per frame
// from construction to report; `processCpuUs` is the CPU time of the whole process per frame over the
// same span, every thread counted (the software rasteriser fills on threads of its own, so this is
// what a frame costs the machine); `drawCalls`, `triangles`, `uploadedVertices`, `pixelsFilled` and
// `unitPixels` (pixels times the texture units their program samples through) are those of the last
// frame.
class FrameCounters {
public:
    FrameCounters() {
        own_.reserve(1 << 16);
        gl_.reserve(1 << 16);
        faultsAtStart_ = minorFaults();
        cpuAtStart_ = processCpuSeconds();
    }

    void add(const pf::gfx::FrameStats& stats) { add(stats.ownMs(), stats.submitMs, stats); }
    void add(double ownMs, double glMs, const pf::gfx::FrameStats& last = {}) {
        own_.push_back(ownMs);
        gl_.push_back(glMs);
        last_ = last;
    }

    void report(benchmark::State& state) {
        state.counters["ownUs"] = median(own_) * 1000.0;
        if (!own_.empty()) {
            state.counters["pageFaults"] =
                static_cast<double>(minorFaults() - faultsAtStart_) / static_cast<double>(own_.size());
        }
        if (!own_.empty()) {
            state.counters["processCpuUs"] =
                (processCpuSeconds() - cpuAtStart_) * 1e6 / static_cast<double>(own_.size());
        }
        state.counters["glUs"] = median(gl_) * 1000.0;
        state.counters["drawCalls"] = last_.drawCalls;
        state.counters["triangles"] = last_.triangles;
        state.counters["uploadedVertices"] = last_.uploadedVertices;
        state.counters["pixelsFilled"] = last_.pixelsFilled;
        state.counters["unitPixels"] = last_.unitPixels;
    }

    static double median(std::vector<double>& values) {
        if (values.empty()) return 0;
        auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
        std::nth_element(values.begin(), middle, values.end());
        return *middle;
    }

private:
    static long minorFaults() {
        rusage usage{};
        getrusage(RUSAGE_THREAD, &usage);
        return usage.ru_minflt;
    }

    static double processCpuSeconds() {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
        return seconds(usage.ru_utime) + seconds(usage.ru_stime);
    }

    long faultsAtStart_ = 0;
    double cpuAtStart_ = 0;
    std::vector<double> own_;
    std::vector<double> gl_;
    pf::gfx::FrameStats last_;
};

// Ends a frame. A whole frame is presented and waited for, so that the driver's fill is timed; else
// the swap runs outside the timing.
inline void present(benchmark::State& state, pf::gfx::GraphicsContext& context, bool wholeFrame) {
    if (wholeFrame) {
        context.swap();
        context.finish();
        return;
    }
    state.PauseTiming();
    context.swap();
    state.ResumeTiming();
}

}  // namespace velloran::bench
