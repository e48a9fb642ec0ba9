#pragma once

#include "platform/json/Json.h"

namespace velloran {

// How the top bar dims while a spin runs: on which screen kinds, which objects, to what opacity,
// and for how long at game set-up. Absent flags read as false, an absent alpha or start-up duration
// as not a number.
class TopBarAlphaSettings {
public:
    explicit TopBarAlphaSettings(const pf::json::Value& data);

    bool widescreen() const { return widescreen_; }
    bool standardscreen() const { return standardscreen_; }
    bool leftObjects() const { return leftObjects_; }
    bool rightObjects() const { return rightObjects_; }
    double alpha() const { return alpha_; }
    double hideDurationStartup() const { return hideDurationStartup_; }  // seconds
    // Only a start-up duration above 0 dims at set-up (NaN does not).
    bool dimsAtStartup() const { return hideDurationStartup_ > 0; }

private:
    bool widescreen_;
    bool standardscreen_;
    bool leftObjects_;
    bool rightObjects_;
    double alpha_;
    double hideDurationStartup_;
};

}  // namespace velloran
