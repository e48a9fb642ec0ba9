#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "platform/core/Random.h"

namespace velloran::test {

// What tests install to script the draws of the app: the values it is given, in turn, round and
// round (0 when it is given none).
class ScriptedRandom : public pf::core::Random {
public:
    explicit ScriptedRandom(std::vector<double> values) : values_(std::move(values)) {}
    double uniform() override { return values_.empty() ? 0.0 : values_[next_++ % values_.size()]; }

private:
    std::vector<double> values_;
    std::size_t next_ = 0;
};

}  // namespace velloran::test
