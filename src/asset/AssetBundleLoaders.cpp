/*
 * Builds the three loaders for bundles that ship with the app, one embedded bundle apiece, and
 * starts them. Each loader reports through the signal its caller passed in, so those signals have
 * to outlive the loaders.
 */
#include "asset/AssetBundleLoaders.h"

#include "asset/AssetBundleLoader.h"
#include "asset/UIAssets.h"
#include "common/SizeConfig.h"
#include "theme/ThemeAssets.h"

namespace velloran {

namespace {

std::shared_ptr<AssetBundleLoader> embeddedLoader(const char* key, const EmbeddedAsset& data,
                                                  pf::core::Signal<>& loaded) {
    // The list holds a single bundle and no file map is passed, so these loaders carry no
    // file-backed pictures.
    std::vector<std::shared_ptr<AssetBundle>> bundles{std::make_shared<AssetBundle>(key, data)};
    return std::make_shared<AssetBundleLoader>(std::move(bundles), SizeConfig::UI_SCALE_FACTOR, loaded);
}

}  // namespace

std::shared_ptr<AssetBundleLoaders> AssetBundleLoaders::createAppLoaders(pf::core::Signal<>& uiLoaded,
                                                                         pf::core::Signal<>& themeLoaded,
                                                                         pf::core::Signal<>& dialogsLoaded) {
    auto loaders = std::make_shared<AssetBundleLoaders>();
    loaders->setUi(embeddedLoader(UIAssets::ASSET_NAME, UIAssets::UIAsset, uiLoaded));
    loaders->setTheme(embeddedLoader(ThemeAssets::THEME_ASSET_NAME, ThemeAssets::ThemeAsset, themeLoaded));
    loaders->setDialogs(embeddedLoader(DialogAssets::ASSET_NAME, DialogAssets::DialogAsset, dialogsLoaded));
    // Loading starts once all three are stored, so no setter runs while a load is under way.
    loaders->getUi()->loadAssets();
    loaders->getTheme()->loadAssets();
    loaders->getDialogs()->loadAssets();
    return loaders;
}

}  // namespace velloran
