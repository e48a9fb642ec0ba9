/*
 * Runs the hourly and daily bonus countdowns and turns their state into SlotSignals. start() takes
 * the player, whose stored times are compared with serverNow(); from then on the two timers drive
 * countdownHourlyBonus() and countdownDailyBonus(), which recompute the time left and dispatch it.
 * A collection goes from collectHourlyBonus() through the request to collectDone(), which restarts
 * the hour only on an OK answer. Without a player the daily and collecting steps return early,
 * while the hourly ones report no bonus and a full hour.
 */
#include "bonus/BonusController.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <utility>

#include "common/ClientConfig.h"
#include "common/SlotSignals.h"
#include "network/requests/HourlyBonusRequest.h"
#include "platform/core/Clock.h"
#include "player/Player.h"

namespace velloran {

namespace {

// Coins added by each full hour in turn, 800 together. The length is tied to the four-hour caps in
// amountOfHours() and timeUntilHourlyStep().
constexpr std::array<double, 4> bonusValues = {400, 200, 100, 100};

double amountOfHours(double hours) {
    const double h = std::min(4.0, hours);
    double sum = 0;
    for (int i = 0; i < static_cast<int>(h); ++i) sum += bonusValues[static_cast<std::size_t>(i)];
    return sum;
}

bool isOk(const pf::json::Value& answer) {
    const auto result = answer.find("result");
    return answer.is_object() && result != answer.end() && result->is_string() &&
           result->get_ref<const std::string&>() == "OK";
}

}  // namespace

BonusController::HourlyAmount BonusController::determineBonusAward(double elapsedMs) {
    if (!(elapsedMs >= 0)) return {};  // a collection ahead of the server clock, or none known
    // At 2.5 hours this gives 2, so amount is 400 + 200 = 600 and increase is 100. From four hours
    // on, amountOfHours(5) is capped to 4 and increase becomes 0.
    const double hours = std::min(4.0, std::floor(elapsedMs / ONE_HOUR_IN_MILLISECONDS));
    const double amount = amountOfHours(hours);
    return {.amount = amount, .increase = amountOfHours(hours + 1) - amount};
}

int64_t BonusController::timeUntilHourlyStep(double elapsedMs) {
    // Whole ms in 64 bits: weeks since the last collection must not wrap around.
    auto e = static_cast<int64_t>(std::isfinite(elapsedMs) ? std::max(elapsedMs, 0.0) : 0.0);
    // The strict comparison in the loop leaves a whole hour at each full step, so 2 hours ends as
    // 3600000 and the result is 0. 2.5 hours ends as 1800000, with half an hour left. Beyond four
    // hours the loop is skipped and the max() below yields 0.
    if (e <= 4 * ONE_HOUR_IN_MILLISECONDS) {
        while (e > ONE_HOUR_IN_MILLISECONDS) e -= ONE_HOUR_IN_MILLISECONDS;
    }
    return std::max<int64_t>(ONE_HOUR_IN_MILLISECONDS - e, 0);
}

std::string BonusController::timeText(double ms) {
    // Part seconds are dropped: 3661999 ms gives 3661 s and "01:01:01". Negative, infinite and NaN
    // times show as "00:00:00".
    const auto s = static_cast<int64_t>(std::isfinite(ms) && ms > 0 ? std::trunc(ms / 1000) : 0);
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(s / 3600),
                  static_cast<long long>((s % 3600) / 60), static_cast<long long>(s % 60));
    return text;
}

BonusController::BonusController()
    : countdownHourlyTimer_(TICKER_MAX_VALUE),
      countdownDailyTimer_(TICKER_MAX_VALUE),
      hourlyBonus_(std::make_unique<HourlyBonusRequest>()) {
    connections_ += SlotSignals::collectHourlyBonus.add([this] { collectHourlyBonus(); });
    connections_ += SlotSignals::configUpdated.add([this] { highFrequence(); });
    connections_ += SlotSignals::pickingsPerformed.add([this] { updateTimeToNextDailyBonus(); });
    connections_ += SlotSignals::syncBonuses.add([this] { syncBonuses(); });
    connections_ += countdownHourlyTimer_.onTimer.add([this] { countdownHourlyBonus(); });
    connections_ += countdownDailyTimer_.onTimer.add([this] { countdownDailyBonus(); });
}

BonusController::~BonusController() {
    // Revoked first so that a request still under way can't call collectDone() on a destroyed
    // controller.
    guard_.revoke();
    connections_.disconnectAll();
}

BonusController& BonusController::getInstance() {
    if (!instance_) {
        instance_ = std::make_shared<BonusController>();
        IBonusController::install(instance_);
    }
    return *instance_;
}

void BonusController::resetInstance() {
    if (instance_) IBonusController::install(nullptr);
    instance_.reset();
}

double BonusController::serverNow() const {
    return static_cast<double>(pf::core::Clock::runtime().wallMs()) - ClientConfig::serverTimeDiff;
}

void BonusController::start(std::shared_ptr<Player> player) {
    player_ = std::move(player);
    // The timers start before the first countdown, because countdownDailyBonus() stops the daily
    // one when the pick is already open. checkDailyBonus() also has to precede the scheduling,
    // which skips the reminders once nextNumberOfPicks is 0.
    countdownHourlyTimer_.start();
    countdownDailyTimer_.start();
    checkBonus();
    checkDailyBonus();
    countdownHourlyBonus();
    countdownDailyBonus();
    scheduleDailyBonusNotification();
}

void BonusController::highFrequence() {
    countdownHourlyTimer_.setDelay(HIGH_FREQUENCE_TIMEOUT);
    countdownDailyTimer_.setDelay(HIGH_FREQUENCE_TIMEOUT);
}

void BonusController::lowFrequence() {
    const double now = serverNow();
    // Refreshes timeUntilHourlyBonus_, which sets the hourly interval below. With 30 minutes left,
    // that timer gets 1800000 ms instead of a tick each second.
    calcTimeUntilHourlyBonus(now);
    const double daily = player_ ? std::max(0.0, player_->timeToNextFreeSpin - now) : 0;
    const double dailyInterval = std::isfinite(daily) ? daily : 0;
    countdownDailyTimer_.setDelay(std::max<int64_t>(MIN_INTERVAL, static_cast<int64_t>(dailyInterval)));
    countdownHourlyTimer_.setDelay(std::max<int64_t>(MIN_INTERVAL, timeUntilHourlyBonus_));
}

void BonusController::updateTimeToNextDailyBonus() {
    if (!player_) return;
    player_->timeToNextFreeSpin = serverNow() + TWENTYFOUR_HOURS_IN_MILLISECONDS;
    countdownDailyBonus();
    // countdownDailyBonus() stops this timer when the pick opens, so a new day has to start it
    // again.
    countdownDailyTimer_.start();
}

void BonusController::scheduleDailyBonusNotification() {
    if (!player_ || player_->nextNumberOfPicks <= 1) return;
    const double opens = player_->timeToNextFreeSpin;
    SlotSignals::cancelNotification.dispatch(BONUS_NOTIFICATION_ID);
    SlotSignals::cancelNotification.dispatch(BONUS_EXPIRE_WARNING_NOTIFICATION_ID);
    // Falls 20 hours after the pick opens, four before checkDailyBonus() drops the run. The ms
    // times are divided down to seconds.
    SlotSignals::scheduleNotification.dispatch(EXPIRE_WARNING_TEXT,
                                               (opens + TWENTY_HOURS_IN_MILLISECONDS) / 1000,
                                               NOTIFICATION_TITLE, 0, BONUS_EXPIRE_WARNING_NOTIFICATION_ID);
    SlotSignals::scheduleNotification.dispatch(NEW_PICKS_TEXT, (opens + FIVE_MINUTES_IN_MILLISECONDS) / 1000,
                                               NOTIFICATION_TITLE, 0, BONUS_NOTIFICATION_ID);
}

void BonusController::checkBonus(bool force) {
    const double last = player_ ? player_->timeSinceLastBonus : NAN;
    // A missing time of the last collection owes nothing (and the countdown shows a full hour).
    const HourlyAmount award = std::isnan(last) ? HourlyAmount{} : determineBonusAward(serverNow() - last);
    const bool changed = award.amount != bonusAmount_;
    bonusAmount_ = award.amount;
    // Each hourly tick comes through here, so an unchanged amount is kept quiet unless the caller
    // forces the signal.
    if (changed || force) SlotSignals::hourlyBonusUpdated.dispatch(award.amount, award.increase);
}

void BonusController::calcTimeUntilHourlyBonus(double now) {
    const double last = player_ ? player_->timeSinceLastBonus : NAN;
    timeUntilHourlyBonus_ = timeUntilHourlyStep(std::isnan(last) ? 0 : now - last);
}

void BonusController::countdownHourlyBonus() {
    calcTimeUntilHourlyBonus(serverNow());
    checkBonus();
    const auto left = static_cast<double>(timeUntilHourlyBonus_);
    // Progress runs from 0 to 1 within the hour: 900000 ms left gives 0.75.
    SlotSignals::hourlyBonusProgressUpdated.dispatch(
        (ONE_HOUR_IN_MILLISECONDS - left) / ONE_HOUR_IN_MILLISECONDS, left);
}

void BonusController::countdownDailyBonus() {
    if (!player_) return;
    const double gap = player_->timeToNextFreeSpin - serverNow();
    // An unknown opening time counts as open, since NaN becomes 0.
    const double msLeft = std::isnan(gap) ? 0 : std::max(0.0, gap);
    if (msLeft == 0) {
        countdownDailyTimer_.stop();
        player_->dailyBonusAvailable = true;
    }
    SlotSignals::dailyBonusUpdated.dispatch(
        (TWENTYFOUR_HOURS_IN_MILLISECONDS - msLeft) / TWENTYFOUR_HOURS_IN_MILLISECONDS, msLeft);
}

void BonusController::checkDailyBonus() {
    if (!player_) return;
    timeUntilDailyBonus_ = player_->timeToNextFreeSpin - serverNow();
    // Open for more than a day: the run of consecutive pick days is lost.
    if (timeUntilDailyBonus_ < -static_cast<double>(TWENTYFOUR_HOURS_IN_MILLISECONDS)) {
        player_->nextNumberOfPicks = 0;
    }
}

void BonusController::syncBonuses() {
    checkBonus(true);
    checkDailyBonus();
    countdownHourlyBonus();
    const double t = std::isnan(timeUntilDailyBonus_) ? 0 : timeUntilDailyBonus_;
    SlotSignals::dailyBonusUpdated.dispatch(
        (TWENTYFOUR_HOURS_IN_MILLISECONDS - t) / TWENTYFOUR_HOURS_IN_MILLISECONDS, t);
}

void BonusController::collectHourlyBonus() {
    if (!player_) return;
    // Copied once, so the request and the log entry carry the same amount even if bonusAmount_
    // changes in between.
    const double amount = bonusAmount_;
    hourlyBonus_->exec(amount, player_->sessionID())
        .then(guard_.whileAlive([this](const pf::json::Value& answer) { collectDone(answer); }));
    SlotSignals::sendToLoggly.dispatch("hourlyBonus", pf::json::Value{{"bonusAmount", amount}});
}

void BonusController::collectDone(const pf::json::Value& answer) {
    if (!isOk(answer) || !player_) return;
    // Despite its name the field holds the moment of the last collection. Setting it before
    // checkBonus(true) makes that call announce 0 coins and an increase of 400.
    player_->timeSinceLastBonus = serverNow();
    timeUntilHourlyBonus_ = ONE_HOUR_IN_MILLISECONDS;
    SlotSignals::hourlyBonusCollected.dispatch(answer);
    checkBonus(true);
    countdownHourlyTimer_.start();
}

}  // namespace velloran
