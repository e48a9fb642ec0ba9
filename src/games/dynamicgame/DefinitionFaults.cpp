/*
 * Gathers fault lines up to a cap while counting each one added, and hands them out as a list or
 * as one joined text.
 */
#include "games/dynamicgame/DefinitionFaults.h"

#include <utility>

namespace velloran {

void DefinitionFaults::add(std::string fault) {
    ++count_;
    if (faults_.size() < kMaxFaults) {
        faults_.push_back(std::move(fault));
    }
}

std::vector<std::string> DefinitionFaults::lines() const {
    std::vector<std::string> out = faults_;
    // With 103 faults added, 100 lines are kept and one more reads "and 3 faults more".
    if (count_ > faults_.size()) {
        out.push_back("and " + std::to_string(count_ - faults_.size()) + " faults more");
    }
    return out;
}

std::string DefinitionFaults::summary() const {
    std::string out;
    for (const std::string& line : lines()) {
        if (!out.empty()) {
            out += "; ";
        }
        out += line;
    }
    return out;
}

}  // namespace velloran
