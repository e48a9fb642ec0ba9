#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Result.h"

namespace pugi {
class xml_node;
}

namespace pf::particles {

// Gravity: particles fly off with a speed and an angle and are pulled by gravity and by radial and
// tangential accelerations. Radial: particles circle the emitter, their radius shrinking or growing.
enum class EmitterType { Gravity, Radial };

// A colour with channels in 0..1.
struct ParticleColor {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 0;
};

// The parameters of a particle system, as read from a Particle Designer XML configuration. Each
// value comes with a variance: a particle gets value + variance x a random number in -1..1.
//
// Units are those of the display list, whose y axis points down: positions, sizes and radii in
// points; speeds in points per second; accelerations and gravity in points per second squared
// (a positive gravity y pulls down); times in seconds; angles in degrees, clockwise from the x axis
// (90 is straight down, 270 straight up).
struct ParticleConfig {
    // The most particles one system keeps alive. A designer's effect uses a few hundred to a few
    // thousand; a larger maxParticles is clamped to this, with a warning, so that a configuration
    // cannot make a system grow without bound (the emission rate is maxParticles / lifespan, so a
    // clamped effect emits proportionally fewer).
    static constexpr int kMaxParticles = 10000;

    EmitterType emitterType = EmitterType::Gravity;
    int maxParticles = 0;
    // The emitter's own duration; -1 (or any negative value) emits without end. start() takes its
    // duration from the caller; this is kept for callers that want the designer's value.
    double duration = -1;

    double sourcePositionX = 0;
    double sourcePositionY = 0;
    double sourcePositionVarianceX = 0;
    double sourcePositionVarianceY = 0;

    double lifespan = 0;
    double lifespanVariance = 0;
    double startSize = 0;
    double startSizeVariance = 0;
    double endSize = 0;
    double endSizeVariance = 0;
    double emitAngle = 0;
    double emitAngleVariance = 0;
    double startRotation = 0;
    double startRotationVariance = 0;
    double endRotation = 0;
    double endRotationVariance = 0;

    // Gravity emitters.
    double speed = 0;
    double speedVariance = 0;
    double gravityX = 0;
    double gravityY = 0;
    double radialAcceleration = 0;
    double radialAccelerationVariance = 0;
    double tangentialAcceleration = 0;
    double tangentialAccelerationVariance = 0;

    // Radial emitters: the radius runs from maxRadius to minRadius over a particle's life while it
    // turns by rotatePerSecond degrees a second.
    double maxRadius = 0;
    double maxRadiusVariance = 0;
    double minRadius = 0;
    double minRadiusVariance = 0;
    double rotatePerSecond = 0;
    double rotatePerSecondVariance = 0;

    ParticleColor startColor{1, 1, 1, 1};
    ParticleColor startColorVariance;
    ParticleColor endColor{1, 1, 1, 1};
    ParticleColor endColorVariance;

    // OpenGL blend factors as the designer stores them (1 = ONE, 770 = SRC_ALPHA,
    // 771 = ONE_MINUS_SRC_ALPHA); a destination factor of ONE draws additively.
    int blendFuncSource = 1;
    int blendFuncDestination = 771;

    // What reading or using this configuration changed (a clamped maxParticles); the system also
    // writes each to standard error when it is created.
    std::vector<std::string> warnings;

    // Holds maxParticles to 0..kMaxParticles, adding a warning when it was above.
    void clampCapacity();

    // Particles emitted per second: maxParticles spread over one lifespan (0 when either is 0).
    double emissionRate() const;

    // Reads a configuration from a document or its root element: one element per parameter, with a
    // `value` attribute, `x` and `y` attributes (positions, gravity) or `red`, `green`, `blue` and
    // `alpha` attributes (colours). Missing elements keep their defaults; an attribute that is not a
    // number is an error naming the element.
    static pf::core::Result<ParticleConfig> fromXml(const pugi::xml_node& node);
    // Parses the XML text first.
    static pf::core::Result<ParticleConfig> parse(std::string_view xml);
};

}  // namespace pf::particles
