#pragma once

#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <span>
#include <vector>

#include "games/handbuilt/HandBuiltOutcome.h"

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

}  // namespace velloran::test
