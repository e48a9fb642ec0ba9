// The embedded catalogues of the three hand-built titles, walked as their views will ask for
// them: every bundle parses from the resource folder under its key, every picture builds from it
// with the states its views play and the child layer they play it through, and every sound file
// of the title's sound player decodes.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "asset/Asset.h"
#include "asset/AssetBundle.h"
#include "asset/AssetBundleLoader.h"
#include "asset/EmbeddedAsset.h"
#include "games/greyjasper/Assets.h"
#include "games/handbuilt/AssetCatalogue.h"
#include "games/noblehues/Assets.h"
#include "games/violetgarnets/Assets.h"
#include "platform/skel/Armature.h"
#include "platform/skel/Slot.h"
#include "platform/sound/Sound.h"
#include "tests/src/StageFixture.h"
#include "tests/src/asset/AssetTestSupport.h"

namespace velloran::test {
namespace {

struct Title {
    const char* name;
    const AssetCatalogue& (*catalogue)();
    std::size_t bundles;
    std::size_t sounds;
};

class HandBuiltCatalogueTest : public AssetLoaderTest<StageTest>,
                               public ::testing::WithParamInterface<Title> {};

TEST_P(HandBuiltCatalogueTest, EveryBundlePictureStateSlotAndSoundLoadsFromTheEmbeddedResources) {
    const Title& title = GetParam();
    const AssetCatalogue& catalogue = title.catalogue();
    EXPECT_EQ(catalogue.bundles.size(), title.bundles);
    EXPECT_EQ(catalogue.sounds.size(), title.sounds);
    std::size_t pictures = 0;
    for (const CatalogueBundle& bundle : catalogue.bundles) {
        SCOPED_TRACE(bundle.name);
        // Each key's value is its own name, and each loader holds its own bundle under it.
        auto loaded =
            startLoader({std::make_shared<AssetBundle>(bundle.name, EmbeddedAsset(bundle.data))}, 1);
        EXPECT_EQ(*loaded.completions, 1);
        ASSERT_NE(loaded.loader->getFactory(bundle.name), nullptr);
        for (const CataloguePicture& picture : bundle.pictures) {
            SCOPED_TRACE(picture.name);
            auto asset = loaded.loader->createAsset(picture.name, bundle.name, nullptr, false, true);
            ASSERT_NE(asset, nullptr);
            auto armature = asset->getArmature();
            ASSERT_NE(armature, nullptr);
            for (const std::string& state : picture.states) {
                EXPECT_TRUE(armature->animation().hasAnimation(state)) << state;
            }
            if (!picture.childLayer.empty()) {
                auto slot = armature->getSlot(picture.childLayer);
                ASSERT_NE(slot, nullptr);
                auto layer = slot->childArmature();
                ASSERT_NE(layer, nullptr);
                EXPECT_TRUE(layer->animation().hasAnimation("play"));
            }
            asset->destroy();
            ++pictures;
        }
        loaded.loader->destroy();
    }
    EXPECT_GT(pictures, catalogue.bundles.size());
    for (const CatalogueSound& sound : catalogue.sounds) {
        SCOPED_TRACE(sound.name);
        auto bytes = EmbeddedAsset(sound.file).bytes();
        ASSERT_TRUE(bytes) << bytes.error();
        auto decoded = pf::sound::Sound::fromBytes(std::string_view(*bytes));
        ASSERT_TRUE(decoded) << decoded.error();
        EXPECT_GT((*decoded)->length(), 0);
    }
    EXPECT_TRUE(errors->reports.empty());
}

INSTANTIATE_TEST_SUITE_P(Titles, HandBuiltCatalogueTest,
                         ::testing::Values(Title{"VioletGarnets", &violetgarnets::Assets::catalogue, 5, 10},
                                           Title{"NobleHues", &noblehues::Assets::catalogue, 5, 7},
                                           Title{"GreyJasper", &greyjasper::Assets::catalogue, 4, 11}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace velloran::test
