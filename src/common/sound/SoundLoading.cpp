/*
 * Turns embedded resources or raw bytes into sounds and reduces a failed result to null, so
 * callers have one thing to check. Raw bytes pass a size test before the decoder sees them.
 * Embedded and plain decoded sounds then go through one helper that logs the error, while the
 * gapless variant fails silently.
 */
#include "common/sound/SoundLoading.h"

#include <string>

#include "common/DebugConsole.h"
#include "platform/sound/Sound.h"

namespace velloran {

namespace {

// The error text exists only on a failed result and the sound only on a good one, so ok() is asked
// first.
std::shared_ptr<pf::sound::Sound> kept(pf::core::Result<std::shared_ptr<pf::sound::Sound>> made,
                                       std::string_view name) {
    if (!made.ok()) {
        DebugConsole::getInstance().warn("sound not loaded: " + std::string(name) + ": " + made.error());
        return nullptr;
    }
    return made.value();
}

}  // namespace

std::shared_ptr<pf::sound::Sound> loadEmbeddedSound(std::string_view name) {
    return kept(pf::sound::Sound::fromResource(name), name);
}

std::shared_ptr<pf::sound::Sound> decodeSound(std::span<const std::uint8_t> bytes, std::string_view name) {
    // Exactly MAX_SOUND_BYTES still passes.
    if (bytes.size() > MAX_SOUND_BYTES) {
        DebugConsole::getInstance().warn("sound not loaded: " + std::string(name) + ": " +
                                         std::to_string(bytes.size()) + " bytes, more than the " +
                                         std::to_string(MAX_SOUND_BYTES) + " a sound may have");
        return nullptr;
    }
    return kept(pf::sound::Sound::fromBytes(bytes), name);
}

std::shared_ptr<pf::sound::Sound> decodeGaplessLoop(std::span<const std::uint8_t> bytes) {
    if (bytes.size() > MAX_SOUND_BYTES) {
        return nullptr;
    }
    auto made = pf::sound::Sound::gaplessLoopFromBytes(bytes);
    return made.ok() ? made.value() : nullptr;
}

}  // namespace velloran
