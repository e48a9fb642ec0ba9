#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "platform/anim/DelayedCall.h"
#include "platform/core/Connection.h"
#include "platform/core/Result.h"
#include "platform/core/Signal.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Painter.h"
#include "platform/particles/Particle.h"
#include "platform/particles/ParticleConfig.h"

namespace pugi {
class xml_node;
}

namespace pf::core {
class Random;
}

namespace pf::display {
class Texture;
}

namespace pf::anim {
class FrameClock;
}

namespace pf::particles {

// A rectangle of a texture in texture-relative units: x and width divided by the texture's width,
// y and height by its height, each in 0..1.
struct ParticleFrame {
    double x = 0;
    double y = 0;
    double width = 1;
    double height = 1;

    // The frame of a region given in pixels of a texture of textureWidth x textureHeight pixels.
    static ParticleFrame fromRegion(const display::Rectangle& regionPixels, double textureWidth,
                                    double textureHeight);
    bool operator==(const ParticleFrame&) const = default;
};

// A particle effect drawn as one display object: particles emitted at the emitter position, moved
// by the configuration's physics and drawn, all in one batch, with frames of one texture. Each
// particle starts on a random frame and runs once through the frame list over its life.
//
// Life cycle: start() emits (for a duration or without end), stop() ends emission and may clear the
// live particles at once; onComplete is dispatched, from advanceTime(), once emission has stopped
// and the last particle is gone, once per start. Time moves only through advanceTime(), which
// addToClock() calls every frame of a frame clock until removeFromClock().
//
// Held by std::shared_ptr like every display object; its owner adds it to a container and to the
// clock. It takes no touches. Randomness comes from pf::core::Random::instance() unless setRandom()
// gives it a source of its own.
class ParticleSystem : public display::DisplayObject {
public:
    // start() without a duration.
    static constexpr double kEndless = std::numeric_limits<double>::infinity();

    // Reads the configuration from a Particle Designer document (or its root element), which the
    // caller may have edited. No frames: the whole texture is the one frame.
    static pf::core::Result<std::shared_ptr<ParticleSystem>> create(const pugi::xml_node& config,
                                                                    std::shared_ptr<display::Texture> texture,
                                                                    std::vector<ParticleFrame> frames = {});
    static pf::core::Result<std::shared_ptr<ParticleSystem>> create(ParticleConfig config,
                                                                    std::shared_ptr<display::Texture> texture,
                                                                    std::vector<ParticleFrame> frames = {});
    ~ParticleSystem() override;

    const ParticleConfig& config() const { return config_; }
    const std::shared_ptr<display::Texture>& texture() const { return texture_; }
    // For a texture made again after a lost context; the frames stay.
    void setTexture(std::shared_ptr<display::Texture> texture);
    const std::vector<ParticleFrame>& frames() const { return frames_; }

    // Where new particles are emitted, in this object's space. Starts at the configuration's
    // source position.
    double emitterX() const { return emitterX_; }
    double emitterY() const { return emitterY_; }
    void setEmitterPosition(double x, double y);

    // Emits for `seconds` of advanced time; kEndless, a negative value or NaN emits until stop().
    // A start while running keeps the live particles and begins the emission time again.
    void start(double seconds = kEndless);
    // Ends emission; with clearParticles the live particles vanish at once. The completion
    // follows on the next advanceTime() once no particle is left.
    void stop(bool clearParticles = false);
    bool isEmitting() const { return emitting_; }

    // Moves time on: ages, moves and removes particles, emits new ones, and dispatches onComplete
    // when due. Negative time counts as 0.
    void advanceTime(double seconds);
    pf::core::Signal<> onComplete;

    // Advances this system on every frame of `clock` (from the next frame on) until removed; adding
    // it to a second clock takes it off the first. The clock holds it weakly.
    void addToClock(anim::FrameClock& clock);
    void removeFromClock();
    bool onClock() const;

    std::size_t numParticles() const { return particles_.size(); }
    const std::vector<Particle>& particles() const { return particles_; }
    // At most config().maxParticles live at once (never more than ParticleConfig::kMaxParticles).
    int capacity() const { return config_.maxParticles; }

    // Null returns to pf::core::Random::instance().
    void setRandom(std::shared_ptr<pf::core::Random> random);

    // The vertices of the live particles, four a particle (top left, top right, bottom left,
    // bottom right) in this object's space, rebuilt by each call. render() draws them.
    const std::vector<display::MeshVertex>& batch();

    void render(display::Painter& painter) override;
    display::Rectangle localBounds() const override;
    void dispose() override;

private:
    struct FrameGeometry {
        display::TexCoords uv;
        double aspect = 1;  // height / width in pixels
    };
    struct Token {};

public:
    ParticleSystem(Token, ParticleConfig config, std::shared_ptr<display::Texture> texture,
                   std::vector<ParticleFrame> frames);

private:
    void updateFrameGeometry();
    void emitParticle(double age);
    void step(Particle& p, double seconds) const;
    double spread();  // uniform in -1..1

    ParticleConfig config_;
    std::shared_ptr<display::Texture> texture_;
    std::vector<ParticleFrame> frames_;
    std::vector<FrameGeometry> geometry_;
    std::shared_ptr<pf::core::Random> random_;

    std::vector<Particle> particles_;
    std::vector<display::MeshVertex> vertices_;
    double emitterX_ = 0;
    double emitterY_ = 0;
    double emissionTime_ = kEndless;  // seconds of emission asked for
    double emittedFor_ = 0;           // seconds emitted so far
    double accumulator_ = 0;          // time owed to emission, in seconds
    bool emitting_ = false;
    bool completionPending_ = false;
    anim::DelayedCall clockCall_;
    core::ConnectionSet calls_;  // cancelled at destruction
};

}  // namespace pf::particles
