#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "games/handbuilt/DoubleWildRules.h"
#include "games/handbuilt/HandBuiltOutcome.h"
#include "games/handbuilt/StopDraw.h"
#include "platform/core/Random.h"
#include "tests/support/ScriptedRandom.h"

namespace velloran::test {

// The uniform value that makes Util::randomNumber(0, range - 1) answer r.
inline double uniformFor(int64_t r, int64_t range) {
    return (static_cast<double>(r) + 0.5) / static_cast<double>(range);
}

// The smallest draw r that lands on `stop` (weights shifted by one: the weight of stop s is entry
// s - 1, that of stop 0 the last).
inline int32_t firstDrawOf(std::span<const int32_t> weights, int32_t stop) {
    const auto n = static_cast<int32_t>(weights.size());
    const int32_t entry = (stop + n - 1) % n;
    int32_t r = 0;
    for (int32_t i = 0; i < entry; ++i) {
        r += weights[static_cast<std::size_t>(i)];
    }
    return r;
}

// The long-run return of a title's rules: every stop triple, weighted by the draw, and the
// standard deviation of one spin's pay.
struct LongRunReturn {
    double mean = 0;
    double sigma = 0;
    double total = 0;  // the sum of the weights of every triple
};

inline LongRunReturn enumerateReturn(const std::array<std::vector<int32_t>, 3>& weights,
                                     const std::function<double(const std::array<int32_t, 3>&)>& pay) {
    LongRunReturn result;
    const auto n = static_cast<int32_t>(weights[0].size());
    const auto weightOf = [&](std::size_t reel, int32_t stop) {
        return static_cast<double>(weights[reel][static_cast<std::size_t>((stop + n - 1) % n)]);
    };
    double sum = 0;
    double squares = 0;
    for (int32_t a = 0; a < n; ++a) {
        for (int32_t b = 0; b < n; ++b) {
            for (int32_t c = 0; c < n; ++c) {
                const double w = weightOf(0, a) * weightOf(1, b) * weightOf(2, c);
                const double f = pay({a, b, c});
                sum += w * f;
                squares += w * f * f;
                result.total += w;
            }
        }
    }
    result.mean = sum / result.total;
    result.sigma = std::sqrt(squares / result.total - result.mean * result.mean);
    return result;
}

// The mean pay of `spins` spins, and how long they took.
struct Simulated {
    double mean = 0;
    double seconds = 0;
};

inline Simulated simulate(int spins, const std::function<HandBuiltOutcome()>& spin) {
    const auto start = std::chrono::steady_clock::now();
    double won = 0;
    for (int i = 0; i < spins; ++i) {
        won += spin().winFactor;
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return {won / spins, took.count()};
}

// Draws every value 0 to range - 1 once through a fresh Rules on each reel and checks that each
// stop lands as often as its shifted weight says and each symbol index (strip value + 1) as often
// as `expected` says (a row per symbol index from 1, a column per reel).
template <typename Rules, std::size_t Symbols>
void expectEveryDrawLandsByWeight(const std::array<std::vector<int32_t>, 3>& weights,
                                  const std::array<std::vector<int32_t>, 3>& strips, int32_t range,
                                  std::size_t stripLength, const int32_t (&expected)[Symbols][3]) {
    for (std::size_t reel = 0; reel < 3; ++reel) {
        ASSERT_EQ(weights[reel].size(), stripLength);
        std::vector<double> draws;
        for (int32_t r = 0; r < range; ++r) {
            draws.push_back(uniformFor(r, range));
        }
        ScriptedRandom scripted(draws);
        Rules rules(scripted);
        std::vector<int32_t> byStop(stripLength, 0);
        std::map<int32_t, int32_t> bySymbol;
        for (int32_t r = 0; r < range; ++r) {
            const int32_t stop = rules.getWeightedStop(reel);
            ++byStop[static_cast<std::size_t>(stop)];
            ++bySymbol[strips[reel][static_cast<std::size_t>(stop)] + 1];
        }
        EXPECT_EQ(byStop, StopDraw::landingWeights(weights[reel])) << "reel " << reel + 1;
        for (int32_t index = 1; index <= static_cast<int32_t>(Symbols); ++index) {
            EXPECT_EQ(bySymbol[index], expected[index - 1][reel])
                << "reel " << reel + 1 << " symbol " << index;
        }
    }
}

// A draw value r of reel 1's stop draw and the stop it lands on.
struct StopDrawCase {
    int32_t r;
    int32_t stop;
};

// Checks each case through a fresh Rules drawing only r.
template <typename Rules>
void expectFirstReelStops(int32_t range, std::span<const StopDrawCase> cases) {
    for (const StopDrawCase& c : cases) {
        ScriptedRandom scripted({uniformFor(c.r, range)});
        EXPECT_EQ(Rules(scripted).getWeightedStop(0), c.stop) << "r = " << c.r;
    }
}

// Checks a title's long-run return: the enumeration over every stop triple (weights summing to
// `range` per reel) gives `expected`, and a million spins of a seeded source, through the whole
// spin, land within four standard errors of it. Prints both under the game's id.
template <typename Rules>
void expectLongRunReturn(const char* game, const std::array<std::vector<int32_t>, 3>& weights, int32_t range,
                         double expected) {
    pf::core::Random random(20261228);
    Rules rules(random);
    const LongRunReturn exact = enumerateReturn(
        weights, [&](const std::array<int32_t, 3>& stops) { return rules.evaluateStops(stops).winFactor; });
    const auto perReel = static_cast<double>(range);
    EXPECT_DOUBLE_EQ(exact.total, perReel * perReel * perReel);
    std::printf("%s: long-run return %.6f (standard deviation %.4f per spin)\n", game, exact.mean,
                exact.sigma);
    EXPECT_NEAR(exact.mean, expected, 5e-7);

    constexpr int kSpins = 1'000'000;
    const Simulated simulated = simulate(kSpins, [&] { return rules.evaluateOutcome(); });
    std::printf("%s: simulated return %.6f over %d spins in %.2f s\n", game, simulated.mean, kSpins,
                simulated.seconds);
    EXPECT_NEAR(simulated.mean, exact.mean, 4 * exact.sigma / std::sqrt(static_cast<double>(kSpins)));
}

// One centre line of a double-wild title: what it pays, the reels that took part and its band.
struct DoubleWildLineCase {
    const char* name;
    std::array<int32_t, 3> line;
    double factor;
    std::vector<int32_t> positions;
    const char* band;
};

inline void PrintTo(const DoubleWildLineCase& c, std::ostream* os) {
    *os << c.name;
}

// Checks the case's line against the title's rules.
inline void expectLinePays(const DoubleWildRules& rules, const DoubleWildLineCase& c) {
    const LineResult result = rules.evaluateLine(c.line);
    EXPECT_DOUBLE_EQ(result.winFactor, c.factor);
    EXPECT_EQ(result.winningPositions, c.positions);
    EXPECT_EQ(rules.winBand(result.winFactor).name, c.band);
}

// A double-wild spin scripted draw by draw: the three stops (each by the first draw that lands
// it), the near-miss gate, then `more` (the near miss's draws).
inline std::vector<double> spinDraws(const DoubleWildTables& tables, const std::array<int32_t, 3>& stops,
                                     int32_t gate, std::vector<double> more = {}) {
    std::vector<double> draws;
    for (std::size_t r = 0; r < 3; ++r) {
        draws.push_back(uniformFor(firstDrawOf(tables.reelWeights[r], stops[r]), tables.drawRange));
    }
    draws.push_back(uniformFor(gate, 10));
    draws.insert(draws.end(), more.begin(), more.end());
    return draws;
}

// What a double-wild title's near miss shows, by symbol index: the bars and the sevens it draws
// from (a seven is drawn only where there are several), its wild and its blank.
struct NearMissSymbols {
    std::vector<int32_t> bars;
    std::vector<int32_t> sevens;
    int32_t wild = 0;
    int32_t blank = 0;
};

// Weighs the losing stops `drawn` with every combination (picked by its first draw, in
// `firstDraws`) and every bar and seven of each draw, and checks that the line shows the
// combination's picks, each reel on the first position of its strip that holds its symbol, and
// pays nothing. Answers how many near misses were shown.
template <typename Rules>
int expectEveryNearMissShown(const DoubleWildTables& tables, const std::array<int32_t, 3>& drawn,
                             const NearMissSymbols& symbols, std::span<const int64_t> firstDraws) {
    const auto bars = static_cast<int64_t>(symbols.bars.size());
    const auto sevens = static_cast<int64_t>(symbols.sevens.size());
    int shown = 0;
    for (std::size_t combination = 0; combination < firstDraws.size(); ++combination) {
        for (int64_t a = 0; a < bars; ++a) {
            for (int64_t b = 0; b < bars; ++b) {
                for (int64_t sa = 0; sa < sevens; ++sa) {
                    for (int64_t sb = 0; sb < sevens; ++sb) {
                        std::vector<double> draws = {uniformFor(a, bars), uniformFor(b, bars)};
                        if (sevens > 1) {
                            draws.push_back(uniformFor(sa, sevens));
                            draws.push_back(uniformFor(sb, sevens));
                        }
                        draws.push_back(uniformFor(firstDraws[combination], 1000001));
                        ScriptedRandom scripted(draws);
                        Rules rules(scripted);
                        const auto [stops, picked] = rules.weighStops(drawn);
                        EXPECT_EQ(picked, static_cast<int32_t>(combination));
                        if (picked != static_cast<int32_t>(combination)) {
                            return shown;
                        }
                        const std::array<int32_t, 3> line = rules.getLine(stops);
                        const auto pick = [&](NearMissPick p) {
                            switch (p) {
                                case NearMissPick::BarA:
                                    return symbols.bars[static_cast<std::size_t>(a)];
                                case NearMissPick::BarB:
                                    return symbols.bars[static_cast<std::size_t>(b)];
                                case NearMissPick::SevenA:
                                    return symbols.sevens[static_cast<std::size_t>(sa)];
                                case NearMissPick::SevenB:
                                    return symbols.sevens[static_cast<std::size_t>(sb)];
                                case NearMissPick::Wild:
                                    return symbols.wild;
                                case NearMissPick::Blank:
                                    return symbols.blank;
                            }
                            return int32_t{0};
                        };
                        const auto& wanted = tables.nearMissCombinations[combination];
                        for (std::size_t reel = 0; reel < 3; ++reel) {
                            const int32_t symbol = pick(wanted.reels[reel]);
                            EXPECT_EQ(line[reel], symbol) << combination << " reel " << reel;
                            const auto& strip = tables.reelLayouts[reel];
                            EXPECT_EQ(stops[reel],
                                      std::find(strip.begin(), strip.end(), symbol - 1) - strip.begin());
                        }
                        EXPECT_DOUBLE_EQ(rules.evaluateLine(line).winFactor, 0) << combination;
                        ++shown;
                    }
                }
            }
        }
    }
    return shown;
}

}  // namespace velloran::test
