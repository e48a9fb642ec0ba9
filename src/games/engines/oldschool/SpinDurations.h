#pragma once

#include <cstddef>
#include <vector>

namespace pf::core {
class Random;
}

namespace velloran {

// The per-reel spin times of a game: one fixed list, or several lists of which each spin takes
// one at random (when the definition asks for it) or the next in turn.
class SpinDurations {
public:
    using Durations = std::vector<double>;

    // Null random: pf::core::Random::instance() at every draw.
    explicit SpinDurations(std::vector<Durations> lists, bool random = false,
                           pf::core::Random* source = nullptr);

    // Seconds per reel for one spin; empty when the definition gives none.
    const Durations& getDurations();
    void destroy();

private:
    std::vector<Durations> lists_;
    bool random_;
    pf::core::Random* source_;
    std::size_t next_ = 0;
};

}  // namespace velloran
