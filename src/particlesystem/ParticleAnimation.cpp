/*
 * Builds a particle effect from numbered atlas regions and runs it for a limited time. create()
 * collects the frames through framesOf() and makes the particle system, passing on the first
 * failure. start() puts that system on a container and the main clock and schedules stop(), which
 * ends only the emission. The system's own completion signal then leads to takeOff(), which
 * restarts and the destructor use as well.
 */
#include "particlesystem/ParticleAnimation.h"

#include <utility>

#include "common/FrameClockUtil.h"
#include "platform/anim/FrameClock.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Texture.h"
#include "platform/skel/TextureAtlas.h"

namespace velloran {

using pf::core::Result;

Result<ParticleAnimation::Frames> ParticleAnimation::framesOf(const pf::skel::TextureAtlas& textureAtlas,
                                                              const std::string& textureBaseName,
                                                              int32_t startNameIndex,
                                                              int32_t endInclNameIndex) {
    using R = Result<Frames>;
    // Counted in 64 bits, because the difference of two int32_t values can overflow. Names 1 to 12
    // give 12 frames, while 5 to 4 gives 0 and fails.
    const int64_t count = static_cast<int64_t>(endInclNameIndex) - startNameIndex + 1;
    if (count < 1) {
        return R::failure("no frames from " + textureBaseName + std::to_string(startNameIndex) + " to " +
                          std::to_string(endInclNameIndex));
    }
    if (count > kMaxFrames) {
        return R::failure(std::to_string(count) + " frames of " + textureBaseName + " are more than " +
                          std::to_string(kMaxFrames));
    }
    Frames out;
    // The end is tested at the bottom of the loop, since with the largest int32_t as last index a
    // test in the header would need ++i to overflow. Numbers are not padded: "spark" from 1 to 3
    // reads spark1, spark2 and spark3.
    for (int32_t i = startNameIndex;; ++i) {
        const std::string name = textureBaseName + std::to_string(i);
        const std::shared_ptr<pf::display::Texture> region = textureAtlas.getTexture(name);
        if (!region) {
            return R::failure("atlas " + textureAtlas.name() + " has no frame " + name);
        }
        // Every particle of the effect is drawn from one texture: the page of the first frame.
        const std::shared_ptr<pf::display::Texture>& page = region->parent() ? region->parent() : region;
        // A region without a parent counts as its own page. Pages are compared by pointer, so
        // equal-looking copies of a texture would not match.
        if (!out.texture) {
            out.texture = page;
        } else if (page != out.texture) {
            return R::failure("frame " + name + " lies on another texture of atlas " + textureAtlas.name());
        }
        out.frames.push_back(pf::particles::ParticleFrame::fromRegion(
            region->pixelRect(), out.texture->nativeWidth(), out.texture->nativeHeight()));
        if (i == endInclNameIndex) {
            break;
        }
    }
    return out;
}

Result<std::shared_ptr<ParticleAnimation>> ParticleAnimation::create(
    const pf::skel::TextureAtlas& textureAtlas, const std::string& textureBaseName, int32_t startNameIndex,
    int32_t endInclNameIndex, pf::particles::ParticleConfig config) {
    using R = Result<std::shared_ptr<ParticleAnimation>>;
    auto frames = framesOf(textureAtlas, textureBaseName, startNameIndex, endInclNameIndex);
    if (!frames) {
        return R::failure(frames.error());
    }
    auto system = pf::particles::ParticleSystem::create(std::move(config), std::move(frames.value().texture),
                                                        std::move(frames.value().frames));
    if (!system) {
        return R::failure(system.error());
    }
    return std::make_shared<ParticleAnimation>(Token{}, std::move(system.value()));
}

// Public so that std::make_shared can reach it; the Token type itself is private.
ParticleAnimation::ParticleAnimation(Token, std::shared_ptr<pf::particles::ParticleSystem> system)
    : particleSystem_(std::move(system)) {}

ParticleAnimation::~ParticleAnimation() {
    // The container and the clock can hold the shared particle system beyond this object's life,
    // so it is removed explicitly.
    takeOff();
}

void ParticleAnimation::start(const std::shared_ptr<pf::display::DisplayObjectContainer>& container,
                              double emitterX, double emitterY, double duration) {
    // ongoing_ is never cleared, so this clean-up runs on every start after the first, even if the
    // earlier run has already finished.
    if (ongoing_) {
        particleSystem_->stop(true);
        takeOff();
        // The earlier start's stop must not cut this run short.
        scheduledStop_.cancel();
    }
    ongoing_ = true;
    container_ = container;
    particleSystem_->setEmitterPosition(emitterX, emitterY);
    particleSystem_->start();
    completion_ = particleSystem_->onComplete.add([this] { onComplete(); });
    // Without a container the system still runs on the clock and completes, but is not shown.
    if (container) {
        container->addChild(particleSystem_);
    }
    particleSystem_->addToClock(pf::anim::FrameClock::main());
    // The handle is kept so that a restart can cancel this stop. An early stop() leaves it
    // pending, and it then calls stop() once more.
    scheduledStop_ = calls_.keep(FrameClockUtil::delayCall([this] { stop(); }, duration));
}

void ParticleAnimation::stop() {
    particleSystem_->stop();
}

void ParticleAnimation::onComplete() {
    takeOff();
}

void ParticleAnimation::takeOff() {
    completion_.disconnect();
    particleSystem_->removeFromParent();
    particleSystem_->removeFromClock();
}

}  // namespace velloran
