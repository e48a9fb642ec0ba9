/*
 * Checks how a Factory takes in bundles, reports completion and builds armatures. Completion
 * events are delivered from FrameClock::advanceTime, so the tests step the clock by hand and look
 * before and after a frame. With background decoding on, the data also arrive through the clock,
 * in the order the loads were asked for. The later tests cover building by name, renaming, texture
 * scales and disposal, mostly with the fixture's factory, which already holds the test skeleton.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/display/Sprite.h"
#include "platform/display/Texture.h"
#include "platform/skel/Armature.h"
#include "platform/skel/Factory.h"
#include "tests/platform/skel/SkelFixture.h"

namespace pf::skel::test {
namespace {

TEST(FactoryParse, ReportsCompletionOnTheNextFrameNotBefore) {
    // Declared before the factory, which is created with it: locals are destroyed in reverse
    // order, so the clock outlives the factory.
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
    // A second frame shows that the event fires once and is not repeated.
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
    // A failure is told twice: at once by the returned status, and a frame later to the listeners.
    EXPECT_FALSE(factory->parse(junk).ok());
    clock.advanceTime(0.016);
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(factory->parsed());
    EXPECT_TRUE(factory->armatureNames().empty());
}

TEST(FactoryParse, NoCompletionReachesADestroyedFactory) {
    pf::anim::FrameClock clock;
    // Lives outside the inner block because the listener refers to it; a late completion would
    // then be counted instead of writing to a dead variable.
    int completions = 0;
    {
        auto factory = Factory::create(clock);
        factory->onComplete.add([&](const pf::core::Status&) { ++completions; });
        ASSERT_TRUE(factory->parse(testBundle()).ok());
    }
    // The completion was still due when the factory went out of scope, so this frame is where it
    // would wrongly arrive.
    clock.advanceTime(0.016);
    EXPECT_EQ(completions, 0);
}

// Loads decoded on worker threads, handed back on the clock's thread. Each test turns background
// decoding on for itself only.
class FactoryBackgroundLoad : public ::testing::Test {
protected:
    // The switch is static and so shared by all factories in the process. TearDown has to turn it
    // off again, because FactoryLoad further down expects a load to finish within the call.
    void SetUp() override { Factory::setBackgroundDecoding(true); }
    void TearDown() override { Factory::setBackgroundDecoding(false); }

    // load() takes its bytes as a string. Building it from a range keeps zero bytes, where a C
    // string would end at the first one.
    static std::string bytesOf(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

    // Frames until `done` holds: the workers are real threads, so frames are pumped (with a yield
    // between them) until the completions arrive, for at most 20 s of wall time.
    template <class Done>
    bool pumpUntil(Done done) {
        // A steady clock, so that a change of the system time can neither cut the wait short nor
        // stretch it.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            // Running out of time returns false, so the caller's assertion fails instead of the
            // test hanging.
            if (std::chrono::steady_clock::now() > limit) return false;
            // Listeners run inside this call, on the test's own thread, which is why they and
            // `done` can share plain variables without a lock.
            clock.advanceTime(0.016);
            std::this_thread::yield();
        }
        return true;
    }

    pf::anim::FrameClock clock;
};

TEST_F(FactoryBackgroundLoad, CompletionsComeInTheOrderAskedWithEachBundlesOutcome) {
    // A large bundle first, then a bundle that fails at once and a small one: the later two are
    // decoded long before the first, yet complete after it.
    struct Case {
        std::string bytes;
        bool parses;
    };
    const std::vector<Case> cases = {
        {.bytes = bytesOf(testBundle()), .parses = true},
        {.bytes = "not a bundle", .parses = false},
        {.bytes = bytesOf(testBundle()), .parses = true},
    };
    // Keeps the factories alive until their bundles arrive; one destroyed earlier would hear no
    // completion.
    std::vector<std::shared_ptr<Factory>> factories;
    std::vector<std::size_t> order;
    // Sized up front, so errors[i] exists whichever completion comes first.
    std::vector<std::string> errors(cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        auto factory = Factory::create(clock);
        // The scale differs per factory and is set before the load, so that the end of the test
        // can tell whether each bundle was prepared at its own scale.
        factory->setTextureScale(i == 0 ? 3 : 0.5);
        // `i` is captured by value, since the listener runs after the loop has moved on;
        // everything else is shared by reference.
        factory->onComplete.add([&, i](const pf::core::Status& s) {
            order.push_back(i);
            errors[i] = s.ok() ? "" : s.error();
        });
        factory->load(cases[i].bytes);
        EXPECT_FALSE(factory->parsed()) << "nothing arrives within the call";
        factories.push_back(factory);
    }
    ASSERT_TRUE(pumpUntil([&] { return order.size() == cases.size(); }));
    EXPECT_EQ(order, (std::vector<std::size_t>{0, 1, 2}));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(factories[i]->parsed(), cases[i].parses) << "bundle " << i;
        EXPECT_EQ(errors[i].empty(), cases[i].parses) << "bundle " << i << ": " << errors[i];
        EXPECT_EQ(factories[i]->getTextureAtlas("skeltest") != nullptr, cases[i].parses) << "bundle " << i;
    }
    EXPECT_NE(factories[0]->buildArmature("symbols/seven"), nullptr);
    // Each at the scale it was asked at: the page is shrunk for 0.5, kept native for 3.
    EXPECT_LT(factories[2]->getTextureAtlas("skeltest")->pages()[0]->nativeWidth(),
              factories[0]->getTextureAtlas("skeltest")->pages()[0]->nativeWidth());
    // One more frame would expose a completion delivered twice, as `order` would grow past three.
    clock.advanceTime(0.016);
    EXPECT_EQ(order.size(), cases.size()) << "each completes once";
}

TEST_F(FactoryBackgroundLoad, AFactoryGoneBeforeItsBundleArrivesHoldsNoLaterLoadBack) {
    int firstCompletions = 0;
    auto first = Factory::create(clock);
    first->onComplete.add([&](const pf::core::Status&) { ++firstCompletions; });
    first->load(bytesOf(testBundle()));
    auto disposed = Factory::create(clock);
    disposed->load(bytesOf(testBundle()));
    auto second = Factory::create(clock);
    bool secondDone = false;
    // Set only by a successful load, so a failure of the second factory also shows up as a timeout
    // below.
    second->onComplete.add([&](const pf::core::Status& s) { secondDone = s.ok(); });
    second->load(bytesOf(testBundle()));
    // Two ways to lose a receiver while its load may still be under way: the first factory is
    // destroyed, the other is disposed but still exists. Both asked before `second`, so if either
    // kept its place in the queue, `second` would never complete and the pump would time out.
    first.reset();
    disposed->dispose();
    ASSERT_TRUE(pumpUntil([&] { return secondDone; }));
    EXPECT_EQ(firstCompletions, 0);
    EXPECT_FALSE(disposed->parsed());
    EXPECT_TRUE(second->parsed());
}

TEST_F(FactoryBackgroundLoad, AListenerMayDropTheFactoryItHears) {
    auto factory = Factory::create(clock);
    bool heard = false;
    factory->onComplete.add([&](const pf::core::Status&) {
        heard = true;
        // Drops the test's reference to the factory while its own event is being delivered.
        // `heard` is set first because the listener, with its captures, may go away with the
        // factory.
        factory.reset();
    });
    factory->load(bytesOf(testBundle()));
    ASSERT_TRUE(pumpUntil([&] { return heard; }));
    // A further frame with the factory gone checks that the clock has nothing left that still
    // needs it.
    clock.advanceTime(0.016);
    EXPECT_EQ(factory, nullptr);
}

TEST(FactoryLoad, WithoutBackgroundDecodingALoadIsAParse) {
    pf::anim::FrameClock clock;
    auto factory = Factory::create(clock);
    int completions = 0;
    // A success adds 1 and a failure 100, so the single check for 1 proves both one call and a
    // good status: two successes would give 2.
    factory->onComplete.add([&](const pf::core::Status& s) { completions += s.ok() ? 1 : 100; });
    factory->load(std::string(testBundle().begin(), testBundle().end()));
    EXPECT_TRUE(factory->parsed()) << "the data are there at once, as parse() leaves them";
    clock.advanceTime(0.016);
    EXPECT_EQ(completions, 1);
}

using FactoryTest = SkelFixture;

TEST_F(FactoryTest, ListsSkeletonsAndArmaturesAndBuildsByName) {
    ASSERT_EQ(factory->skeletonData().size(), 1u);
    EXPECT_EQ(factory->skeletonData()[0]->name(), "skeltest");
    const auto names = factory->armatureNames();
    // The order is part of the check, and it is not alphabetical: symbols/seven comes before
    // symbols/cherry.
    EXPECT_EQ(names, (std::vector<std::string>{"export/button", "fx/light", "fx/seven_sparkle",
                                               "symbols/seven", "symbols/cherry", "Export/Mixed_Case"}));
    for (const auto& name : names) {
        auto armature = factory->buildArmature(name);
        ASSERT_NE(armature, nullptr) << name;
        EXPECT_EQ(armature->name(), name);
        // Each slot puts exactly one child into the armature's display.
        EXPECT_EQ(armature->display()->numChildren(), static_cast<int>(armature->slots().size()));
    }
    EXPECT_EQ(factory->buildArmature("symbols/missing"), nullptr);
    EXPECT_EQ(factory->buildArmature("export/Button"), nullptr) << "names match exactly";
}

TEST_F(FactoryTest, EachBuildIsANewInstance) {
    auto a = build("symbols/seven");
    auto b = build("symbols/seven");
    ASSERT_NE(a, b);
    // Hiding a slot in one instance must not show in the other: both come from the same data, but
    // slot state belongs to the instance.
    a->getSlot("Color")->hide();
    EXPECT_TRUE(b->getSlot("Color")->visible());
}

TEST_F(FactoryTest, RenamedArmatureDataBuildsUnderTheNewNameOnly) {
    auto skeleton = factory->skeletonData()[0];
    for (const auto& name : factory->armatureNames()) {
        auto data = skeleton->removeArmatureData(name);
        ASSERT_NE(data, nullptr);
        std::string lower = name;
        // The cast matters because std::tolower is undefined for negative values, which a plain
        // char can hold.
        for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // Renamed while it is out of the skeleton, then added under the new name. Names already in
        // lower case go through the same steps and come back unchanged.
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
    // Fatal, since the next line dereferences the child.
    ASSERT_NE(sparkle->getSlot("mc1")->childArmature(), nullptr);
    EXPECT_TRUE(sparkle->getSlot("mc1")->childArmature()->animation().hasAnimation("play"));
    EXPECT_EQ(factory->buildArmature("fx/light"), nullptr);
}

TEST_F(FactoryTest, PuttingBackADuplicateNameFails) {
    auto skeleton = factory->skeletonData()[0];
    auto data = skeleton->removeArmatureData("symbols/cherry");
    // symbols/seven is still in the skeleton, so adding this data would give two armatures one
    // name. The refused data is not restored under its old name either, which is why
    // symbols/cherry cannot be built afterwards.
    data->setName("symbols/seven");
    EXPECT_FALSE(skeleton->addArmatureData(data).ok());
    EXPECT_EQ(factory->buildArmature("symbols/cherry"), nullptr);
}

struct ScaleCase {
    double textureScale;
    // 120 times the texture scale, capped at the page's own scale of 2: 1.5 gives 180, while 3
    // gives 240, the same as 2.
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
    // Width is in points and stays at 120; nativeWidth is in pixels and is what the scale changes.
    EXPECT_NEAR(seven->nativeWidth(), GetParam().pixelsOfSeven, 1e-6);
    // The page's size in points is the same at every scale.
    EXPECT_NEAR(atlas->width() * atlas->pages()[0]->scale(), atlas->pages()[0]->nativeWidth(), 1e-6);
    // The page is 1912 pixels wide at its own scale of 2, which makes 956 points.
    EXPECT_NEAR(atlas->width(), 1912 / 2.0, 0.5);
    // The armature's layout is in points too.
    auto armature = factory->buildArmature("symbols/seven");
    // Measured in the coordinates of the armature's own display, so the result is the layout in
    // points whatever the texture scale.
    const auto bounds = armature->getSlot("Color")->display()->getBounds(armature->display().get());
    EXPECT_NEAR(bounds.width, 120, 1e-9);
    EXPECT_NEAR(bounds.x, 0, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Scales, FactoryScaleTest,
                         ::testing::Values(ScaleCase{0.5, 60}, ScaleCase{1, 120}, ScaleCase{1.5, 180},
                                           ScaleCase{2, 240},
                                           // Above the page's own scale (2) the page keeps its
                                           // pixels and the GPU scales it.
                                           ScaleCase{3, 240}));

TEST_F(FactoryTest, DisposeReleasesTexturesAndStopsBuilding) {
    auto armature = build("symbols/cherry");
    // Held by the test beyond dispose(), so that valid() can still be asked once the factory has
    // released the texture.
    auto texture = factory->getTextureAtlas("skeltest")->getTexture("cherry/face");
    factory->dispose();
    EXPECT_FALSE(texture->valid());
    EXPECT_EQ(factory->buildArmature("symbols/cherry"), nullptr);
    // Disposal is final: even a good bundle is refused afterwards.
    EXPECT_FALSE(factory->parse(testBundle()).ok());
    // An armature built earlier can still be disposed after its factory has been.
    armature->dispose();
    EXPECT_TRUE(armature->disposed());
}

}  // namespace
}  // namespace pf::skel::test
