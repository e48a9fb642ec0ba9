#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "bench/support/AllocationCounter.h"
#include "tournaments/ScoreFormula.h"

namespace {

using velloran::ScoreFormula;
using velloran::ScoreVariables;

// A formula of the kind the server sends: the win relative to the bet, weighted by the
// tournament's ratio, a floor of one point, and a bonus for the bet's place in the table.
constexpr const char* kFormula = "max(win/wager*betWinRatio, 1) + betIndex*wager/1000";

// The same, by hand: "/" binds more tightly than "*", so the last term is betIndex*(wager/1000);
// max gives NaN when either side is NaN, as the formula's does.
double handWritten(const ScoreVariables& v) {
    const double ratio = v.win / v.wager * v.betWinRatio;
    const double floored = std::isnan(ratio) ? ratio : (1 > ratio ? 1 : ratio);
    return floored + v.betIndex * (v.wager / 1000);
}

// Spins of several bets and wins, so that neither form is evaluated on constants.
std::array<ScoreVariables, 64> spins() {
    constexpr std::array<double, 11> kBets{100,   250,   500,   1000,   2500,  5000,
                                           10000, 25000, 50000, 100000, 200000};
    std::array<ScoreVariables, 64> out{};
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double wager = kBets[i % kBets.size()];
        out[i] = {.betIndex = static_cast<double>(i % kBets.size()),
                  .wager = wager,
                  .win = wager * static_cast<double>((i * 7) % 13),
                  .betWinRatio = 0.5 + static_cast<double>(i % 3)};
    }
    return out;
}

// Both forms must compute the same thing, or the comparison means nothing.
ScoreFormula compiledAndChecked() {
    ScoreFormula formula = ScoreFormula::compile(kFormula);
    if (formula.hasError()) {
        std::fprintf(stderr, "%s\n", formula.getError().c_str());
        std::abort();
    }
    for (const ScoreVariables& spin : spins()) {
        if (formula.evaluate(spin) != handWritten(spin)) {
            std::fprintf(stderr, "formula %g, hand-written %g\n", formula.evaluate(spin), handWritten(spin));
            std::abort();
        }
    }
    return formula;
}

void ScoreFormulaEvaluate(benchmark::State& state) {
    const ScoreFormula formula = compiledAndChecked();
    const auto inputs = spins();
    constexpr int kCounted = 100000;
    double total = 0;
    const long before = velloran::bench::allocationCount();
    for (int i = 0; i < kCounted; ++i) {
        total += formula.evaluate(inputs[static_cast<std::size_t>(i) % inputs.size()]);
    }
    const long allocated = velloran::bench::allocationCount() - before;
    benchmark::DoNotOptimize(total);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(formula.evaluate(inputs[i++ % inputs.size()]));
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["allocs/evaluation"] = static_cast<double>(allocated) / kCounted;
}
BENCHMARK(ScoreFormulaEvaluate);

void ScoreFormulaHandWritten(benchmark::State& state) {
    const auto inputs = spins();
    std::size_t i = 0;
    for (auto _ : state) {
        const ScoreVariables& spin = inputs[i++ % inputs.size()];
        benchmark::DoNotOptimize(&spin);  // read anew each time, as the formula reads its variables
        benchmark::DoNotOptimize(handWritten(spin));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ScoreFormulaHandWritten);

// Compiling happens once per tournament; shown for scale.
void ScoreFormulaCompile(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(ScoreFormula::compile(kFormula));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ScoreFormulaCompile);

}  // namespace
