/*
 * Chooses the backend that sounds play on and keeps the process-wide system that owns it. create()
 * acquires a mixer session for the requested output and wraps it in a mixer or silent backend; the
 * accessors and update() then forward to that backend. instance() builds a default system lazily
 * and setInstance() swaps it. The resource folder is resolved separately and needs no system.
 */
#include "platform/sound/SoundSystem.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <system_error>
#include <utility>

#include "platform/core/Clock.h"
#include "platform/sound/Backend.h"
#include "platform/sound/MixerSession.h"

namespace pf::sound {

namespace {

// A function-local static is constructed on the first call, so it is ready even when another
// static initialiser asks for it.
std::shared_ptr<SoundSystem>& installed() {
    static std::shared_ptr<SoundSystem> system;
    return system;
}

std::optional<std::filesystem::path>& resourceRootOverride() {
    static std::optional<std::filesystem::path> root;
    return root;
}

// Gives null when no session can be acquired. The silent backend is still built then, which is why
// driver() tests for a null session.
std::shared_ptr<detail::MixerSession> decodeOnlySession(int frequency) {
    auto session = detail::MixerSession::acquire(detail::MixerSession::Output::DecodeOnly, frequency);
    return session.ok() ? session.value() : nullptr;
}

}  // namespace

pf::core::Result<std::shared_ptr<SoundSystem>> SoundSystem::create(const SoundSystemDef& def) {
    using R = pf::core::Result<std::shared_ptr<SoundSystem>>;
    pf::core::Clock& clock = def.clock != nullptr ? *def.clock : pf::core::Clock::runtime();
    // A negative limit counts as zero: -5 becomes 0.
    const int channels = std::max(def.maxChannels, 0);

    if (def.backend == SoundBackend::Silent) {
        auto backend = detail::makeSilentBackend(decodeOnlySession(def.frequency), clock, channels);
        return std::shared_ptr<SoundSystem>(new SoundSystem(std::move(backend)));
    }

    const auto output = def.backend == SoundBackend::Device ? detail::MixerSession::Output::Device
                                                            : detail::MixerSession::Output::Automatic;
    auto session = detail::MixerSession::acquire(output, def.frequency);
    if (def.backend == SoundBackend::Device) {
        // An explicit Device request passes its error to the caller; only Automatic falls back to
        // silence.
        if (!session.ok()) {
            return R::failure(session.error());
        }
        auto backend = detail::makeMixerBackend(session.value(), clock, channels);
        if (!backend.ok()) {
            return R::failure(backend.error());
        }
        return std::shared_ptr<SoundSystem>(new SoundSystem(std::move(backend.value())));
    }

    // Automatic: play on the device only when somebody hears it.
    if (session.ok() && session.value()->hasRealOutput()) {
        auto backend = detail::makeMixerBackend(session.value(), clock, channels);
        // A failure here is not returned: control drops to the silent backend below.
        if (backend.ok()) {
            return std::shared_ptr<SoundSystem>(new SoundSystem(std::move(backend.value())));
        }
    }
    // A session that opened is reused for decoding even if its output is not real or its mixer
    // backend failed; a decode-only one is tried only when acquiring failed.
    std::shared_ptr<detail::MixerSession> decoder =
        session.ok() ? session.value() : decodeOnlySession(def.frequency);
    return std::shared_ptr<SoundSystem>(
        new SoundSystem(detail::makeSilentBackend(std::move(decoder), clock, channels)));
}

// The reference holds no ownership, so setInstance() ends its validity unless something else still
// owns the system.
SoundSystem& SoundSystem::instance() {
    std::shared_ptr<SoundSystem>& system = installed();
    if (!system) {
        // Automatic creation falls back to the silent backend, so it always gives a system.
        system = create().value();
    }
    return *system;
}

void SoundSystem::setInstance(std::shared_ptr<SoundSystem> system) {
    installed() = std::move(system);
}

void SoundSystem::setResourceRoot(std::filesystem::path root) {
    resourceRootOverride() = std::move(root);
}

std::filesystem::path SoundSystem::resourceRoot() {
    // An empty path passed to setResourceRoot() still counts as an override, because the optional
    // then holds a value.
    if (resourceRootOverride()) {
        return *resourceRootOverride();
    }
    // A variable that is set but empty is treated as unset.
    if (const char* fromEnvironment = std::getenv("VELLORAN_RESOURCES");
        fromEnvironment != nullptr && *fromEnvironment) {
        return fromEnvironment;
    }
    std::error_code error;
    // The error_code overload reports failure without throwing. When the link cannot be read, the
    // folder is taken relative to the working directory.
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return "resources";
    }
    return executable.parent_path() / "resources";
}

SoundSystem::SoundSystem(std::shared_ptr<detail::Backend> backend) : backend_(std::move(backend)) {}

SoundSystem::~SoundSystem() = default;

bool SoundSystem::isSilent() const {
    return backend_->isSilent();
}

int SoundSystem::maxChannels() const {
    return backend_->maxChannels();
}

int SoundSystem::playingChannels() const {
    return backend_->playingChannels();
}

std::string SoundSystem::driver() const {
    const detail::MixerSession* session = backend_->session();
    return session != nullptr ? session->driver() : std::string();
}

void SoundSystem::update() {
    backend_->update();
}

}  // namespace pf::sound
