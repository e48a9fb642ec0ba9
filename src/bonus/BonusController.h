#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "bonus/IBonusController.h"
#include "platform/core/Connection.h"
#include "platform/core/LivenessGuard.h"
#include "platform/core/Timer.h"
#include "platform/json/Json.h"

namespace velloran {

class HourlyBonusRequest;
class Player;

// Keeps the two free-coin countdowns against the server clock: the hourly bonus, which grows for
// each full hour since the last collection (400, then 200, 100 and 100 more; 800 at most), and the
// daily diamond pick, which opens a day after the last pick. It announces both on SlotSignals,
// collects the hourly bonus with "qBundle" and schedules the two pick reminders. It never sets the
// balance: the shell applies the collection's answer (hourlyBonusCollected).
//
// Every time kept or compared here is server-clock ms: the runtime clock minus
// ClientConfig::serverTimeDiff. Both countdown timers tick with an interval of at least
// MIN_INTERVAL: a countdown that has reached 0 (800 coins waiting, the pick open) would otherwise
// ask for a zero interval and tick as fast as the loop runs.
//
// One instance for the run (getInstance(), which also installs it as the IBonusController); the
// constructor hooks collectHourlyBonus, configUpdated, pickingsPerformed and syncBonuses.
class BonusController : public IBonusController {
public:
    static constexpr int32_t BONUS_NOTIFICATION_ID = 1000;
    static constexpr int32_t BONUS_EXPIRE_WARNING_NOTIFICATION_ID = 1001;
    static constexpr int64_t ONE_HOUR_IN_MILLISECONDS = 3600000;
    static constexpr int64_t TWENTYFOUR_HOURS_IN_MILLISECONDS = 86400000;
    static constexpr int64_t TICKER_MAX_VALUE = 1000000;
    static constexpr int64_t HIGH_FREQUENCE_TIMEOUT = 1000;
    static constexpr int64_t TWENTY_HOURS_IN_MILLISECONDS = 72000000;
    static constexpr int64_t FIVE_MINUTES_IN_MILLISECONDS = 300000;
    // The shortest interval either countdown timer runs with.
    static constexpr int64_t MIN_INTERVAL = 1000;
    static constexpr const char* NOTIFICATION_TITLE = "Diamond pick bonus";
    static constexpr const char* EXPIRE_WARNING_TEXT =
        "Don't forget your diamond pick today, it will soon expire. The 15 day diamond bonus is waiting";
    static constexpr const char* NEW_PICKS_TEXT = "You now have new diamond picks waiting.";

    // The hourly amount after `elapsedMs` since the last collection, and what the next full hour
    // adds.
    struct HourlyAmount {
        double amount = 0;
        double increase = 0;
    };
    static HourlyAmount determineBonusAward(double elapsedMs);
    // Ms until the next hourly step after `elapsedMs` since the last collection: one hour right
    // after it, 0 at each full hour up to four and from four hours on.
    static int64_t timeUntilHourlyStep(double elapsedMs);
    // "hh:mm:ss" of whole seconds; hours are not capped.
    static std::string timeText(double ms);

    BonusController();
    ~BonusController() override;
    BonusController(const BonusController&) = delete;
    BonusController& operator=(const BonusController&) = delete;

    static BonusController& getInstance();
    // Tests only: the next getInstance() makes a fresh controller.
    static void resetInstance();

    void start(std::shared_ptr<Player> player);
    void highFrequence();
    void lowFrequence();
    void updateTimeToNextDailyBonus() override;
    void scheduleDailyBonusNotification() override;
    void collectDone(const pf::json::Value& answer);

    double bonusAmount() const { return bonusAmount_; }
    int64_t timeUntilHourlyBonus() const { return timeUntilHourlyBonus_; }
    double timeUntilDailyBonus() const { return timeUntilDailyBonus_; }
    const pf::core::Timer& countdownHourlyTimer() const { return countdownHourlyTimer_; }
    const pf::core::Timer& countdownDailyTimer() const { return countdownDailyTimer_; }

private:
    double serverNow() const;
    void checkBonus(bool force = false);
    void calcTimeUntilHourlyBonus(double now);
    void countdownHourlyBonus();
    void countdownDailyBonus();
    void checkDailyBonus();
    void syncBonuses();
    void collectHourlyBonus();

    std::shared_ptr<Player> player_;
    double bonusAmount_ = 0;
    int64_t timeUntilHourlyBonus_ = 0;
    double timeUntilDailyBonus_ = 0;
    pf::core::Timer countdownHourlyTimer_;
    pf::core::Timer countdownDailyTimer_;
    std::unique_ptr<HourlyBonusRequest> hourlyBonus_;
    pf::core::ConnectionSet connections_;
    pf::core::LivenessGuard guard_;

    inline static std::shared_ptr<BonusController> instance_;
};

}  // namespace velloran
