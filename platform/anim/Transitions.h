#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pf::anim {

// An easing: maps the time fraction of a tween (0..1) to the fraction of the way from its start
// values to its end values. Results outside 0..1 overshoot.
using TransitionFunc = std::function<double(double)>;

// The easings tweens can name. The built-in ones are "linear", "easeIn", "easeOut", "easeInOut",
// "easeOutIn" (cubic), their "Back" (overshooting), "Elastic" and "Bounce" variants
// ("easeInBack", "easeOutBack", "easeInOutBack", "easeOutInBack", and so on). Custom easings are
// registered under a name of their own; a tween resolves its easing's name when it is made, so
// unregistering a name does not disturb tweens already running with it.
class Transitions {
public:
    // Replaces any easing of that name.
    static void registerTransition(const std::string& name, TransitionFunc fn);
    // False when no easing has that name.
    static bool unregisterTransition(const std::string& name);
    static bool hasTransition(std::string_view name);
    // Empty when no easing has that name.
    static TransitionFunc getTransition(std::string_view name);
    static std::vector<std::string> names();
    // Puts the built-in easings back and removes every custom one (for tests).
    static void resetToBuiltIns();

    static double linear(double t);
    static double easeIn(double t);
    static double easeOut(double t);
    static double easeInOut(double t);
    static double easeOutIn(double t);
    static double easeInBack(double t);
    static double easeOutBack(double t);
    static double easeInOutBack(double t);
    static double easeOutInBack(double t);
    static double easeInElastic(double t);
    static double easeOutElastic(double t);
    static double easeInOutElastic(double t);
    static double easeOutInElastic(double t);
    static double easeInBounce(double t);
    static double easeOutBounce(double t);
    static double easeInOutBounce(double t);
    static double easeOutInBounce(double t);
};

}  // namespace pf::anim
