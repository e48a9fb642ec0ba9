/*
 * Checks particle effects built from numbered atlas regions, and the handler that owns the
 * ready-made ones. The fixture paints a small atlas and a container, and simulated time is stepped
 * in milliseconds to just before and just after the moments that matter. An effect goes from
 * start, through emitting, to a stop after its duration, and leaves its container once the last
 * particle has died. The handler tests need a fixed order: create() has to load the bundles before
 * init() can build anything.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "asset/EmbeddedAsset.h"
#include "common/Components.h"
#include "common/SlotSignals.h"
#include "particlesystem/ParticleAnimation.h"
#include "particlesystem/ParticleAssets.h"
#include "particlesystem/ParticleHandler.h"
#include "platform/anim/FrameClock.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/Texture.h"
#include "platform/skel/TextureAtlas.h"
#include "tests/src/StageFixture.h"

namespace velloran {
namespace {

using pf::particles::ParticleConfig;
using pf::particles::ParticleFrame;

// An effect whose particles all live exactly half a second: ten a second, none of them varied.
ParticleConfig halfSecondParticles() {
    ParticleConfig config;
    // The emission rate follows from these two values: 5 particles over a life of 0.5 s makes 10 a
    // second.
    config.maxParticles = 5;
    config.lifespan = 0.5;
    config.startSize = config.endSize = 10;
    config.speed = 50;
    return config;
}

class ParticleAnimationTest : public test::StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        EmbeddedAsset::setResourceRoot(VELLORAN_RESOURCES_DIR);
        page = pf::display::Texture::fromColor(256, 128, 0xFFCC00);
        atlas = std::make_shared<pf::skel::TextureAtlas>("theme");
        atlas->addPage(page);
        // The regions stand at x 0, 64, 128 and 192 with heights 16, 32, 48 and 64. The differing
        // heights make a swapped or repeated frame show up in comparisons.
        for (int i = 1; i <= 4; ++i) {
            atlas->addRegion("COIN_" + std::to_string(i),
                             pf::display::Texture::fromTexture(page, {64.0 * (i - 1), 0, 32, 32 * i / 2.0}));
        }
        container = pf::display::Sprite::create();
        // One child is there from the start, so that being on top of the container means
        // something; later child counts include it.
        container->addChild(pf::display::Quad::create(10, 10));
        stage->addChild(container);
    }
    void TearDown() override {
        // The handler is a singleton that keeps its effects, so it is dropped before the stage
        // they were shown on is torn down.
        ParticleHandler::resetInstance();
        EmbeddedAsset::setResourceRoot({});
        StageTest::TearDown();
    }

    // On failure the reason is recorded and null returned, which is why the callers assert on the
    // result before using it.
    std::shared_ptr<ParticleAnimation> make(ParticleConfig config = halfSecondParticles()) {
        auto made = ParticleAnimation::create(*atlas, "COIN_", 1, 4, std::move(config));
        EXPECT_TRUE(made.ok()) << (made.ok() ? "" : made.error());
        return made.ok() ? made.value() : nullptr;
    }
    bool onScreen(const ParticleAnimation& effect) const {
        return effect.particleSystem()->parent() == container.get();
    }

    std::shared_ptr<pf::display::Texture> page;
    std::shared_ptr<pf::skel::TextureAtlas> atlas;
    std::shared_ptr<pf::display::Sprite> container;
};

TEST_F(ParticleAnimationTest, FramesAreTheNamedRegionsInOrderRelativeToTheAtlasTexture) {
    auto frames = ParticleAnimation::framesOf(*atlas, "COIN_", 2, 3);
    ASSERT_TRUE(frames.ok()) << frames.error();
    EXPECT_EQ(frames.value().texture, page);
    // COIN_2 lies at x 64, y 0, 32 x 32 of the 256 x 128 page.
    EXPECT_EQ(frames.value().frames,
              (std::vector<ParticleFrame>{{0.25, 0, 0.125, 0.25}, {0.5, 0, 0.125, 0.375}}));

    auto effect = make();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->particleSystem()->frames().size(), 4u);
    EXPECT_EQ(effect->particleSystem()->texture(), page) << "one texture serves every particle";
}

TEST_F(ParticleAnimationTest, FramesThatCannotBeHadAreRefusedWithTheReason) {
    auto other = pf::display::Texture::fromColor(64, 64, 0x00FF00);
    atlas->addRegion("ODD_1", pf::display::Texture::fromTexture(page, {0, 0, 8, 8}));
    atlas->addRegion("ODD_2", pf::display::Texture::fromTexture(other, {0, 0, 8, 8}));
    const struct {
        const char* base;
        int32_t first, last;
        const char* error;
    } cases[] = {
        {"COIN_", 1, 5, "no frame COIN_5"},
        {"ODD_", 1, 2, "another texture"},
        {"COIN_", 3, 2, "no frames"},
        {"COIN_", 1, ParticleAnimation::kMaxFrames + 1, "more than"},
    };
    // The last row also fixes the order of the checks: COIN_ has just four regions, yet the range
    // is refused for its length and not for a missing frame.
    for (const auto& c : cases) {
        auto made = ParticleAnimation::create(*atlas, c.base, c.first, c.last, halfSecondParticles());
        ASSERT_FALSE(made.ok()) << c.base << c.last;
        EXPECT_NE(made.error().find(c.error), std::string::npos) << made.error();
    }
    // One region more than the limit really exists here, so the refusal below can only be due to
    // the count. The limit itself is still accepted.
    for (int i = 1; i <= ParticleAnimation::kMaxFrames + 1; ++i) {
        atlas->addRegion("MANY_" + std::to_string(i), pf::display::Texture::fromTexture(page, {0, 0, 4, 4}));
    }
    EXPECT_TRUE(ParticleAnimation::framesOf(*atlas, "MANY_", 1, ParticleAnimation::kMaxFrames).ok());
    EXPECT_FALSE(ParticleAnimation::framesOf(*atlas, "MANY_", 1, ParticleAnimation::kMaxFrames + 1).ok());
}

TEST_F(ParticleAnimationTest, RunsForItsDurationAndLeavesWhenTheLastParticleIsGone) {
    auto effect = make();
    ASSERT_NE(effect, nullptr);
    EXPECT_FALSE(effect->ongoing());
    effect->start(container, 40, 30, 1.0);
    EXPECT_TRUE(effect->ongoing());
    EXPECT_EQ(container->children().back(), effect->particleSystem()) << "on top of the container";
    EXPECT_TRUE(effect->particleSystem()->onClock());
    EXPECT_DOUBLE_EQ(effect->particleSystem()->emitterX(), 40);
    EXPECT_DOUBLE_EQ(effect->particleSystem()->emitterY(), 30);

    // At 990 ms the one-second run is not over; 30 ms later, at 1020, it is. Particles born near
    // the end live another half second.
    run(990);
    EXPECT_TRUE(effect->particleSystem()->isEmitting());
    run(30);
    EXPECT_FALSE(effect->particleSystem()->isEmitting()) << "stopped after its duration";
    EXPECT_TRUE(onScreen(*effect)) << "its particles still live";
    EXPECT_GT(effect->particleSystem()->numParticles(), 0u);

    // This reaches 1580 ms, past the death of a particle born as late as 1020, which would be gone
    // by 1520.
    run(560);
    EXPECT_EQ(effect->particleSystem()->numParticles(), 0u);
    EXPECT_EQ(effect->particleSystem()->parent(), nullptr) << "off its container by itself";
    EXPECT_FALSE(effect->particleSystem()->onClock());
}

TEST_F(ParticleAnimationTest, ARestartClearsTheParticlesAndWithdrawsTheEarlierStop) {
    auto effect = make();
    ASSERT_NE(effect, nullptr);
    const auto system = effect->particleSystem();
    effect->start(container, 10, 10, 1.0);
    run(600);
    ASSERT_GT(system->numParticles(), 0u);

    auto other = pf::display::Sprite::create();
    stage->addChild(other);
    // The restart comes at 600 ms into a run of 1000, so the first stop is still pending. It moves
    // the system to another parent, leaving the container with its quad alone.
    effect->start(other, 200, 100, 1.0);
    EXPECT_EQ(effect->particleSystem(), system) << "the system is reused";
    EXPECT_EQ(system->numParticles(), 0u) << "the live particles vanish at once";
    EXPECT_EQ(system->parent(), other.get());
    EXPECT_EQ(container->children().size(), 1u);
    EXPECT_DOUBLE_EQ(system->emitterX(), 200);

    // The total is now 1200 ms, beyond the first stop at 1000, but only 600 into the new run. The
    // next 420 ms bring that run to 1020 and past its own stop.
    run(600);  // past the first start's stop
    EXPECT_TRUE(system->isEmitting()) << "the old stop does not cut the new run short";
    run(420);
    EXPECT_FALSE(system->isEmitting());
    run(560);
    EXPECT_EQ(system->parent(), nullptr);
}

TEST_F(ParticleAnimationTest, GoingAwayTakesTheSystemOffScreenAndCancelsItsStop) {
    auto effect = make();
    ASSERT_NE(effect, nullptr);
    // This extra reference keeps the system alive after the effect is gone, so that its parent and
    // clock can still be examined.
    const auto system = effect->particleSystem();
    effect->start(container, 10, 10, 1.0);
    run(100);
    effect.reset();
    EXPECT_EQ(system->parent(), nullptr);
    EXPECT_FALSE(system->onClock());
    // The stop was due at 1000 ms and this reaches 1100, so a stop that was still scheduled would
    // fire here on a destroyed effect.
    run(1000);  // the withdrawn stop never reaches the dead effect
}

TEST_F(ParticleAnimationTest, HandlerReportsParticlesOnceAndBuildsTheEffectsOnce) {
    std::vector<std::string> loaded;
    int ownSignal = 0;
    pf::core::ConnectionSet connections;
    connections += SlotSignals::componentLoaded.add([&](const std::string& name) { loaded.push_back(name); });
    ParticleHandler& handler = ParticleHandler::getInstance();
    // The instance already exists at this point, and constructing a second one is refused with an
    // exception.
    EXPECT_THROW(ParticleHandler second, std::logic_error);
    connections += handler.onLoaded.add([&] { ++ownSignal; });

    // Calling init() too early must leave the handler unfinished but usable, since the same call
    // succeeds further down.
    handler.init();
    EXPECT_FALSE(handler.initComplete()) << "nothing to build before the bundles are parsed";
    handler.create();
    // Loading is reported while frames run, so time has to pass before the signals are counted.
    // Both the shared signal and the handler's own one are expected exactly once.
    run(200);
    EXPECT_EQ(loaded, (std::vector<std::string>{Components::PARTICLES}));
    EXPECT_EQ(ownSignal, 1);

    handler.init();
    ASSERT_TRUE(handler.initComplete());
    ASSERT_NE(handler.coinUpShower(), nullptr) << log->all();
    ASSERT_NE(handler.starUpShower(), nullptr);
    ASSERT_NE(handler.coinExplosion(), nullptr);
    ASSERT_NE(handler.starExplosion(), nullptr);
    EXPECT_EQ(handler.coinUpShower()->particleSystem()->frames().size(), 10u);
    EXPECT_EQ(handler.starExplosion()->particleSystem()->frames().size(), 6u);
    // Kept to compare pointers: a rebuild would give a different object and cut off effects
    // already running.
    const auto first = handler.coinExplosion();
    handler.init();
    EXPECT_EQ(handler.coinExplosion(), first) << "a second init changes nothing";

    handler.startCoinExplosion(container, 100, 80, 0.5);
    EXPECT_FALSE(handler.coinUpShower()->ongoing());
    // Three children are the fixture's quad, then the coins, then the stars. The order of starting
    // decides what is drawn on top.
    ASSERT_EQ(container->children().size(), 3u);
    EXPECT_EQ(container->children()[1], handler.coinExplosion()->particleSystem());
    EXPECT_EQ(container->children()[2], handler.starExplosion()->particleSystem()) << "stars over coins";
    handler.startCoinUpShower(container, 100, 300, 0.5);
    // Starting the coin shower starts the star shower as well, at the same emitter position.
    EXPECT_TRUE(handler.starUpShower()->ongoing());
    EXPECT_DOUBLE_EQ(handler.starUpShower()->particleSystem()->emitterY(), 300);
}

}  // namespace
}  // namespace velloran
