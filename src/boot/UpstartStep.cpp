#include "boot/UpstartStep.h"

#include <algorithm>

#include "boot/UpstartSignal.h"
#include "common/DebugConsole.h"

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
    connections_ += signal.add([this] { trigger(); }, pf::core::ListenerKey(this, kTriggerTag));
    return *this;
}

UpstartStep& UpstartStep::requireOnce(UpstartSignal& signal) {
    required_.push_back(&signal);
    return requireOnceAgain(signal);
}

UpstartStep& UpstartStep::requireOnceAgain(UpstartSignal& signal) {
    connections_ += signal.addOnce([this] { trigger(); }, pf::core::ListenerKey(this, kTriggerTag));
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

void UpstartStep::trigger() {
    if (required_.empty()) return;
    const bool ready = std::all_of(required_.begin(), required_.end(),
                                   [](const UpstartSignal* signal) { return signal->isDispatched(); });
    if (!ready) return;
    DebugConsole::getInstance().debug("Execute " + name_);
    ++runs_;
    // A copy, so that an action that destroys its own step (a finished barrier) runs to its end.
    if (Action action = action_) action();
}

}  // namespace velloran
