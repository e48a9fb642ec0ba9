/*
 * Gives session calls the player's id and session number through one process-wide pair of
 * accessors, called anew on each read, so a changed player record shows at once.
 */
#include "network/SessionPlayer.h"

#include "common/ProtectedNumber.h"

namespace velloran {

namespace {

SessionPlayer::Accessors& accessors() {
    static SessionPlayer::Accessors installed;
    return installed;
}

}  // namespace

void SessionPlayer::install(Accessors newAccessors) {
    accessors() = std::move(newAccessors);
}

void SessionPlayer::reset() {
    accessors() = Accessors{};
}

std::string SessionPlayer::id() {
    return accessors().id ? accessors().id() : std::string();
}

std::string SessionPlayer::sessionID() {
    return accessors().sessionID ? accessors().sessionID() : std::string();
}

// The empty text is handled first, so ProtectedNumber is not asked to read it.
double SessionPlayer::sessionNumber() {
    const std::string text = sessionID();
    return text.empty() ? 0 : ProtectedNumber(text).getValue();
}

}  // namespace velloran
