/*
 * Times one slot spin computed by OutcomeCalculator against the same spin computed by FlatOutcome
 * over fixed-size arrays. Both take their tables from fiveReelSample(), and before the calculator
 * is timed, both are run from equal seeds and must agree on every win. A change to the payout
 * rules or to the order of random draws in one form has to be made in the other as well, or the
 * run aborts.
 */
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "bench/support/AllocationCounter.h"
#include "games/engines/oldschool/OutcomeCalculator.h"
#include "tests/support/SampleSlotConfig.h"

namespace {

using velloran::OutcomeCalculator;
using velloran::test::fiveReelSample;

constexpr std::size_t kReels = 5;
// Row 2 holds the drawn stop, with two neighbours on either side of it.
constexpr std::size_t kRows = 5;

// The same arithmetic as the outcome unit for the sample definition, written by hand over flat
// arrays: the weighted draw, the 5 x 5 mask matrix, position rules of three entries with wild
// stand-ins on 20 pay lines, the scatter-flagged pass and one scatter-table entry (combined). No
// allocation, no virtual calls, no records: a lower bound for what one spin can cost.
class FlatOutcome {
public:
    // Copies everything spin() needs, so the configuration can go away afterwards. The definition
    // has to fit the arrays below: at most 16 positions per strip, 20 lines, 4 payout rules and 8
    // scatter entries. Nothing here checks this.
    FlatOutcome() {
        const auto config = fiveReelSample();
        for (std::size_t k = 0; k < kReels; ++k) {
            const auto& strip = (*config->record().reelLayouts)[k];
            const auto& weights = (*config->record().reelWeights)[k];
            length_[k] = static_cast<int32_t>(strip.size());
            sum_[k] = 0;
            for (std::size_t p = 0; p < strip.size(); ++p) {
                mask_[k][p] = velloran::Symbol::getBitMask(strip[p]);
                weight_[k][p] = weights[p];
                sum_[k] += weights[p];
            }
        }
        lineCount_ = config->record().payLines->size();
        for (std::size_t l = 0; l < lineCount_; ++l) {
            for (std::size_t k = 0; k < kReels; ++k) {
                // Shifts a line's row into the five-row matrix, which has an extra row on top: row
                // 0 of a line becomes row 1.
                lineRow_[l][k] = (*config->record().payLines)[l][k] + 1;
            }
        }
        ruleCount_ = config->record().payoutTable->size();
        for (std::size_t r = 0; r < ruleCount_; ++r) {
            // The cast is unchecked, so every rule in the sample's payout table must be of this
            // type.
            const auto& rule = static_cast<const velloran::MultipleWildMultiplierPayLine&>(
                *(*config->record().payoutTable)[r]);
            for (std::size_t e = 0; e < 3; ++e) {
                ruleEntry_[r][e] = rule.symbols[e];
            }
            ruleWild_[r] = rule.wildSymbol;
            ruleValid_[r] = rule.multiplierValid;
            ruleFactor_[r] = rule.winFactor;
            ruleScatter_[r] = rule.scatter;
        }
        const auto& scatter = *(*config->record().scatterTable)[0];
        scatterEntries_ = scatter.symbols.size();
        for (std::size_t e = 0; e < scatterEntries_; ++e) {
            scatterEntry_[e] = scatter.symbols[e];
        }
        scatterFactor_ = scatter.winFactor;
    }

    double spin(pf::core::Random& random) {
        for (std::size_t k = 0; k < kReels; ++k) {
            // A whole number from 0 up to, but not including, the sum of the weights, as long as
            // uniform() stays below 1.
            const double r = std::floor(random.uniform() * static_cast<double>(sum_[k]));
            int32_t running = 0;
            int32_t stop = 0;
            for (int32_t i = 0; i < length_[k]; ++i) {
                running += weight_[k][i];
                if (r < running) {
                    // The stop is the position after the drawn one, wrapping to 0 past the end.
                    // With weights 2, 3, 1 and r = 3, the running sum goes 2, 5, so i = 1 is drawn
                    // and the stop is 2.
                    stop = i + 1 == length_[k] ? 0 : i + 1;
                    break;
                }
            }
            for (std::size_t row = 0; row < kRows; ++row) {
                int32_t p = stop + static_cast<int32_t>(row) - 2;
                // One correction is enough for a strip of two or more positions, as p is at most
                // two beyond either end. With stop 0 and length 10, row 0 gives -2 and so position
                // 8.
                p = p < 0 ? p + length_[k] : (p >= length_[k] ? p - length_[k] : p);
                cell_[k][row] = mask_[k][p];
            }
        }
        double win = 0;
        for (std::size_t l = 0; l < lineCount_; ++l) {
            for (std::size_t r = 0; r < ruleCount_; ++r) {
                if (ruleScatter_[r]) {
                    continue;
                }
                int matches = 0;
                int wilds = 0;
                for (std::size_t i = 0; i < 3; ++i) {
                    const int32_t m = cell_[i][lineRow_[l][i]];
                    // The rule's own symbol is tested before the wild, so a cell that fits both
                    // counts as a match.
                    if ((ruleEntry_[r][i] & m) != 0) {
                        ++matches;
                    } else if ((m & ruleWild_[r]) != 0 && ruleValid_[r]) {
                        ++wilds;
                    }
                }
                if (matches >= 1 && matches + wilds == 3 && ruleFactor_[r] > 0) {
                    win += ruleFactor_[r];
                    break;
                }
            }
        }
        // A separate pass, so a line can win here in addition to its win above. All five reels
        // count, in any position, and exactly three hits are needed: four pay nothing under the
        // same rule.
        for (std::size_t l = 0; l < lineCount_; ++l) {
            for (std::size_t r = 0; r < ruleCount_; ++r) {
                if (!ruleScatter_[r]) {
                    continue;
                }
                int taken = 0;
                for (std::size_t i = 0; i < kReels; ++i) {
                    const int32_t m = cell_[i][lineRow_[l][i]];
                    taken += ((m & ruleEntry_[r][0]) != 0 || (m & ruleWild_[r]) != 0) ? 1 : 0;
                }
                if (taken == 3 && ruleFactor_[r] > 0) {
                    win += ruleFactor_[r];
                    break;
                }
            }
        }
        // Each reel can take at most one entry, from its middle three rows, and each entry is
        // taken once. Two equal entries thus need two different reels. The factor is paid once per
        // spin, not per line.
        std::array<bool, 8> remaining{};
        std::size_t left = scatterEntries_;
        for (std::size_t e = 0; e < scatterEntries_; ++e) {
            remaining[e] = true;
        }
        for (std::size_t k = 0; k < kReels && left > 0; ++k) {
            bool took = false;
            for (std::size_t row = 1; row + 1 < kRows && !took; ++row) {
                for (std::size_t e = 0; e < scatterEntries_; ++e) {
                    if (remaining[e] && (scatterEntry_[e] & cell_[k][row]) != 0) {
                        remaining[e] = false;
                        --left;
                        took = true;
                        break;
                    }
                }
            }
        }
        if (left == 0) {
            win += scatterFactor_;
        }
        return win;
    }

private:
    std::array<int32_t, kReels> length_{};
    std::array<int32_t, kReels> sum_{};
    std::array<std::array<int32_t, 16>, kReels> mask_{};
    std::array<std::array<int32_t, 16>, kReels> weight_{};
    // Masks by reel and row, overwritten by each spin.
    std::array<std::array<int32_t, kRows>, kReels> cell_{};
    std::size_t lineCount_ = 0;
    std::array<std::array<std::size_t, kReels>, 20> lineRow_{};
    std::size_t ruleCount_ = 0;
    std::array<std::array<int32_t, 3>, 4> ruleEntry_{};
    std::array<int32_t, 4> ruleWild_{};
    std::array<bool, 4> ruleValid_{};
    std::array<double, 4> ruleFactor_{};
    std::array<bool, 4> ruleScatter_{};
    std::size_t scatterEntries_ = 0;
    std::array<int32_t, 8> scatterEntry_{};
    double scatterFactor_ = 0;
};

// Callers declare the generator before the unit, so that it is destroyed after it.
std::unique_ptr<OutcomeCalculator> makeUnit(pf::core::Random& random) {
    auto made = OutcomeCalculator::create(fiveReelSample(), OutcomeCalculator::Reels::Five, &random);
    if (!made.ok()) {
        std::fprintf(stderr, "%s\n", made.error().c_str());
        std::abort();
    }
    return std::move(made.value());
}

// Both forms must compute the same thing, or the comparison means nothing.
void checkSameArithmetic() {
    // Equal seeds keep both forms on the same numbers only while they draw equally often and in
    // the same order; the flat form draws once per reel, from the first to the last.
    pf::core::Random a(7);
    pf::core::Random b(7);
    auto unit = makeUnit(a);
    FlatOutcome flat;
    for (int i = 0; i < 100000; ++i) {
        const double u = unit->evaluateOutcome();
        const double f = flat.spin(b);
        // Compared exactly, without a tolerance, so even a different order of floating-point
        // additions could show up here.
        if (u != f) {
            std::fprintf(stderr, "spin %d: unit %g, hand-written %g\n", i, u, f);
            std::abort();
        }
    }
}

void OutcomeFiveReelTwentyLines(benchmark::State& state) {
    // Runs before the timed loop, each time the library calls this function.
    checkSameArithmetic();
    pf::core::Random random(1);
    auto unit = makeUnit(random);
    for (int i = 0; i < 1000; ++i) {
        unit->evaluateOutcome();  // warm the reusable records
    }
    // Allocations counted over a fixed run with nothing but spins in between (the benchmark loop
    // itself may allocate now and then).
    constexpr int kCounted = 200000;
    double total = 0;
    const long before = velloran::bench::allocationCount();
    for (int i = 0; i < kCounted; ++i) {
        total += unit->evaluateOutcome();
    }
    const long allocated = velloran::bench::allocationCount() - before;
    benchmark::DoNotOptimize(total);
    // Starts again from zero, so that the "return" counter averages the timed spins only.
    total = 0;
    for (auto _ : state) {
        total += unit->evaluateOutcome();
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["allocs/spin"] = static_cast<double>(allocated) / kCounted;
    state.counters["return"] = total / static_cast<double>(state.iterations());
}
BENCHMARK(OutcomeFiveReelTwentyLines);

// Uses the same seed as the benchmark above, but that one has already made 201,000 spins before
// its timed loop, so the two "return" values come from different stretches of random numbers and
// need not be equal.
void OutcomeFiveReelTwentyLinesLowerBound(benchmark::State& state) {
    pf::core::Random random(1);
    FlatOutcome flat;
    double total = 0;
    for (auto _ : state) {
        total += flat.spin(random);
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["return"] = total / static_cast<double>(state.iterations());
}
BENCHMARK(OutcomeFiveReelTwentyLinesLowerBound);

}  // namespace
