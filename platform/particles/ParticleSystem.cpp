/*
 * Simulates a pool of short-lived particles and turns them into textured quads. create() checks
 * the texture and frames before an object exists, so the rest can count on at least one frame.
 * advanceTime() ages and moves the live particles, then births new ones from the time owed in
 * accumulator_, and last reports completion. emitParticle() rolls a particle's values as a start
 * and a change per second, which step() applies. Drawing leaves the particles untouched: batch()
 * builds vertices from them and from the frame geometry, which has to be recomputed when the
 * texture changes.
 */
#include "platform/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <numbers>
#include <string>

#include "platform/anim/FrameClock.h"
#include "platform/core/Random.h"
#include "platform/display/Texture.h"

namespace pf::particles {

namespace {

// Radians in one degree; the configuration's angles are multiplied by it on use.
constexpr double kDegrees = std::numbers::pi / 180.0;
// uint16_t indices reach 65535 vertices: 16383 quads per draw.
constexpr std::size_t kQuadsPerDraw = 65535 / 4;
// A destination factor of GL_ONE.
constexpr int kGlOne = 1;

double clamp01(double v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

// Packs as 0xRRGGBB, rounding to the nearest step: (1, 0.5, 0) gives 0xFF8000. Alpha is left out
// because batch() stores it in a vertex field of its own.
uint32_t packRgb(const ParticleColor& c) {
    const auto channel = [](double v) { return static_cast<uint32_t>(std::lround(clamp01(v) * 255.0)); };
    return (channel(c.red) << 16) | (channel(c.green) << 8) | channel(c.blue);
}

ParticleColor operator+(const ParticleColor& a, const ParticleColor& b) {
    return {a.red + b.red, a.green + b.green, a.blue + b.blue, a.alpha + b.alpha};
}

// Indices of consecutive quads (top left, top right, bottom left, bottom right), shared by every
// system: two triangles a quad.
const std::vector<uint16_t>& quadIndices() {
    // Built once, on the first call. Quad 1 starts at vertex 4 and gets 4, 5, 6 and 5, 7, 6, so
    // both triangles share the edge from top right to bottom left.
    static const std::vector<uint16_t> indices = [] {
        std::vector<uint16_t> out;
        out.reserve(kQuadsPerDraw * 6);
        for (std::size_t q = 0; q < kQuadsPerDraw; ++q) {
            const auto b = static_cast<uint16_t>(q * 4);
            for (uint16_t i :
                 {uint16_t(0), uint16_t(1), uint16_t(2), uint16_t(1), uint16_t(3), uint16_t(2)}) {
                out.push_back(static_cast<uint16_t>(b + i));
            }
        }
        return out;
    }();
    return indices;
}

// The small tolerance admits a frame ending on the texture's edge whose x + width rounds to just
// over 1. Zero width or height fails.
bool validFrame(const ParticleFrame& f) {
    constexpr double eps = 1e-9;
    return std::isfinite(f.x) && std::isfinite(f.y) && std::isfinite(f.width) && std::isfinite(f.height) &&
           f.width > 0 && f.height > 0 && f.x >= -eps && f.y >= -eps && f.x + f.width <= 1 + eps &&
           f.y + f.height <= 1 + eps;
}

}  // namespace

ParticleFrame ParticleFrame::fromRegion(const display::Rectangle& regionPixels, double textureWidth,
                                        double textureHeight) {
    // A texture without a size gives an empty frame instead of a division by zero; create() then
    // rejects that frame because its width is not above 0.
    if (textureWidth <= 0 || textureHeight <= 0) return {0, 0, 0, 0};
    return {regionPixels.x / textureWidth, regionPixels.y / textureHeight, regionPixels.width / textureWidth,
            regionPixels.height / textureHeight};
}

pf::core::Result<std::shared_ptr<ParticleSystem>> ParticleSystem::create(
    const pugi::xml_node& config, std::shared_ptr<display::Texture> texture,
    std::vector<ParticleFrame> frames) {
    auto parsed = ParticleConfig::fromXml(config);
    if (!parsed) return pf::core::Result<std::shared_ptr<ParticleSystem>>::failure(parsed.error());
    return create(std::move(parsed.value()), std::move(texture), std::move(frames));
}

pf::core::Result<std::shared_ptr<ParticleSystem>> ParticleSystem::create(
    ParticleConfig config, std::shared_ptr<display::Texture> texture, std::vector<ParticleFrame> frames) {
    using R = pf::core::Result<std::shared_ptr<ParticleSystem>>;
    if (!texture) return R::failure("particle system: no texture");
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (!validFrame(frames[i])) {
            return R::failure("particle system: frame " + std::to_string(i) +
                              " does not lie within its texture");
        }
    }
    // The default frame is the whole texture. Keeping the list non-empty matters later: batch()
    // takes a remainder by the frame count and localBounds() dereferences the largest aspect.
    if (frames.empty()) frames.push_back({});
    // A configuration built or edited in code is held to the same capacity as one that was read.
    config.clampCapacity();
    for (const std::string& warning : config.warnings) std::cerr << "warning: " << warning << '\n';
    // make_shared needs a public constructor, so the constructor takes the private Token to mark
    // it as meant for create().
    return std::make_shared<ParticleSystem>(Token{}, std::move(config), std::move(texture),
                                            std::move(frames));
}

// The emitter position is read from config_, not from the parameter, which has been moved from by
// then. This relies on config_ being declared before the emitter fields.
ParticleSystem::ParticleSystem(Token, ParticleConfig config, std::shared_ptr<display::Texture> texture,
                               std::vector<ParticleFrame> frames)
    : config_(std::move(config)),
      texture_(std::move(texture)),
      frames_(std::move(frames)),
      emitterX_(config_.sourcePositionX),
      emitterY_(config_.sourcePositionY) {
    setTouchable(false);
    setBlendMode(config_.blendFuncDestination == kGlOne ? display::BlendMode::Add
                                                        : display::BlendMode::Normal);
    // Reserves for at most 4096 particles up front; a larger capacity grows the vector as it
    // fills.
    particles_.reserve(static_cast<std::size_t>(std::min(config_.maxParticles, 4096)));
    updateFrameGeometry();
}

ParticleSystem::~ParticleSystem() = default;

// Turns each frame into texture edges and a pixel aspect. A frame 0.5 wide and 0.25 high on a 256
// x 256 texture covers 128 x 64 pixels, so its aspect is 0.5. geometry_ keeps the order of
// frames_, since particles refer to frames by index.
void ParticleSystem::updateFrameGeometry() {
    geometry_.clear();
    const double texW = texture_ ? texture_->nativeWidth() : 1;
    const double texH = texture_ ? texture_->nativeHeight() : 1;
    for (const auto& f : frames_) {
        FrameGeometry g;
        g.uv = {static_cast<float>(f.x), static_cast<float>(f.y), static_cast<float>(f.x + f.width),
                static_cast<float>(f.y + f.height)};
        const double w = f.width * texW;
        g.aspect = w > 0 ? (f.height * texH) / w : 1;
        geometry_.push_back(g);
    }
}

void ParticleSystem::setTexture(std::shared_ptr<display::Texture> texture) {
    if (!texture) return;
    texture_ = std::move(texture);
    // Relative frames fit a texture of another size, but their aspect in pixels can change with
    // it.
    updateFrameGeometry();
}

// In radial mode live particles move along too, because step() places them around the current
// emitter. In gravity mode they keep the start point stored at birth.
void ParticleSystem::setEmitterPosition(double x, double y) {
    emitterX_ = x;
    emitterY_ = y;
}

void ParticleSystem::start(double seconds) {
    emissionTime_ = (std::isnan(seconds) || seconds < 0) ? kEndless : seconds;
    emittedFor_ = 0;
    // The first particle comes on the first frame.
    const double rate = config_.emissionRate();
    // One whole interval is owed from the outset, so even an advance of 0 seconds reaches the
    // first birth.
    accumulator_ = rate > 0 ? 1.0 / rate : 0;
    emitting_ = true;
    completionPending_ = true;
}

void ParticleSystem::stop(bool clearParticles) {
    emitting_ = false;
    if (clearParticles) particles_.clear();
}

void ParticleSystem::setRandom(std::shared_ptr<pf::core::Random> random) {
    random_ = std::move(random);
}

// Each call draws one number from the source, so adding or reordering calls in emitParticle()
// changes the effect that a given random sequence produces.
double ParticleSystem::spread() {
    pf::core::Random& r = random_ ? *random_ : pf::core::Random::instance();
    return r.uniform() * 2.0 - 1.0;
}

void ParticleSystem::advanceTime(double seconds) {
    // Written as a negated test so that NaN becomes 0 as well.
    if (!(seconds > 0)) seconds = 0;

    // A dead particle is overwritten by the last one and i stays put, because the particle moved
    // in has not been aged yet. This makes removal cheap but does not keep the particles in order
    // of birth. Births come after this loop, as emitParticle() does its own catching up and a new
    // particle must not be stepped twice.
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += seconds;
        if (p.age >= p.lifespan) {
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        step(p, seconds);
        ++i;
    }

    if (emitting_) {
        // The part of this frame that still belongs to the emission time: with 0.03 s left, a
        // frame of 0.1 s emits for 0.03 s.
        double usable = seconds;
        if (std::isfinite(emissionTime_))
            usable = std::max(0.0, std::min(seconds, emissionTime_ - emittedFor_));
        emittedFor_ += usable;
        const double rate = config_.emissionRate();
        // An infinite rate (a life of a few denormal seconds) has no interval to step by.
        if (rate > 0 && std::isfinite(rate)) {
            const double interval = 1.0 / rate;
            // At 50 births a second the interval is 0.02 s. A first frame of 0.05 s makes 0.07 s
            // owed, giving births aged 0.05, 0.03 and 0.01 s, with 0.01 s carried over.
            accumulator_ += usable;
            const auto cap = static_cast<std::size_t>(config_.maxParticles);
            // Births spread over the frame; each new particle is as old as the time since its birth.
            const double late = seconds - usable;
            // The oldest births of a frame longer than the longest life are dead already: they are
            // skipped in one step, so that a very short life cannot make a frame try millions.
            const double longestLife = config_.lifespan + std::abs(config_.lifespanVariance);
            // Age at the end of the frame of the oldest birth now owed.
            const double firstAge = accumulator_ - interval + late;
            if (firstAge >= longestLife) {
                const double due = std::floor(accumulator_ / interval);
                // With an interval of 0.1 s, 1.05 s owed, nothing late and a longest life of 0.5
                // s, the oldest birth is 0.95 s old and 5 of the 10 due are dead. That leaves 0.55
                // s owed, so the next birth is 0.45 s old. The minimum keeps a long late part from
                // skipping more births than are due.
                const double dead = std::min(due, std::floor((firstAge - longestLife) / interval) + 1);
                accumulator_ = std::max(0.0, accumulator_ - dead * interval);
            }
            while (accumulator_ >= interval) {
                if (particles_.size() >= cap) {
                    // Full until the next frame: the remaining births are dropped together.
                    accumulator_ = std::fmod(accumulator_, interval);
                    break;
                }
                accumulator_ -= interval;
                // What remains owed after the subtraction is the time from this birth to the end
                // of emission in the frame; late adds the rest of the frame.
                emitParticle(accumulator_ + late);
            }
        }
        if (std::isfinite(emissionTime_) && emittedFor_ >= emissionTime_) emitting_ = false;
    }

    if (completionPending_ && !emitting_ && particles_.empty()) {
        // Cleared before the dispatch, so a handler that calls start() can arm the next completion
        // without it being wiped here.
        completionPending_ = false;
        onComplete.dispatch();
    }
}

void ParticleSystem::emitParticle(double age) {
    const ParticleConfig& c = config_;
    const double lifespan = c.lifespan + c.lifespanVariance * spread();
    // The changes per second below divide by the lifespan. The birth has already used up its
    // interval, so nothing is retried.
    if (!(lifespan > 0)) return;

    Particle p;
    p.lifespan = lifespan;
    // The unvaried emitter position is the centre from which step() measures radial and tangential
    // acceleration.
    p.startX = emitterX_;
    p.startY = emitterY_;
    p.x = emitterX_ + c.sourcePositionVarianceX * spread();
    p.y = emitterY_ + c.sourcePositionVarianceY * spread();

    const double angle = (c.emitAngle + c.emitAngleVariance * spread()) * kDegrees;
    if (c.emitterType == EmitterType::Gravity) {
        const double speed = c.speed + c.speedVariance * spread();
        p.velocityX = std::cos(angle) * speed;
        p.velocityY = std::sin(angle) * speed;
        p.radialAcceleration = c.radialAcceleration + c.radialAccelerationVariance * spread();
        p.tangentialAcceleration = c.tangentialAcceleration + c.tangentialAccelerationVariance * spread();
    } else {
        const double maxRadius = c.maxRadius + c.maxRadiusVariance * spread();
        const double minRadius = c.minRadius + c.minRadiusVariance * spread();
        // The radius runs from the maximum to the minimum over the life: 100 to 0 in 2 s is -50 a
        // second. The position set above is replaced, so the source variance has no effect in this
        // mode.
        p.emitRadius = maxRadius;
        p.emitRadiusDelta = (minRadius - maxRadius) / lifespan;
        p.emitRotation = angle;
        p.emitRotationDelta = (c.rotatePerSecond + c.rotatePerSecondVariance * spread()) * kDegrees;
        p.x = emitterX_ - std::cos(p.emitRotation) * p.emitRadius;
        p.y = emitterY_ - std::sin(p.emitRotation) * p.emitRadius;
    }

    // Both ends are held at 0 or more, so the straight line between them does not call for a
    // negative size.
    const double startSize = std::max(0.0, c.startSize + c.startSizeVariance * spread());
    const double endSize = std::max(0.0, c.endSize + c.endSizeVariance * spread());
    p.size = startSize;
    p.sizeDelta = (endSize - startSize) / lifespan;

    const double startRotation = (c.startRotation + c.startRotationVariance * spread()) * kDegrees;
    const double endRotation = (c.endRotation + c.endRotationVariance * spread()) * kDegrees;
    p.rotation = startRotation;
    p.rotationDelta = (endRotation - startRotation) / lifespan;

    const auto vary = [this](const ParticleColor& base, const ParticleColor& variance) {
        return ParticleColor{
            clamp01(base.red + variance.red * spread()), clamp01(base.green + variance.green * spread()),
            clamp01(base.blue + variance.blue * spread()), clamp01(base.alpha + variance.alpha * spread())};
    };
    const ParticleColor startColor = vary(c.startColor, c.startColorVariance);
    const ParticleColor endColor = vary(c.endColor, c.endColorVariance);
    p.color = startColor;
    p.colorDelta = {
        (endColor.red - startColor.red) / lifespan, (endColor.green - startColor.green) / lifespan,
        (endColor.blue - startColor.blue) / lifespan, (endColor.alpha - startColor.alpha) / lifespan};

    const int n = static_cast<int>(frames_.size());
    // Maps -1..1 back to 0..n: with 4 frames, a spread of 0.5 gives 0.75 * 4, frame 3. The minimum
    // covers a spread of exactly 1, which would give n.
    p.frame = n > 1 ? static_cast<int>(std::min<double>(n - 1, (spread() + 1.0) * 0.5 * n)) : 0;

    // advanceTime() skips births by the longest possible life; this one compares with the life
    // actually rolled.
    if (age >= lifespan) return;
    if (age > 0) {
        p.age = age;
        step(p, age);
    }
    particles_.push_back(p);
}

// Moves a particle by dt without touching its age, which both callers set first.
void ParticleSystem::step(Particle& p, double dt) const {
    if (config_.emitterType == EmitterType::Radial) {
        p.emitRotation += p.emitRotationDelta * dt;
        p.emitRadius += p.emitRadiusDelta * dt;
        p.x = emitterX_ - std::cos(p.emitRotation) * p.emitRadius;
        p.y = emitterY_ - std::sin(p.emitRotation) * p.emitRadius;
    } else {
        const double dx = p.x - p.startX;
        const double dy = p.y - p.startY;
        // The lower limit avoids dividing by zero at the start point, where the direction becomes
        // (0, 0) and gravity alone accelerates.
        const double distance = std::max(std::hypot(dx, dy), 0.01);
        const double radialX = dx / distance;
        const double radialY = dy / distance;
        // Tangential: the radial direction turned a quarter clockwise (y down).
        const double ax =
            config_.gravityX + radialX * p.radialAcceleration - radialY * p.tangentialAcceleration;
        const double ay =
            config_.gravityY + radialY * p.radialAcceleration + radialX * p.tangentialAcceleration;
        // Velocity changes before position, so the new speed already counts in this step: from
        // rest, gravity of 100 over 0.1 s gives a speed of 10 and a move of 1.
        p.velocityX += ax * dt;
        p.velocityY += ay * dt;
        p.x += p.velocityX * dt;
        p.y += p.velocityY * dt;
    }
    p.size += p.sizeDelta * dt;
    p.rotation += p.rotationDelta * dt;
    p.color = p.color + ParticleColor{p.colorDelta.red * dt, p.colorDelta.green * dt, p.colorDelta.blue * dt,
                                      p.colorDelta.alpha * dt};
}

void ParticleSystem::addToClock(anim::FrameClock& clock) {
    // Dropping the earlier call first keeps the system from being advanced twice a frame.
    clockCall_.cancel();
    std::weak_ptr<DisplayObject> weak = weak_from_this();
    clockCall_ = calls_.keep(clock.everyFrame([weak](double seconds) {
        // The locked pointer also keeps the system alive through the call, even if a completion
        // handler releases the last other reference.
        if (auto self = weak.lock()) static_cast<ParticleSystem&>(*self).advanceTime(seconds);
    }));
}

void ParticleSystem::removeFromClock() {
    clockCall_.cancel();
    clockCall_ = {};
}

bool ParticleSystem::onClock() const {
    return clockCall_.pending();
}

const std::vector<display::MeshVertex>& ParticleSystem::batch() {
    vertices_.resize(particles_.size() * 4);
    const int n = static_cast<int>(geometry_.size());
    display::MeshVertex* out = vertices_.data();
    for (const Particle& p : particles_) {
        // With 4 frames, a particle starting on frame 3 at 0.6 of its life has progressed 2 frames
        // and shows (3 + 2) % 4, frame 1.
        const int progress = static_cast<int>(p.age / p.lifespan * n);
        const FrameGeometry& g = geometry_[static_cast<std::size_t>((p.frame + progress) % n)];
        // The particle's size is its width; the height follows from the aspect of the frame being
        // shown.
        const double hw = std::max(p.size, 0.0) * 0.5;
        const double hh = hw * g.aspect;
        const uint32_t rgb = packRgb(p.color);
        const auto alpha = static_cast<float>(clamp01(p.color.alpha));
        double ax = hw, ay = 0, bx = 0, by = hh;  // the half-extent axes, rotated
        if (p.rotation != 0) {
            const double cs = std::cos(p.rotation);
            const double sn = std::sin(p.rotation);
            ax = hw * cs;
            ay = hw * sn;
            bx = -hh * sn;
            by = hh * cs;
        }
        // A corner is the centre plus or minus each axis. Unrotated at (100, 50) with half extents
        // 8 and 4, the top left is (92, 46).
        const auto corner = [&](display::MeshVertex& v, double sx, double sy, float u, float vv) {
            v.x = static_cast<float>(p.x + sx * ax + sy * bx);
            v.y = static_cast<float>(p.y + sx * ay + sy * by);
            v.u = u;
            v.v = vv;
            v.color = rgb;
            v.alpha = alpha;
        };
        corner(out[0], -1, -1, g.uv.u0, g.uv.v0);
        corner(out[1], 1, -1, g.uv.u1, g.uv.v0);
        corner(out[2], -1, 1, g.uv.u0, g.uv.v1);
        corner(out[3], 1, 1, g.uv.u1, g.uv.v1);
        out += 4;
    }
    return vertices_;
}

void ParticleSystem::render(display::Painter& painter) {
    if (particles_.empty() || !texture_ || !texture_->valid()) return;
    const auto& vertices = batch();
    const auto& indices = quadIndices();
    const std::size_t quads = vertices.size() / 4;
    // The vertex pointer moves on for each draw while the indices start again at 0, which keeps
    // them within 16 bits. 20000 quads become draws of 16383 and 3617.
    for (std::size_t first = 0; first < quads; first += kQuadsPerDraw) {
        const std::size_t count = std::min(kQuadsPerDraw, quads - first);
        painter.drawMesh(vertices.data() + first * 4, count * 4, indices.data(), count * 6, texture_.get());
    }
}

display::Rectangle ParticleSystem::localBounds() const {
    if (particles_.empty()) return {emitterX_, emitterY_, 0, 0};
    double left = std::numeric_limits<double>::infinity();
    double top = left;
    double right = -left;
    double bottom = -left;
    const double maxAspect =
        std::max_element(geometry_.begin(), geometry_.end(),
                         [](const FrameGeometry& a, const FrameGeometry& b) { return a.aspect < b.aspect; })
            ->aspect;
    // Half the diagonal of the largest frame shape covers any rotation.
    const double reach = 0.5 * std::hypot(1.0, std::max(1.0, maxAspect));
    for (const Particle& p : particles_) {
        const double r = std::max(p.size, 0.0) * reach;
        left = std::min(left, p.x - r);
        top = std::min(top, p.y - r);
        right = std::max(right, p.x + r);
        bottom = std::max(bottom, p.y + r);
    }
    return {left, top, right - left, bottom - top};
}

void ParticleSystem::dispose() {
    removeFromClock();
    emitting_ = false;
    // Without this, a later advanceTime() would find no particles and treat the run as completed.
    completionPending_ = false;
    particles_.clear();
    onComplete.removeAll();
    DisplayObject::dispose();
}

}  // namespace pf::particles
