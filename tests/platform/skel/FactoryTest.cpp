#include <gtest/gtest.h>

#include "platform/display/Sprite.h"
#include "platform/display/Texture.h"
#include "platform/skel/Armature.h"
#include "platform/skel/Factory.h"
#include "tests/platform/skel/SkelFixture.h"

namespace pf::skel::test {
namespace {

TEST(FactoryParse, ReportsCompletionOnTheNextFrameNotBefore) {
    pf::anim::FrameClock clock;
    auto factory = Factory::create(clock);
    factory->setTextureScale(1.5);
    int completions = 0;
    bool ok = false;
    factory->onComplete.add([&](const pf::core::Status& s) {
        ++completions;
        ok = s.ok();
    });
    ASSERT_TRUE(factory->parse(testBundle()).ok());
    EXPECT_EQ(completions, 0) << "completion is an event of a later frame";
    clock.advanceTime(0.016);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(ok);
    clock.advanceTime(0.016);
    EXPECT_EQ(completions, 1);
    EXPECT_DOUBLE_EQ(factory->textureScale(), 1.5);
}

TEST(FactoryParse, AFailedParseIsReportedAndLeavesNoData) {
    pf::anim::FrameClock clock;
    auto factory = Factory::create(clock);
    std::string error;
    factory->onComplete.add([&](const pf::core::Status& s) { error = s.error(); });
    const std::vector<uint8_t> junk = {1, 2, 3};
    EXPECT_FALSE(factory->parse(junk).ok());
    clock.advanceTime(0.016);
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(factory->parsed());
    EXPECT_TRUE(factory->armatureNames().empty());
}

TEST(FactoryParse, NoCompletionReachesADestroyedFactory) {
    pf::anim::FrameClock clock;
    int completions = 0;
    {
        auto factory = Factory::create(clock);
        factory->onComplete.add([&](const pf::core::Status&) { ++completions; });
        ASSERT_TRUE(factory->parse(testBundle()).ok());
    }
    clock.advanceTime(0.016);
    EXPECT_EQ(completions, 0);
}

using FactoryTest = SkelFixture;

TEST_F(FactoryTest, ListsSkeletonsAndArmaturesAndBuildsByName) {
    ASSERT_EQ(factory->skeletonData().size(), 1u);
    EXPECT_EQ(factory->skeletonData()[0]->name(), "skeltest");
    const auto names = factory->armatureNames();
    EXPECT_EQ(names, (std::vector<std::string>{"export/button", "fx/light", "fx/seven_sparkle",
                                               "symbols/seven", "symbols/cherry", "Export/Mixed_Case"}));
    for (const auto& name : names) {
        auto armature = factory->buildArmature(name);
        ASSERT_NE(armature, nullptr) << name;
        EXPECT_EQ(armature->name(), name);
        EXPECT_EQ(armature->display()->numChildren(), static_cast<int>(armature->slots().size()));
    }
    EXPECT_EQ(factory->buildArmature("symbols/missing"), nullptr);
    EXPECT_EQ(factory->buildArmature("export/Button"), nullptr) << "names match exactly";
}

TEST_F(FactoryTest, EachBuildIsANewInstance) {
    auto a = build("symbols/seven");
    auto b = build("symbols/seven");
    ASSERT_NE(a, b);
    a->getSlot("Color")->hide();
    EXPECT_TRUE(b->getSlot("Color")->visible());
}

TEST_F(FactoryTest, RenamedArmatureDataBuildsUnderTheNewNameOnly) {
    auto skeleton = factory->skeletonData()[0];
    for (const auto& name : factory->armatureNames()) {
        auto data = skeleton->removeArmatureData(name);
        ASSERT_NE(data, nullptr);
        std::string lower = name;
        for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        data->setName(lower);
        ASSERT_TRUE(skeleton->addArmatureData(data).ok());
    }
    EXPECT_EQ(factory->buildArmature("Export/Mixed_Case"), nullptr);
    auto renamed = build("export/mixed_case");
    ASSERT_NE(renamed, nullptr);
    EXPECT_EQ(renamed->name(), "export/mixed_case");

    // Child armatures keep their links whatever their data is called now.
    skeleton->removeArmatureData("fx/light")->setName("lights/renamed");
    auto seven = build("symbols/seven");
    auto sparkle = seven->getSlot("mc")->childArmature();
    ASSERT_NE(sparkle, nullptr);
    ASSERT_NE(sparkle->getSlot("mc1")->childArmature(), nullptr);
    EXPECT_TRUE(sparkle->getSlot("mc1")->childArmature()->animation().hasAnimation("play"));
    EXPECT_EQ(factory->buildArmature("fx/light"), nullptr);
}

TEST_F(FactoryTest, PuttingBackADuplicateNameFails) {
    auto skeleton = factory->skeletonData()[0];
    auto data = skeleton->removeArmatureData("symbols/cherry");
    data->setName("symbols/seven");
    EXPECT_FALSE(skeleton->addArmatureData(data).ok());
    EXPECT_EQ(factory->buildArmature("symbols/cherry"), nullptr);
}

struct ScaleCase {
    double textureScale;
    double pixelsOfSeven;  // width in pixels of the 120-point region
};

class FactoryScaleTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(FactoryScaleTest, AtlasRegionsKeepTheirPointsAndTakeTheScalesPixels) {
    pf::anim::FrameClock clock;
    auto factory = Factory::create(clock);
    factory->setTextureScale(GetParam().textureScale);
    ASSERT_TRUE(factory->parse(testBundle()).ok());
    auto atlas = factory->getTextureAtlas("skeltest");
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(factory->getTextureAtlas("nope"), nullptr);
    auto seven = atlas->getTexture("seven/face");
    ASSERT_NE(seven, nullptr);
    EXPECT_EQ(atlas->getTexture("seven/none"), nullptr);
    EXPECT_NEAR(seven->width(), 120, 1e-9);
    EXPECT_NEAR(seven->height(), 120, 1e-9);
    EXPECT_NEAR(seven->nativeWidth(), GetParam().pixelsOfSeven, 1e-6);
    // The page's size in points is the same at every scale.
    EXPECT_NEAR(atlas->width() * atlas->pages()[0]->scale(), atlas->pages()[0]->nativeWidth(), 1e-6);
    EXPECT_NEAR(atlas->width(), 1912 / 2.0, 0.5);
    // The armature's layout is in points too.
    auto armature = factory->buildArmature("symbols/seven");
    const auto bounds = armature->getSlot("Color")->display()->getBounds(armature->display().get());
    EXPECT_NEAR(bounds.width, 120, 1e-9);
    EXPECT_NEAR(bounds.x, 0, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Scales, FactoryScaleTest,
                         ::testing::Values(ScaleCase{0.5, 60}, ScaleCase{1, 120}, ScaleCase{1.5, 180},
                                           ScaleCase{2, 240}, ScaleCase{3, 360}));

TEST_F(FactoryTest, DisposeReleasesTexturesAndStopsBuilding) {
    auto armature = build("symbols/cherry");
    auto texture = factory->getTextureAtlas("skeltest")->getTexture("cherry/face");
    factory->dispose();
    EXPECT_FALSE(texture->valid());
    EXPECT_EQ(factory->buildArmature("symbols/cherry"), nullptr);
    EXPECT_FALSE(factory->parse(testBundle()).ok());
    armature->dispose();
    EXPECT_TRUE(armature->disposed());
}

}  // namespace
}  // namespace pf::skel::test
