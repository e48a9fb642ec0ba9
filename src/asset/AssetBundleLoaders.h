#pragma once

#include <memory>

#include "platform/core/Signal.h"

namespace velloran {

class AssetBundleLoader;

// The app-wide bundle loaders, held by the shell: ui, theme and dialogs (made at start), the game
// icons (made by the game selector or a gift dialog, dropped when the icons are disposed), and
// buttons, which nothing fills.
class AssetBundleLoaders {
public:
    using LoaderPtr = std::shared_ptr<AssetBundleLoader>;

    // What the boot step that makes the loaders does: the ui, theme and dialogs loaders over the
    // embedded bundles at SizeConfig::UI_SCALE_FACTOR, completing with the given signals, started in
    // that order.
    static std::shared_ptr<AssetBundleLoaders> createAppLoaders(pf::core::Signal<>& uiLoaded,
                                                                pf::core::Signal<>& themeLoaded,
                                                                pf::core::Signal<>& dialogsLoaded);

    const LoaderPtr& getUi() const { return ui_; }
    void setUi(LoaderPtr loader) { ui_ = std::move(loader); }
    const LoaderPtr& getTheme() const { return theme_; }
    void setTheme(LoaderPtr loader) { theme_ = std::move(loader); }
    const LoaderPtr& getDialogs() const { return dialogs_; }
    void setDialogs(LoaderPtr loader) { dialogs_ = std::move(loader); }
    const LoaderPtr& getGameIcons() const { return gameIcons_; }
    void setGameIcons(LoaderPtr loader) { gameIcons_ = std::move(loader); }
    const LoaderPtr& getButtons() const { return buttons_; }
    void setButtons(LoaderPtr loader) { buttons_ = std::move(loader); }

private:
    LoaderPtr ui_;
    LoaderPtr theme_;
    LoaderPtr dialogs_;
    LoaderPtr gameIcons_;
    LoaderPtr buttons_;
};

}  // namespace velloran
