#include "network/requests/RatingRequest.h"

#include "common/ClientConfig.h"
#include "common/ProtectedNumber.h"
#include "common/SlotSignals.h"
#include "error/ErrorIds.h"
#include "platform/json/Numbers.h"

namespace velloran {

RatingRequest::RatingRequest() : alive_(std::make_shared<bool>(true)) {}

void RatingRequest::exec(double stars, const std::string& context) {
    std::weak_ptr<bool> alive = alive_;
    RequestLoader::POST_withSession(
        "rating",
        [this, alive](const Reply&) {
            if (alive.lock()) {
                completed.dispatch();
            }
        },
        true, ErrorIds::NR_RATING,
        {{"rating", pf::json::toInt32(stars)}, {"context", context}, {"playerId", myPlayerId()}});
}

}  // namespace velloran
