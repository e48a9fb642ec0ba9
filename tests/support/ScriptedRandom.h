#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "platform/core/Random.h"

namespace velloran::test {

// What tests install to script the draws of the app: the values it is given, in turn, then 0.
class ScriptedRandom : public pf::core::Random {
public:
    explicit ScriptedRandom(std::vector<double> values) : values_(std::move(values)) {}
    double uniform() override { return next_ < values_.size() ? values_[next_++] : 0.0; }

private:
    std::vector<double> values_;
    std::size_t next_ = 0;
};

}  // namespace velloran::test
