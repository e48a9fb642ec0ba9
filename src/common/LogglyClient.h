#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "common/ILogglyClient.h"
#include "platform/core/Connection.h"
#include "platform/core/LivenessGuard.h"

namespace velloran {

// The remote event log: one HTTP POST of a small JSON event per send() to the log collection
// service at the deployment settings' log service address, filed under the customer token and a
// tag. Used for analytics of player actions and for error reports. A failed event is written to
// the debug log and dropped; nothing reaches the caller but its callback.
//
// One instance for the whole run (getInstance()); it also listens to SlotSignals.sendToLoggly so
// that any part can send an event without holding the client. The token is a secret: it is never
// logged, and the payload of every event is redacted.
class LogglyClient : public ILogglyClient {
public:
    using ILogglyClient::send;
    using MemorySource = std::function<uint64_t()>;

    // Fails with "Singleton can only be accessed through LogglyClient.getInstance()" when the
    // instance exists already.
    LogglyClient();
    ~LogglyClient() override;

    static std::shared_ptr<LogglyClient> getInstance();
    // Test-only: drops the instance; requests still in flight deliver nothing.
    static void resetInstance();

    // The customer token and the tag ("PreMobile" until the environment is known). Reads the Wi-Fi
    // state from the network-state extension and listens to its change signal to read it again.
    void init(const std::string& token, const std::string& tag);
    // The application's network-change event: reads the Wi-Fi state again.
    void networkChanged();

    void send(const std::string& action, const pf::json::Value& payload, Callback callback) override;

    const std::string& tag() const { return tag_; }
    bool connectedToWifi() const { return connectedToWifi_; }

    // The process's private memory in bytes; the default reads it from the system. The figure is
    // read at most once a second of the runtime clock and reused in between, so an event's
    // "memUsage" may be up to a second old (reading it costs a millisecond or more, several times a
    // spin).
    void setMemorySource(MemorySource source);
    static constexpr int64_t kMemoryReuseMs = 1000;

    // The event's JSON object (without sending it).
    pf::json::Value buildEvent(const std::string& action, const pf::json::Value& payload);

    // bytes / 1000000 as a plain decimal number without rounding, and " MB": "52.4288 MB".
    static std::string formatMemUsage(uint64_t bytes);
    // Private_Clean + Private_Dirty of this process, 0 when it cannot be read.
    static uint64_t processPrivateBytes();

private:
    std::string token_;
    std::string tag_ = "PreMobile";
    bool connectedToWifi_ = false;
    MemorySource memorySource_;
    // The last figure read and when (runtime clock), reused for kMemoryReuseMs.
    uint64_t memoryBytes_ = 0;
    int64_t memoryReadAtMs_ = 0;
    bool memoryRead_ = false;
    uint64_t memoryUsage();
    pf::core::ScopedConnection signalConnection_;
    pf::core::ScopedConnection networkConnection_;
    pf::core::LivenessGuard guard_;

    inline static std::shared_ptr<LogglyClient> instance_;
};

}  // namespace velloran
