#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/ILogOutput.h"
#include "common/ILogglyClient.h"
#include "error/AlertPresenter.h"
#include "platform/core/Clock.h"
#include "tests/support/ProcessState.h"
#include "tests/support/TempDir.h"

namespace pf::io {
class Storage;
}

namespace velloran::test {

// Every line the debug log hands to its output.
class RecordingLogOutput : public ILogOutput {
public:
    struct Line {
        std::string line;
        int level;
        std::string prefix;
    };

    void logLevel(int level) override { levels.push_back(level); }
    void print(const std::string& line, int level, const std::string& prefix) override {
        lines.push_back({line, level, prefix});
    }

    // True when some line with that prefix contains `text`.
    bool has(const std::string& prefix, const std::string& text) const;
    std::string all() const;

    std::vector<Line> lines;
    std::vector<int> levels;
};

// Remote events as the error funnel and the action log send them, without the network.
class RecordingLoggly : public ILogglyClient {
public:
    using ILogglyClient::send;

    struct Sent {
        std::string action;
        pf::json::Value payload;
    };

    void send(const std::string& action, const pf::json::Value& payload, Callback) override {
        sent.push_back({action, payload});
    }

    std::vector<std::string> actions() const;

    std::vector<Sent> sent;
};

// The UI's alerts as a list: press() taps a button the way the kit does (the alert closes, then
// the button's action runs).
class RecordingAlerts : public IAlertPresenter {
public:
    class Alert : public IAlert {
    public:
        explicit Alert(AlertSpec alertSpec) : spec(std::move(alertSpec)) {}
        void close() override { open = false; }
        bool isOpen() const override { return open; }

        AlertSpec spec;
        bool open = true;
    };

    std::shared_ptr<IAlert> show(const AlertSpec& spec) override;

    std::vector<std::shared_ptr<Alert>> open() const;
    std::vector<std::string> labels(std::size_t index) const;
    // Taps the button with that label on the alert shown index-th.
    void press(std::size_t index, const std::string& label);

    std::vector<std::shared_ptr<Alert>> shown;
};

// A clean slate for the app's core services: a manual clock, fresh singletons, no listeners on
// the app's hubs, a fresh runtime, storage in a temporary folder, and recorders for the debug log
// and the in-app alerts.
class CoreServicesTest : public ProcessStateTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes ClientConfig::player non-null; the services here only ask whether a record exists.
    static void installPlayerRecord();

    std::shared_ptr<pf::core::ManualClock> clock;
    std::shared_ptr<RecordingLogOutput> log;
    std::shared_ptr<RecordingAlerts> alerts;
    std::unique_ptr<TempDir> dataDir;
};

}  // namespace velloran::test
