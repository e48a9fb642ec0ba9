/*
 * Turns encoded bytes or a resource file into a shared Sound and starts plays of it. The loading
 * functions all end in decode(), which uses the mixer session of the system's backend, trims MP3
 * edges when a gapless loop is asked for, and wraps the samples in a Sound. From then on the
 * samples are read-only and shared with the backend at each play. The Sound holds its backend
 * weakly, so play() gives null once the backend is gone.
 */
#include "platform/sound/Sound.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/sound/Backend.h"
#include "platform/sound/MixerSession.h"
#include "platform/sound/Pcm.h"
#include "platform/sound/SoundChannel.h"
#include "platform/sound/SoundSystem.h"

namespace pf::sound {

namespace {

using SoundResult = pf::core::Result<std::shared_ptr<Sound>>;

// Bounds of the MP3 edge trim: an encoder's delay plus the decoder's (about 25 ms with common
// encoders, two frames at most) and one frame of padding.
constexpr double kMaxLeadTrimMs = 60.0;
constexpr double kMaxTailTrimMs = 40.0;
// What counts as silence there: the codec's pre-echo and rounding noise stay below 1/256 of the
// sound's peak (-48 dB), and never below 16 of 32767 (-66 dBFS).
constexpr int kMinSilenceThreshold = 16;
constexpr int kPeakToSilence = 256;

// Resource names come from code, but are still kept inside the resource folder.
bool isConfinedName(std::string_view name) {
    // A leading slash would make the path absolute and replace the resource root when joined.
    // Backslashes are separators on Windows, and a NUL would end the name early in C file calls.
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos ||
        name.find('\0') != std::string_view::npos) {
        return false;
    }
    std::size_t begin = 0;
    // The bound includes name.size() so that a trailing slash yields one more, empty segment:
    // "sfx/" gives "sfx", then "" at 4, and is refused. "sfx/hit.ogg" gives two good segments,
    // then begin is 12, past the size of 11, and the loop ends.
    while (begin <= name.size()) {
        const std::size_t end = std::min(name.find('/', begin), name.size());
        const std::string_view segment = name.substr(begin, end - begin);
        if (segment.empty() || segment == "." || segment == "..") {
            return false;
        }
        begin = end + 1;
    }
    return true;
}

}  // namespace

SoundResult Sound::decode(std::span<const std::uint8_t> bytes, SoundSystem& system, bool gaplessLoop) {
    detail::MixerSession* session = system.backend()->session();
    if (session == nullptr) {
        return SoundResult::failure("no sound decoder available");
    }
    auto pcm = session->decode(bytes.data(), bytes.size());
    if (!pcm.ok()) {
        return SoundResult::failure(pcm.error());
    }
    if (gaplessLoop && detail::looksLikeMp3(bytes.data(), bytes.size())) {
        // The buffer was just made by the session and has no other holder yet, so it can be edited
        // in place. This must happen before the Sound is built, since its constructor stores the
        // length.
        detail::Pcm& samples = *pcm.value();
        // A peak of 32768 gives a threshold of 128; a quiet sound peaking at 2000 would give 7, so
        // the floor of 16 applies.
        const int threshold = std::max(kMinSilenceThreshold, detail::peakLevel(samples) / kPeakToSilence);
        detail::trimEdgeSilence(samples, kMaxLeadTrimMs, kMaxTailTrimMs, threshold);
    }
    return std::make_shared<Sound>(system.backend(), std::move(pcm.value()), gaplessLoop);
}

SoundResult Sound::fromBytes(std::span<const std::uint8_t> bytes, SoundSystem& system) {
    return decode(bytes, system, false);
}

SoundResult Sound::fromBytes(std::span<const std::uint8_t> bytes) {
    return decode(bytes, SoundSystem::instance(), false);
}

SoundResult Sound::fromBytes(std::string_view bytes) {
    return decode({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()},
                  SoundSystem::instance(), false);
}

SoundResult Sound::gaplessLoopFromBytes(std::span<const std::uint8_t> bytes, SoundSystem& system) {
    return decode(bytes, system, true);
}

SoundResult Sound::gaplessLoopFromBytes(std::span<const std::uint8_t> bytes) {
    return decode(bytes, SoundSystem::instance(), true);
}

SoundResult Sound::fromResource(std::string_view name, SoundSystem& system) {
    if (!isConfinedName(name)) {
        return SoundResult::failure("invalid sound resource name: " + std::string(name));
    }
    const std::filesystem::path path = SoundSystem::resourceRoot() / std::filesystem::path(std::string(name));
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return SoundResult::failure("sound resource not found: " + std::string(name));
    }
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    if (in.bad()) {
        return SoundResult::failure("cannot read sound resource: " + std::string(name));
    }
    // An empty file gets this far and fails in the session's decode as "no sound data"; the name
    // is put in front of such errors below.
    auto sound = decode(bytes, system, false);
    if (!sound.ok()) {
        return SoundResult::failure(std::string(name) + ": " + sound.error());
    }
    return sound;
}

SoundResult Sound::fromResource(std::string_view name) {
    return fromResource(name, SoundSystem::instance());
}

Sound::Sound(std::weak_ptr<detail::Backend> backend, std::shared_ptr<const detail::Pcm> pcm, bool gaplessLoop)
    : backend_(std::move(backend)),
      pcm_(std::move(pcm)),
      lengthMs_(pcm_ ? pcm_->lengthMs() : 0.0),
      gaplessLoop_(gaplessLoop) {}

Sound::~Sound() = default;

std::shared_ptr<SoundChannel> Sound::play(double startTime, std::int32_t loops, double volume) {
    std::shared_ptr<detail::Backend> backend = backend_.lock();
    if (!backend || !pcm_) {
        return nullptr;
    }
    // loops is handed on unchanged as the number of plays; the channel raises values below 1 to 1.
    return backend->start(pcm_, startTime, loops, volume);
}

void Sound::close() {
    // Drops only this Sound's share of the samples; the stored length stays readable.
    pcm_.reset();
}

}  // namespace pf::sound
