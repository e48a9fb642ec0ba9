#pragma once

#include <functional>
#include <map>
#include <string>

namespace pf::ui {

class Control;

using StyleFunction = std::function<void(Control&)>;

// The styling of one control kind: a default function and functions by style name. A control whose
// style-name list holds registered names gets each of their functions, in the order of its list,
// and not the default; a control with no registered name gets the default. Functions only set
// properties, so whatever none of them sets stays at the control's own default.
class StyleProvider {
public:
    void setDefaultStyleFunction(StyleFunction fn) { default_ = std::move(fn); }
    const StyleFunction& defaultStyleFunction() const { return default_; }
    // A later registration under the same name replaces the earlier one.
    void setFunctionForStyleName(const std::string& name, StyleFunction fn);
    // Null when nothing is registered under the name.
    const StyleFunction* getFunctionForStyleName(const std::string& name) const;
    void clearStyleFunctionForStyleName(const std::string& name) { named_.erase(name); }
    bool hasStyleName(const std::string& name) const { return named_.count(name) != 0; }

    // Runs the functions that apply to the control, as described above.
    void applyStyles(Control& control) const;

private:
    StyleFunction default_;
    std::map<std::string, StyleFunction> named_;
};

// Wraps a function of a concrete control type for a provider; it does nothing when handed a control
// of another type.
template <class T>
StyleFunction styleFunction(std::function<void(T&)> fn) {
    return [fn = std::move(fn)](Control& control) {
        if (auto* typed = dynamic_cast<T*>(&control)) fn(*typed);
    };
}

}  // namespace pf::ui
