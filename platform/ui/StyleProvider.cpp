/*
 * Keeps style functions in a map by name and, for a control, runs those matching its style names
 * or else the default.
 */
#include "platform/ui/StyleProvider.h"

#include "platform/ui/Control.h"

namespace pf::ui {

void StyleProvider::setFunctionForStyleName(const std::string& name, StyleFunction fn) {
    named_[name] = std::move(fn);
}

const StyleFunction* StyleProvider::getFunctionForStyleName(const std::string& name) const {
    const auto it = named_.find(name);
    return it == named_.end() ? nullptr : &it->second;
}

void StyleProvider::applyStyles(Control& control) const {
    // Copied: a style function may change the list (a picker renaming its button, say).
    const std::vector<std::string> names = control.styleNameList().names();
    bool named = false;
    for (const auto& name : names) {
        if (const StyleFunction* fn = getFunctionForStyleName(name)) {
            // An empty function registered under a name still counts as a match: nothing runs for
            // it, and the default is skipped too.
            named = true;
            if (*fn) (*fn)(control);
        }
    }
    if (!named && default_) default_(control);
}

}  // namespace pf::ui
