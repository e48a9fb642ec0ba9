#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/json/Json.h"

namespace velloran {

class ProtectedNumber;

// A claimed tournament prize: the tournament, the place the player finished in, the prize in
// coins and the balance after the server credited it. Made by the tournament handler from the
// claim's answer; read-only.
class TournamentPrice {
public:
    // The claim answer's tournamentId, track, tournamentName, price, color, position and the
    // masked new balance xfeed.
    static std::shared_ptr<TournamentPrice> fromClaim(const pf::json::Value& reply);

    std::string id;
    std::string track;
    std::string name;
    uint32_t color = 0;
    int32_t position = 0;
    double price = 0;
    std::shared_ptr<ProtectedNumber> balance;  // never null once made
};

}  // namespace velloran
