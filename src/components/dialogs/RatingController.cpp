/*
 * Turns two economy signals into requests for the rating prompt; the handlers capture nothing and
 * look the player up at each dispatch, so a missing or replaced player is handled.
 */
#include "components/dialogs/RatingController.h"

#include <memory>

#include "common/ClientConfig.h"
#include "common/SlotSignals.h"
#include "player/Player.h"

namespace velloran {

RatingController::RatingController() {
    connections_ += SlotSignals::hidePurchaseSuccessView.add([] {
        const std::shared_ptr<Player>& player = ClientConfig::player;
        if (player && player->shouldAskForRating()) SlotSignals::askForRating.dispatch("purchase");
    });
    connections_ += SlotSignals::pickingsPerformed.add([] {
        const std::shared_ptr<Player>& player = ClientConfig::player;
        // An exact match, not a threshold: a next pick count of 14 or 16 asks nothing, 15 does.
        if (player && player->shouldAskForRating() && player->nextNumberOfPicks == DIAMOND_PICK_ASK_AT) {
            SlotSignals::askForRating.dispatch("diamondPick");
        }
    });
}

RatingController::~RatingController() {
    connections_.disconnectAll();
}

}  // namespace velloran
