/*
 * Measures what pf::core::Signal costs to use. The first two benchmarks keep a short listener list
 * and report allocations per dispatch, read as differences of a running allocation count. The
 * others take the listener count from state.range(0) and do one operation per listener, by
 * connection, by key or by firing, so that rates at different sizes can be compared.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "platform/core/Signal.h"

namespace {

void SignalDispatchTenListeners(benchmark::State& state) {
    pf::core::Signal<int> signal;
    long sum = 0;
    for (int i = 0; i < 10; ++i) {
        // Each listener adds its own amount: one dispatch of 1 adds 10 + (0 + ... + 9) = 55 to the
        // sum.
        signal.add([&sum, i](int v) { sum += v + i; });
    }
    // Read after the listeners are added, so that their setup is not counted.
    const long before = velloran::bench::allocationCount();
    for (auto _ : state) {
        signal.dispatch(1);
        benchmark::DoNotOptimize(sum);
    }
    state.counters["allocs/dispatch"] = static_cast<double>(velloran::bench::allocationCount() - before) /
                                        static_cast<double>(state.iterations());
}
BENCHMARK(SignalDispatchTenListeners);

// The one-shot listener has to be added again in every iteration, because the dispatch uses it up.
// The time therefore covers addOnce and dispatch together, while the allocation counter covers the
// dispatch alone.
void SignalDispatchWithOneShotListener(benchmark::State& state) {
    pf::core::Signal<> signal;
    long calls = 0;
    for (int i = 0; i < 9; ++i) {
        signal.add([&calls] { ++calls; });
    }
    long inDispatch = 0;
    for (auto _ : state) {
        signal.addOnce([&calls] { ++calls; });
        const long before = velloran::bench::allocationCount();
        signal.dispatch();
        inDispatch += velloran::bench::allocationCount() - before;
        benchmark::DoNotOptimize(calls);
    }
    state.counters["allocs/dispatch"] =
        static_cast<double>(inDispatch) / static_cast<double>(state.iterations());
}
BENCHMARK(SignalDispatchWithOneShotListener);

}  // namespace

namespace {

// List operations at 100, 1,000 and 10,000 listeners, each done once for every listener: the
// time per item (items_per_second) should not grow with the count. Setting up and taking down
// the list around the measured part is left out of the timing.
void scaling(benchmark::internal::Benchmark* b) {
    b->Arg(100)->Arg(1000)->Arg(10'000)->Unit(benchmark::kMicrosecond);
}

// Only the addresses matter: each element stands for a different listener owner. There must be at
// least as many elements as the largest argument in scaling.
int owners[10'000];

void SignalDisconnectEach(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    std::vector<pf::core::Connection> connections(n);
    for (auto _ : state) {
        state.PauseTiming();
        auto signal = std::make_unique<pf::core::Signal<>>();
        for (std::size_t i = 0; i < n; ++i) {
            // From the second round on, this overwrites a connection whose signal has already been
            // destroyed.
            connections[i] = signal->add([] {});
        }
        state.ResumeTiming();
        for (auto& connection : connections) {
            connection.disconnect();
        }
        benchmark::DoNotOptimize(signal->numListeners());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(SignalDisconnectEach)->Apply(scaling);

void SignalAddByKeyEach(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        pf::core::Signal<> signal;
        for (std::size_t i = 0; i < n; ++i) {
            // The name is the same for all keys, so they differ only by owner address.
            signal.add([] {}, pf::core::ListenerKey(&owners[i], "onSpin"));
        }
        benchmark::DoNotOptimize(signal.numListeners());
        state.PauseTiming();
        // Emptied while the clock is stopped, so that the signal's destructor, which runs with the
        // clock on, finds no listeners left.
        signal.removeAll();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(SignalAddByKeyEach)->Apply(scaling);

void SignalRemoveByKeyEach(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto signal = std::make_unique<pf::core::Signal<>>();
        for (std::size_t i = 0; i < n; ++i) {
            signal->add([] {}, pf::core::ListenerKey(&owners[i], "onSpin"));
        }
        state.ResumeTiming();
        for (std::size_t i = 0; i < n; ++i) {
            // The key is built anew from the same address and name, so removal depends on keys
            // matching by value. Listeners go in the order they were added.
            signal->remove(pf::core::ListenerKey(&owners[i], "onSpin"));
        }
        benchmark::DoNotOptimize(signal->numListeners());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(SignalRemoveByKeyEach)->Apply(scaling);

// One dispatch that fires (and so removes) every listener, all of them one-shot.
void SignalDispatchOneShots(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    long calls = 0;
    for (auto _ : state) {
        state.PauseTiming();
        pf::core::Signal<> signal;
        for (std::size_t i = 0; i < n; ++i) {
            signal.addOnce([&calls] { ++calls; });
        }
        state.ResumeTiming();
        signal.dispatch();
        benchmark::DoNotOptimize(calls);
    }
    // One dispatch counts as n items, since it runs n listeners.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(SignalDispatchOneShots)->Apply(scaling);

}  // namespace
