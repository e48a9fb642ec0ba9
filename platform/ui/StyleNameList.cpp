/*
 * Keeps distinct names in insertion order and dispatches onChange once the list has been altered.
 * Calls that would change nothing return early, so listeners do no needless work.
 */
#include "platform/ui/StyleNameList.h"

#include <algorithm>

namespace pf::ui {

void StyleNameList::add(const std::string& name) {
    // An empty name is ignored like a duplicate.
    if (name.empty() || contains(name)) return;
    names_.push_back(name);
    onChange.dispatch();
}

void StyleNameList::remove(const std::string& name) {
    const auto it = std::find(names_.begin(), names_.end(), name);
    if (it == names_.end()) return;
    names_.erase(it);
    onChange.dispatch();
}

bool StyleNameList::contains(const std::string& name) const {
    return std::find(names_.begin(), names_.end(), name) != names_.end();
}

void StyleNameList::clear() {
    if (names_.empty()) return;
    names_.clear();
    onChange.dispatch();
}

}  // namespace pf::ui
