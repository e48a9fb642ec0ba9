#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/core/Signal.h"

// Counts heap allocations so that the benchmark can show that a dispatch makes none. The
// replacement operators pair malloc with free; the compiler cannot see that they match.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<long> allocations{0};
}

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

void SignalDispatchTenListeners(benchmark::State& state) {
    pf::core::Signal<int> signal;
    long sum = 0;
    for (int i = 0; i < 10; ++i) {
        signal.add([&sum, i](int v) { sum += v + i; });
    }
    const long before = allocations.load();
    for (auto _ : state) {
        signal.dispatch(1);
        benchmark::DoNotOptimize(sum);
    }
    state.counters["allocs/dispatch"] =
        static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(SignalDispatchTenListeners);

void SignalDispatchWithOneShotListener(benchmark::State& state) {
    pf::core::Signal<> signal;
    long calls = 0;
    for (int i = 0; i < 9; ++i) {
        signal.add([&calls] { ++calls; });
    }
    for (auto _ : state) {
        signal.addOnce([&calls] { ++calls; });
        signal.dispatch();
        benchmark::DoNotOptimize(calls);
    }
}
BENCHMARK(SignalDispatchWithOneShotListener);

}  // namespace
