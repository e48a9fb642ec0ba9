/*
 * Holds the style providers by kind, along with the one installed theme. Asking for a provider
 * through getStyleProviderForKind() creates it, while findStyleProvider() leaves the registry
 * unchanged.
 */
#include "platform/ui/StyleNameTheme.h"

namespace pf::ui {

namespace {
std::shared_ptr<StyleNameTheme>& installed() {
    static std::shared_ptr<StyleNameTheme> theme;
    return theme;
}
}  // namespace

StyleProvider& StyleNameTheme::getStyleProviderForKind(std::string_view kind) {
    // The map's transparent comparison looks up the view directly; a string is built only on
    // insertion.
    auto it = providers_.find(kind);
    if (it == providers_.end()) {
        it = providers_.emplace(std::string(kind), std::make_unique<StyleProvider>()).first;
    }
    return *it->second;
}

StyleProvider* StyleNameTheme::findStyleProvider(std::string_view kind) const {
    const auto it = providers_.find(kind);
    return it == providers_.end() ? nullptr : it->second.get();
}

StyleNameTheme* StyleNameTheme::current() {
    return installed().get();
}

void StyleNameTheme::setCurrent(std::shared_ptr<StyleNameTheme> theme) {
    installed() = std::move(theme);
}

}  // namespace pf::ui
