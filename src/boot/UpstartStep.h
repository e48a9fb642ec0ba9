#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Connection.h"

namespace velloran {

class UpstartSignal;

// A named boot step: it runs its action whenever one of the signals it listens to fires and every
// signal it requires has been dispatched. A requirement listens persistently (require: every
// dispatch re-evaluates the step) or once (requireOnce: only the first dispatch the step hears
// does; the requirement itself stays). The action runs synchronously inside the dispatch that
// completed the step, with the debug line "Execute <name>"; a step with no requirement never runs.
// A signal holds at most one trigger of a given step.
//
// A step runs at most once per dispatch of a signal: when its last requirement arrives inside the
// dispatch of another of its signals (an action that answers at once), the outer dispatch, reaching
// the step's trigger afterwards, finds that dispatch already counted and does not run it again.
//
// Also a wait-for-all barrier outside start-up: fresh signals added with requireOnce, then the
// action. The required signals must outlive the step; the step's triggers go with it.
class UpstartStep {
public:
    using Action = std::function<void()>;

    explicit UpstartStep(std::string name);
    ~UpstartStep();
    UpstartStep(const UpstartStep&) = delete;
    UpstartStep& operator=(const UpstartStep&) = delete;

    // `requires` in the step's vocabulary; the word is taken by the language.
    UpstartStep& require(UpstartSignal& signal);
    UpstartStep& requireOnce(UpstartSignal& signal);
    // One more one-shot trigger on the signal, without another requirement; nothing changes while
    // an earlier trigger of this step still waits there.
    UpstartStep& requireOnceAgain(UpstartSignal& signal);
    // Sets the action.
    UpstartStep& execute(Action action);

    const std::string& name() const { return name_; }
    const std::vector<UpstartSignal*>& required() const { return required_; }
    // The required signals not dispatched yet, in the order they were declared.
    std::vector<UpstartSignal*> missing() const;
    // How often the action has run.
    int32_t runs() const { return runs_; }

private:
    void trigger(const UpstartSignal& signal);

    std::string name_;
    std::vector<UpstartSignal*> required_;
    // Per signal heard, its dispatch count when the step last ran.
    std::vector<std::pair<const UpstartSignal*, uint64_t>> lastRun_;
    Action action_;
    int32_t runs_ = 0;
    pf::core::ConnectionSet connections_;
};

}  // namespace velloran
