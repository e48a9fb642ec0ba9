#pragma once

#include <functional>
#include <optional>
#include <string>

namespace velloran {

// What the loggers read and write of the player record: its id and test group for remote events,
// and the time of the last user action. The player module installs the accessors once its record
// exists; until then there is no id, no group and nothing to stamp.
class LoggedPlayer {
public:
    struct Accessors {
        std::function<std::optional<std::string>()> id;      // Player.myPlayerId
        std::function<std::optional<std::string>()> group;   // Player.group; none without a record
        std::function<void(double wallMs)> setLastActivity;  // Player.lastActivity
        std::function<std::optional<double>()> lastActivity;
    };

    static void install(Accessors accessors);
    static void reset();

    static std::optional<std::string> id();
    static std::optional<std::string> group();
    static void setLastActivity(double wallMs);
    // None when no accessor is installed or the record has no value.
    static std::optional<double> lastActivity();
};

}  // namespace velloran
