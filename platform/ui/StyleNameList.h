#pragma once

#include <string>
#include <vector>

#include "platform/core/Signal.h"

namespace pf::ui {

// The ordered style names of one control. The theme styles the control by the functions registered
// for these names, in this order. A name is held once; adding it again does nothing.
class StyleNameList {
public:
    void add(const std::string& name);
    // Does nothing when the name is not held.
    void remove(const std::string& name);
    bool contains(const std::string& name) const;
    void clear();
    const std::vector<std::string>& names() const { return names_; }
    bool empty() const { return names_.empty(); }

    // After every change that took effect.
    pf::core::Signal<> onChange;

private:
    std::vector<std::string> names_;
};

}  // namespace pf::ui
