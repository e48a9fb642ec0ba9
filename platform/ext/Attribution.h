#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pf::ext {

// One event for the attribution service: its event token, an optional revenue and the callback
// parameters in the order they were added.
struct AttributionEvent {
    struct Revenue {
        double amount = 0;
        std::string currency;
    };

    explicit AttributionEvent(std::string eventToken) : token(std::move(eventToken)) {}
    void setRevenue(double amount, const std::string& currency) { revenue = Revenue{amount, currency}; }
    void addCallbackParameter(const std::string& key, const std::string& value) {
        callbackParameters.emplace_back(key, value);
    }

    std::string token;
    std::optional<Revenue> revenue;
    std::vector<std::pair<std::string, std::string>> callbackParameters;
};

// The attribution service's SDK as the app uses it: configure, log level, start, track events.
//
// One process-wide instance (a DesktopAttribution unless replaced); tests install a
// FakeAttribution.
class Attribution {
public:
    virtual ~Attribution() = default;

    // environment: "production" or "sandbox".
    virtual void configure(const std::string& appToken, const std::string& environment) = 0;
    // "warn" or "verbose".
    virtual void setLogLevel(const std::string& level) = 0;
    virtual void start() = 0;
    virtual void trackEvent(const AttributionEvent& event) = 0;

    static Attribution& instance();
    // Null brings back the desktop implementation.
    static void setInstance(std::shared_ptr<Attribution> attribution);
};

// The desktop sends nothing anywhere: each operation writes one line to stderr naming what it
// would do, never the tokens nor the parameters' values.
class DesktopAttribution : public Attribution {
public:
    void configure(const std::string& appToken, const std::string& environment) override;
    void setLogLevel(const std::string&) override {}
    void start() override;
    void trackEvent(const AttributionEvent& event) override;
};

// Scriptable stand-in for tests: records every call.
class FakeAttribution : public Attribution {
public:
    void configure(const std::string& token, const std::string& environmentName) override {
        appToken = token;
        environment = environmentName;
    }
    void setLogLevel(const std::string& level) override { logLevel = level; }
    void start() override { ++starts; }
    void trackEvent(const AttributionEvent& event) override { events.push_back(event); }

    std::string appToken;
    std::string environment;
    std::string logLevel;
    int starts = 0;
    std::vector<AttributionEvent> events;
};

}  // namespace pf::ext
