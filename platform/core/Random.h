#pragma once

#include <cstdint>
#include <memory>
#include <random>

namespace pf::core {

// The program's one random source. The app draws from instance(); tests install a seeded one or a
// subclass that returns scripted values. Not thread-safe (the program has one thread).
class Random {
public:
    explicit Random(uint64_t seed = 0x5eed);
    virtual ~Random() = default;

    // Uniform in [0, 1).
    virtual double uniform();
    // Uniform in [lo, hi], both included; lo when hi < lo.
    virtual int32_t intInclusive(int32_t lo, int32_t hi);
    virtual void seed(uint64_t seed);

    static Random& instance();
    // Null restores a fresh non-deterministic source. A replaced source stays alive until exit.
    static void setInstance(std::shared_ptr<Random> random);
    // A source seeded from std::random_device.
    static std::shared_ptr<Random> nonDeterministic();

private:
    std::mt19937_64 engine_;
};

}  // namespace pf::core
