/*
 * Keeps a table of easing functions by name and computes the built-in curves. The table is shared
 * by the whole process, filled with the built-ins on first use and open to changes afterwards. A
 * lookup hands out a copy of the function, so a caller that has fetched one is unaffected when the
 * name is later replaced or removed. The curves depend on t alone, and the InOut and OutIn forms
 * join an In and an Out curve at t = 0.5.
 */
#include "platform/anim/Transitions.h"

#include <cmath>
#include <map>
#include <numbers>

namespace pf::anim {

namespace {

using Registry = std::map<std::string, TransitionFunc, std::less<>>;

Registry builtIns() {
    return {
        {"linear", &Transitions::linear},
        {"easeIn", &Transitions::easeIn},
        {"easeOut", &Transitions::easeOut},
        {"easeInOut", &Transitions::easeInOut},
        {"easeOutIn", &Transitions::easeOutIn},
        {"easeInBack", &Transitions::easeInBack},
        {"easeOutBack", &Transitions::easeOutBack},
        {"easeInOutBack", &Transitions::easeInOutBack},
        {"easeOutInBack", &Transitions::easeOutInBack},
        {"easeInElastic", &Transitions::easeInElastic},
        {"easeOutElastic", &Transitions::easeOutElastic},
        {"easeInOutElastic", &Transitions::easeInOutElastic},
        {"easeOutInElastic", &Transitions::easeOutInElastic},
        {"easeInBounce", &Transitions::easeInBounce},
        {"easeOutBounce", &Transitions::easeOutBounce},
        {"easeInOutBounce", &Transitions::easeInOutBounce},
        {"easeOutInBounce", &Transitions::easeOutInBounce},
    };
}

// Built on the first call, so code running during static initialisation can already register or
// look up an easing.
Registry& registry() {
    static Registry r = builtIns();
    return r;
}

// The first half runs `first` over the whole range compressed into half the time, the second
// half runs `second` likewise, each covering half of the way.
double combine(double t, double (*first)(double), double (*second)(double)) {
    // With easeIn and easeOut, t = 0.75 gives 0.5 * easeOut(0.5) + 0.5 = 0.5 * 0.875 + 0.5 =
    // 0.9375.
    return t < 0.5 ? 0.5 * first(t * 2.0) : 0.5 * second(t * 2.0 - 1.0) + 0.5;
}

constexpr double kBackOvershoot = 1.70158;
// In units of t: one full swing of the sine takes 0.3 of the tween's time.
constexpr double kElasticPeriod = 0.3;

}  // namespace

void Transitions::registerTransition(const std::string& name, TransitionFunc fn) {
    // An empty function is ignored and leaves an existing easing of that name in place, so a name
    // in the table can be called.
    if (fn) {
        registry()[name] = std::move(fn);
    }
}

bool Transitions::unregisterTransition(const std::string& name) {
    return registry().erase(name) > 0;
}

bool Transitions::hasTransition(std::string_view name) {
    return registry().find(name) != registry().end();
}

TransitionFunc Transitions::getTransition(std::string_view name) {
    auto it = registry().find(name);
    return it == registry().end() ? TransitionFunc() : it->second;
}

std::vector<std::string> Transitions::names() {
    std::vector<std::string> result;
    for (const auto& [name, fn] : registry()) {
        result.push_back(name);
    }
    return result;
}

void Transitions::resetToBuiltIns() {
    registry() = builtIns();
}

double Transitions::linear(double t) {
    return t;
}

double Transitions::easeIn(double t) {
    return t * t * t;
}

double Transitions::easeOut(double t) {
    const double u = t - 1.0;
    return u * u * u + 1.0;
}

double Transitions::easeInOut(double t) {
    return combine(t, &easeIn, &easeOut);
}

double Transitions::easeOutIn(double t) {
    return combine(t, &easeOut, &easeIn);
}

double Transitions::easeInBack(double t) {
    // Negative until t reaches about 0.63, which is the pull back before the move: t = 0.5 gives
    // about -0.088.
    return t * t * ((kBackOvershoot + 1.0) * t - kBackOvershoot);
}

double Transitions::easeOutBack(double t) {
    const double u = t - 1.0;
    return u * u * ((kBackOvershoot + 1.0) * u + kBackOvershoot) + 1.0;
}

double Transitions::easeInOutBack(double t) {
    return combine(t, &easeInBack, &easeOutBack);
}

double Transitions::easeOutInBack(double t) {
    return combine(t, &easeOutBack, &easeInBack);
}

double Transitions::easeInElastic(double t) {
    // The formula misses 0 at the start, giving about -0.0005 at t = 0, so the ends are returned
    // exactly.
    if (t <= 0.0 || t >= 1.0) {
        return t <= 0.0 ? 0.0 : 1.0;
    }
    // A quarter period of shift puts the sine at -1 when u is 0, so the curve arrives at 1.
    const double shift = kElasticPeriod / 4.0;
    const double u = t - 1.0;
    return -std::pow(2.0, 10.0 * u) * std::sin((u - shift) * 2.0 * std::numbers::pi / kElasticPeriod);
}

double Transitions::easeOutElastic(double t) {
    if (t <= 0.0 || t >= 1.0) {
        return t <= 0.0 ? 0.0 : 1.0;
    }
    const double shift = kElasticPeriod / 4.0;
    return std::pow(2.0, -10.0 * t) * std::sin((t - shift) * 2.0 * std::numbers::pi / kElasticPeriod) + 1.0;
}

double Transitions::easeInOutElastic(double t) {
    return combine(t, &easeInElastic, &easeOutElastic);
}

double Transitions::easeOutInElastic(double t) {
    return combine(t, &easeOutElastic, &easeInElastic);
}

double Transitions::easeInBounce(double t) {
    return 1.0 - easeOutBounce(1.0 - t);
}

// Four parabolic arcs of shrinking height, the first reaching 1 at t = 1 / 2.75.
double Transitions::easeOutBounce(double t) {
    // k is d squared, which makes the first arc end at exactly 1.
    constexpr double k = 7.5625;
    constexpr double d = 2.75;
    if (t < 1.0 / d) {
        return k * t * t;
    }
    if (t < 2.0 / d) {
        // Measured from the middle of the arc, where it is lowest at 0.75. At either end u is 0.5
        // / d in size, so k * u * u adds 0.25 and the arcs meet at 1.
        const double u = t - 1.5 / d;
        return k * u * u + 0.75;
    }
    if (t < 2.5 / d) {
        const double u = t - 2.25 / d;
        return k * u * u + 0.9375;
    }
    const double u = t - 2.625 / d;
    return k * u * u + 0.984375;
}

double Transitions::easeInOutBounce(double t) {
    return combine(t, &easeInBounce, &easeOutBounce);
}

double Transitions::easeOutInBounce(double t) {
    return combine(t, &easeOutBounce, &easeInBounce);
}

}  // namespace pf::anim
