#pragma once

#include <functional>
#include <string>

namespace velloran {

// What session calls read of the player record: its id and its session number (the text form of
// a masked number that the server sent with the record). The player module installs the
// accessors once its record exists; until then there is no id and the session number is 0.
class SessionPlayer {
public:
    struct Accessors {
        std::function<std::string()> id;         // Player.getId
        std::function<std::string()> sessionID;  // Player.sessionID, a masked-number text or ""
    };

    static void install(Accessors accessors);
    static void reset();

    static std::string id();
    static std::string sessionID();
    // The session number S read back from sessionID(); 0 without one.
    static double sessionNumber();
};

}  // namespace velloran
