/*
 * Checks the top-banner features against a hand-driven clock and a replaceable random source, so
 * that their timing and choices can be stated as numbers. A test writes a feature as JSON, lets
 * the factory build it, passes it through init() to give it the loader, the asset map and a
 * container, then calls start() and moves time on with advance(). The outcome is read from the
 * display objects and from what is still pending on the frame clock. A script of random draws has
 * to be in place before the frame that uses it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "asset/Asset.h"
#include "common/SizeConfig.h"
#include "games/common/asset/AssetData.h"
#include "games/common/asset/AssetDataMap.h"
#include "games/common/topbanner/features/BrightnessAnimator.h"
#include "games/common/topbanner/features/DisplayObjectPositionAnimator.h"
#include "games/common/topbanner/features/DisplayObjectRandomAnimator.h"
#include "games/dynamicgame/TopBannerFeatureFactory.h"
#include "platform/anim/FrameClock.h"
#include "platform/core/Random.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "tests/src/StageFixture.h"
#include "tests/src/asset/AssetTestSupport.h"
#include "tests/support/ScriptedRandom.h"

namespace velloran::test {
namespace {

using pf::json::Value;

// The features on the test banner bundle, in a container on the stage, on the manual frame clock.
class FeatureTest : public AssetLoaderTest<StageTest> {
protected:
    void SetUp() override {
        AssetLoaderTest<StageTest>::SetUp();
        // A skip in the base SetUp() returns only from that function, so it has to be asked for
        // here before the loader is started.
        if (IsSkipped()) {
            return;
        }
        loader = startLoader({testBundle("topbannertest.vlb", "topbanner")}, 1).loader;
        // "star" is the only name in the map; a feature naming another resource is one without a
        // picture.
        assets.put("star", std::make_shared<AssetData>("banner/star", "topbanner"));
        container = pf::display::Sprite::create();
        stage->addChild(container);
    }
    void TearDown() override {
        // The features go while the loader, the map and the container still exist, ahead of the
        // base class's teardown.
        for (const auto& feature : made) {
            feature->destroy();
        }
        pf::core::Random::setInstance(nullptr);
        AssetLoaderTest<StageTest>::TearDown();
    }

    // Gives the caller the pointer back in its own type, while `made` keeps it as an
    // ITopBannerFeature for TearDown(). The feature must not be null.
    template <class F>
    std::shared_ptr<F> init(std::shared_ptr<F> feature) {
        feature->init(*loader, assets, container);
        made.push_back(feature);
        return feature;
    }
    // Moves the clock in small frames instead of one jump, so that tweens and timers which follow
    // one another get frames of their own. The 1e-9 absorbs rounding in the sum: ten additions of
    // 0.01 give slightly less than 0.1, which would otherwise cost an eleventh frame.
    static void advance(double seconds, double step = 0.01) {
        for (double done = 0; done < seconds - 1e-9; done += step) {
            pf::anim::FrameClock::main().advanceTime(step);
        }
    }
    static std::vector<TopBannerFeatureFactory::Features::value_type> features(const char* json) {
        const Value entries = Value::parse(json);
        return TopBannerFeatureFactory::createFeatures(&entries);
    }

    std::shared_ptr<AssetBundleLoader> loader;
    AssetDataMap assets;
    std::shared_ptr<pf::display::Sprite> container;
    std::vector<std::shared_ptr<ITopBannerFeature>> made;
};

struct FlashCase {
    const char* name;
    const char* entry;  // one "animations" item
    double at;          // seconds after the start
    double alpha;       // the quad's alpha then; below 0: not checked
    bool running;       // tweens still on the clock then
};

class BrightnessSchedule : public FeatureTest, public ::testing::WithParamInterface<FlashCase> {};

TEST_P(BrightnessSchedule, TweensTheQuadPassAfterPass) {
    const FlashCase c = GetParam();
    // A second entry for "win" follows the case's own. It would tween for 5 s, so the cases that
    // expect a quiet clock at 0.5 s also show that the first entry of a label is the one used.
    const std::string json = std::string(R"([{"type": "BrightnessAnimator", "animations": [)") + c.entry +
                             R"(, {"action": "win", "values": [[5, 1]]}]}])";
    auto flash = init(std::dynamic_pointer_cast<BrightnessAnimator>(features(json.c_str()).at(0)));
    ASSERT_TRUE(flash);
    flash->start("win");
    // Worked through: "twoRounds" at 0.5 s is 0.1 s into its second pass, half way up, hence alpha
    // 0.5; "twoRoundsEnd" at 0.9 s is past the end of both passes at 0.8 s; "endless" is still
    // running after ten passes.
    advance(c.at);
    // 0.06 leaves room for one frame: 0.01 s of a 0.2 s step up to 1 moves alpha by 0.05.
    if (c.alpha >= 0) {
        EXPECT_NEAR(flash->quad()->alpha(), c.alpha, 0.06);
    }
    EXPECT_EQ(pf::anim::FrameClock::main().containsTweens(flash->quad().get()), c.running);
    flash->stop();
    EXPECT_EQ(flash->quad()->alpha(), 0);
    EXPECT_FALSE(pf::anim::FrameClock::main().containsTweens(flash->quad().get()));
}

// Steps of 0.2 s to alpha 1 and 0.2 s back to 0; a pass lasts 0.4 s.
INSTANTIATE_TEST_SUITE_P(
    Passes, BrightnessSchedule,
    ::testing::Values(
        FlashCase{"midFirstStep", R"({"action": "win", "values": [[0.2, 1], [0.2, 0]]})", 0.1, 0.5, true},
        FlashCase{"roundsAbsentRunsOnce", R"({"action": "win", "values": [[0.2, 1], [0.2, 0]]})", 0.5, 0,
                  false},
        FlashCase{"roundsZeroRunsOnce", R"({"action": "win", "rounds": 0, "values": [[0.2, 1], [0.2, 0]]})",
                  0.5, 0, false},
        FlashCase{"twoRounds", R"({"action": "win", "rounds": 2, "values": [[0.2, 1], [0.2, 0]]})", 0.5, 0.5,
                  true},
        FlashCase{"twoRoundsEnd", R"({"action": "win", "rounds": 2, "values": [[0.2, 1], [0.2, 0]]})", 0.9, 0,
                  false},
        FlashCase{"endless", R"({"action": "win", "rounds": -1, "values": [[0.2, 1], [0.2, 0]]})", 4.1, -1,
                  true},
        FlashCase{"singleStepOnceWhateverItsRounds",
                  R"({"action": "win", "rounds": 5, "values": [[0.2, 0.8]]})", 0.6, 0.8, false}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(FeatureTest, BrightnessIgnoresLabelsWithoutAnEntryAndLiesOnTopOfTheContainer) {
    container->addChild(pf::display::Quad::create(10, 10));
    auto flash = init(std::dynamic_pointer_cast<BrightnessAnimator>(
        features(R"([{"type": "BrightnessAnimator", "positions": {"x": 5, "y": 6, "width": 70, "height": 8},
                      "animations": [{"action": "win", "values": [[0.2, 1], [0.2, 0]]}]}])")
            .at(0)));
    EXPECT_EQ(container->getChildAt(container->numChildren() - 1), flash->quad());
    EXPECT_EQ(flash->quad()->x(), 5);
    EXPECT_EQ(flash->quad()->quadWidth(), 70);
    flash->start("win");
    advance(0.1);
    // "idle" has no entry, so the running flash goes on: 0.1 s + 0.1 s completes the first step
    // and alpha reaches 1. Had this call stopped it, alpha would be 0.
    flash->start("idle");
    advance(0.1);
    EXPECT_EQ(flash->runningLabel(), "win");
    EXPECT_NEAR(flash->quad()->alpha(), 1, 0.03);
    flash->destroy();
    flash->destroy();  // the banner and the definition may both destroy it
    EXPECT_EQ(container->numChildren(), 1);
}

TEST_F(FeatureTest, RandomCopiesAreDrawnFromTheRandomSourceAndRoundHalvesUp) {
    const auto script = [](std::vector<double> draws) {
        pf::core::Random::setInstance(std::make_shared<ScriptedRandom>(std::move(draws)));
    };
    auto stars = init(std::dynamic_pointer_cast<DisplayObjectRandomAnimator>(
        features(R"([{"type": "DisplayObjectRandomAnimator", "resourceName": "star", "scales": [1, 2, 3],
                      "minAmountObjects": 1, "maxAmountObjects": 3, "switchPositionsDuration": 1,
                      "switchScalesDuration": 2, "actions": ["welcome"],
                      "positions": {"x": 100, "y": 10, "width": 200, "height": 40}}])")
            .at(0)));
    ASSERT_EQ(stars->copies().size(), 3u);
    const auto shown = [&] {
        int n = 0;
        for (const auto& copy : stars->copies()) {
            n += copy->sprite()->parent() != nullptr ? 1 : 0;
        }
        return n;
    };
    stars->start("welcome");
    // Ends one frame short of the 1 s interval, so that the script can be put in before the timer
    // draws.
    advance(0.99);
    EXPECT_EQ(shown(), 0);  // nothing during the first interval
    // count: 1 + round(0.25 x 2) = 2 (a half rounds up); then two points
    script({0.25, 0.5, 0.5, 0.999, 0});
    advance(0.02);
    EXPECT_EQ(shown(), 2);
    // x = 100 + 0.5 x 200 = 200 and y = 10 + 0.5 x 40 = 30. The second point gives x = 100 + 0.999
    // x 200 = 299.8, which is cut to 299, not rounded as the count is.
    EXPECT_EQ(stars->copies()[0]->sprite()->x(), 200);
    EXPECT_EQ(stars->copies()[0]->sprite()->y(), 30);
    EXPECT_EQ(stars->copies()[1]->sprite()->x(), 299);
    EXPECT_EQ(stars->copies()[1]->sprite()->y(), 10);

    // At 2 s the placement draws first (one copy, one point), then the scaling: index round(r x 2),
    // 0.24 -> 0, 0.25 -> 1 (half up), 0.75 -> 2 (half up).
    script({0, 0.1, 0.1, 0.24, 0.25, 0.75});
    advance(1.0);
    // The scaling draws for all three copies, although the placement just before it left only one
    // of them shown.
    EXPECT_DOUBLE_EQ(stars->copies()[0]->sprite()->scaleX(), SizeConfig::UI_SCALE_FACTOR * 1);
    EXPECT_DOUBLE_EQ(stars->copies()[1]->sprite()->scaleX(), SizeConfig::UI_SCALE_FACTOR * 2);
    EXPECT_DOUBLE_EQ(stars->copies()[2]->sprite()->scaleX(), SizeConfig::UI_SCALE_FACTOR * 3);

    // An unlisted label leaves the timers alone; a listed one restarts them.
    stars->start("winSmall");
    // 1 + round(0.99 x 2) = 3 copies, at the 3 s mark, which the unlisted label has not moved.
    script({0.99});
    advance(1.0);
    EXPECT_EQ(shown(), 3);
    stars->start("welcome");
    EXPECT_EQ(shown(), 0);
    advance(0.9);
    EXPECT_EQ(shown(), 0);
    stars->stop();
    advance(5);
    EXPECT_EQ(shown(), 0);
}

TEST_F(FeatureTest, RandomCountsStayWithinTheBoundsOnASeededSource) {
    pf::core::Random::setInstance(std::make_shared<pf::core::Random>(42));
    auto stars = init(std::dynamic_pointer_cast<DisplayObjectRandomAnimator>(
        features(R"([{"type": "DisplayObjectRandomAnimator", "resourceName": "star", "scales": [1],
                      "minAmountObjects": 2, "maxAmountObjects": 4, "switchPositionsDuration": 0.1,
                      "switchScalesDuration": 0.1}])")
            .at(0)));
    stars->start("anything");
    // The count is 2 + round(r x 2): r below 0.25 gives 2, r from 0.75 up gives 4 and the half
    // between gives 3, so about 100, 200 and 100 of the 400 draws.
    std::vector<int> seen(5, 0);
    for (int i = 0; i < 400; ++i) {
        advance(0.1);
        int n = 0;
        for (const auto& copy : stars->copies()) {
            n += copy->sprite()->parent() != nullptr ? 1 : 0;
        }
        // These asserts end the test before a count above 4 could index outside `seen`.
        ASSERT_GE(n, 2);
        ASSERT_LE(n, 4);
        ++seen[static_cast<std::size_t>(n)];
    }
    // The ends are half as likely as the inner value.
    EXPECT_GT(seen[3], seen[2]);
    EXPECT_GT(seen[3], seen[4]);
}

TEST_F(FeatureTest, PositionSequenceStepsThroughItsSetsPassAfterPass) {
    auto mover = init(std::dynamic_pointer_cast<DisplayObjectPositionAnimator>(
        features(R"([{"type": "DisplayObjectPositionAnimator", "resourceName": "star", "switchDuration": 1,
                      "hideDuration": 0.5, "rounds": 2, "delay": 2, "actions": ["welcome"],
                      "properties": [{"x": 10, "alpha#fade": 0.5}, {"y": 20}]}])")
            .at(0)));
    const auto sprite = mover->asset()->sprite();
    const auto visible = [&] { return sprite->parent() != nullptr; };
    mover->start("welcome");
    EXPECT_TRUE(visible());
    EXPECT_EQ(sprite->x(), 10);
    // The part of a key after "#" does not change which property is set: "alpha#fade" sets alpha.
    EXPECT_EQ(sprite->alpha(), 0.5);
    advance(1.05);
    EXPECT_FALSE(visible());  // hidden after its set
    advance(0.5);
    EXPECT_TRUE(visible());
    EXPECT_EQ(sprite->x(), 0);  // put back at 0, 0 before the next set
    EXPECT_EQ(sprite->y(), 20);
    EXPECT_EQ(sprite->alpha(), 0.5);  // kept from the set before
    advance(1.5);
    EXPECT_FALSE(visible());  // the pass ended: 2 s before the next
    // The second set ends at 2.5 s, its hiding time at 3 s and the delay at 5 s, so the sprite is
    // still hidden at 4.95 s and back at 5.15 s.
    advance(1.9);
    EXPECT_FALSE(visible());
    advance(0.2);
    EXPECT_TRUE(visible());
    EXPECT_EQ(sprite->x(), 10);
    advance(3.0);  // second pass ended: idle
    EXPECT_FALSE(visible());
    advance(10);
    EXPECT_FALSE(visible());

    mover->start("welcome");
    EXPECT_TRUE(visible());
    mover->start("winSmall");  // every start stops first
    EXPECT_FALSE(visible());
}

TEST_F(FeatureTest, PositionRaisesOnAnUnknownPropertyAndHalts) {
    auto mover = init(std::dynamic_pointer_cast<DisplayObjectPositionAnimator>(
        features(R"([{"type": "DisplayObjectPositionAnimator", "resourceName": "star", "switchDuration": 1,
                      "startDelay": 0.5, "properties": [{"alpha": 0.25, "sparkle#glow": 1}]}])")
            .at(0)));
    // The unknown property raises nothing yet, because the set is not applied before the start
    // delay is over. stop() then has to cancel the waiting call.
    mover->start("any");
    EXPECT_FALSE(mover->asset()->sprite()->parent());  // waiting for its start delay
    mover->stop();
    EXPECT_EQ(pf::anim::FrameClock::main().numPendingCalls(), 0u);
    auto direct = init(std::dynamic_pointer_cast<DisplayObjectPositionAnimator>(
        features(R"([{"type": "DisplayObjectPositionAnimator", "resourceName": "star", "switchDuration": 1,
                      "properties": [{"alpha": 0.25, "sparkle#glow": 1}]}])")
            .at(0)));
    try {
        // Without a start delay the first set is applied inside start(), so the error reaches the
        // caller directly.
        direct->start("any");
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Invalid property: sparkle#glow");
    }
    // alpha was set before the unknown key was met and is not undone, but no further switch has
    // been scheduled.
    EXPECT_EQ(direct->asset()->sprite()->alpha(), 0.25);
    EXPECT_EQ(pf::anim::FrameClock::main().numPendingCalls(), 0u);
}

TEST_F(FeatureTest, FactoryMakesKnownTypesWithTheirParentsAndRefusesPastItsBounds) {
    std::vector<std::string> faults;
    const Value entries = Value::parse(R"([
        {"type": "BrightnessAnimator", "parent": "logo", "animations": []},
        {"type": "Sparkler"},
        {"type": "DisplayObjectRandomAnimator", "parent": "", "resourceName": "star", "maxAmountObjects": 101},
        {"type": "DisplayObjectPositionAnimator", "resourceName": "star", "properties": []}
    ])");
    const auto made = TopBannerFeatureFactory::createFeatures(
        &entries, [&](const std::string& fault) { faults.push_back(fault); });
    // Four entries give two features and one fault: the unknown "Sparkler" is passed over
    // silently, while the amount of 101 is reported. Entries count from 0, hence "feature 2".
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0]->parentName(), "logo");
    EXPECT_EQ(made[1]->parentName(), "this");
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("top-banner feature 2"), std::string::npos);

    Value many = Value::array();
    // "<=" makes one entry too many; the whole list is then dropped with a single fault.
    for (std::size_t i = 0; i <= TopBannerFeatureFactory::MAX_FEATURES; ++i) {
        many.push_back({{"type", "BrightnessAnimator"}});
    }
    EXPECT_TRUE(TopBannerFeatureFactory::createFeatures(&many, [&](const std::string& f) {
                    faults.push_back(f);
                }).empty());
    EXPECT_EQ(faults.size(), 2u);
    EXPECT_TRUE(TopBannerFeatureFactory::createFeatures(nullptr).empty());
}

TEST_F(FeatureTest, AFeatureWithoutItsPictureOrNeverInitialisedDoesNothing) {
    const auto list = features(R"([
        {"type": "DisplayObjectRandomAnimator", "resourceName": "missing", "scales": [1], "maxAmountObjects": 3,
         "switchPositionsDuration": 0.1, "switchScalesDuration": 0.1},
        {"type": "DisplayObjectPositionAnimator", "resourceName": "star", "switchDuration": 1,
         "properties": [{"x": 3}]}
    ])");
    // "missing" is not in the asset map, so no timer may be started; one of 0.1 s would still be
    // pending at the check below.
    init(list[0])->start("welcome");
    list[1]->start("welcome");  // never initialised
    list[1]->stop();
    advance(1);
    EXPECT_EQ(pf::anim::FrameClock::main().numPendingCalls(), 0u);
}

}  // namespace
}  // namespace velloran::test
