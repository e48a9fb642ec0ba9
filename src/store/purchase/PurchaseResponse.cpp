/*
 * Writes a payment answer back out as JSON under the key names the server's answer uses.
 */
#include "store/purchase/PurchaseResponse.h"

namespace velloran {

// heldBehindNewer is left out, because it is local state and not an answer key.
pf::json::Value PurchaseResponse::toJson() const {
    return {{"success", success},
            {"balance", balance},
            {"name", name},
            {"game", game},
            {"prevBalance", prevBalance},
            {"playerId", playerId},
            {"productId", productId},
            {"receipt", receipt},
            {"multiplier", multiplier},
            {"paymentId", paymentId},
            {"price", price},
            {"currency", currency},
            {"alreadyPaidOut", alreadyPaidOut}};
}

}  // namespace velloran
