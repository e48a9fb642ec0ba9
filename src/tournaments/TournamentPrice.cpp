/*
 * Turns the server's answer to a prize claim into a TournamentPrice, member by member. A missing
 * or ill-typed text reads as empty and a number as 0, so one bad member does not spoil the others.
 */
#include "tournaments/TournamentPrice.h"

#include "common/ProtectedNumber.h"
#include "platform/json/Numbers.h"
#include "tournaments/TournamentResult.h"

namespace velloran {

std::shared_ptr<TournamentPrice> TournamentPrice::fromClaim(const pf::json::Value& reply) {
    auto prize = std::make_shared<TournamentPrice>();
    const auto text = [&](const char* key) {
        const auto found = reply.find(key);
        return found != reply.end() && found->is_string() ? found->get<std::string>() : std::string();
    };
    const auto number = [&](const char* key) {
        const auto found = reply.find(key);
        return found != reply.end() && found->is_number() ? found->get<double>() : 0.0;
    };
    prize->id = text("tournamentId");
    prize->track = text("track");
    prize->name = text("tournamentName");
    prize->price = number("price");
    // The number is read as a double and then converted to the 32-bit place.
    prize->position = pf::json::toInt32(number("position"));
    if (const auto color = reply.find("color"); color != reply.end())
        prize->color = readTournamentColor(*color);
    const auto xfeed = reply.find("xfeed");
    // A ProtectedNumber is made even when the answer has no xfeed; it then holds 0, so balance is
    // never null.
    prize->balance = std::make_shared<ProtectedNumber>(
        xfeed != reply.end() ? ProtectedNumber::fromJson(*xfeed) : ProtectedNumber(0.0));
    return prize;
}

}  // namespace velloran
