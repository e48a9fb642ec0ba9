#pragma once

#include <functional>
#include <memory>

#include "platform/core/Connection.h"

namespace pf::sound {
class SoundChannel;
}

namespace velloran {

// One started play of a SoundUtil: its channel, what to call when it has played to the end, and
// the volume the caller asked for (the channel itself may sit at 0 while a mute holds). The
// completion listener is cut with the container, so a play that was stopped or whose player is
// gone never calls back.
struct SoundChannelContainer {
    std::shared_ptr<pf::sound::SoundChannel> soundChannel;
    std::function<void()> callback;
    double volume = 1.0;
    pf::core::ScopedConnection completion;
};

}  // namespace velloran
