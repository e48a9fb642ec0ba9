#pragma once

#include <cstdint>

#include "platform/core/Connection.h"

namespace velloran {

// Asks for a rating at two good moments of the economy: when the purchase-success view closes
// ("purchase") and after the daily diamond pick when the player record's next number of picks is
// 15 ("diamondPick"), each only while Player::shouldAskForRating holds. It dispatches
// SlotSignals::askForRating; the main controller opens the dialog. One for the whole run, made by
// the main controller when it builds the UI; no state of its own.
class RatingController {
public:
    static constexpr int32_t DIAMOND_PICK_ASK_AT = 15;

    RatingController();
    ~RatingController();
    RatingController(const RatingController&) = delete;
    RatingController& operator=(const RatingController&) = delete;

private:
    pf::core::ConnectionSet connections_;
};

}  // namespace velloran
