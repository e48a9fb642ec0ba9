/*
 * Checks how bundles and icon pictures become factories, textures and assets that can be built by
 * name. Bundles are parsed over frames, so most tests start a loader, let frames pass and only
 * then look at the result. An override bundle sits on top of a main bundle and answers for the
 * names it has until it is cleared or replaced. The stage fixture supplies a real graphics
 * context, because the textures and their recreation depend on one. The last tests need no stage:
 * they cover icon paths and the size limits applied to picture headers.
 */
#include <cmath>
#include <filesystem>

#include <gtest/gtest.h>

#include "asset/Asset.h"
#include "asset/FileAsset.h"
#include "asset/GameIconAssets.h"
#include "asset/GameSymbol.h"
#include "asset/OverrideBundleFactory.h"
#include "asset/PictureDecoder.h"
#include "asset/UIAssets.h"
#include "common/GameData.h"
#include "error/ErrorIds.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/Texture.h"
#include "platform/skel/Armature.h"
#include "platform/skel/Factory.h"
#include "tests/src/StageFixture.h"
#include "tests/src/asset/AssetTestSupport.h"

namespace velloran::test {
namespace {

using LoaderTest = AssetLoaderTest<StageTest>;

// The first two scales are inputs, the loader's own and the one the bundle declares; the third is
// the scale expected of the factory.
struct ScaleCase {
    double loaderScale;
    double bundleScale;
    double factoryScale;
};

class TextureScaleRule : public LoaderTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(TextureScaleRule, FactoriesParseAtTheCappedScaleWhileTheLoaderKeepsItsOwn) {
    const ScaleCase c = GetParam();
    Loaded loaded = startLoader({testBundle("assettest.vlb", kTestBundle, c.bundleScale)}, c.loaderScale);
    // Stops the test if parsing has not completed, since the factory is dereferenced on the next
    // line.
    ASSERT_EQ(*loaded.completions, 1);
    EXPECT_DOUBLE_EQ(loaded.loader->getFactory(kTestBundle)->textureScale(), c.factoryScale);
    EXPECT_DOUBLE_EQ(loaded.loader->getTextureScale(), c.loaderScale);
    // The final true asks for scaling, so the sprite takes the loader's scale while its texture
    // scale stays that of the factory. With a loader scale of 2.5 these are 2.5 and 2.
    auto scaled = loaded.loader->createAsset("export/red", kTestBundle, nullptr, true);
    EXPECT_DOUBLE_EQ(scaled->sprite()->scale(), c.loaderScale) << "assets scale by the loader's own scale";
    EXPECT_DOUBLE_EQ(scaled->getTextureScale(), c.factoryScale);
}

// The rows fit the product of the two scales, capped at 2: 1.5 times 2 is 3 and is cut to 2, while
// 0.5 times 1 stays at 0.5.
INSTANTIATE_TEST_SUITE_P(Scales, TextureScaleRule,
                         ::testing::Values(ScaleCase{1.5, 1, 1.5}, ScaleCase{2.5, 1, 2}, ScaleCase{1.5, 2, 2},
                                           ScaleCase{0.5, 1, 0.5}));

TEST_F(LoaderTest, AssetsAreBuiltByNameAndPlacedAtWholeUnits) {
    Loaded loaded = startLoader({testBundle()}, 1);
    auto parent = pf::display::Sprite::create();
    auto asset = loaded.loader->createAsset("export/green", kTestBundle, parent);
    ASSERT_TRUE(asset->sprite());
    // The fractions are dropped, so (10.7, 3.2) lands at (10, 3).
    asset->add(10.7, 3.2);
    EXPECT_EQ(asset->sprite()->x(), 10);
    EXPECT_EQ(asset->sprite()->y(), 3);
    EXPECT_EQ(asset->sprite()->parent(), parent.get());
    asset->remove();
    EXPECT_EQ(parent->numChildren(), 0);

    // With the last flag set, an unknown name gives an asset without sprite or armature, and
    // scaling or adding it is accepted and changes nothing.
    auto empty = loaded.loader->createAsset("export/none", kTestBundle, parent, true, true);
    EXPECT_FALSE(empty->sprite());
    EXPECT_FALSE(empty->getArmature());
    // NaN is not equal even to itself, so it needs isnan in place of an equality check.
    EXPECT_TRUE(std::isnan(empty->getTextureScale()));
    empty->scale(2);
    empty->add(1, 1);
    EXPECT_EQ(parent->numChildren(), 0) << "an empty asset adds nothing";

    EXPECT_FALSE(loaded.loader->getFactory("NO_SUCH_BUNDLE"));
    EXPECT_FALSE(loaded.loader->getFactoryWithAsset("NO_SUCH_BUNDLE", "export/red"));
    asset->destroy();
    empty->destroy();
}

TEST_F(LoaderTest, AnOverrideBundleReplacesItsLowerCasedNamesUntilCleared) {
    Loaded loaded = startLoader({testBundle()}, 1);
    AssetBundleLoader& loader = *loaded.loader;
    // Kept so that later checks can compare factories by identity.
    const auto main = loader.getFactory(kTestBundle);
    int callbacks = 0;
    loader.addOverrideBundle(testBundle("assetoverride.vlb"), [&] { ++callbacks; });
    EXPECT_EQ(loader.getFactoryWithAsset(kTestBundle, "export/red"), main)
        << "the main bundle while it parses";
    passFrames(2);
    ASSERT_EQ(callbacks, 1);
    // The loader was given one bundle, so index 0 is the entry the override attaches to. The word
    // override is reserved only after a member function declaration, so it can name a variable
    // here.
    const auto override = loader.assets()[0]->getOverrideFactory();
    ASSERT_TRUE(override);
    EXPECT_TRUE(override->hasAsset("export/red")) << "Export/Red is lower-cased";
    EXPECT_TRUE(override->hasAsset("export/extra"));
    EXPECT_FALSE(override->hasAsset("EXPORT/EXTRA"));
    EXPECT_EQ(loader.getFactoryWithAsset(kTestBundle, "export/red"), override);
    EXPECT_EQ(loader.getFactoryWithAsset(kTestBundle, "export/green"), main)
        << "names it lacks stay with the main";
    // This name exists only in the override, so a sprite here proves that the override built it.
    EXPECT_TRUE(loader.createAsset("export/extra", kTestBundle)->sprite());
    // Comparing the addresses of the armature data tells which factory built the object, even
    // though both have an armature of this name.
    EXPECT_EQ(&loader.createGameSymbol("export/red", kTestBundle)->getArmature()->data(),
              main->getArmatureData("export/red").get())
        << "game symbols come from the main factory";
    EXPECT_EQ(&loader.createAsset("export/red", kTestBundle)->getArmature()->data(),
              override->getArmatureData("export/red").get());
    // Installing an override also leaves a pack in storage, named after the bundle key with a
    // prefix.
    EXPECT_TRUE(FileUtil::getInstance()->exists(std::string("override") + kTestBundle + ".pack"));

    loader.clearOverride(kTestBundle);
    // Clearing disposes the factory outright; the reference held by this test does not keep its
    // textures alive.
    EXPECT_TRUE(override->disposed());
    EXPECT_EQ(loader.getFactoryWithAsset(kTestBundle, "export/red"), main);
    // The name is unknown again, and the last flag turns that into an empty asset.
    EXPECT_FALSE(loader.createAsset("export/extra", kTestBundle, nullptr, false, true)->sprite());

    // The key matches no bundle of the loader, so the callback does not run and the count stays at
    // 1.
    loader.addOverrideBundle(testBundle("assetoverride.vlb", "OTHER_BUNDLE"), [&] { ++callbacks; });
    passFrames(2);
    EXPECT_EQ(callbacks, 1) << "an override of a key the loader lacks does nothing";
}

TEST_F(LoaderTest, AnOverrideInstalledOverAnotherDisposesTheOneItReplaces) {
    Loaded loaded = startLoader({testBundle()}, 1);
    AssetBundleLoader& loader = *loaded.loader;
    loader.addOverrideBundle(testBundle("assetoverride.vlb"), [] {});
    passFrames(2);
    const auto first = loader.assets()[0]->getOverrideFactory();
    ASSERT_TRUE(first);
    loader.addOverrideBundle(testBundle("assetoverride.vlb"), [] {});  // no clearOverride between
    passFrames(2);
    const auto second = loader.assets()[0]->getOverrideFactory();
    ASSERT_TRUE(second);
    // The first override is still referenced here, so its address cannot have been reused and a
    // different pointer really means a different factory.
    EXPECT_NE(second, first);
    // The text describes what would be wrong if this failed: textures left behind by an override
    // nobody uses any more.
    EXPECT_TRUE(first->disposed()) << "the replaced override keeps its textures";
    EXPECT_FALSE(second->disposed());
    EXPECT_EQ(loader.getFactoryWithAsset(kTestBundle, "export/red"), second);
}

TEST_F(LoaderTest, IconsComeFromStoredCopiesAndAnUndecodableOneCountsAsAFailedDownload) {
    const std::filesystem::path icons = std::filesystem::path(VELLORAN_CONTENT_DIR) / "game_icons";
    // The pictures are stored before the loader starts, under the paths the icon map gives to
    // preloaded games, so they are found without a download.
    ASSERT_TRUE(FileUtil::getInstance()->saveBinaryFileAtLocation("game_icons/prism_thumb.jpg",
                                                                  readBytes(icons / "prism_thumb.jpg")));
    ASSERT_TRUE(FileUtil::getInstance()->saveBinaryFileAtLocation("game_icons/ember_rush_thumb.jpg",
                                                                  readBytes(icons / "ember_rush_thumb.jpg")));
    ASSERT_TRUE(
        FileUtil::getInstance()->saveBinaryFileAtLocation("game_icons/broken_thumb.jpg", "not a picture"));
    auto files = StringFileAssetDataMapFactory::createIconAssetDataMap(
        {std::make_shared<GameData>("prism", "preloaded", "1.0", "1.0"),
         std::make_shared<GameData>("broken", "preloaded", "1.0", "1.0"),
         std::make_shared<GameData>("ember_rush", "preloaded", "1.0", "1.0")});
    // The final 0 lets no frames pass, so the test can watch the completion count go from 0 to 1.
    Loaded loaded = startLoader(
        {std::make_shared<AssetBundle>(GameIconAssets::GAME_ICON_ASSET_NAME, GameIconAssets::GameIconAsset)},
        1.5, files, 0);
    EXPECT_EQ(*loaded.completions, 0) << "the bundle is still parsing";
    passFrames(2);
    EXPECT_EQ(*loaded.completions, 1);
    EXPECT_EQ(loaded.loader->totalSize(), 3);
    // The broken picture is counted too; otherwise the counter would stop at 2 of 3.
    EXPECT_EQ(loaded.loader->assetsLoadedCounter(), 3);
    // Checked with an assertion because the lines below index the first report.
    ASSERT_EQ(errors->reports.size(), 1u);
    EXPECT_EQ(errors->reports[0].errorId, ErrorIds::DOWNLOAD_ERROR);
    EXPECT_FALSE(errors->reports[0].fatal);
    EXPECT_FALSE(errors->reports[0].retry);
    EXPECT_EQ(errors->reports[0].requestStatus, -1);
    // With the bad copy gone, a later load does not find the same undecodable bytes again.
    EXPECT_FALSE(FileUtil::getInstance()->exists("game_icons/broken_thumb.jpg"))
        << "its stored copy is removed";

    auto icon =
        loaded.loader->createAssetInterface("EXPORT/GAME_ICONS/prism", GameIconAssets::GAME_ICON_ASSET_NAME);
    ASSERT_TRUE(std::dynamic_pointer_cast<FileAsset>(icon));
    EXPECT_DOUBLE_EQ(icon->getTextureScale(), 1.5);
    EXPECT_FALSE(icon->getArmature());
    EXPECT_DOUBLE_EQ(loaded.loader->createAssetInterface("EXPORT/GAME_ICONS/prism", "")->getTextureScale(),
                     1);
    EXPECT_FALSE(loaded.loader->createAssetInterface("EXPORT/GAME_ICONS/broken",
                                                     GameIconAssets::GAME_ICON_ASSET_NAME));
    // This name is not in the icon map, so it is looked up in the bundle and comes back with an
    // armature.
    auto badge = loaded.loader->createAssetInterface(GameIconAssets::DOWNLOAD_ICON,
                                                     GameIconAssets::GAME_ICON_ASSET_NAME);
    ASSERT_TRUE(badge);
    EXPECT_TRUE(badge->getArmature()) << "other names are armatures of the bundle";

    // The texture belongs to the file entry: destroying the asset leaves it for the next one.
    const auto texture = files->get("EXPORT/GAME_ICONS/prism")->texture();
    // Destroying one asset must leave the texture alone, since other assets for the same icon
    // share it; it is disposed when the loader is destroyed.
    icon->destroy();
    EXPECT_FALSE(texture->disposed());
    loaded.loader->destroy();
    EXPECT_TRUE(texture->disposed());
}

TEST_F(LoaderTest, AfterALostGraphicsContextFactoriesAndIconsAreMadeAgain) {
    const std::filesystem::path icons = std::filesystem::path(VELLORAN_CONTENT_DIR) / "game_icons";
    ASSERT_TRUE(FileUtil::getInstance()->saveBinaryFileAtLocation("game_icons/prism_thumb.jpg",
                                                                  readBytes(icons / "prism_thumb.jpg")));
    auto files = StringFileAssetDataMapFactory::createIconAssetDataMap(
        {std::make_shared<GameData>("prism", "preloaded", "1.0", "1.0")});
    Loaded loaded = startLoader({testBundle()}, 1, files);
    loaded.loader->addOverrideBundle(testBundle("assetoverride.vlb"), [] {});
    passFrames(2);
    // These handles keep the old objects alive past the context change, so the pointer comparisons
    // below cannot be fooled by a reused address.
    const auto main = loaded.loader->getFactory(kTestBundle);
    const auto override = loaded.loader->assets()[0]->getOverrideFactory();
    auto icon = loaded.loader->createAssetInterface("EXPORT/GAME_ICONS/prism", "");
    auto image = std::dynamic_pointer_cast<pf::display::Image>(icon->sprite()->getChildAt(0));
    const auto lost = image->texture();

    // No frames pass after this call, so factories, override and icon must all be remade by the
    // time it returns. The image on show stays the same object and only has its texture replaced.
    stage->recreateContext(gl->renderer());
    EXPECT_TRUE(main->disposed());
    EXPECT_NE(loaded.loader->getFactory(kTestBundle), main);
    EXPECT_TRUE(loaded.loader->getFactory(kTestBundle)->hasArmature("export/red"));
    EXPECT_TRUE(loaded.loader->assets()[0]->getOverrideFactory()->hasAsset("export/extra"));
    EXPECT_NE(loaded.loader->assets()[0]->getOverrideFactory(), override);
    EXPECT_NE(image->texture(), lost) << "the shown icon takes the picture decoded again";
    EXPECT_TRUE(lost->disposed());
    EXPECT_EQ(*loaded.completions, 1) << "making them again is no second completion";
}

// A preloaded game has its icon in the shared icon folder, while a downloadable one has it in a
// folder made from its name and version: gems at 2.1 gives games/gems/2.1/icon.jpg.
TEST(IconAssetDataMap, IconPathsFollowTheKindOfGame) {
    auto map = StringFileAssetDataMapFactory::createIconAssetDataMap(
        {std::make_shared<GameData>("classic", "preloaded", "1.0", "1.0"),
         std::make_shared<GameData>("gems", "downloadable", "2.1", std::nullopt)});
    ASSERT_EQ(map->size(), 2);
    EXPECT_EQ(map->keys()[0], "EXPORT/GAME_ICONS/classic");
    EXPECT_EQ(map->get("EXPORT/GAME_ICONS/classic")->path(), "game_icons/classic_thumb.jpg");
    EXPECT_TRUE(map->get("EXPORT/GAME_ICONS/classic")->currentVersionLoaded());
    EXPECT_EQ(map->get("EXPORT/GAME_ICONS/gems")->path(), "games/gems/2.1/icon.jpg");
    EXPECT_FALSE(map->get("EXPORT/GAME_ICONS/gems")->currentVersionLoaded());
    EXPECT_FALSE(map->containsKey("EXPORT/GAME_ICONS/other"));
}

struct HeaderCase {
    const char* name;
    std::string bytes;
    bool decodes;
};

// Builds only the start of a PNG, up to the end of the header fields, which is enough to announce
// a size without any pixel data.
std::string pngHeader(uint32_t width, uint32_t height) {
    // The length is given because the text contains zero bytes, at which a plain C string would
    // end.
    std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (uint32_t v : {width, height}) {
        // Writes the highest byte first, as PNG requires: 4096 becomes 00 00 10 00.
        for (int shift = 24; shift >= 0; shift -= 8) {
            bytes.push_back(static_cast<char>((v >> shift) & 0xFF));
        }
    }
    return bytes + std::string("\x08\x06\0\0\0", 5);
}

std::string jpegHeader(uint16_t width, uint16_t height) {
    std::string bytes("\xFF\xD8\xFF\xE0\x00\x04\x00\x00\xFF\xC0\x00\x11\x08", 13);
    // In a JPEG frame header the height comes before the width, each with its high byte first: 200
    // by 150 becomes 00 96 00 C8.
    bytes += {static_cast<char>(height >> 8), static_cast<char>(height & 0xFF), static_cast<char>(width >> 8),
              static_cast<char>(width & 0xFF)};
    return bytes;
}

TEST(PictureDecoderLimits, PicturesOverTheLimitAreRefusedBeforeDecoding) {
    // A side of 4096 is read from the header alone; the case of 4097 below is one past it.
    EXPECT_EQ(PictureDecoder::announcedSize(pngHeader(4096, 4096))->width, 4096);
    EXPECT_EQ(PictureDecoder::announcedSize(jpegHeader(200, 150))->height, 150);
    // The cases exceed the limit by width, by pixel count and by height, and then give input that
    // is no picture at all. 60000 by 60000 is 3.6 billion pixels, more than a signed 32-bit
    // integer can hold.
    for (const HeaderCase& c : {HeaderCase{"png too wide", pngHeader(4097, 10), false},
                                HeaderCase{"png too many pixels", pngHeader(60000, 60000), false},
                                HeaderCase{"jpeg too tall", jpegHeader(100, 5000), false},
                                HeaderCase{"empty", "", false}, HeaderCase{"text", "hello world", false}}) {
        EXPECT_FALSE(PictureDecoder::decode(c.bytes)) << c.name;
    }
}

}  // namespace
}  // namespace velloran::test
