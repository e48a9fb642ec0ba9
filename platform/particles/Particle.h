#pragma once

#include "platform/particles/ParticleConfig.h"

namespace pf::particles {

// One live particle of a ParticleSystem, in the system's own space (points; angles in radians).
// The per-second deltas take each value from its start to its end over the particle's lifespan.
struct Particle {
    double x = 0;
    double y = 0;
    // The emitter position it was emitted from (radial and tangential accelerations push from it).
    double startX = 0;
    double startY = 0;
    double velocityX = 0;
    double velocityY = 0;
    double radialAcceleration = 0;
    double tangentialAcceleration = 0;
    // Radial emitters: distance from the emitter and angle around it.
    double emitRadius = 0;
    double emitRadiusDelta = 0;
    double emitRotation = 0;
    double emitRotationDelta = 0;
    double size = 0;
    double sizeDelta = 0;
    double rotation = 0;
    double rotationDelta = 0;
    ParticleColor color;
    ParticleColor colorDelta;
    double age = 0;       // seconds since it was emitted
    double lifespan = 0;  // seconds it lives
    int frame = 0;        // the frame it starts on
};

}  // namespace pf::particles
