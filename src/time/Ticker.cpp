/*
 * Recomputes the time left from the wall clock on every timer tick instead of counting down, so
 * late or skipped ticks cause no drift. Each tick stores its values before it dispatches them, so
 * listeners can read either the event or the ticker.
 */
#include "time/Ticker.h"

#include <cmath>
#include <cstdio>

#include "common/ClientConfig.h"
#include "common/SlotSignals.h"
#include "platform/core/Clock.h"
#include "time/TickEvent.h"

namespace velloran {

Ticker::Ticker(double serverEndTimeMs)
    : endTimeMs_(toDeviceTime(serverEndTimeMs)), timer_(std::make_unique<pf::core::Timer>(1000)) {
    connections_ += timer_->onTimer.add([this] { tick(); });
    timer_->start();
    connections_ += SlotSignals::inactive.add([this] {
        if (timer_) {
            timer_->reset();
        }
    });
    connections_ += SlotSignals::resume.add([this] {
        if (timer_) {
            timer_->start();
        }
    });
}

Ticker::~Ticker() {
    dispose();
}

void Ticker::endTime(double serverEndTimeMs) {
    endTimeMs_ = toDeviceTime(serverEndTimeMs);
}

// The difference is applied once, at conversion: 5000 with a difference of 200 becomes 5200.
double Ticker::toDeviceTime(double serverTimeMs) {
    // serverTimeDiff is local clock minus server clock.
    return serverTimeMs + ClientConfig::serverTimeDiff;
}

void Ticker::dispose() {
    // The callbacks capture this, so they go before the timer. Calling dispose twice is harmless,
    // and the destructor relies on that.
    connections_.disconnectAll();
    timer_.reset();
}

void Ticker::tick() {
    const double now = static_cast<double>(pf::core::Clock::runtime().wallMs());
    double seconds = (endTimeMs_ - now) / 1000.0;
    // Written as a negation so that NaN also becomes 0.
    if (!(seconds > 0)) {
        seconds = 0;
    }
    // The number rounds up while the text rounds down: 59.2 seconds give 60 and "00:59".
    timeLeft_ = std::ceil(seconds);
    timeLeftString_ = formatTime(seconds);
    TickEvent event(timeLeftString_, *timeLeft_);
    dispatchEvent(event);
}

std::string Ticker::formatTime(double seconds) {
    if (!(seconds > 0)) {
        seconds = 0;
    }
    // An absurd end time from the server must not overflow the whole-number parts.
    seconds = std::fmin(seconds, 1e12);
    const auto hours = static_cast<long long>(std::floor(seconds / 3600));
    const double rest = seconds - static_cast<double>(hours) * 3600;
    const auto minutes = static_cast<long long>(std::floor(rest / 60));
    const auto secs = static_cast<long long>(std::floor(rest - static_cast<double>(minutes) * 60));
    char buffer[64];
    // Exactly 24 hours still reads "24h 0m"; 25 hours read "1d 1h".
    if (hours > 24) {
        std::snprintf(buffer, sizeof buffer, "%lldd %lldh", hours / 24, hours % 24);
    } else if (hours >= 1) {
        std::snprintf(buffer, sizeof buffer, "%lldh %lldm", hours, minutes);
    } else {
        std::snprintf(buffer, sizeof buffer, "%02lld:%02lld", minutes, secs);
    }
    return buffer;
}

}  // namespace velloran
