#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace velloran {

// One sound of a game as its definition gives it: the source (an embedded sound's resource name,
// or the MP3 bytes of a downloaded sound asset), its volume, whether its end is reported to the
// caller, and when and how often it plays. Missing delays and repeats count as 0.
class SoundData {
public:
    using Bytes = std::shared_ptr<const std::vector<uint8_t>>;
    using SoundClass = std::variant<std::string, Bytes>;

    // NaN delay, repeats or repeatDelay are taken as 0.
    SoundData(SoundClass soundClass, double volume, bool callback = false, double delay = 0,
              double repeats = 0, bool isByteArray = false, double repeatDelay = 0);

    const SoundClass& soundClass() const { return soundClass_; }
    bool isByteArray() const { return isByteArray_; }
    double volume() const { return volume_; }
    bool callback() const { return callback_; }
    double delay() const { return delay_; }              // seconds
    double repeats() const { return repeats_; }          // -1: without end; 0: once; n: loop count
    double repeatDelay() const { return repeatDelay_; }  // seconds; above 0: played again at that interval

private:
    SoundClass soundClass_;
    double volume_;
    bool callback_;
    double delay_;
    double repeats_;
    bool isByteArray_;
    double repeatDelay_;
};

}  // namespace velloran
