#pragma once

#include <memory>

#include "platform/core/Signal.h"

namespace pf::ext {

// The network-state extension: whether the device is connected through Wi-Fi, and a signal when
// the connection changes. Polling intervals and download choices depend on it.
//
// One process-wide instance (a DesktopNetworkState unless replaced); tests install a
// FakeNetworkState.
class NetworkState {
public:
    virtual ~NetworkState() = default;

    virtual bool isConnectedWithWifi() const = 0;

    // Dispatched after the kind of connection changed (the runtime's network-change event).
    pf::core::Signal<> networkChange;

    static NetworkState& instance();
    // Null brings back the desktop implementation.
    static void setInstance(std::shared_ptr<NetworkState> state);
};

// A desktop machine has no mobile data: it always reports Wi-Fi and never changes.
class DesktopNetworkState : public NetworkState {
public:
    bool isConnectedWithWifi() const override { return true; }
};

// Scriptable stand-in for tests: setWifi() switches the connection and announces the change.
class FakeNetworkState : public NetworkState {
public:
    explicit FakeNetworkState(bool wifi = true) : wifi_(wifi) {}

    bool isConnectedWithWifi() const override { return wifi_; }
    // Dispatches networkChange, also when the value stays the same (a reconnect).
    void setWifi(bool wifi);

private:
    bool wifi_;
};

}  // namespace pf::ext
