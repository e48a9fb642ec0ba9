#pragma once

#include <array>
#include <optional>

#include "platform/ui/UiTypes.h"

namespace pf::ui {

// A value per button state, for the unselected and the selected side, with two fallbacks: the
// default value for every state without its own, and the default selected value for the selected
// side. Lookup: unselected -> its state's value, else the default; selected -> its selected state's
// value, else the default selected value, else the default.
template <class T>
class StateValues {
public:
    void setDefaultValue(std::optional<T> value) { default_ = std::move(value); }
    const std::optional<T>& defaultValue() const { return default_; }
    void setDefaultSelectedValue(std::optional<T> value) { defaultSelected_ = std::move(value); }
    const std::optional<T>& defaultSelectedValue() const { return defaultSelected_; }
    void setValueForState(std::optional<T> value, ButtonState state, bool selected = false) {
        slot(state, selected) = std::move(value);
    }
    const std::optional<T>& valueForState(ButtonState state, bool selected = false) const {
        return selected ? selected_[index(state)] : unselected_[index(state)];
    }
    // The value shown in that state by the lookup above (nullopt when nothing applies).
    const std::optional<T>& resolve(ButtonState state, bool selected) const {
        if (selected) {
            if (selected_[index(state)]) return selected_[index(state)];
            if (defaultSelected_) return defaultSelected_;
            return default_;
        }
        if (unselected_[index(state)]) return unselected_[index(state)];
        return default_;
    }
    void clear() { *this = StateValues{}; }

private:
    static std::size_t index(ButtonState state) { return static_cast<std::size_t>(state); }
    std::optional<T>& slot(ButtonState state, bool selected) {
        return selected ? selected_[index(state)] : unselected_[index(state)];
    }
    std::optional<T> default_;
    std::optional<T> defaultSelected_;
    std::array<std::optional<T>, 4> unselected_{};
    std::array<std::optional<T>, 4> selected_{};
};

}  // namespace pf::ui
