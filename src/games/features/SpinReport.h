#pragma once

#include "platform/core/Connection.h"

namespace velloran {

// Who reports the current spin, shared by the plug-ins of one game that may take over the report
// (a respin granted inside a run of free spins is wanted by both). The first plug-in that takes
// the report of a spin sends it; a later taker of the same spin gets false and sends nothing, but
// still answers true to the machine so that the machine sends nothing either. A new spin (the
// app-wide preSpin) frees the report again.
class SpinReport {
public:
    SpinReport();
    SpinReport(const SpinReport&) = delete;
    SpinReport& operator=(const SpinReport&) = delete;

    // True for the first caller since the current spin started.
    bool take();
    bool taken() const { return taken_; }

private:
    bool taken_ = false;
    pf::core::ScopedConnection preSpin_;
};

}  // namespace velloran
