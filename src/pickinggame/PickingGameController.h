#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "common/ProtectedNumber.h"
#include "platform/core/Connection.h"
#include "platform/core/LivenessGuard.h"
#include "platform/json/Json.h"

namespace pf::core {
class Random;
}

namespace velloran {

class PickingGameRequest;
class PickResultRequest;

// The daily diamond pick: decides whether it is due, asks the server for today's number of picks
// ("pickingGameRequest"), draws the values behind the diamonds, announces the dialog
// (SlotSignals::showPickingGame) and reports the total with "pickResult" once the player collects.
//
// The draw: each pick position draws a value band by that position's weights, then one of the
// band's five values; the whole list is then lowered by a share that grows with the player's
// number of sessions. A fifteen-pick game is worth the big prize instead.
//
// Start-up waits for UpstartSignals::pickingGameComplete: it goes out when the dialog closes, when
// the pick is not due, and also when no game can start (a failed request, a count missing, 0 or
// negative), so that start-up always goes on. A count above 15 counts as 1 (the baseline), and a
// game never has more than 15 picks. A missing account creation date gives the 100000 prize.
//
// Made once by the shell; its listeners go with it.
class PickingGameController {
public:
    static constexpr int32_t MAX_PICKS = 15;
    static constexpr double BIG_DIAMOND_VALUE = 100000;
    static constexpr double LATE_BIG_DIAMOND_VALUE = 50000;
    // Accounts created strictly after this moment (ms since the epoch) get the smaller prize.
    static constexpr double BIG_DIAMOND_DATE = 1434463200000;
    static constexpr int32_t FULL_CUT_SESSIONS = 330;
    static constexpr double FULL_CUT = 0.45;

    // Band weights in percent (low, mid, high) of each pick position.
    static const std::array<std::array<int32_t, 3>, 15>& weightArray();
    // The five values of band 0, 1 or 2.
    static const std::array<double, 5>& valuesOf(int band);

    static double bigDiamondValueFor(std::optional<double> createdDate);
    // The picks of a game the server counted `count` for: 1 stands for the baseline; a count above
    // 15, or a baseline outside 1 to 15, gives one pick.
    static int32_t picksFor(int32_t count, double pickBaseLine);
    // The next day's count after a game of `bagsToPick`: one more, back to the baseline after 15.
    static int32_t nextCountAfter(int32_t bagsToPick, double pickBaseLine);
    // `n` values drawn and lowered for a player of that many sessions.
    static std::vector<double> getBags(int32_t n, int32_t sessions, pf::core::Random& random);
    // The values lowered by the session share (more than two values only).
    static std::vector<double> adjustBags(int32_t sessions, std::vector<double> bags,
                                          pf::core::Random& random);
    // floor(random x (1 + max - min) + min).
    static int32_t randomWhole(int32_t min, int32_t max, pf::core::Random& random);

    PickingGameController();
    ~PickingGameController();
    PickingGameController(const PickingGameController&) = delete;
    PickingGameController& operator=(const PickingGameController&) = delete;

    void showPickingGame();
    void startPickingGame(int32_t count);

    // The request of today's count, whose answer starts the game.
    PickingGameRequest& request() { return *request_; }
    int32_t bagsToPick() const { return bagsToPick_; }
    const std::vector<double>& winningBags() const { return winningBags_; }
    double total() const { return totalProtectedValue_.getValue(); }
    double bigDiamondValue() const { return bigDiamondValue_; }

private:
    void checkPickingGame();
    void pickingGameReply(const pf::json::Value& answer);
    void pickingsPerformed();
    void completeStartUp();

    int32_t bagsToPick_ = 0;
    std::vector<double> winningBags_;
    ProtectedNumber totalProtectedValue_;
    double bigDiamondValue_ = BIG_DIAMOND_VALUE;
    std::unique_ptr<PickingGameRequest> request_;
    std::unique_ptr<PickResultRequest> result_;
    pf::core::ConnectionSet connections_;
    pf::core::LivenessGuard guard_;
};

}  // namespace velloran
