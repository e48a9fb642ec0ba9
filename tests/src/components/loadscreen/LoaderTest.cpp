#include "components/loadscreen/Loader.h"

#include <gtest/gtest.h>

#include <memory>

#include "VelloranMobile.h"
#include "asset/EmbeddedAsset.h"
#include "asset/GameSymbol.h"
#include "common/SizeConfig.h"
#include "common/SlotSignals.h"
#include "components/loadscreen/LoaderAssets.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/runtime/Runtime.h"
#include "platform/skel/Armature.h"
#include "platform/skel/WorldClock.h"
#include "tests/src/StageFixture.h"
#include "tests/support/ProcessState.h"

namespace velloran::test {
namespace {

// Where the 1024 x 500 start picture goes on a few screens (UI scale 1 for the container).
struct PictureCase {
    const char* name;
    int32_t width;
    int32_t height;
    double scale;
    double x;
};

class LoadScreenPlacementTest : public ::velloran::test::ProcessStateTest,
                                public ::testing::WithParamInterface<PictureCase> {};

TEST_P(LoadScreenPlacementTest, FillsTheShortSideAndCentresAWiderPicture) {
    const PictureCase& c = GetParam();
    SizeConfig::measureScreen(c.width, c.height, 132);
    const double scale = Loader::getLoadScreenScale(1);
    EXPECT_DOUBLE_EQ(scale, c.scale);
    EXPECT_NEAR(Loader::getLoadScreenX(SizeConfig::LOAD_PIC_WIDTH * scale, 1), c.x, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LoadScreenPlacementTest,
    ::testing::Values(PictureCase{"FourToThreeCropsBothSides", 1024, 768, 1.536, (1024 - 1024 * 1.536) / 2},
                      PictureCase{"SixteenToNineCropsBothSides", 1920, 1080, 2.16, (1920 - 1024 * 2.16) / 2},
                      PictureCase{"WiderThanThePictureIsLeftAligned", 2560, 1080, 2.16, 0},
                      PictureCase{"TabletAtTheCap", 2048, 1536, 3.072, (2048 - 1024 * 3.072) / 2}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

class LoadScreenTest : public StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        if (IsSkipped()) return;
        EmbeddedAsset::setResourceRoot(VELLORAN_RESOURCES_DIR);
        main = std::make_shared<pf::display::Sprite>();
        root = std::make_unique<VelloranMobile>(VelloranMobile::Definition{
            .fullWidth = static_cast<int32_t>(kStageW),
            .fullHeight = static_cast<int32_t>(kStageH),
            .dpi = 132,
            .stage = stage,
            .makeMain = [this] { return main; },
        });
    }
    void TearDown() override {
        loader.reset();
        root.reset();
        LoaderAssets::destroyLoaderAsset();
        EmbeddedAsset::setResourceRoot({});
        StageTest::TearDown();
    }
    void untilLoaded() {
        for (int i = 0; i < 60 && !LoaderAssets::getLoaderAsset(); ++i)
            pf::anim::FrameClock::main().advanceTime(1.0 / 60);
        ASSERT_TRUE(LoaderAssets::getLoaderAsset());
    }
    pf::display::DisplayObject& spinner() { return *LoaderAssets::getLoaderAsset()->sprite(); }

    std::shared_ptr<pf::display::Sprite> main;
    std::unique_ptr<VelloranMobile> root;
    std::shared_ptr<Loader> loader;
};

TEST_F(LoadScreenTest, TakesThePlaceOfTheStartPictureWithTheAnimationInTheTopRightCorner) {
    ASSERT_TRUE(VelloranMobile::loadScreen());
    EXPECT_EQ(VelloranMobile::loadScreen()->parent(), stage.get());
    loader = Loader::createOn(*main);
    EXPECT_EQ(VelloranMobile::loadScreen(), nullptr);
    EXPECT_EQ(loader->parent(), main.get());
    EXPECT_DOUBLE_EQ(loader->scaleX(), SizeConfig::UI_SCALE_FACTOR);
    untilLoaded();
    EXPECT_EQ(spinner().parent(), loader.get());
    EXPECT_TRUE(spinner().visible());
    // 10 units from the top and from the right edge, in the load screen's reference units.
    EXPECT_DOUBLE_EQ(spinner().y(), 10);
    EXPECT_NEAR(spinner().x() + spinner().width() + 10, kStageW / SizeConfig::UI_SCALE_FACTOR, 1);
}

TEST_F(LoadScreenTest, StopBeforeTheBundleLoadedLetsTheAnimationArriveHidden) {
    loader = Loader::createOn(*main);
    loader->stop();
    untilLoaded();
    EXPECT_FALSE(spinner().visible());
    SlotSignals::showLoader.dispatch();  // a login starts
    EXPECT_TRUE(loader->loaderVisible());
}

TEST_F(LoadScreenTest, AnotherContainerTakesTheAnimationAndShowLoaderBringsItBack) {
    loader = Loader::createOn(*main);
    untilLoaded();
    auto overlay = std::make_shared<pf::display::Sprite>();
    stage->addChild(overlay);
    LoaderAssets::addAndPlayCentered(overlay);  // the game loader's overlay while the load screen holds it
    EXPECT_EQ(spinner().parent(), overlay.get());
    EXPECT_EQ(loader->numChildren(), 1);  // the picture alone

    loader->stop();  // initAll
    EXPECT_EQ(spinner().parent(), nullptr);
    EXPECT_TRUE(spinner().visible());
    EXPECT_DOUBLE_EQ(spinner().scaleX(), 1);
    SlotSignals::showLoader.dispatch();  // the reload's login
    EXPECT_EQ(spinner().parent(), loader.get());
    EXPECT_DOUBLE_EQ(spinner().x(), loader->loaderX());
    // Back on the animation clock and turning.
    auto armature = LoaderAssets::getLoaderAsset()->getArmature();
    const double before = armature->animation().currentTime();
    pf::skel::WorldClock::main().advanceTime(0.05);
    EXPECT_GT(armature->animation().currentTime(), before);
    SlotSignals::hideLoader.dispatch();
    EXPECT_FALSE(spinner().visible());
}

TEST_F(LoadScreenTest, AnimationWaitsForTheForeground) {
    pf::runtime::Runtime::instance().notifyDeactivate();
    loader = Loader::createOn(*main);
    for (int i = 0; i < 30; ++i) pf::anim::FrameClock::main().advanceTime(1.0 / 60);
    EXPECT_EQ(LoaderAssets::getLoaderAsset(), nullptr);
    pf::runtime::Runtime::instance().notifyActivate();
    EXPECT_NE(LoaderAssets::getLoaderAsset(), nullptr);
}

}  // namespace
}  // namespace velloran::test
