// Display-list edits at 100, 1,000 and 10,000 children, each done once for every child: the time
// per item (items_per_second) should not grow with the count. Making and filling the container
// around the measured part is left out of the timing. No GL: quads are only listed, not drawn.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"

namespace {

void scaling(benchmark::internal::Benchmark* b) {
    b->Arg(100)->Arg(1000)->Arg(10'000)->Unit(benchmark::kMicrosecond);
}

std::vector<std::shared_ptr<pf::display::DisplayObject>> makeChildren(std::size_t n) {
    std::vector<std::shared_ptr<pf::display::DisplayObject>> children;
    children.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        children.push_back(pf::display::Quad::create(1, 1));
    }
    return children;
}

// Every child taken out by removeChild, in a shuffled order (neither end first).
void ContainerRemoveChildEach(benchmark::State& state) {
    auto children = makeChildren(static_cast<std::size_t>(state.range(0)));
    auto order = children;
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    for (auto _ : state) {
        state.PauseTiming();
        auto box = pf::display::Sprite::create();
        for (const auto& child : children) {
            box->addChild(child);
        }
        state.ResumeTiming();
        for (const auto& child : order) {
            box->removeChild(child.get());
        }
        benchmark::DoNotOptimize(box->numChildren());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(ContainerRemoveChildEach)->Apply(scaling);

// removeChildren() of the whole list, and of the middle half.
void ContainerRemoveChildren(benchmark::State& state) {
    auto children = makeChildren(static_cast<std::size_t>(state.range(0)));
    const bool middle = state.range(1) != 0;
    const auto count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto box = pf::display::Sprite::create();
        for (const auto& child : children) {
            box->addChild(child);
        }
        state.ResumeTiming();
        if (middle) {
            box->removeChildren(count / 4, count * 3 / 4 - 1);
        } else {
            box->removeChildren();
        }
        benchmark::DoNotOptimize(box->numChildren());
    }
    state.SetItemsProcessed(state.iterations() * (middle ? state.range(0) / 2 : state.range(0)));
}
BENCHMARK(ContainerRemoveChildren)
    ->ArgsProduct({{100, 1000, 10'000}, {0, 1}})
    ->ArgNames({"children", "middle"})
    ->Unit(benchmark::kMicrosecond);

// Every child added at the bottom, addChildAt(child, 0).
void ContainerAddChildAtBottomEach(benchmark::State& state) {
    auto children = makeChildren(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        auto box = pf::display::Sprite::create();
        for (const auto& child : children) {
            box->addChildAt(child, 0);
        }
        benchmark::DoNotOptimize(box->numChildren());
        state.PauseTiming();
        box->removeChildren();
        box.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(ContainerAddChildAtBottomEach)->Apply(scaling);

}  // namespace
