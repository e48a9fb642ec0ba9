#pragma once

#include <string>

#include "platform/json/Json.h"

namespace velloran {

// The server's answer to one payment as the rest of the app sees it. The store controller copies
// the answer's keys of the same names and takes price and currency from its coin catalogue.
class PurchaseResponse {
public:
    bool success = false;
    double balance = 0;  // after crediting
    std::string name;
    std::string game;
    double prevBalance = 0;
    std::string playerId;
    std::string productId;
    pf::json::Value receipt;
    double multiplier = 1;
    std::string paymentId;
    double price = 0;
    std::string currency;
    bool alreadyPaidOut = false;
    // Not an answer key: the store showed this answer after a newer one (answers held while a
    // success pop-up was open come out newest first). Its credit is then in the newer answer's
    // balance, unless that one was applied as the coins it added.
    bool heldBehindNewer = false;

    // Every field, as the data of the remote payment events.
    pf::json::Value toJson() const;
};

}  // namespace velloran
