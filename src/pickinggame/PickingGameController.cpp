/*
 * Decides whether a pick game is due, draws its values and reports its result. A check leads to a
 * request, whose answer gives the number of picks; startPickingGame() then draws the values, keeps
 * the total and asks for the dialog by signal. The dialog answers with pickingsPerformed, which
 * sends the total and the next count, and hidePickingGame, which completes this start-up step.
 * Paths that end without a game complete the step as well, so whatever waits for it can go on.
 */
#include "pickinggame/PickingGameController.h"

#include <cmath>
#include <numeric>
#include <string>
#include <utility>

#include "common/ClientConfig.h"
#include "common/SlotSignals.h"
#include "common/UpstartSignal.h"
#include "network/requests/PickResultRequest.h"
#include "network/requests/PickingGameRequest.h"
#include "platform/core/Clock.h"
#include "platform/core/Random.h"
#include "player/Player.h"

namespace velloran {

namespace {

std::vector<double> startValues() {
    std::vector<double> values;
    for (int v = 100; v <= 1500; v += 100) values.push_back(v);
    return values;
}

}  // namespace

// One row per pick, in reveal order, with the percent weights of the low, middle and high value
// bands; each row adds up to 100. The first row is {0, 0, 100}, so the first pick is drawn from
// the high band. getBags() indexes this by pick, so MAX_PICKS must not exceed 15.
const std::array<std::array<int32_t, 3>, 15>& PickingGameController::weightArray() {
    static const std::array<std::array<int32_t, 3>, 15> weights = {{{0, 0, 100},
                                                                    {50, 0, 50},
                                                                    {40, 20, 40},
                                                                    {35, 25, 40},
                                                                    {50, 20, 30},
                                                                    {50, 20, 30},
                                                                    {50, 20, 30},
                                                                    {60, 20, 20},
                                                                    {60, 20, 20},
                                                                    {60, 20, 20},
                                                                    {70, 20, 10},
                                                                    {70, 20, 10},
                                                                    {70, 20, 10},
                                                                    {70, 20, 10},
                                                                    {70, 20, 10}}};
    return weights;
}

const std::array<double, 5>& PickingGameController::valuesOf(int band) {
    static const std::array<std::array<double, 5>, 3> bands = {
        {{100, 200, 300, 400, 500}, {600, 700, 800, 900, 1000}, {1100, 1200, 1300, 1400, 1500}}};
    // A band outside 0 to 2 is moved to the nearest one.
    return bands[static_cast<std::size_t>(std::clamp(band, 0, 2))];
}

double PickingGameController::bigDiamondValueFor(std::optional<double> createdDate) {
    // An account without a creation date, or created exactly on the limit, gets BIG_DIAMOND_VALUE.
    return createdDate && *createdDate > BIG_DIAMOND_DATE ? LATE_BIG_DIAMOND_VALUE : BIG_DIAMOND_VALUE;
}

// Only a count of 1 is raised to the player's base line: with a base line of 3, a count of 1 gives
// 3 and a count of 5 stays 5. A count above MAX_PICKS is treated as a 1.
int32_t PickingGameController::picksFor(int32_t count, double pickBaseLine) {
    if (count > MAX_PICKS) count = 1;
    if (count != 1) return count;
    // Written as a negated range test so that NaN also falls back to 1.
    if (!(pickBaseLine >= 1 && pickBaseLine <= MAX_PICKS)) return 1;
    return static_cast<int32_t>(pickBaseLine);
}

// Counts up by one per game and, after MAX_PICKS, starts over at the base line, or at 1 if that is
// out of range.
int32_t PickingGameController::nextCountAfter(int32_t bagsToPick, double pickBaseLine) {
    const int32_t next = bagsToPick + 1;
    if (next <= MAX_PICKS) return next;
    return pickBaseLine >= 1 && pickBaseLine <= MAX_PICKS ? static_cast<int32_t>(pickBaseLine) : 1;
}

int32_t PickingGameController::randomWhole(int32_t min, int32_t max, pf::core::Random& random) {
    // Both ends can be drawn: for 1 to 100, a uniform value of 0.5 gives floor(0.5 * 100 + 1) =
    // 51. Starting with 1.0 makes the sum a double, so a wide range does not overflow the
    // integers.
    return static_cast<int32_t>(std::floor(random.uniform() * (1.0 + max - min) + min));
}

std::vector<double> PickingGameController::getBags(int32_t n, int32_t sessions, pf::core::Random& random) {
    std::vector<double> bags;
    const int32_t picks = std::clamp(n, 0, MAX_PICKS);
    for (int32_t i = 0; i < picks; ++i) {
        const auto& weights = weightArray()[static_cast<std::size_t>(i)];
        const int32_t r = randomWhole(0, 99, random);
        int band = 2;
        int32_t running = 0;
        // Picks the band by running total. For the fourth pick, {35, 25, 40}, an r of 50 passes 35
        // and stops at 60, the middle band. The comparison is strict, so a band of weight 0 is not
        // chosen even when r is 0.
        for (int b = 0; b < 3; ++b) {
            running += weights[static_cast<std::size_t>(b)];
            if (running > r) {
                band = b;
                break;
            }
        }
        bags.push_back(valuesOf(band)[static_cast<std::size_t>(randomWhole(0, 4, random))]);
    }
    return adjustBags(sessions, std::move(bags), random);
}

// Lowers the drawn values by a share of their total that grows evenly with the number of sessions,
// up to FULL_CUT. Games of one or two picks keep their values, and a negative session count is
// taken as 0.
std::vector<double> PickingGameController::adjustBags(int32_t sessions, std::vector<double> bags,
                                                      pf::core::Random& random) {
    if (bags.size() <= 2) return bags;
    const double total = std::accumulate(bags.begin(), bags.end(), 0.0);
    const double factor = sessions >= FULL_CUT_SESSIONS
                              ? FULL_CUT
                              : static_cast<double>(std::max(sessions, 0)) / FULL_CUT_SESSIONS * FULL_CUT;
    const double raw = factor * total;
    // The cut is made in whole hundreds, and the remainder becomes the chance of one more: a raw
    // cut of 250 gives 200, and 300 in 50 of 100 draws.
    double cut = raw - std::fmod(raw, 100);
    const double rest = raw - cut;
    if (rest > 0 && randomWhole(1, 100, random) <= rest) cut += 100;
    // Takes 100 from each value in turn, so the cut is spread out and no value falls below 100. A
    // cut of 300 on 1500, 300, 100 gives 1400, 200, 100 in the first round and 1300, 200, 100 in
    // the second.
    while (cut > 0) {
        bool lowered = false;
        for (double& value : bags) {
            if (cut <= 0) break;
            if (value > 100) {
                value -= 100;
                cut -= 100;
                lowered = true;
            }
        }
        if (!lowered) break;  // every value is at 100
    }
    return bags;
}

PickingGameController::PickingGameController()
    : request_(std::make_unique<PickingGameRequest>()), result_(std::make_unique<PickResultRequest>()) {
    connections_ +=
        request_->completed.add([this](const pf::json::Value& answer) { pickingGameReply(answer); });
    // A failed request must still complete the step, or start-up would wait for a game that does
    // not come.
    connections_ += request_->failed.add([this] { completeStartUp(); });
    connections_ += SlotSignals::checkPickingGame.add([this] { checkPickingGame(); });
    connections_ += SlotSignals::pickingsPerformed.add([this] { pickingsPerformed(); });
    connections_ += SlotSignals::hidePickingGame.add([] { UpstartSignals::pickingGameComplete.dispatch(); });
}

PickingGameController::~PickingGameController() {
    // Revoked first, so an answer to the result request that arrives later is not passed on.
    guard_.revoke();
    connections_.disconnectAll();
}

void PickingGameController::checkPickingGame() {
    const std::shared_ptr<Player>& player = ClientConfig::player;
    // The local clock is corrected by the known difference, because timeToNextFreeSpin is compared
    // as a point in server time.
    const double serverNow =
        static_cast<double>(pf::core::Clock::runtime().wallMs()) - ClientConfig::serverTimeDiff;
    if (player && (player->dailyBonusAvailable || player->timeToNextFreeSpin - serverNow <= 0)) {
        showPickingGame();
    } else if (!UpstartSignals::pickingGameComplete.isDispatched()) {
        UpstartSignals::pickingGameComplete.dispatch();
    }
}

void PickingGameController::showPickingGame() {
    // Cleared before the request goes out, so this flag does not start a second game while the
    // answer is pending.
    if (ClientConfig::player) ClientConfig::player->dailyBonusAvailable = false;
    request_->load();
}

void PickingGameController::pickingGameReply(const pf::json::Value& answer) {
    // An answer that is not an object is treated like one without the field, and a value that is
    // not a string ends the same way.
    const auto xcount = answer.is_object() ? answer.find("xcount") : answer.end();
    if (xcount == answer.end() || !xcount->is_string()) {
        completeStartUp();
        return;
    }
    const double count = ProtectedNumber(xcount->get<std::string>()).getValue();
    // Clamped before the cast, since casting a double outside the integer's range is undefined. A
    // count that is not finite becomes 0, for which no game starts.
    const int32_t whole = std::isfinite(count) ? static_cast<int32_t>(std::clamp(count, -1.0, 1000.0)) : 0;
    if (ClientConfig::player) ClientConfig::player->nextNumberOfPicks = whole;
    startPickingGame(whole);
}

void PickingGameController::startPickingGame(int32_t count) {
    const std::shared_ptr<Player>& player = ClientConfig::player;
    if (count <= 0 || !player) {
        completeStartUp();
        return;
    }
    SlotSignals::sendToLoggly.dispatch("startPickingGame",
                                       pf::json::Value{{"name", player->firstName}, {"count", count}});
    const int32_t picks = picksFor(count, player->pickBaseLine);
    bagsToPick_ = picks;
    bigDiamondValue_ = bigDiamondValueFor(player->createdDate);
    winningBags_ = getBags(picks, player->numberOfSessions, pf::core::Random::instance());
    // In a full game the dialog's last diamond tops the sum up to the big prize, so that prize is
    // the total to report, not the sum of the drawn values.
    const double total = picks == MAX_PICKS ? bigDiamondValue_
                                            : std::accumulate(winningBags_.begin(), winningBags_.end(), 0.0);
    totalProtectedValue_ = ProtectedNumber(total);
    pf::json::Value bags = pf::json::Value::array();
    for (double value : winningBags_) bags.push_back({{"value", value}});
    SlotSignals::showPickingGame.dispatch(picks, startValues(), bags, bigDiamondValue_);
}

void PickingGameController::pickingsPerformed() {
    const std::shared_ptr<Player>& player = ClientConfig::player;
    if (!player) return;
    // Moves on to the next game's count before sending, so the player object and the request carry
    // the same number without waiting for the answer.
    bagsToPick_ = nextCountAfter(bagsToPick_, player->pickBaseLine);
    player->nextNumberOfPicks = bagsToPick_;
    result_->exec(totalProtectedValue_, player->sessionID(), ProtectedNumber(bagsToPick_))
        .then(guard_.whileAlive(
            [](const pf::json::Value& answer) { SlotSignals::pickResult.dispatch(answer); }));
}

void PickingGameController::completeStartUp() {
    // The signal may have gone out already through another path, and this keeps it from being
    // dispatched again.
    if (!UpstartSignals::pickingGameComplete.isDispatched()) UpstartSignals::pickingGameComplete.dispatch();
}

}  // namespace velloran
