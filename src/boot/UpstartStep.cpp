/*
 * Runs a step's action once all its required signals are dispatched. The listeners that the
 * require methods add end in trigger(), which checks the requirements, drops a dispatch already
 * counted, records the counts and only then calls the action. The flags and counts live in the
 * signals; the step holds pointers to them.
 */
#include "boot/UpstartStep.h"

#include <algorithm>

#include "common/DebugConsole.h"
#include "common/UpstartSignal.h"

namespace velloran {

namespace {
// The key of a step's trigger: one per step on each signal.
constexpr const char* kTriggerTag = "upstartStep";
}  // namespace

UpstartStep::UpstartStep(std::string name) : name_(std::move(name)) {}

UpstartStep::~UpstartStep() {
    connections_.disconnectAll();
}

UpstartStep& UpstartStep::require(UpstartSignal& signal) {
    required_.push_back(&signal);
    connections_ +=
        signal.add([this, &signal] { trigger(signal); }, pf::core::ListenerKey(this, kTriggerTag));
    return *this;
}

UpstartStep& UpstartStep::requireOnce(UpstartSignal& signal) {
    required_.push_back(&signal);
    return requireOnceAgain(signal);
}

UpstartStep& UpstartStep::requireOnceAgain(UpstartSignal& signal) {
    connections_ +=
        signal.addOnce([this, &signal] { trigger(signal); }, pf::core::ListenerKey(this, kTriggerTag));
    return *this;
}

UpstartStep& UpstartStep::execute(Action action) {
    action_ = std::move(action);
    return *this;
}

std::vector<UpstartSignal*> UpstartStep::missing() const {
    std::vector<UpstartSignal*> waiting;
    std::copy_if(required_.begin(), required_.end(), std::back_inserter(waiting),
                 [](const UpstartSignal* signal) { return !signal->isDispatched(); });
    return waiting;
}

void UpstartStep::trigger(const UpstartSignal& signal) {
    // all_of is true for an empty list, so without this line a step that had only called
    // requireOnceAgain would run.
    if (required_.empty()) return;
    const bool ready = std::all_of(required_.begin(), required_.end(),
                                   [](const UpstartSignal* required) { return required->isDispatched(); });
    if (!ready) return;
    const auto seen = std::find_if(lastRun_.begin(), lastRun_.end(),
                                   [&signal](const auto& entry) { return entry.first == &signal; });
    // Example: the step requires A and B, and an earlier listener of A's first dispatch dispatches
    // B. trigger(B) runs the action and records A at 1; the outer dispatch then reaches
    // trigger(A), finds 1 again and stops.
    if (seen != lastRun_.end() && seen->second == signal.dispatchCount()) return;
    // Recorded before the action, because the action may dispatch further signals and re-enter
    // trigger().
    lastRun_.clear();
    for (const UpstartSignal* required : required_)
        lastRun_.emplace_back(required, required->dispatchCount());
    // requireOnceAgain may listen to a signal outside required_; its count is kept as well, so
    // that the check above covers it.
    if (std::none_of(required_.begin(), required_.end(),
                     [&signal](const UpstartSignal* r) { return r == &signal; })) {
        lastRun_.emplace_back(&signal, signal.dispatchCount());
    }
    DebugConsole::getInstance().debug("Execute " + name_);
    ++runs_;
    // A copy, so that an action that destroys its own step (a finished barrier) runs to its end.
    if (Action action = action_) action();
}

}  // namespace velloran
