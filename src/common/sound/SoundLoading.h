#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "common/loader/ContentLimits.h"

namespace pf::sound {
class Sound;
}

namespace velloran {

// Sounds from the app's embedded audio and from downloaded bytes. Bytes that cannot be had or
// decoded give no sound (null) and a WARN line that names them; a SoundUtil plays a null sound as
// one that got no channel (it calls back at once), so a broken file is silent, never a crash.

// Compressed sounds above MAX_SOUND_BYTES are refused before decoding.

// name: a path below the resource folder, as "sounds/count_short.mp3".
std::shared_ptr<pf::sound::Sound> loadEmbeddedSound(std::string_view name);
// name says in the log what the bytes were (an asset name or a file).
std::shared_ptr<pf::sound::Sound> decodeSound(std::span<const std::uint8_t> bytes, std::string_view name);
// The same bytes prepared for gapless looping; null, without a log line, when they cannot be: the
// caller then loops the plain sound.
std::shared_ptr<pf::sound::Sound> decodeGaplessLoop(std::span<const std::uint8_t> bytes);

}  // namespace velloran
