#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/Promotion.h"
#include "common/RecordTypes.h"
#include "platform/json/Json.h"

namespace velloran {

// The state of the running login, read and written directly by the components that need it.
// Class-level state only; the shell makes one instance solely to call reset() on a reload.
class ClientConfig {
public:
    // Sent with every server call; a social-network login sets it false.
    inline static bool guest = true;
    // Whether the server runs tournaments (state block of every reply).
    inline static bool enableTournaments = false;
    // The game server's base address; calls go to serverUrl + "/" + path.
    inline static std::string serverUrl;
    // Local clock minus the server's clock, in ms; server time = local time - serverTimeDiff.
    inline static double serverTimeDiff = 0;
    inline static std::shared_ptr<Player> player;
    // The last state block a reply carried (null until one has).
    inline static pf::json::Value latestResultV2;
    // Promotions of type "coin" and "pick", highest level first.
    inline static std::vector<Promotion> coinPromotions;
    inline static std::vector<Promotion> diamondPromotions;
    // XP thresholds in ascending order and the coin bonus at each, index for index.
    inline static std::vector<double> xpLevels;
    inline static std::vector<double> bonusAmounts;
    // A start-up account merge is pending (the resumed social login succeeded).
    inline static bool mergeAccounts = false;
    inline static bool desktopClient = false;

    // Clears the login's state for a reload. guest becomes false (the next login sets it again);
    // serverUrl and desktopClient are kept.
    void reset();

    // Tests only: every field back to its start value, serverUrl included.
    static void resetForTests();
};

}  // namespace velloran
