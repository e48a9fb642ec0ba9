#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "games/features/NeutralFeature.h"

namespace velloran {

// A win revealed by mystery symbols; the scatter rules that name it carry its parameters. Until it
// reveals wins it answers neutrally at every hook.
class MysteryWin : public NeutralFeature {
public:
    struct Params {};

    explicit MysteryWin(Params params) : params_(std::move(params)) {}

    const Params& params() const { return params_; }

private:
    Params params_;
};

}  // namespace velloran
