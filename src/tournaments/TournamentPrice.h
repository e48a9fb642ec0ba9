#pragma once

#include <cstdint>
#include <memory>

namespace velloran {

class ProtectedNumber;

// A claimed tournament prize: the place the player finished in, the prize in coins and the
// balance after the server credited it. Made by the tournament handler from the claim's answer.
class TournamentPrice {
public:
    int32_t position = 0;
    double price = 0;
    std::shared_ptr<ProtectedNumber> balance;  // never null once made
};

}  // namespace velloran
