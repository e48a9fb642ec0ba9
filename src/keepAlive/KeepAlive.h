#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Connection.h"
#include "platform/core/LivenessGuard.h"
#include "platform/core/Timer.h"

namespace velloran {

// Polls the game server for its state block (tournament results, promotion events, gifts,
// level-up bonuses, jackpots) when the player makes no other call: a small GET /keepAlive on a
// repeating timer of the runtime clock, every 15 minutes on mobile data, every few seconds on
// Wi-Fi (the server chooses that period), and one Wi-Fi period after every paid spin. The state
// block of the replies switches the polling on and off.
//
// One instance for the run (getInstance()); the address is fixed when it is made.
class KeepAlive {
public:
    static constexpr int64_t MOBILE_DELAY = 900000;      // ms
    static constexpr int64_t DEFAULT_WIFI_DELAY = 2000;  // ms

    // Fails with "Singleton can only be accessed through KeepAlive.getInstance()" when the
    // instance exists already.
    KeepAlive();
    ~KeepAlive();
    KeepAlive(const KeepAlive&) = delete;
    KeepAlive& operator=(const KeepAlive&) = delete;

    static KeepAlive& getInstance();
    // Tests only.
    static void resetInstance();
    static bool exists() { return instance_ != nullptr; }

    const std::string& address() const { return address_; }
    int64_t period() const { return period_; }
    int64_t wifiPeriod() const { return wifiPeriod_; }
    bool enabled() const { return enabled_; }
    bool waiting() const { return waiting_; }
    bool onWifi() const { return onWifi_; }
    const pf::core::Timer& timer() const { return timer_; }

private:
    void takeNetworkState();
    void send(bool force);
    void restartTimer(int64_t delay);

    int64_t period_ = MOBILE_DELAY;
    int64_t wifiPeriod_ = DEFAULT_WIFI_DELAY;
    bool enabled_ = true;
    bool waiting_ = false;
    bool onWifi_ = false;
    pf::core::Timer timer_;
    std::string address_;
    pf::core::LivenessGuard guard_;  // replies of calls on their way reach this object only while it lives
    pf::core::ConnectionSet connections_;

    inline static std::unique_ptr<KeepAlive> instance_;
};

}  // namespace velloran
