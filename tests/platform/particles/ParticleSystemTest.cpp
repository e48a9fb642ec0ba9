/*
 * Checks the life cycle of a particle system: creation, start, emission up to its capacity, stop,
 * completion and disposal. Most tests build it through make(), which fixes the random seed and
 * counts completions, then move time by hand, with run() or through a FrameClock. Stopping and
 * completing are separate steps: completion is reported while time advances, once emission is over
 * and no particle lives. A new start() begins another cycle, and one that follows a clearing stop
 * before time moves suppresses that stop's completion.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "platform/anim/FrameClock.h"
#include "platform/core/Random.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Texture.h"
#include "platform/particles/ParticleSystem.h"

namespace pf::particles {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// A steady shower: 50 particles a second living 1 s each, emitted within 5 points of the emitter
// and falling slowly, so that every live particle stays near the point it came from.
ParticleConfig shower() {
    ParticleConfig c;
    // With a life of 1 s this gives 50 births a second, slightly fewer than one per frame.
    c.maxParticles = 50;
    c.lifespan = 1.0;
    c.speed = 10;
    c.speedVariance = 5;
    c.emitAngle = 90;
    c.emitAngleVariance = 30;
    c.sourcePositionVarianceX = 5;
    c.sourcePositionVarianceY = 5;
    c.startSize = 8;
    c.endSize = 4;
    return c;
}

class ParticleSystemTest : public ::testing::Test {
protected:
    std::shared_ptr<ParticleSystem> make(const ParticleConfig& config,
                                         std::vector<ParticleFrame> frames = {}) {
        // An empty frame list stands for the whole texture, as the creation test below confirms.
        auto made = ParticleSystem::create(config, texture, std::move(frames));
        EXPECT_TRUE(made.ok()) << made.error();
        auto system = made.value();
        // A fixed seed makes the runs repeatable. A test that wants another source sets it
        // afterwards, before the first step.
        system->setRandom(std::make_shared<pf::core::Random>(1234));
        // The handler keeps a bare pointer to the fixture. That holds because the systems are
        // locals of the test bodies and are gone before the fixture is.
        system->onComplete.add([this] { ++completions; });
        return system;
    }
    // Advances frame by frame for `seconds`.
    static void run(ParticleSystem& system, double seconds) {
        // Adding up sixtieths leaves t a hair below or above the target. The small slack keeps a
        // rounding error from adding a frame, so 0.5 s is 30 steps.
        for (double t = 0; t < seconds - 1e-9; t += kFrame) system.advanceTime(kFrame);
    }
    // The largest distance of a live particle from (x, y).
    static double farthest(const ParticleSystem& system, double x, double y) {
        // Stays 0 when nothing is alive, so a small distance proves something only next to a check
        // of the count.
        double d = 0;
        for (const auto& p : system.particles()) d = std::max(d, std::hypot(p.x - x, p.y - y));
        return d;
    }

    std::shared_ptr<display::Texture> texture = display::Texture::fromColor(16, 16, 0xFFFFFF);
    int completions = 0;
};

// Counts what the system draws: every birth it tries draws at least once.
class CountingRandom : public pf::core::Random {
public:
    // The constant 0.5 is the middle of each spread, so births come out without variance while
    // their cost is counted.
    double uniform() override {
        ++draws;
        return 0.5;
    }
    long draws = 0;
};

TEST_F(ParticleSystemTest, BirthsThatCannotBeSeenCostNothing) {
    struct Case {
        const char* label;
        double lifespan;
        int maxParticles;
        bool someAlive;  // the youngest births of the frame outlive it
    };
    // Births come maxParticles / lifespan a second: millions within one frame here, and without
    // end for a denormal life. Those that would already be dead, and those beyond the capacity,
    // must not be tried one by one.
    for (const Case& c : {Case{"tiny lifespan", 1e-7, 50, true}, Case{"capacity full", 1e-3, 5000, true},
                          Case{"denormal lifespan", 1e-320, 50, false}}) {
        auto config = shower();
        // A life of 1e-7 s asks for 50 / 1e-7 = 500 million births a second, over 8 million in
        // this one frame. For 1e-320 the division overflows to infinity.
        config.lifespan = c.lifespan;
        config.maxParticles = c.maxParticles;
        config.speed = 0;
        auto system = make(config);
        auto random = std::make_shared<CountingRandom>();
        system->setRandom(random);
        system->start();
        system->advanceTime(kFrame);
        // Far above what a full capacity of 5000 needs, and far below the millions of draws that
        // trying the tiny lifespan's births one by one would take.
        EXPECT_LT(random->draws, 200000) << c.label;
        EXPECT_LE(system->numParticles(), static_cast<std::size_t>(c.maxParticles)) << c.label;
        // In a single step of a sixtieth of a second only births from its last moments can still
        // be alive; with the denormal life there are none.
        EXPECT_EQ(system->numParticles() > 0, c.someAlive) << c.label;
    }
}

TEST_F(ParticleSystemTest, EmitsAtTheEmitterAtTheConfiguredRateUpToItsCapacity) {
    auto system = make(shower());
    system->setEmitterPosition(100, 50);
    EXPECT_EQ(system->numParticles(), 0u);
    system->start();
    system->advanceTime(kFrame);
    EXPECT_EQ(system->numParticles(), 1u) << "the first particle comes on the first frame";

    run(*system, 0.5);
    // 31 frames have passed, about 0.517 s. At 50 a second that makes 25.8 births after the first
    // one, and none has yet reached its life of 1 s.
    EXPECT_NEAR(static_cast<double>(system->numParticles()), 26, 1);
    // The start may lie 5 off on both axes, about 7.1 in all, and the top speed of 15 adds about
    // 7.8 in this time, which just fits under 15.
    EXPECT_LT(farthest(*system, 100, 50), 15);

    // Twice the rate the lifespan allows: the count stops at the capacity.
    auto crowded = shower();
    crowded.lifespan = 2.0;
    auto full = make(crowded);
    full->start();
    // Births come at 50 / 2 = 25 a second, so the system is full after two seconds and the third
    // shows that the count holds.
    run(*full, 3);
    EXPECT_EQ(full->numParticles(), 50u);
    EXPECT_EQ(full->capacity(), 50);
}

TEST_F(ParticleSystemTest, CapacityIsClampedToTheLimitWithAWarning) {
    struct Case {
        int maxParticles;
        int capacity;
        bool warned;
    };
    // The limit itself passes without a warning, one more is cut, and so is a number far beyond
    // it.
    const Case cases[] = {
        {ParticleConfig::kMaxParticles, ParticleConfig::kMaxParticles, false},
        {ParticleConfig::kMaxParticles + 1, ParticleConfig::kMaxParticles, true},
        {2000000000, ParticleConfig::kMaxParticles, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxParticles);
        // A long life: without the clamp, every particle ever emitted would still be alive.
        const std::string xml = "<particleEmitterConfig><maxParticles value=\"" +
                                std::to_string(c.maxParticles) +
                                "\"/><particleLifeSpan value=\"100000\"/></particleEmitterConfig>";
        const auto read = ParticleConfig::parse(xml);
        ASSERT_TRUE(read.ok()) << read.error();
        // The reader already stores the clamped number; the one asked for survives in the
        // warning's text.
        EXPECT_EQ(read->maxParticles, c.capacity);
        ASSERT_EQ(read->warnings.size(), c.warned ? 1u : 0u);
        if (c.warned) {
            EXPECT_NE(read->warnings[0].find("maxParticles " + std::to_string(c.maxParticles) +
                                             " is above the limit of " +
                                             std::to_string(ParticleConfig::kMaxParticles)),
                      std::string::npos)
                << read->warnings[0];
        }

        // A configuration built in code is held to the same limit.
        auto config = shower();
        config.maxParticles = c.maxParticles;
        config.lifespan = 100000;
        auto system = make(config);
        // Here nothing went through the reader, so creation must do the clamping and add the
        // warning to the configuration that the system keeps.
        EXPECT_EQ(system->capacity(), c.capacity);
        EXPECT_EQ(system->config().warnings.size(), c.warned ? 1u : 0u);
        system->start();
        for (int i = 0; i < 3; ++i) system->advanceTime(1);
        ASSERT_LE(system->numParticles(), static_cast<std::size_t>(c.capacity));
        // Each step lasts a whole life, so a full capacity of births falls due in it at once, and
        // the count must still not pass the limit.
        for (int i = 0; i < 5; ++i) system->advanceTime(100000);
        EXPECT_LE(system->numParticles(), static_cast<std::size_t>(c.capacity));
    }
}

TEST_F(ParticleSystemTest, ARestartClearsTheOldParticlesAndEmitsAtTheNewPosition) {
    auto system = make(shower());
    system->setEmitterPosition(20, 20);
    system->start();
    run(*system, 0.5);
    ASSERT_GT(system->numParticles(), 10u);

    // As a restart does it: clear, move, start again.
    system->stop(true);
    // Clearing takes effect inside stop() itself, without waiting for a step.
    EXPECT_EQ(system->numParticles(), 0u);
    system->setEmitterPosition(300, 200);
    system->start();
    run(*system, 0.3);
    ASSERT_GT(system->numParticles(), 10u);
    EXPECT_LT(farthest(*system, 300, 200), 15) << "every particle comes from the new point";
    // The cleared system would have reported completion in its next step; starting again before
    // that step takes the pending report back.
    EXPECT_EQ(completions, 0) << "a restart within the next frame is not a completion";
}

TEST_F(ParticleSystemTest, StopWithoutClearingLetsTheLiveParticlesRunOutThenCompletesOnce) {
    auto system = make(shower());
    system->start();
    run(*system, 0.6);
    const auto live = system->numParticles();
    ASSERT_GT(live, 20u);

    system->stop();
    EXPECT_FALSE(system->isEmitting());
    // A plain stop() ends emission but leaves the list of live particles as it was.
    EXPECT_EQ(system->numParticles(), live);
    system->advanceTime(kFrame);
    EXPECT_LE(system->numParticles(), live) << "no particle is emitted after stop";

    // One step has already been taken since the stop, so the count of waiting time starts there.
    double waited = kFrame;
    // The limit of two seconds ends the loop even if some particle never died.
    while (system->numParticles() > 0 && waited < 2) {
        EXPECT_EQ(completions, 0) << "completion while " << system->numParticles() << " particles live";
        system->advanceTime(kFrame);
        waited += kFrame;
    }
    EXPECT_EQ(system->numParticles(), 0u);
    EXPECT_EQ(completions, 1) << "completion in the frame that took the last particle";
    // Births are 20 ms apart, so the youngest was at most about that old at the stop and had
    // nearly its full second left. Two frames of tolerance cover this.
    EXPECT_NEAR(waited, 1.0, 2 * kFrame) << "the youngest particle lived out its second";

    // Time goes on in the empty system, and the completion must not be reported again.
    run(*system, 1);
    EXPECT_EQ(completions, 1);
}

TEST_F(ParticleSystemTest, StopWithClearingEmptiesAtOnceAndCompletesOnTheNextFrame) {
    auto system = make(shower());
    system->start();
    run(*system, 0.5);
    system->stop(true);
    EXPECT_EQ(system->numParticles(), 0u);
    // The handler is not called from within stop(), which leaves the caller room to start again
    // first.
    EXPECT_EQ(completions, 0);
    system->advanceTime(kFrame);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(system->numParticles(), 0u);
}

TEST_F(ParticleSystemTest, ADurationEndsEmissionAndCompletionFollowsTheLastParticle) {
    auto system = make(shower());
    system->start(0.5);
    // The extra frame carries the summed time past the duration whatever the rounding.
    run(*system, 0.5 + kFrame);
    EXPECT_FALSE(system->isEmitting());
    EXPECT_GT(system->numParticles(), 0u) << "stays on screen while particles live";
    EXPECT_EQ(completions, 0);

    // The last birth comes at about 0.5 s and lives for 1 s, so the end is due at about 1.5 s; the
    // two runs together go slightly beyond it.
    run(*system, 1.0 + kFrame);
    EXPECT_EQ(system->numParticles(), 0u);
    EXPECT_EQ(completions, 1);

    // Started again, the system runs a second full cycle.
    system->start(0.25);
    run(*system, 0.1);
    EXPECT_GT(system->numParticles(), 0u);
    // With the 0.1 s before, this covers the emission of 0.25 s and the last particle's second.
    run(*system, 1.5);
    EXPECT_EQ(completions, 2);
}

TEST_F(ParticleSystemTest, WithoutADurationItEmitsUntilStopped) {
    auto system = make(shower());
    // A negative duration and NaN count as endless just like the constant. The same system is
    // started again while still emitting, and this must not count as a completion either.
    for (double endless : {ParticleSystem::kEndless, -1.0, std::nan("")}) {
        system->start(endless);
        run(*system, 5);
        EXPECT_TRUE(system->isEmitting());
        EXPECT_GT(system->numParticles(), 40u);
    }
    EXPECT_EQ(completions, 0);
}

TEST_F(ParticleSystemTest, AStartThatEmitsNothingStillCompletes) {
    auto empty = shower();
    empty.maxParticles = 0;
    auto system = make(empty);
    // With no capacity the rate is 0 and there is never a last particle, so the end of the
    // duration has to bring the completion by itself.
    system->start(0.1);
    run(*system, 0.2);
    EXPECT_EQ(system->numParticles(), 0u);
    EXPECT_EQ(completions, 1);
}

TEST_F(ParticleSystemTest, IsAdvancedByTheFrameClockUntilRemovedFromIt) {
    anim::FrameClock clock;
    auto system = make(shower());
    system->addToClock(clock);
    EXPECT_TRUE(system->onClock());
    system->start();
    for (int i = 0; i < 30; ++i) clock.advanceTime(kFrame);
    const auto emitted = system->numParticles();
    EXPECT_GT(emitted, 10u);

    system->removeFromClock();
    EXPECT_FALSE(system->onClock());
    // This is a copy, so it keeps the state at removal for the comparisons below even when the
    // system's own list changes.
    const auto before = system->particles();
    for (int i = 0; i < 30; ++i) clock.advanceTime(kFrame);
    ASSERT_EQ(system->numParticles(), before.size()) << "time no longer moves for it";
    EXPECT_EQ(system->particles().front().y, before.front().y);

    // Adding it to another clock takes it off the first.
    anim::FrameClock other;
    system->addToClock(clock);
    // If the first clock still held the system, the step at the next line would age its particles.
    system->addToClock(other);
    clock.advanceTime(kFrame);
    EXPECT_EQ(system->particles().front().age, before.front().age);
    other.advanceTime(kFrame);
    EXPECT_GT(system->particles().front().age, before.front().age);
}

TEST_F(ParticleSystemTest, AClockOutlivingTheSystemIsSafeAndACompletionHandlerMayTakeItOff) {
    anim::FrameClock clock;
    auto container = std::make_shared<display::DisplayObjectContainer>();
    {
        // The handle ends at the closing brace with the system still on the clock, and the step
        // after it must cope with that.
        auto gone = make(shower());
        gone->addToClock(clock);
        gone->start();
    }
    clock.advanceTime(kFrame);

    // What an effect does when its system completes: off the container and the clock.
    auto system = make(shower());
    container->addChild(system);
    system->addToClock(clock);
    // The handler runs in the middle of the clock's own step, so both removals happen while the
    // clock is at work. It captures the pointer by reference; a copy stored in the system's own
    // handler would keep the system alive for good.
    system->onComplete.add([&] {
        system->removeFromClock();
        system->removeFromParent();
    });
    system->start(0.2);
    // Two seconds are enough for 0.2 s of emission and the last particle's life of 1 s.
    for (int i = 0; i < 120; ++i) clock.advanceTime(kFrame);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(system->onClock());
    EXPECT_EQ(container->numChildren(), 0);
    EXPECT_EQ(clock.numPendingCalls(), 0u);
}

TEST_F(ParticleSystemTest, TheSameSeedGivesTheSameParticles) {
    auto a = make(shower());
    auto b = make(shower());
    auto c = make(shower());
    // Replaces the seed that make() set, which a and b still share.
    c->setRandom(std::make_shared<pf::core::Random>(99));
    for (auto* s : {a.get(), b.get(), c.get()}) {
        s->start();
        run(*s, 0.4);
    }
    ASSERT_EQ(a->numParticles(), b->numParticles());
    bool sameAsOther = true;
    for (std::size_t i = 0; i < a->numParticles(); ++i) {
        // Compared exactly, without tolerance: the same draws in the same order must give
        // identical numbers.
        EXPECT_EQ(a->particles()[i].x, b->particles()[i].x);
        EXPECT_EQ(a->particles()[i].y, b->particles()[i].y);
        // The third system may hold fewer particles, so the index is checked first. One differing
        // particle is enough to tell the seeds apart.
        if (i < c->numParticles() && a->particles()[i].x != c->particles()[i].x) sameAsOther = false;
    }
    EXPECT_FALSE(sameAsOther) << "another seed, other particles";
}

TEST_F(ParticleSystemTest, DisposeTakesItOffTheClockAndDropsItsParticles) {
    anim::FrameClock clock;
    auto system = make(shower());
    system->addToClock(clock);
    system->start();
    run(*system, 0.3);
    system->dispose();
    EXPECT_FALSE(system->onClock());
    EXPECT_EQ(system->numParticles(), 0u);
    clock.advanceTime(kFrame);
    // Disposal is not a completion, so the handler stays silent even when the clock moves on.
    EXPECT_EQ(completions, 0);
}

TEST_F(ParticleSystemTest, CreationRefusesAMissingTextureAndFramesOutsideIt) {
    EXPECT_FALSE(ParticleSystem::create(shower(), nullptr).ok());
    // The first row ends at 0.5 + 0.6 = 1.1, past the right edge; the others have no width, a
    // negative start and a height that is not a number.
    const ParticleFrame bad[] = {
        {0.5, 0, 0.6, 0.5}, {0, 0, 0, 1}, {-0.1, 0, 0.5, 0.5}, {0, 0, 1, std::nan("")}};
    for (const auto& frame : bad) {
        // A valid frame comes first, so the bad one has index 1 and the message must name that
        // one, counting from zero.
        const auto made = ParticleSystem::create(shower(), texture, {{0, 0, 1, 1}, frame});
        ASSERT_FALSE(made.ok());
        EXPECT_NE(made.error().find("frame 1"), std::string::npos) << made.error();
    }
    const auto made = ParticleSystem::create(shower(), texture);
    ASSERT_TRUE(made.ok());
    EXPECT_EQ(made.value()->frames(), (std::vector<ParticleFrame>{{0, 0, 1, 1}})) << "the whole texture";
    EXPECT_FALSE(made.value()->touchable());
}

TEST_F(ParticleSystemTest, BlendIsAdditiveWhenTheDestinationFactorIsOne) {
    struct Case {
        int source;
        int destination;
        display::BlendMode mode;
    };
    // The source factor differs within both pairs while the mode stays the same, so the
    // destination alone decides.
    for (const Case& c :
         {Case{770, 1, display::BlendMode::Add}, Case{1, 1, display::BlendMode::Add},
          Case{770, 771, display::BlendMode::Normal}, Case{1, 771, display::BlendMode::Normal}}) {
        auto config = shower();
        config.blendFuncSource = c.source;
        config.blendFuncDestination = c.destination;
        EXPECT_EQ(make(config)->blendMode(), c.mode) << c.source << " " << c.destination;
    }
}

}  // namespace
}  // namespace pf::particles
