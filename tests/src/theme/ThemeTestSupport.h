#pragma once

#include <memory>
#include <string>
#include <variant>

#include "asset/AssetBundleLoaders.h"
#include "asset/TextureCreator.h"
#include "common/SizeConfig.h"
#include "platform/display/RenderTexture.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Button.h"
#include "tests/src/StageFixture.h"
#include "tests/src/asset/AssetTestSupport.h"
#include "theme/ThemeAssets.h"
#include "theme/VelloranTheme.h"

namespace velloran::test {

// The app's theme set up over the embedded theme bundle, on a real offscreen stage, at a UI scale
// of the test's choosing.
class ThemeTest : public AssetLoaderTest<StageTest> {
protected:
    void SetUp() override { AssetLoaderTest<StageTest>::SetUp(); }

    void TearDown() override {
        VelloranTheme::resetForTests();
        holder.reset();
        AssetLoaderTest<StageTest>::TearDown();
    }

    // Sets the UI scale, loads the theme bundle at it and runs the theme's set-up.
    VelloranTheme& initTheme(double scale = 1) {
        SizeConfig::UI_SCALE_FACTOR = scale;
        SizeConfig::DIALOG_SCALE_FACTOR = scale;
        auto loaded = startLoader(
            {std::make_shared<AssetBundle>(ThemeAssets::THEME_ASSET_NAME, ThemeAssets::ThemeAsset, scale)},
            scale);
        holder = std::make_shared<AssetBundleLoaders>();
        holder->setTheme(loaded.loader);
        VelloranTheme& theme = VelloranTheme::getInstance();
        theme.init(*holder);
        return theme;
    }

    static VelloranTheme& theme() { return VelloranTheme::getInstance(); }

    // The kit value a picture of the theme bundle gives now, to compare with what a selector holds.
    static pf::ui::SkinValue plain(const std::string& picture) {
        return std::static_pointer_cast<pf::display::Texture>(
            theme().textureCreator()->getTexture(picture)->texture());
    }
    static pf::ui::SkinValue nine(const std::string& picture) {
        return theme().textureCreator()->getScale9Textures(picture)->textures;
    }
    static pf::ui::SkinValue three(const std::string& picture) {
        return theme().textureCreator()->getScale3Textures(picture)->textures;
    }

    // The skin value a styled button shows in a state.
    static std::optional<pf::ui::SkinValue> shown(const pf::ui::Button& button, pf::ui::ButtonState state,
                                                  bool selected = false) {
        if (!button.skinSelector()) return std::nullopt;
        return button.skinSelector()->valueFor(state, selected);
    }

    static void setActive(bool active) {
        if (active) {
            pf::runtime::Runtime::instance().notifyActivate();
        } else {
            pf::runtime::Runtime::instance().notifyDeactivate();
        }
    }

    std::shared_ptr<AssetBundleLoaders> holder;
};

}  // namespace velloran::test
