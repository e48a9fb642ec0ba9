/*
 * Tracks one play from the clock instead of asking the device. A channel starts out playing and
 * leaves that state once, through cutFromBackend or finishFromBackend, which fix its position and
 * drop the backend link. stop() goes through the backend so that the slot is released too.
 */
#include "platform/sound/SoundChannel.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/Clock.h"
#include "platform/sound/Backend.h"

namespace pf::sound {

SoundChannel::SoundChannel(std::weak_ptr<detail::Backend> backend, int slot, const pf::core::Clock& clock,
                           double lengthMs, double startMs, std::int32_t plays, double volume)
    : backend_(std::move(backend)),
      slot_(slot),
      clock_(&clock),
      lengthMs_(lengthMs),
      startMs_(startMs),
      plays_(std::max<std::int32_t>(plays, 1)),
      volume_(sanitizeVolume(volume)),
      startedAtMs_(clock.nowMs()) {}

double SoundChannel::sanitizeVolume(double volume) {
    if (!(volume > 0.0)) {
        return 0.0;  // negative, zero and NaN
    }
    return std::min(volume, maxVolume);
}

void SoundChannel::setVolume(double volume) {
    if (!playing_) {
        return;
    }
    volume_ = sanitizeVolume(volume);
    if (auto backend = backend_.lock()) {
        backend->setVolume(*this, volume_);
    }
}

double SoundChannel::position() const {
    if (!playing_) {
        return frozenPositionMs_;
    }
    const double reached = startMs_ + static_cast<double>(clock_->nowMs() - startedAtMs_);
    if (lengthMs_ <= 0.0) {
        return 0.0;
    }
    // Wraps into the current loop: started at 400 ms in a 1500 ms sound, 2000 ms later it is 2400
    // mod 1500 = 900.
    return std::fmod(std::max(reached, 0.0), lengthMs_);
}

void SoundChannel::stop() {
    if (!playing_) {
        return;
    }
    if (auto backend = backend_.lock()) {
        backend->stop(*this);  // calls cutFromBackend
    } else {
        cutFromBackend();
    }
}

void SoundChannel::freezePosition() {
    frozenPositionMs_ = position();
}

void SoundChannel::cutFromBackend() {
    if (!playing_) {
        return;
    }
    // Must precede clearing playing_, after which position() returns the frozen value.
    freezePosition();
    playing_ = false;
    backend_.reset();
}

void SoundChannel::finishFromBackend() {
    if (!playing_) {
        return;
    }
    // Set directly, because position() would wrap the end round to 0.
    frozenPositionMs_ = lengthMs_;
    playing_ = false;
    backend_.reset();
    // Dispatched last, so a listener calling stop() finds the channel already done.
    onSoundComplete.dispatch();
}

}  // namespace pf::sound
