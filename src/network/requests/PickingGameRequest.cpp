/*
 * Fetches the pick count and ends in one of two signals, completed or failed.
 */
#include "network/requests/PickingGameRequest.h"

#include "error/ErrorIds.h"
#include "network/RequestLoader.h"

namespace velloran {

void PickingGameRequest::load() {
    // Both callbacks use this, so each is guarded against the object being destroyed first.
    RequestLoader::POST_withSession("pickingGameRequest",
                                    guard_.whileAlive([this](const Reply& reply) { loadComplete(reply); }),
                                    false, ErrorIds::SNR_PICK_REQUEST, {{"playerId", myPlayerId()}},
                                    guard_.whileAlive([this] { failed.dispatch(); }));
}

}  // namespace velloran
