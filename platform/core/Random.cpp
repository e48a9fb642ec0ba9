/*
 * Draws numbers from a 64-bit Mersenne Twister and holds the shared source, created on first use.
 * Integers are derived from the virtual uniform(), so a subclass overriding only that also steers
 * them.
 */
#include "platform/core/Random.h"

#include <cmath>
#include <vector>

namespace pf::core {

Random::Random(uint64_t seed) : engine_(seed) {}

double Random::uniform() {
    // The top 53 bits give every double in [0, 1) on a 2^-53 grid.
    return static_cast<double>(engine_() >> 11) * 0x1.0p-53;
}

int32_t Random::intInclusive(int32_t lo, int32_t hi) {
    if (hi <= lo) {
        return lo;
    }
    // Widened because the full int32_t range has 2^32 values. For lo 1, hi 6 the span is 6, and a
    // uniform() of 0.5 gives offset 3, hence 4.
    const int64_t span = static_cast<int64_t>(hi) - lo + 1;
    auto offset = static_cast<int64_t>(std::floor(uniform() * static_cast<double>(span)));
    // Keeps the result at hi if an overriding uniform() returns 1.0.
    if (offset >= span) {
        offset = span - 1;
    }
    return static_cast<int32_t>(lo + offset);
}

void Random::seed(uint64_t seed) {
    engine_.seed(seed);
}

namespace {
struct Registry {
    std::shared_ptr<Random> current;
    std::vector<std::shared_ptr<Random>> retired;
};
Registry& registry() {
    static Registry r;
    return r;
}
}  // namespace

Random& Random::instance() {
    auto& r = registry();
    if (!r.current) {
        r.current = nonDeterministic();
    }
    return *r.current;
}

void Random::setInstance(std::shared_ptr<Random> random) {
    auto& r = registry();
    if (r.current) {
        // References handed out by instance() must stay valid.
        r.retired.push_back(std::move(r.current));
    }
    r.current = random ? std::move(random) : nonDeterministic();
}

std::shared_ptr<Random> Random::nonDeterministic() {
    std::random_device device;
    const uint64_t seed = (static_cast<uint64_t>(device()) << 32) ^ device();
    return std::make_shared<Random>(seed);
}

}  // namespace pf::core
