#include "platform/sound/MixerSession.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstring>
#include <utility>

namespace pf::sound::detail {

namespace {

std::weak_ptr<MixerSession>& openSession() {
    static std::weak_ptr<MixerSession> session;
    return session;
}

constexpr Uint16 kFormat = AUDIO_S16SYS;
constexpr int kChannels = 2;
constexpr int kChunkFrames = 1024;
// SDL runs a thread for every open device, the dummy one included, which sleeps one chunk's
// length between callbacks and two more when the device closes. A device that only decodes gets
// a small chunk, so that closing it (every headless run does at exit) waits a few milliseconds
// instead of some 70. One asked for playback keeps the usual chunk: the dummy driver then
// consumes the sound in about real time, which its tests rely on.
constexpr int kDecodeOnlyChunkFrames = 128;

// True when every frame of interleaved 16-bit stereo holds the same sample in both channels.
bool channelsMatch(const Uint8* stereo, std::size_t bytes) {
    for (std::size_t i = 0; i + 4 <= bytes; i += 4) {
        if (std::memcmp(stereo + i, stereo + i + 2, 2) != 0) return false;
    }
    return true;
}

bool isHeard(const std::string& driver) {
    return !driver.empty() && driver != "dummy" && driver != "disk";
}

}  // namespace

pf::core::Result<std::shared_ptr<MixerSession>> MixerSession::acquire(Output output, int frequency) {
    if (auto existing = openSession().lock()) {
        return existing;
    }
    if (output == Output::DecodeOnly) {
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    }
    const int initFailed = SDL_InitSubSystem(SDL_INIT_AUDIO);
    if (output == Output::DecodeOnly) {
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    }
    if (initFailed != 0) {
        return pf::core::Result<std::shared_ptr<MixerSession>>::failure(
            std::string("audio subsystem unavailable: ") + SDL_GetError());
    }
    const char* driverName = SDL_GetCurrentAudioDriver();
    std::string driver = driverName != nullptr ? driverName : "";

    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    const bool decodeOnly = output == Output::DecodeOnly || (output == Output::Automatic && !isHeard(driver));
    const int chunkFrames = decodeOnly ? kDecodeOnlyChunkFrames : kChunkFrames;
    if (Mix_OpenAudioDevice(frequency, kFormat, kChannels, chunkFrames, nullptr, 0) != 0) {
        std::string why = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return pf::core::Result<std::shared_ptr<MixerSession>>::failure("audio device unavailable: " + why);
    }
    std::shared_ptr<MixerSession> session(new MixerSession(std::move(driver), frequency, kChannels));
    openSession() = session;
    return session;
}

MixerSession::MixerSession(std::string driver, int frequency, int channelCount)
    : driver_(std::move(driver)), frequency_(frequency), channelCount_(channelCount) {}

MixerSession::~MixerSession() {
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool MixerSession::hasRealOutput() const {
    return isHeard(driver_);
}

pf::core::Result<std::shared_ptr<Pcm>> MixerSession::decode(const std::uint8_t* data,
                                                            std::size_t size) const {
    using R = pf::core::Result<std::shared_ptr<Pcm>>;
    if (data == nullptr || size == 0) {
        return R::failure("no sound data");
    }
    if (size > static_cast<std::size_t>(INT32_MAX)) {
        return R::failure("sound data too large");
    }
    SDL_RWops* source = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (source == nullptr) {
        return R::failure(std::string("cannot read sound data: ") + SDL_GetError());
    }
    Mix_Chunk* chunk = Mix_LoadWAV_RW(source, 1);
    if (chunk == nullptr) {
        return R::failure(std::string("cannot decode sound: ") + Mix_GetError());
    }
    auto pcm = std::make_shared<Pcm>();
    pcm->frequency = frequency_;
    const int deviceFrameBytes = channelCount_ * static_cast<int>(sizeof(Sint16));
    const std::size_t usable = chunk->alen - chunk->alen % static_cast<Uint32>(deviceFrameBytes);
    if (channelCount_ == 2 && channelsMatch(chunk->abuf, usable)) {
        // A mono source comes out of the mixer with its samples copied to both channels: it is
        // kept in one, half the memory, and spread again when it plays.
        pcm->channelCount = 1;
        pcm->bytesPerFrame = static_cast<int>(sizeof(Sint16));
        pcm->bytes.resize(usable / 2);
        for (std::size_t in = 0, out = 0; in < usable; in += 4, out += 2) {
            std::memcpy(pcm->bytes.data() + out, chunk->abuf + in, 2);
        }
    } else {
        pcm->channelCount = channelCount_;
        pcm->bytesPerFrame = deviceFrameBytes;
        pcm->bytes.assign(chunk->abuf, chunk->abuf + usable);
    }
    Mix_FreeChunk(chunk);
    return pcm;
}

}  // namespace pf::sound::detail
