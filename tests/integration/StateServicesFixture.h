#pragma once

#include <functional>
#include <memory>
#include <string>

#include "common/ProtectedNumber.h"
#include "network/requests/CrossUpdateRequest.h"
#include "platform/ext/NetworkState.h"
#include "player/Player.h"
#include "tests/src/common/CoreServicesTestSupport.h"
#include "tests/support/DevServer.h"

namespace velloran::test {

// The core services against a real stand-in server: configuration, player record and the queue of
// balance-changing calls, with the runtime on a manual clock. The network runs in real time and is
// pumped by waitFor(); time-outs, timers and keep-alive periods move only when the test advances
// the clock.
class StateServicesTest : public CoreServicesTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Polls the HTTP client until `done` holds; false after `limitMs` of real time.
    bool waitFor(const std::function<bool()>& done, int limitMs = 10000);
    // Polls for a little while, for things that must not happen.
    void settle(int ms = 150);

    // Logs in a player with that external id and publishes the record, as the shell does.
    void loginAndPublish(const std::string& externalId = "desktop_player");

    // One paid spin as the shell accounts it: the wager leaves the balance, the report goes out
    // with the balance after the wager, then the win is added.
    void spin(double wager, double winFactor);

    // The server's record of the published player.
    nlohmann::json serverRecord();
    double serverBalance() { return serverRecord()["balance"].get<double>(); }
    double appBalance() const;
    // The session calls the server read on that path, oldest first.
    std::vector<nlohmann::json> sessionCalls(const std::string& path);

    std::unique_ptr<DevServer> server;
    std::shared_ptr<Player> player;
    std::shared_ptr<pf::ext::FakeNetworkState> network;
    // The shell's one spin report object, whose counter runs over the test.
    std::unique_ptr<CrossUpdateRequest> reports;
    int gameSequence = 0;
    int crossUpdates = 0;  // replies dispatched on SlotSignals::crossUpdate
};

}  // namespace velloran::test
