/*
 * Keeps the process-wide network state in one slot, filled with the desktop version on first use,
 * and lets the fake announce a change.
 */
#include "platform/ext/NetworkState.h"

namespace pf::ext {

namespace {

std::shared_ptr<NetworkState>& installed() {
    static std::shared_ptr<NetworkState> state;
    return state;
}

}  // namespace

NetworkState& NetworkState::instance() {
    std::shared_ptr<NetworkState>& state = installed();
    if (!state) {
        state = std::make_shared<DesktopNetworkState>();
    }
    return *state;
}

void NetworkState::setInstance(std::shared_ptr<NetworkState> state) {
    installed() = std::move(state);
}

void FakeNetworkState::setWifi(bool wifi) {
    wifi_ = wifi;
    // The new value is stored first, so a listener that asks isConnectedWithWifi sees it.
    networkChange.dispatch();
}

}  // namespace pf::ext
