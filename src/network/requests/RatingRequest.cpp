/*
 * Sends a star rating with its context as a queued session call.
 */
#include "network/requests/RatingRequest.h"

#include "common/ClientConfig.h"
#include "common/ProtectedNumber.h"
#include "common/SlotSignals.h"
#include "error/ErrorIds.h"
#include "platform/json/Numbers.h"

namespace velloran {

RatingRequest::RatingRequest() = default;

void RatingRequest::exec(double stars, const std::string& context) {
    // The reply's content is ignored: completed only signals that an answer came, and only while
    // this object still exists.
    RequestLoader::POST_withSession(
        "rating", guard_.whileAlive([this](const Reply&) { completed.dispatch(); }), true,
        ErrorIds::NR_RATING,
        {{"rating", pf::json::toInt32(stars)}, {"context", context}, {"playerId", myPlayerId()}});
}

}  // namespace velloran
