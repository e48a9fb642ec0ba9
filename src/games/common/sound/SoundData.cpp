#include "games/common/sound/SoundData.h"

#include <cmath>
#include <utility>

namespace velloran {

namespace {
double orZero(double value) {
    return std::isnan(value) ? 0 : value;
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

}  // namespace velloran
