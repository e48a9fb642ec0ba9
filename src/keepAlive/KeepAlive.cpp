/*
 * Decides when the next keep-alive call goes out and makes sure that no two overlap. Ticks, bus
 * signals and network changes all end in restartTimer() or send(). period_ is the normal interval
 * for the current network, while the timer's own delay may be shorter for one round. waiting_
 * blocks further calls until the request in flight reports back.
 */
#include "keepAlive/KeepAlive.h"

#include <cmath>
#include <functional>
#include <stdexcept>

#include "common/ClientConfig.h"
#include "common/DebugConsole.h"
#include "common/SlotSignals.h"
#include "error/ErrorIds.h"
#include "network/RequestLoader.h"
#include "platform/ext/NetworkState.h"
#include "platform/json/Numbers.h"
#include "player/Player.h"

namespace velloran {

KeepAlive::KeepAlive() : timer_(MOBILE_DELAY), address_(ClientConfig::serverUrl + "/keepAlive") {
    // getInstance() sets instance_ after this constructor has returned, so the check passes there
    // and fails for a second object.
    if (instance_) {
        throw std::logic_error("Singleton can only be accessed through KeepAlive.getInstance()");
    }
    timer_.start();
    takeNetworkState();

    connections_ += timer_.onTimer.add([this] { send(false); });
    connections_ += SlotSignals::keepAlive.add([this](std::nullptr_t, bool force) { send(force); });
    // Uses the Wi-Fi period on mobile data too: by default the next call then comes 2,000 ms after
    // the result instead of up to 900,000 ms, and send() puts period_ back.
    connections_ += SlotSignals::gameResult.add(
        [this](const std::string&, double, double) { restartTimer(wifiPeriod_); });
    connections_ += SlotSignals::enableKeepAlive.add([this] {
        // Acting only on a change matters: a repeated enable would otherwise restart the countdown
        // and push the next call back.
        if (!enabled_) {
            enabled_ = true;
            restartTimer(timer_.delay());
        }
    });
    connections_ += SlotSignals::disableKeepAlive.add([this] {
        if (enabled_) {
            enabled_ = false;
            timer_.stop();
        }
    });
    connections_ += SlotSignals::updateKeepAliveWifiDelay.add([this](double delay) {
        const int32_t wholeMs = pf::json::toInt32(delay);
        // A period the timer cannot run with keeps the previous one.
        if (wholeMs < 1) {
            DebugConsole::getInstance().warn("keepAliveWifiDelay ignored: " + std::to_string(wholeMs));
            return;
        }
        wifiPeriod_ = wholeMs;
        // On mobile data the new value is just stored; takeNetworkState() makes it period_ once
        // Wi-Fi is there.
        if (enabled_ && onWifi_) {
            period_ = wifiPeriod_;
            restartTimer(period_);
        }
    });
    // The casts give the list a single pointer type, so one loop can subscribe to all three
    // signals.
    for (pf::core::Signal<>* stop : {static_cast<pf::core::Signal<>*>(&SlotSignals::reload),
                                     static_cast<pf::core::Signal<>*>(&SlotSignals::logout),
                                     static_cast<pf::core::Signal<>*>(&SlotSignals::inactive)}) {
        connections_ += stop->add([this] { timer_.reset(); });
    }
    connections_ += SlotSignals::resume.add([this] { timer_.start(); });
    connections_ += pf::ext::NetworkState::instance().networkChange.add([this] { takeNetworkState(); });

    // Makes the first call at once instead of after a full period; without a player it does
    // nothing.
    send(false);
}

KeepAlive::~KeepAlive() = default;

KeepAlive& KeepAlive::getInstance() {
    if (!instance_) {
        instance_ = std::make_unique<KeepAlive>();
    }
    return *instance_;
}

void KeepAlive::resetInstance() {
    instance_.reset();
}

void KeepAlive::takeNetworkState() {
    onWifi_ = pf::ext::NetworkState::instance().isConnectedWithWifi();
    period_ = onWifi_ ? wifiPeriod_ : MOBILE_DELAY;
    DebugConsole::getInstance().debug(onWifi_ ? "Connected with WIFI" : "Not connected with WIFI.");
    restartTimer(period_);
}

void KeepAlive::restartTimer(int64_t delay) {
    // The reset drops the time already run, so the new delay counts in full from now.
    timer_.reset();
    timer_.setDelay(delay);
    timer_.start();
}

void KeepAlive::send(bool force) {
    // force overrides enabled_ alone; a missing player or a call in flight stops a forced send as
    // well.
    if (!ClientConfig::player || waiting_ || (!enabled_ && !force)) {
        return;
    }
    restartTimer(period_);
    waiting_ = true;
    // The guard turns done into a no-op once this object is gone, so a late reply can't write to
    // freed memory. It is passed both in the reply handler and as the last argument.
    const std::function<void()> done = guard_.whileAlive([this] { waiting_ = false; });
    RequestLoader::GET(
        address_, [done](const pf::json::Value&) { done(); }, false, ErrorIds::NR_KEEP_ALIVE,
        {{"playerId", ClientConfig::player->getId()}}, {}, done);
}

}  // namespace velloran
