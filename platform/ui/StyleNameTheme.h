#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/StyleProvider.h"

namespace pf::ui {

// The registry of style providers, one per control kind ("Button", "ToggleButton", "Label", ...;
// each control class names its kind, and subclasses keep their kind's). The app's theme fills it at
// start; controls find their provider through current() when they initialise. Without an installed
// theme controls keep their own defaults.
class StyleNameTheme {
public:
    StyleNameTheme() = default;
    virtual ~StyleNameTheme() = default;
    StyleNameTheme(const StyleNameTheme&) = delete;
    StyleNameTheme& operator=(const StyleNameTheme&) = delete;

    // Made on first request; lives as long as the theme.
    StyleProvider& getStyleProviderForKind(std::string_view kind);
    // Null when none was made for the kind.
    StyleProvider* findStyleProvider(std::string_view kind) const;

    // The theme the controls use; null until one is installed.
    static StyleNameTheme* current();
    static void setCurrent(std::shared_ptr<StyleNameTheme> theme);

private:
    std::map<std::string, std::unique_ptr<StyleProvider>, std::less<>> providers_;
};

}  // namespace pf::ui
