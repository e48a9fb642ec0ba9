/*
 * Turns a stored sound source into up to two playable objects and hands out the preferred one.
 * initSound fills plain_ and, for repeating byte sources, gapless_; sound() picks between them and
 * destroySound closes both. The source itself is kept, so initSound can run again after
 * destroySound.
 */
#include "games/common/sound/SoundData.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

#include "common/sound/SoundLoading.h"
#include "platform/sound/Sound.h"

namespace velloran {

namespace {

double orZero(double value) {
    return std::isnan(value) ? 0.0 : value;
}

void close(std::shared_ptr<pf::sound::Sound>& sound) {
    if (sound) {
        sound->close();
        sound.reset();
    }
}

}  // namespace

SoundData::SoundData(SoundClass soundClass, double volume, bool callback, double delay, double repeats,
                     bool isByteArray, double repeatDelay)
    : soundClass_(std::move(soundClass)),
      volume_(volume),
      callback_(callback),
      delay_(orZero(delay)),
      repeats_(orZero(repeats)),
      isByteArray_(isByteArray),
      repeatDelay_(orZero(repeatDelay)) {}

SoundData::~SoundData() = default;

void SoundData::initSound() {
    destroySound();
    if (const Bytes* bytes = std::get_if<Bytes>(&soundClass_)) {
        if (!*bytes) {
            return;
        }
        const std::span<const uint8_t> data(**bytes);
        plain_ = decodeSound(data, "a game sound of " + std::to_string(data.size()) + " bytes");
        // The gapless decode is tried only after the plain one has worked, so a gapless variant
        // always has a plain sound beside it. Embedded names never get one.
        if (plain_ && repeats_ != 0) {
            gapless_ = decodeGaplessLoop(data);
        }
    } else if (const std::string& name = std::get<std::string>(soundClass_); !name.empty()) {
        plain_ = loadEmbeddedSound(name);
    }
}

void SoundData::destroySound() {
    close(gapless_);
    close(plain_);
}

std::shared_ptr<pf::sound::Sound> SoundData::sound() const {
    return gapless_ ? gapless_ : plain_;
}

int32_t SoundData::repeatCount() const {
    constexpr double kMin = std::numeric_limits<int32_t>::min();
    constexpr double kMax = std::numeric_limits<int32_t>::max();
    // The constructor has already turned NaN into 0, and clamping before the cast keeps the
    // conversion in range: 2.9 gives 2, -1.5 gives -1 and 1e12 gives 2147483647.
    return static_cast<int32_t>(std::trunc(std::clamp(repeats_, kMin, kMax)));
}

}  // namespace velloran
