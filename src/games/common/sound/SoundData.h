#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace pf::sound {
class Sound;
}

namespace velloran {

// One sound of a game as its definition gives it: the source (an embedded sound's resource name,
// or the MP3 bytes of a downloaded sound asset), its volume, whether its end is reported to the
// caller, and when and how often it plays; and, once initSound has run, the playable sound made
// from that source. Missing (NaN) delays and repeats count as 0.
//
// The game's sound player makes every SoundData of its game playable when it is built and releases
// them when it is destroyed; one SoundData may stand in several lists of a SoundMap.
class SoundData {
public:
    using Bytes = std::shared_ptr<const std::vector<uint8_t>>;
    using SoundClass = std::variant<std::string, Bytes>;

    // NaN delay, repeats or repeatDelay are taken as 0.
    SoundData(SoundClass soundClass, double volume, bool callback = false, double delay = 0,
              double repeats = 0, bool isByteArray = false, double repeatDelay = 0);
    ~SoundData();
    SoundData(const SoundData&) = delete;
    SoundData& operator=(const SoundData&) = delete;

    // Decodes the source into a new playable sound (replacing one made before). Bytes that do not
    // decode give no sound (logged); with repeats other than 0 a gapless variant is also made from
    // the bytes when it can be.
    void initSound();
    // Closes and releases the playable sound and its gapless variant.
    void destroySound();
    // The gapless variant when there is one, else the plain sound; null before initSound or when
    // the source could not be decoded.
    std::shared_ptr<pf::sound::Sound> sound() const;

    const SoundClass& soundClass() const { return soundClass_; }
    bool isByteArray() const { return isByteArray_; }
    double volume() const { return volume_; }
    bool callback() const { return callback_; }
    double delay() const { return delay_; }              // seconds
    double repeats() const { return repeats_; }          // -1: without end; 0: once; n: loop count
    double repeatDelay() const { return repeatDelay_; }  // seconds; above 0: played again at that interval
    // repeats as the sound player hands it on: a whole number within 32 bits.
    int32_t repeatCount() const;

private:
    SoundClass soundClass_;
    double volume_;
    bool callback_;
    double delay_;
    double repeats_;
    bool isByteArray_;
    double repeatDelay_;
    std::shared_ptr<pf::sound::Sound> plain_;
    std::shared_ptr<pf::sound::Sound> gapless_;
};

}  // namespace velloran
