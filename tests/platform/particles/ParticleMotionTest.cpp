/*
 * Checks how a particle moves and changes over its life by running a real system and comparing the
 * outcome with numbers worked out by hand. Each MotionCase alters a plain one-particle
 * configuration, after() steps the system at sixty frames a second, and the case's check looks at
 * the particle that comes back. The tests after the table move the emitter, or replace the random
 * source with a constant so that variances land on known values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>

#include "platform/core/Random.h"
#include "platform/display/Texture.h"
#include "platform/particles/ParticleSystem.h"

namespace pf::particles {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// One particle living 10 s, emitted at (100, 100) without any variance.
ParticleConfig single() {
    // A capacity of one keeps a second particle from joining, so the front of the list is the one
    // under test. The life of 10 s is longer than any case runs.
    ParticleConfig c;
    c.maxParticles = 1;
    c.lifespan = 10;
    c.sourcePositionX = 100;
    c.sourcePositionY = 100;
    c.startSize = 10;
    c.endSize = 10;
    return c;
}

// Emits the one particle and lets it live `seconds` (including the first frame).
Particle after(const ParticleConfig& config, double seconds,
               const std::shared_ptr<display::Texture>& texture) {
    auto system = ParticleSystem::create(config, texture).value();
    system->start();
    // The quotient may fall just short of a whole number, and truncating would then lose a frame;
    // one second must give 60.
    const int frames = static_cast<int>(std::lround(seconds / kFrame));
    // The particle is born in the first step and also moves through it, which is why 60 steps at
    // 60 points a second cover the full 60 points.
    for (int i = 0; i < frames; ++i) system->advanceTime(kFrame);
    // ASSERT works only in functions returning void, so this records the failure and the next line
    // falls back to a default particle instead of reading an empty list.
    EXPECT_EQ(system->numParticles(), 1u);
    return system->numParticles() > 0 ? system->particles().front() : Particle{};
}

struct MotionCase {
    // Becomes part of the test's name, so it must be unique and made of characters googletest
    // allows there.
    std::string name;
    // Runs before the system is created, on a fresh single() configuration.
    std::function<void(ParticleConfig&)> setUp;
    double seconds;
    std::function<void(const Particle&)> check;
};

class ParticleMotionTest : public ::testing::TestWithParam<MotionCase> {
protected:
    std::shared_ptr<display::Texture> texture = display::Texture::fromColor(8, 8, 0xFFFFFF);
};

TEST_P(ParticleMotionTest, FollowsItsConfiguration) {
    auto config = single();
    GetParam().setUp(config);
    GetParam().check(after(config, GetParam().seconds, texture));
}

// Angles are in degrees, with 0 pointing right and 90 down, as y grows downwards. Most positions
// are exact to rounding because the speed is constant.
const MotionCase kMotion[] = {
    {"AngleNinetyFliesDown",
     [](ParticleConfig& c) {
         c.speed = 60;
         c.emitAngle = 90;
     },
     1.0,
     [](const Particle& p) {
         EXPECT_NEAR(p.x, 100, 1e-6);
         EXPECT_NEAR(p.y, 160, 1e-6);
     }},
    {"AngleOneEightyFliesLeft",
     [](ParticleConfig& c) {
         c.speed = 30;
         c.emitAngle = 180;
     },
     2.0,
     [](const Particle& p) {
         EXPECT_NEAR(p.x, 40, 1e-6);
         EXPECT_NEAR(p.y, 100, 1e-6);
     }},
    {"GravityPullsAlongY", [](ParticleConfig& c) { c.gravityY = 100; }, 1.0,
     [](const Particle& p) {
         EXPECT_NEAR(p.x, 100, 1e-6);
         // Stepping in frames misses the exact 50 slightly: adding the velocity before the move
         // gives about 50.8, after it about 49.2. The velocity itself adds up exactly.
         EXPECT_NEAR(p.y - 100, 50, 1.5) << "half g t squared";
         EXPECT_NEAR(p.velocityY, 100, 1e-6);
     }},
    {"RadialAccelerationPushesAwayFromTheEmitter",
     [](ParticleConfig& c) {
         // A little speed takes the particle off the emitter's centre, where there is no outward
         // direction. The push then adds about 40 / 2 = 20 points in a second, well over the 15
         // checked.
         c.speed = 1;
         c.emitAngle = 0;
         c.radialAcceleration = 40;
     },
     1.0,
     [](const Particle& p) {
         EXPECT_GT(p.x - 100, 15);
         EXPECT_NEAR(p.y, 100, 1e-6);
     }},
    {"TangentialAccelerationTurnsClockwise",
     [](ParticleConfig& c) {
         c.speed = 50;
         c.emitAngle = 0;
         c.tangentialAcceleration = 100;
     },
     0.5,
     [](const Particle& p) {
         EXPECT_GT(p.x, 100);
         EXPECT_GT(p.y, 100) << "moving right, turned down";
     }},
    {"RadialEmitterCirclesInward",
     [](ParticleConfig& c) {
         c.emitterType = EmitterType::Radial;
         // The radius shrinks from 50 to 0 over the life of 10 s, so 25 is left after 5 s, while
         // 90 degrees a second add up to 450.
         c.maxRadius = 50;
         c.minRadius = 0;
         c.emitAngle = 0;
         c.rotatePerSecond = 90;
     },
     5.0,
     [](const Particle& p) {
         EXPECT_NEAR(std::hypot(p.x - 100, p.y - 100), 25, 1e-6) << "halfway through its life";
         // 450 degrees from the start, a quarter past the left of the emitter: straight above it.
         EXPECT_NEAR(p.emitRotation, 450 * std::numbers::pi / 180, 1e-9);
         EXPECT_NEAR(p.x, 100, 1e-6);
         EXPECT_NEAR(p.y, 75, 1e-6);
     }},
    {"SizeRotationAndColourRunFromStartToEnd",
     [](ParticleConfig& c) {
         c.startSize = 10;
         c.endSize = 30;
         c.startRotation = 0;
         c.endRotation = 180;
         c.startColor = {1, 0, 0, 1};
         c.endColor = {0, 0, 1, 0};
     },
     2.5,
     [](const Particle& p) {
         // 2.5 s is a quarter of the life, so each value has gone a quarter of its way: 10 + 20 /
         // 4 = 15. Rotation is set in degrees but kept in radians.
         EXPECT_NEAR(p.size, 15, 1e-6);
         EXPECT_NEAR(p.rotation, std::numbers::pi / 4, 1e-9);
         EXPECT_NEAR(p.color.red, 0.75, 1e-9);
         EXPECT_NEAR(p.color.blue, 0.25, 1e-9);
         EXPECT_NEAR(p.color.alpha, 0.75, 1e-9);
     }},
};

INSTANTIATE_TEST_SUITE_P(Cases, ParticleMotionTest, ::testing::ValuesIn(kMotion),
                         [](const auto& test) { return test.param.name; });

TEST(ParticleMotionFromTheEmitterTest, AccelerationsPushFromWhereTheParticleWasEmitted) {
    auto config = single();
    config.speed = 1;
    config.emitAngle = 0;
    config.radialAcceleration = 40;
    auto system = ParticleSystem::create(config, display::Texture::fromColor(8, 8, 0xFFFFFF)).value();
    // Measured from the configured source (100, 100), the push would slant and carry y away from
    // 200; measured from the new position it is purely horizontal.
    system->setEmitterPosition(300, 200);
    system->start();
    for (int i = 0; i < 60; ++i) system->advanceTime(kFrame);
    ASSERT_EQ(system->numParticles(), 1u);
    EXPECT_GT(system->particles().front().x, 315);
    EXPECT_NEAR(system->particles().front().y, 200, 1e-6);
}

// A random source that always gives the same number, to put every variance at one extreme.
class FixedRandom : public pf::core::Random {
public:
    explicit FixedRandom(double value) : value_(value) {}
    double uniform() override { return value_; }

private:
    double value_;
};

TEST(ParticleVarianceTest, EachValueSpreadsByItsVarianceBothWays) {
    auto config = single();
    config.speed = 100;
    config.speedVariance = 20;
    config.emitAngle = 90;
    config.sourcePositionVarianceX = 30;
    config.startSize = 10;
    config.startSizeVariance = 4;
    config.lifespan = 2;
    config.lifespanVariance = 1;
    auto texture = display::Texture::fromColor(8, 8, 0xFFFFFF);
    struct Case {
        double uniform;
        double spread;
    };
    // A draw u becomes a spread of 2u - 1, so 0 is the low end, 0.5 the middle, and 0.999999 near
    // enough to the high end for the tolerances.
    for (const Case c : {Case{0.0, -1.0}, Case{0.5, 0.0}, Case{0.999999, 1.0}}) {
        auto system = ParticleSystem::create(config, texture).value();
        // Must precede the first step, since the values of a particle are drawn at its birth.
        system->setRandom(std::make_shared<FixedRandom>(c.uniform));
        system->start();
        // One microsecond brings the birth but hardly any motion, so the start values can still be
        // read.
        system->advanceTime(1e-6);
        ASSERT_EQ(system->numParticles(), 1u);
        const Particle& p = system->particles().front();
        EXPECT_NEAR(p.velocityY, 100 + 20 * c.spread, 1e-3) << c.uniform;
        EXPECT_NEAR(p.x, 100 + 30 * c.spread, 1e-3);
        EXPECT_NEAR(p.size, 10 + 4 * c.spread, 1e-3);
        EXPECT_NEAR(p.lifespan, 2 + 1 * c.spread, 1e-3);
    }
}

TEST(ParticleVarianceTest, AParticleWithoutLifeIsNeverEmitted) {
    auto config = single();
    config.maxParticles = 10;
    config.lifespan = 0.5;
    config.lifespanVariance = 1;  // the low end is below zero
    auto system = ParticleSystem::create(config, display::Texture::fromColor(8, 8, 0xFFFFFF)).value();
    // A draw of 0 gives a lifespan of 0.5 - 1 = -0.5 for each birth, and about twenty fall due in
    // the second that follows.
    system->setRandom(std::make_shared<FixedRandom>(0.0));
    system->start();
    for (int i = 0; i < 60; ++i) system->advanceTime(kFrame);
    EXPECT_EQ(system->numParticles(), 0u);
}

}  // namespace
}  // namespace pf::particles
