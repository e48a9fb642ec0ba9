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

    // Every field, as the data of the remote payment events.
    pf::json::Value toJson() const;
};

}  // namespace velloran
