#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/src/common/CoreServicesTestSupport.h"
#include "tests/support/DevServer.h"
#include "tests/support/TempDir.h"

namespace velloran {
class ErrorHandler;
}

namespace velloran::test {

// The core services wired as the app wires them, against a stand-in server of their own on
// loopback: the error funnel and the file store and content loader in InstanceManager, the remote
// event log posting to the server's collector, ClientConfig::serverUrl at the server. Time is a
// manual clock; the HTTP client is pumped by the tests as the frame loop would.
class ServerCallTest : public CoreServicesTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // What the server serves under /content/; none unless a test suite sets it before SetUp.
    virtual DevServerOptions serverOptions() { return {}; }

    // Polls the HTTP client and fires due timers until done() or `realMs` of real time passed.
    bool pumpUntil(const std::function<bool()>& done, int realMs = 10000);
    // Polls for `realMs` of real time (to show that nothing more arrives).
    void pumpFor(int realMs);

    // Remote events of that action recorded by the server's collector, their "data" each.
    std::vector<nlohmann::json> remoteEvents(const std::string& action) const;
    // Waits until the collector holds `count` events of that action.
    bool waitForRemoteEvents(const std::string& action, std::size_t count);

    // A player of the server with a fresh session, installed as the app's logged-in player.
    struct Login {
        std::string playerId;
        std::string sessionID;  // masked-number text
    };
    Login loginPlayer(const std::string& externalId);

    std::unique_ptr<DevServer> server;
    std::shared_ptr<ErrorHandler> errorHandler;
    static constexpr const char* kBuild = "9.8.7";
};

}  // namespace velloran::test
