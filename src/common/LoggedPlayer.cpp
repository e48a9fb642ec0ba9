#include "common/LoggedPlayer.h"

#include <utility>

namespace velloran {

namespace {

LoggedPlayer::Accessors& accessors() {
    static LoggedPlayer::Accessors installed;
    return installed;
}

}  // namespace

void LoggedPlayer::install(Accessors given) {
    accessors() = std::move(given);
}

void LoggedPlayer::reset() {
    accessors() = Accessors{};
}

std::optional<std::string> LoggedPlayer::id() {
    return accessors().id ? accessors().id() : std::nullopt;
}

std::optional<std::string> LoggedPlayer::group() {
    return accessors().group ? accessors().group() : std::nullopt;
}

void LoggedPlayer::setLastActivity(double wallMs) {
    if (accessors().setLastActivity) {
        accessors().setLastActivity(wallMs);
    }
}

std::optional<double> LoggedPlayer::lastActivity() {
    return accessors().lastActivity ? accessors().lastActivity() : std::nullopt;
}

}  // namespace velloran
