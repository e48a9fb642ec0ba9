/*
 * Keeps one timer in step with player activity. logAction and resetInactivity restart it unless
 * auto-spin holds it; when it completes, expired() shows the alert and pauses the game, and the
 * alert's button leads back through logAction. A return to the foreground is judged from the
 * last-activity time instead of the timer. Both logAction and checkReturnToForeground do nothing
 * without ClientConfig::player.
 */
#include "common/ActionLogger.h"

#include <utility>

#include "common/ClientConfig.h"
#include "common/DebugConsole.h"
#include "common/ILogglyClient.h"
#include "common/LoggedPlayer.h"
#include "common/SlotSignals.h"
#include "error/AlertPresenter.h"
#include "platform/core/Clock.h"
#include "preferences/UserPreferences.h"

namespace velloran {

ActionLogger::ActionLogger() : timer_(MINUTES_15, 1) {
    connections_ += timer_.onTimerComplete.add([this] { expired(); });
    connections_ += SlotSignals::autoSpinStarted.add([this] {
        // The flag is kept whatever the preference says, since holdForAutoSpin() reads the
        // preference afresh at each call.
        autoSpinOn_ = true;
        if (UserPreferences::getInstance().stopInactivityTimerOnAutospin()) {
            timer_.stop();
        }
    });
    connections_ += SlotSignals::autoSpinStopped.add([this] {
        autoSpinOn_ = false;
        // The end of auto-spin gives a full interval, even if the timer had kept running during
        // it.
        restartTimer();
    });
}

ActionLogger::~ActionLogger() {
    if (pausedAlert_) {
        pausedAlert_->close();
    }
}

ActionLogger& ActionLogger::instance() {
    if (!instance_) {
        instance_ = std::make_unique<ActionLogger>();
    }
    return *instance_;
}

void ActionLogger::resetInstance() {
    instance_.reset();
}

void ActionLogger::init(std::shared_ptr<ILogglyClient> client) {
    client_ = std::move(client);
    restartTimer();
}

bool ActionLogger::holdForAutoSpin() const {
    return autoSpinOn_ && UserPreferences::getInstance().stopInactivityTimerOnAutospin();
}

void ActionLogger::restartTimer() {
    // A full 15 minutes from now, whatever ran before.
    timer_.reset();
    timer_.start();
}

void ActionLogger::logAction(const std::string& message) {
    // Without a player the timer is not restarted either.
    if (!ClientConfig::player) {
        return;
    }
    // Wall-clock time, so that it can be compared with a value kept from an earlier session.
    lastActivity_ = static_cast<double>(pf::core::Clock::runtime().wallMs());
    LoggedPlayer::setLastActivity(lastActivity_);
    if (client_) {
        client_->send("playerAction", {{"message", message}});
    }
    DebugConsole::getInstance().debug(message);
    if (!holdForAutoSpin()) {
        restartTimer();
    }
}

void ActionLogger::resetInactivity() {
    if (!holdForAutoSpin()) {
        restartTimer();
    }
    if (pausedAlert_) {
        pausedAlert_->close();
        pausedAlert_.reset();
    }
}

bool ActionLogger::pausedAlertShown() const {
    return pausedAlert_ && pausedAlert_->isOpen();
}

bool ActionLogger::checkReturnToForeground() {
    if (!ClientConfig::player) {
        return false;
    }
    const double now = static_cast<double>(pf::core::Clock::runtime().wallMs());
    // The record's value when the player module keeps one (it may come from an earlier session).
    const double last = LoggedPlayer::lastActivity().value_or(lastActivity_);
    // Strictly more than the limit is needed: 900000 ms after the last action returns false,
    // 900001 ms goes on.
    if (now - last <= static_cast<double>(MINUTES_15)) {
        return false;
    }
    resetInactivity();
    SlotSignals::inactive.dispatch();
    SlotSignals::resume.dispatch();
    return true;
}

void ActionLogger::expired() {
    AlertSpec spec{.title = "Paused",
                   .text = "Click to resume playing",
                   .buttons = {AlertButton{"Resume", guard_.whileAlive([this] {
                                               // The alert is forgotten before the resume signal
                                               // goes out, so that listeners find
                                               // pausedAlertShown() false.
                                               pausedAlert_.reset();
                                               logAction("resume - button");
                                               SlotSignals::resume.dispatch();
                                           })}}};
    // Closes an alert left from an earlier expiry before its pointer is replaced by the new one.
    if (pausedAlert_) {
        pausedAlert_->close();
    }
    pausedAlert_ = AlertPresenter::current().show(spec);
    SlotSignals::stopAutoSpin.dispatch();
    SlotSignals::inactive.dispatch();
}

}  // namespace velloran
