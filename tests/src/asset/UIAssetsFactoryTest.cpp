/*
 * Exercises the UI and dialog factories over the embedded bundles, from loading through slicing
 * registration to cleaning. makeLoaders sets the UI scale, creates the three app loaders and
 * advances the clock until they have reported completion through their signals. The tests then
 * create factories on those loaders, which also makes each factory the shared instance of its
 * kind. Slicing is registered on creation, while textures are drawn on request and redrawn when a
 * clean signal arrives.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "asset/AssetBundleLoaders.h"
#include "asset/ImageAsset.h"
#include "asset/Scale3Asset.h"
#include "asset/Scale9Asset.h"
#include "asset/UIAssets.h"
#include "common/SlotSignals.h"
#include "platform/display/Texture.h"
#include "platform/skel/Factory.h"
#include "tests/src/StageFixture.h"
#include "tests/src/asset/AssetTestSupport.h"
#include "theme/ThemeAssets.h"

namespace velloran::test {
namespace {

// The two factories over the app's embedded bundles, as the UI hub makes them.
class UIAssetsFactoryTest : public AssetLoaderTest<StageTest> {
protected:
    void makeLoaders(double uiScale = 1.5) {
        // The scale is global and has to be set before the loaders are created, as they take their
        // texture scale from it.
        SizeConfig::UI_SCALE_FACTOR = uiScale;
        loaders = AssetBundleLoaders::createAppLoaders(uiLoaded, themeLoaded, dialogsLoaded);
        // Listeners can still be added after creation because loading completes in a later frame.
        // The two frames passed below are enough for all three.
        uiLoaded.add([this] { loadedOrder.push_back("ui"); });
        themeLoaded.add([this] { loadedOrder.push_back("theme"); });
        dialogsLoaded.add([this] { loadedOrder.push_back("dialogs"); });
        passFrames(2);
    }

    void TearDown() override {
        // These loaders must go before the base class resets the services. The base's own clear()
        // acts on a different member of the same name.
        loaders.reset();
        AssetLoaderTest<StageTest>::TearDown();
    }

    pf::core::Signal<> uiLoaded;
    pf::core::Signal<> themeLoaded;
    pf::core::Signal<> dialogsLoaded;
    // Filled by the three listeners in order of completion, which lets a test check the sequence
    // and not only that all were loaded.
    std::vector<std::string> loadedOrder;
    // Hides the vector called loaders in the base fixture. Declared after the signals, so it is
    // destroyed before them.
    std::shared_ptr<AssetBundleLoaders> loaders;
};

TEST_F(UIAssetsFactoryTest, TheAppLoadersLoadTheThreeEmbeddedBundlesAtTheUiScale) {
    makeLoaders(1.5);
    EXPECT_EQ(loadedOrder, (std::vector<std::string>{"ui", "theme", "dialogs"}));
    EXPECT_DOUBLE_EQ(loaders->getUi()->getTextureScale(), 1.5);
    EXPECT_DOUBLE_EQ(loaders->getTheme()->getFactory(ThemeAssets::THEME_ASSET_NAME)->textureScale(), 1.5);
    // The app set has no buttons loader, so this getter gives an empty result.
    EXPECT_FALSE(loaders->getButtons());
}

TEST_F(UIAssetsFactoryTest, FactoriesRegisterTheirSlicingOnceAndBecomeTheInstance) {
    makeLoaders(1.5);
    // No instance exists until create is called, even though the bundles are already loaded.
    EXPECT_FALSE(UIAssetsFactory::getInstance());
    EXPECT_FALSE(DialogsAssetFactory::getInstance());
    int registered = 0;
    // Connected before the UI factory is created, since the signal is raised during creation.
    UpstartSignals::uiFactoryTexturesCreated.add([&] { ++registered; });
    auto ui = UIAssetsFactory::create(loaders->getUi(), UIAssets::ASSET_NAME);
    auto dialogs = DialogsAssetFactory::create(loaders->getDialogs(), DialogAssets::ASSET_NAME);
    EXPECT_EQ(UIAssetsFactory::getInstance(), ui);
    EXPECT_EQ(DialogsAssetFactory::getInstance(), dialogs);
    // Two factories were created but the signal came once, so the dialog factory doesn't raise it.
    EXPECT_EQ(registered, 1);
    EXPECT_TRUE(UpstartSignals::uiFactoryTexturesCreated.isDispatched());
    EXPECT_TRUE(log->has("DEBUG", "createTexturesData"));

    TextureCreator& creator = *ui->textureCreator();
    const auto* bottom = creator.scale9Data(UIAssets::BOTTOM_BAR);
    ASSERT_TRUE(bottom);
    // The stored grid is already scaled: x is 37 * 1.5 = 55.5 and the height 43 * 1.5 = 64.5.
    EXPECT_EQ(bottom->grid, (pf::display::Rectangle{37 * 1.5, 16 * 1.5, 27 * 1.5, 43 * 1.5}));
    EXPECT_TRUE(creator.hasScale3Data(UIAssets::FRAME_SHADOW));
    EXPECT_FALSE(creator.hasScale9Data(UIAssets::FRAME_SHADOW));
    EXPECT_FALSE(creator.hasScale9Data(UIAssets::COIN));
    EXPECT_FALSE(dialogs->textureCreator()->hasScale9Data(DialogAssets::COLLECT_FRAME));
    EXPECT_EQ(dialogs->textureCreator()->scale3Data(DialogAssets::PURCHASE_ITEM_POPULAR_ROW)->region1, 120);
    // The count must be read before the getScale3Asset request below, which draws a texture.
    EXPECT_EQ(creator.cachedTextures(), 0u) << "registration draws nothing";

    auto shadow = ui->getScale3Asset(UIAssets::FRAME_SHADOW, 500);
    EXPECT_DOUBLE_EQ(shadow->width(), 500) << "a horizontal set takes the size as its width";
    ui->clean();
    EXPECT_EQ(registered, 2);
    // clean raises the signal again but must leave the registered grid alone. Scaling it a second
    // time would turn 55.5 into 83.25.
    EXPECT_DOUBLE_EQ(creator.scale9Data(UIAssets::BOTTOM_BAR)->grid.x, 37 * 1.5) << "kept as it was";
}

TEST_F(UIAssetsFactoryTest, EachCleanSignalCleansOnlyItsFactory) {
    makeLoaders(1);
    auto ui = UIAssetsFactory::create(loaders->getUi(), UIAssets::ASSET_NAME);
    auto dialogs = DialogsAssetFactory::create(loaders->getDialogs(), DialogAssets::ASSET_NAME);
    auto popup = ui->getImageAsset(UIAssets::POPUP);
    auto coin = dialogs->getImageAsset(DialogAssets::COIN);
    // Keeping both textures referenced ensures that a redrawn one has a different address.
    const auto popupTexture = popup->vlTexture();
    const auto coinTexture = coin->vlTexture();
    std::vector<std::string> heard;
    SlotSignals::uiFactoryRecreatedTextures.add([&] { heard.push_back("ui"); });
    SlotSignals::dialogFactoryRecreatedTextures.add([&] { heard.push_back("dialogs"); });

    SlotSignals::cleanUITextures.dispatch();
    // The image keeps its identity and only its texture changes, while the dialog image must not
    // notice the UI signal.
    EXPECT_NE(popup->vlTexture(), popupTexture);
    EXPECT_EQ(coin->vlTexture(), coinTexture);
    SlotSignals::cleanDialogTextures.dispatch();
    EXPECT_NE(coin->vlTexture(), coinTexture);
    // One entry per signal in the order of dispatch shows that neither factory announced the
    // other's clean.
    EXPECT_EQ(heard, (std::vector<std::string>{"ui", "dialogs"}));
}

// The generated bundles hold every name of the three tables, each picture larger than its slicing.
TEST_F(UIAssetsFactoryTest, TheEmbeddedBundlesHoldEveryNamedPictureWithRoomForItsSlicing) {
    // At scale 1 the slicing sizes can be compared with the texture sizes in the pictures' own
    // units.
    makeLoaders(1);
    auto ui = UIAssetsFactory::create(loaders->getUi(), UIAssets::ASSET_NAME);
    auto dialogs = DialogsAssetFactory::create(loaders->getDialogs(), DialogAssets::ASSET_NAME);
    const auto uiNames = loaders->getUi()->getFactory(UIAssets::ASSET_NAME)->armatureNames();
    const auto themeNames = loaders->getTheme()->getFactory(ThemeAssets::THEME_ASSET_NAME)->armatureNames();
    const auto dialogNames = loaders->getDialogs()->getFactory(DialogAssets::ASSET_NAME)->armatureNames();
    // The counts catch a picture added to or lost from a generated bundle, which the loop over
    // existing names could not.
    EXPECT_EQ(uiNames.size(), 37u);
    EXPECT_EQ(themeNames.size(), 64u);
    EXPECT_EQ(dialogNames.size(), 20u);
    // The casts to the common base give both pairs the same type, which the braced list needs to
    // be iterated.
    for (const auto& [factory, names] : {std::pair{static_cast<AssetFactory*>(ui.get()), uiNames},
                                         std::pair{static_cast<AssetFactory*>(dialogs.get()), dialogNames}}) {
        TextureCreator& creator = *factory->textureCreator();
        for (const std::string& name : names) {
            // rfind with position 0 looks only at the start of the string, so this is a prefix
            // test.
            EXPECT_EQ(name.rfind("export/", 0), 0u) << name;
            // Names without a registration give a null pointer and skip the size check.
            if (const auto* nine = creator.scale9Data(name)) {
                const auto texture = creator.getTexture(name);
                // Strictly greater, because a grid that reached the right or bottom edge would
                // leave no room for the last column or row.
                EXPECT_GT(texture->width(), nine->grid.right()) << name;
                EXPECT_GT(texture->height(), nine->grid.bottom()) << name;
            }
            if (const auto* three = creator.scale3Data(name)) {
                // The first two regions must leave some width for the third.
                EXPECT_GT(creator.getTexture(name)->width(), three->region1 + three->region2) << name;
            }
        }
    }
    // No factory with slicing is built for the theme bundle here, so a sample of its names is
    // checked for presence.
    for (const char* name : {ThemeAssets::DIALOG_BASE, ThemeAssets::SPIN_BUTTON_UP, ThemeAssets::DIAMOND_OVER,
                             ThemeAssets::RATING_STAR_SELECTED}) {
        EXPECT_TRUE(loaders->getTheme()->getFactory(ThemeAssets::THEME_ASSET_NAME)->hasArmature(name))
            << name;
    }
}

}  // namespace
}  // namespace velloran::test
