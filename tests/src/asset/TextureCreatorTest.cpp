/*
 * Checks how textures are drawn from armatures, shared by name, sliced, released and drawn anew.
 * makeFactory starts a loader over the test bundle, builds a factory on it and registers slicing
 * before any image is requested. Images then take their textures from the factory's texture
 * creator, and tests compare texture pointers or read pixels from a rendered frame. Cleaning the
 * creator, or losing the graphics context, must replace the textures while images keep their place
 * and size.
 */
#include <gtest/gtest.h>

#include "asset/AssetFactory.h"
#include "asset/ImageAsset.h"
#include "asset/Scale3Asset.h"
#include "asset/Scale9Asset.h"
#include "asset/ScaledRectangle.h"
#include "asset/TiledAsset.h"
#include "common/SlotSignals.h"
#include "platform/display/RenderTexture.h"
#include "platform/display/Texture.h"
#include "tests/src/StageFixture.h"
#include "tests/src/asset/AssetTestSupport.h"

namespace velloran::test {
namespace {

// A factory over the test bundle ("export/red", "export/green" 40 x 20, "export/nine" 30 x 30
// with a yellow middle, "export/scaled" 100.7 x 40.2), on a real stage.
class TextureCacheTest : public AssetLoaderTest<StageTest> {
protected:
    void SetUp() override {
        AssetLoaderTest<StageTest>::SetUp();
        if (IsSkipped()) {
            return;
        }
        // One stage point per pixel, so that textures have whole sizes and pixels are easy to find.
        stage->setStageSize(OffscreenGl::kWidth, OffscreenGl::kHeight);
        pf::display::setContentScaleFactor(1);
    }

    // Looks into the pixels of the rendered frame, so frame() has to run after a change to the
    // stage before this gives the new colours.
    Rgba at(int x, int y) const { return test::pixelAt(pixels, OffscreenGl::kWidth, x, y); }

    // A red image, a stretched nine-slice (blue edges, yellow middle), a stretched three-slice and a
    // tiled image, all on the stage.
    void showAll() {
        // The red image is 40 x 20 at (10, 10) and the nine-slice 80 x 50 at (10, 40). On the
        // right stand the three-slice, 70 wide, and the tiled image, 60 x 40 at (110, 60). None
        // overlap, so each probe in expectAllDrawn hits one image.
        plain = show(factory->getImageAsset("export/red"), 10, 10);
        nine = show(factory->getScale9Asset("export/nine", 80, 50), 10, 40);
        three = show(factory->getScale3Asset("export/green", 70), 110, 10);
        tiled = show(factory->getTiledAsset("export/green"), 110, 60);
        tiled->setSize(60, 40);
    }
    void expectAllDrawn() {
        frame();
        // The probes sit well inside solid areas: (30, 20) is the centre of the red image and (50,
        // 65) the centre of the nine-slice. (12, 42) lies 2 pixels into its 10 pixel blue corner.
        EXPECT_TRUE(at(30, 20).near(rgb(0xFF0000))) << at(30, 20);
        EXPECT_TRUE(at(50, 65).near(rgb(0xFFFF00))) << "the stretched middle " << at(50, 65);
        EXPECT_TRUE(at(12, 42).near(rgb(0x0000FF))) << "a corner " << at(12, 42);
        EXPECT_TRUE(at(145, 20).near(rgb(0x00FF00))) << at(145, 20);
        // This point is (50, 30) inside the tiled image, beyond the first 40 x 20 tile in both
        // directions, so it is green only if the picture repeats.
        EXPECT_TRUE(at(160, 90).near(rgb(0x00FF00))) << at(160, 90);
    }

    // Call this before using creator or factory. The loader's scale also goes into the nine-slice
    // grid, because a ScaledRectangle carries its own scale.
    void makeFactory(double loaderScale = 1) {
        loaded = startLoader({testBundle()}, loaderScale);
        factory = AssetFactory::create(loaded.loader, kTestBundle);
        // A plain pointer, usable while the factory member keeps its creator alive.
        creator = factory->textureCreator().get();
        creator->createScale9TexturesData("export/nine", ScaledRectangle(10, 10, 10, 10, loaderScale));
        // The regions are 10 and 20 wide, which leaves 10 of the picture's 40 for the last one.
        creator->createScale3TexturesData("export/green", 10, 20);
        // A new counter for each factory, shared with the listener on the creator's signal.
        recreations = std::make_shared<int>(0);
        creator->recreateTexture.add([count = recreations] { ++*count; });
    }

    // Returns the image with its concrete type, so callers can keep using members such as setSize
    // after it joins the stage.
    template <class T>
    std::shared_ptr<T> show(std::shared_ptr<T> image, double x, double y) {
        image->setPosition(x, y);
        stage->addChild(image);
        return image;
    }

    Loaded loaded;
    std::shared_ptr<AssetFactory> factory;
    TextureCreator* creator = nullptr;
    std::shared_ptr<int> recreations;
    std::shared_ptr<ImageAsset> plain;
    std::shared_ptr<Scale9Asset> nine;
    std::shared_ptr<Scale3Asset> three;
    std::shared_ptr<TiledAsset> tiled;
};

TEST_F(TextureCacheTest, ImagesOfOneNameShareOneTextureDrawnOnce) {
    // At scale 2 the 40 x 20 picture becomes an 80 x 40 texture, which the size checks below
    // expect.
    makeFactory(2);
    auto first = factory->getImageAsset("export/red");
    auto second = factory->getImageAsset("export/red");
    ASSERT_TRUE(first->vlTexture());
    EXPECT_EQ(first->vlTexture(), second->vlTexture());
    // Two requests leave a single entry, so the second image reused the first one's texture.
    EXPECT_EQ(creator->textureData().size(), 1u);
    EXPECT_EQ(first->vlTexture()->width(), 80) << "drawn at the loader's texture scale";
    EXPECT_EQ(first->vlTexture()->height(), 40);
    auto nine = factory->getScale9Asset("export/red");
    EXPECT_FALSE(nine->textureSet()) << "never registered for nine-slice slicing";
    EXPECT_EQ(creator->getScale9Textures("export/nine")->texture, creator->getTexture("export/nine"))
        << "the slice set stands on the plain texture of its name";
}

// The armature measures 100.7 x 40.2 and the texture 100 x 40. Rounding to the nearest pixel would
// make it 101 wide.
TEST_F(TextureCacheTest, AnArmatureOfFractionalSizeGivesATextureWithTheFractionsCut) {
    makeFactory(1);
    auto texture = creator->getTexture("export/scaled");
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width(), 100);
    EXPECT_EQ(texture->height(), 40);
    EXPECT_FALSE(creator->getTexture("export/none")) << "a name the bundle lacks gives no texture";
}

TEST_F(TextureCacheTest, SlicingIsScaledOnceAndTheFirstRegistrationWins) {
    makeFactory(1.5);
    // The rectangle applies its own scale once: 15 * 1.5 is 22.5 and 10 * 1.5 is 15. The creator
    // must not scale it a second time.
    const ScaledRectangle grid(15, 15, 10, 10, 1.5);
    EXPECT_EQ(pf::display::Rectangle(grid), (pf::display::Rectangle{22.5, 22.5, 15, 15}));
    creator->createScale9TexturesData("export/red", grid);
    // A second registration under the same name is ignored, so the grid checked next is still the
    // first one.
    creator->createScale9TexturesData("export/red", ScaledRectangle(1, 1, 1, 1));
    EXPECT_EQ(creator->getScale9Textures("export/red")->textures->grid(), grid) << "passed on unchanged";
    // Three-slice sizes are passed unscaled and the creator applies the loader's 1.5: 8 becomes 12
    // and 40 becomes 60.
    creator->createScale3TexturesData("export/scaled", 8, 40);
    const auto three = creator->getScale3Textures("export/scaled")->textures;
    EXPECT_DOUBLE_EQ(three->firstRegionSize(), 12);
    EXPECT_DOUBLE_EQ(three->secondRegionSize(), 60);
    // The name is registered for nine-slice use only, and the two kinds of registration are kept
    // apart.
    EXPECT_FALSE(creator->getScale3Textures("export/red"));
}

TEST_F(TextureCacheTest, AThreeSliceSizeSetsTheWidthOfAHorizontalSetAndTheHeightOfAVerticalOne) {
    makeFactory(1);
    // The last argument, false, makes the set vertical, so the size of 90 requested below lands on
    // the height and not the width.
    creator->createScale3TexturesData("export/scaled", 10, 10, false);
    auto horizontal = factory->getScale3Asset("export/green", 90);
    EXPECT_DOUBLE_EQ(horizontal->width(), 90);
    EXPECT_DOUBLE_EQ(horizontal->height(), 20);
    auto vertical = factory->getScale3Asset("export/scaled", 90);
    EXPECT_DOUBLE_EQ(vertical->height(), 90);
    auto natural = factory->getScale3Asset("export/green");
    EXPECT_DOUBLE_EQ(natural->width(), 40);
    // A size of -1 leaves that dimension at the picture's own, here 30.
    auto nine = factory->getScale9Asset("export/nine", 120, -1);
    EXPECT_DOUBLE_EQ(nine->width(), 120);
    EXPECT_DOUBLE_EQ(nine->height(), 30) << "the natural height";
}

TEST_F(TextureCacheTest, ATextureSharedByTwoImagesSurvivesTheDisposalOfOne) {
    makeFactory();
    auto kept = show(factory->getImageAsset("export/red"), 10, 10);
    auto dropped = show(factory->getImageAsset("export/red"), 100, 10);
    // Holding the texture here lets the test ask for its state after the images have let go of it.
    const auto texture = kept->vlTexture();
    dropped->removeFromParent();
    dropped->dispose();
    EXPECT_FALSE(texture->disposed());
    EXPECT_TRUE(creator->isCached("export/red"));
    frame();
    EXPECT_TRUE(at(30, 20).near(rgb(0xFF0000))) << at(30, 20);
    // (120, 20) lies inside the area from x = 100 to 140 that the dropped image covered, so white
    // shows that it is gone.
    EXPECT_TRUE(at(120, 20).near(rgb(0xFFFFFF))) << "the stage behind the disposed one " << at(120, 20);

    kept->removeFromParent();
    kept->dispose();
    EXPECT_TRUE(texture->disposed()) << "released with its last user";
    EXPECT_FALSE(creator->isCached("export/red"));
    auto again = factory->getImageAsset("export/red");
    EXPECT_NE(again->vlTexture(), texture);
    EXPECT_FALSE(again->vlTexture()->disposed());
}

TEST_F(TextureCacheTest, ATextureDisposedByAnyoneLeavesEveryCache) {
    makeFactory();
    const auto set = creator->getScale9Textures("export/nine");
    // Disposes the texture directly, behind the creator's back. The creator must notice, or it
    // would go on handing out a dead texture.
    set->texture->texture()->dispose();
    EXPECT_FALSE(creator->isCached("export/nine"));
    // The old set is still held here, so a new one can't reuse its address and the pointer
    // comparison is meaningful.
    EXPECT_NE(creator->getScale9Textures("export/nine"), set) << "rebuilt from the kept registration";
}

TEST_F(TextureCacheTest, CleanGivesEveryImageANewlyDrawnTexture) {
    makeFactory();
    showAll();
    // The old objects stay referenced across clean, so the comparisons below can't be fooled by
    // reused addresses.
    const auto oldPlain = plain->vlTexture();
    const auto oldNine = nine->textureSet();
    creator->clean();
    EXPECT_EQ(*recreations, 1);
    EXPECT_TRUE(oldPlain->disposed());
    EXPECT_NE(plain->vlTexture(), oldPlain);
    EXPECT_NE(nine->textureSet(), oldNine);
    EXPECT_TRUE(creator->hasScale9Data("export/nine")) << "registrations outlive clean";
    EXPECT_DOUBLE_EQ(nine->width(), 80) << "the size stays";
    expectAllDrawn();

    plain->removeFromParent();
    plain->dispose();
    // The second clean must pass over the disposed image. If it were still listening, it would
    // fetch a texture that nothing would release.
    creator->clean();
    EXPECT_EQ(plain->vlTexture(), nullptr) << "a disposed image no longer reloads";
}

TEST_F(TextureCacheTest, ACleanBeforeAnyRequestDrawsNothing) {
    makeFactory();
    // Slicing is registered by then but no picture was requested, and registrations alone give
    // clean nothing to redraw.
    creator->clean();
    EXPECT_EQ(creator->cachedTextures(), 0u);
    EXPECT_TRUE(creator->textureData().empty());
}

TEST_F(TextureCacheTest, AfterALostGraphicsContextEveryImageIsDrawnAgain) {
    makeFactory();
    showAll();
    expectAllDrawn();
    int announced = 0;
    SlotSignals::uiFactoryRecreatedTextures.add([&] { ++announced; });

    // Recreating the context has to bring on one clean, with both the creator's own signal and the
    // shared UI signal raised once. The pixels checked afterwards prove that the new textures hold
    // real content.
    stage->recreateContext(gl->renderer());
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(*recreations, 1);
    expectAllDrawn();
}

TEST_F(TextureCacheTest, AfterAnOverrideAndACleanImagesShowTheOverridePicture) {
    makeFactory();
    plain = show(factory->getImageAsset("export/red"), 10, 10);
    // testBundle uses kTestBundle as its default key, so the override stands in for the bundle
    // already loaded. Its "export/red" is blue, which makes the switch visible.
    loaded.loader->addOverrideBundle(testBundle("assetoverride.vlb"), [] {});
    passFrames(2);
    // The image on the stage picks up the override through this clean, after the two frames given
    // to load the bundle. Dropping the override below likewise needs a clean.
    creator->clean();
    frame();
    EXPECT_TRUE(at(30, 20).near(rgb(0x0000FF))) << at(30, 20);
    loaded.loader->clearOverride(kTestBundle);
    creator->clean();
    frame();
    EXPECT_TRUE(at(30, 20).near(rgb(0xFF0000))) << at(30, 20);
}

}  // namespace
}  // namespace velloran::test
