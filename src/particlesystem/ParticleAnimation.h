#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/DelayedCall.h"
#include "platform/core/Connection.h"
#include "platform/core/Result.h"
#include "platform/particles/ParticleConfig.h"
#include "platform/particles/ParticleSystem.h"

namespace pf::display {
class DisplayObjectContainer;
}
namespace pf::skel {
class TextureAtlas;
}

namespace velloran {

// One particle effect of the game screen: a particle system whose particles are drawn with a
// sequence of frames cut from one atlas texture, started at a point of a container for a number of
// seconds. While it runs it sits on top of that container and on the main frame clock; once its
// emission has stopped and the last particle is gone it takes itself off both.
//
// The particle system is made once and reused by every start. A start while the effect still runs
// clears its live particles at once, withdraws the stop the earlier start scheduled and begins
// again at the new point. The effect holds its container weakly; destroying the effect takes the
// system off the screen and the clock and cancels its pending stop.
class ParticleAnimation {
public:
    // The most frames one effect takes from its atlas; a sequence longer than this is refused.
    static constexpr int32_t kMaxFrames = 256;

    // The frames are the atlas regions textureBaseName + i for i from startNameIndex to
    // endInclNameIndex, both included, in that order. Fails, saying why, when a region is missing,
    // the frames do not all lie on one atlas texture, the range is empty or longer than kMaxFrames,
    // or the configuration cannot be read.
    static pf::core::Result<std::shared_ptr<ParticleAnimation>> create(
        const pf::skel::TextureAtlas& textureAtlas, const std::string& textureBaseName,
        int32_t startNameIndex, int32_t endInclNameIndex, pf::particles::ParticleConfig config);
    ~ParticleAnimation();
    ParticleAnimation(const ParticleAnimation&) = delete;
    ParticleAnimation& operator=(const ParticleAnimation&) = delete;

    // The texture-relative frames of the named regions and the atlas texture they lie on.
    struct Frames {
        std::shared_ptr<pf::display::Texture> texture;
        std::vector<pf::particles::ParticleFrame> frames;
    };
    static pf::core::Result<Frames> framesOf(const pf::skel::TextureAtlas& textureAtlas,
                                             const std::string& textureBaseName, int32_t startNameIndex,
                                             int32_t endInclNameIndex);

    // Emits at (emitterX, emitterY) of the container for `duration` seconds.
    void start(const std::shared_ptr<pf::display::DisplayObjectContainer>& container, double emitterX,
               double emitterY, double duration);
    // Stops emitting; the live particles run out their lives.
    void stop();

    // Started at least once.
    bool ongoing() const { return ongoing_; }
    const std::shared_ptr<pf::particles::ParticleSystem>& particleSystem() const { return particleSystem_; }
    // The container of the last start (null when it is gone or there was none).
    std::shared_ptr<pf::display::DisplayObjectContainer> container() const { return container_.lock(); }

private:
    struct Token {};

public:
    ParticleAnimation(Token, std::shared_ptr<pf::particles::ParticleSystem> system);

private:
    void takeOff();
    void onComplete();

    std::shared_ptr<pf::particles::ParticleSystem> particleSystem_;
    bool ongoing_ = false;
    std::weak_ptr<pf::display::DisplayObjectContainer> container_;
    pf::core::ScopedConnection completion_;
    pf::anim::DelayedCall scheduledStop_;
    pf::core::ConnectionSet calls_;
};

}  // namespace velloran
