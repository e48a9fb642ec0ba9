#include "common/LogglyClient.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "common/DebugConsole.h"
#include "common/InstanceManager.h"
#include "common/LogRedactor.h"
#include "common/LoggedPlayer.h"
#include "common/SlotSignals.h"
#include "config/DeploymentSettings.h"
#include "platform/core/Clock.h"
#include "platform/ext/NetworkState.h"
#include "platform/net/HttpClient.h"
#include "platform/runtime/Runtime.h"
#include "version/IVersionConfig.h"
#include "version/VersionConfig.h"

namespace velloran {

namespace {

void logFailure(const std::string& text) {
    DebugConsole::getInstance().error("loggly request error: " + LogRedactor::redactText(text));
}

std::string buildNumber() {
    if (const std::shared_ptr<IVersionConfig>& version = InstanceManager::versionConfig()) {
        return version->getBuildNumber();
    }
    return VersionConfig::getInstance()->getBuildNumber();
}

}  // namespace

LogglyClient::LogglyClient() {
    if (instance_) {
        throw std::logic_error("Singleton can only be accessed through LogglyClient.getInstance()");
    }
    signalConnection_ = SlotSignals::sendToLoggly.add(
        [this](const std::string& action, const pf::json::Value& data) { send(action, data, Callback()); });
}

LogglyClient::~LogglyClient() {
    if (!token_.empty()) {
        LogRedactor::removeSecret(token_);
    }
}

std::shared_ptr<LogglyClient> LogglyClient::getInstance() {
    if (!instance_) {
        instance_ = std::make_shared<LogglyClient>();
    }
    return instance_;
}

void LogglyClient::resetInstance() {
    instance_.reset();
}

void LogglyClient::init(const std::string& token, const std::string& tag) {
    if (!token_.empty() && token_ != token) {
        LogRedactor::removeSecret(token_);
    }
    token_ = token;
    LogRedactor::addSecret(token_);
    tag_ = tag;
    // Listens to the extension installed now; a second init listens afresh.
    networkConnection_ = pf::ext::NetworkState::instance().networkChange.add([this] { networkChanged(); });
    networkChanged();
}

void LogglyClient::networkChanged() {
    connectedToWifi_ = pf::ext::NetworkState::instance().isConnectedWithWifi();
}

void LogglyClient::setMemorySource(MemorySource source) {
    memorySource_ = std::move(source);
    memoryRead_ = false;
}

uint64_t LogglyClient::memoryUsage() {
    const int64_t now = pf::core::Clock::runtime().nowMs();
    // A clock set back (a fresh manual clock) reads afresh rather than trusting an old figure.
    if (!memoryRead_ || now - memoryReadAtMs_ >= kMemoryReuseMs || now < memoryReadAtMs_) {
        memoryBytes_ = memorySource_ ? memorySource_() : processPrivateBytes();
        memoryReadAtMs_ = now;
        memoryRead_ = true;
    }
    return memoryBytes_;
}

pf::json::Value LogglyClient::buildEvent(const std::string& action, const pf::json::Value& payload) {
    pf::json::Value event = pf::json::Value::object();
    if (!payload.is_null()) {
        event["data"] = LogRedactor::redact(payload);
    }
    event["timeStamp"] = pf::core::Clock::runtime().wallMs();
    event["action"] = action;
    const std::optional<std::string> id = LoggedPlayer::id();
    event["id"] = id ? pf::json::Value(*id) : pf::json::Value(nullptr);
    event["version"] = buildNumber();
    event["os"] = pf::runtime::Runtime::instance().capabilities().os;
    event["wifi"] = connectedToWifi_;
    event["memUsage"] = formatMemUsage(memoryUsage());
    if (const std::optional<std::string> group = LoggedPlayer::group()) {
        event["group"] = *group;
    }
    return event;
}

void LogglyClient::send(const std::string& action, const pf::json::Value& payload, Callback callback) {
    try {
        const pf::json::Value event = buildEvent(action, payload);
        pf::net::HttpRequest request;
        request.method = pf::net::HttpMethod::Post;
        request.url = DeploymentSettings::current().logServiceUrl() + "/inputs/" + token_ + "/tag/" + tag_;
        request.body = event.dump(-1, ' ', false, pf::json::Value::error_handler_t::replace);

        const std::function<void(const LogglyOutcome&)> report =
            guard_.whileAlive([callback](const LogglyOutcome& outcome) {
                if (callback) {
                    callback(outcome);
                }
            });
        pf::net::HttpCallbacks callbacks;
        callbacks.onStatus = [report](int status) {
            if (status != 200) {
                logFailure("httpStatus " + std::to_string(status));
            }
            report(LogglyOutcome{LogglyOutcome::Kind::HttpStatus, status,
                                 "httpStatus " + std::to_string(status)});
        };
        callbacks.onComplete = [report](const pf::net::HttpResponse&) {
            DebugConsole::getInstance().debug("loggly request complete");
            report(LogglyOutcome{LogglyOutcome::Kind::Complete, -1, "complete"});
        };
        callbacks.onError = [report](const pf::net::HttpError& error) {
            logFailure(error.text);
            const auto kind = error.kind == pf::net::HttpErrorKind::SecurityError
                                  ? LogglyOutcome::Kind::SecurityError
                                  : LogglyOutcome::Kind::IoError;
            report(LogglyOutcome{kind, error.status, error.text});
        };
        pf::net::HttpClient::instance().send(std::move(request), std::move(callbacks));
    } catch (const std::exception& e) {
        // An event that cannot even be built is dropped like one that failed on the wire.
        logFailure(e.what());
    }
}

std::string LogglyClient::formatMemUsage(uint64_t bytes) {
    std::string text = std::to_string(bytes / 1000000);
    uint64_t fraction = bytes % 1000000;
    if (fraction != 0) {
        std::string digits = std::to_string(fraction);
        digits.insert(0, 6 - digits.size(), '0');
        while (!digits.empty() && digits.back() == '0') {
            digits.pop_back();
        }
        text += "." + digits;
    }
    return text + " MB";
}

uint64_t LogglyClient::processPrivateBytes() {
    std::ifstream in("/proc/self/smaps_rollup");
    std::string line;
    uint64_t kilobytes = 0;
    bool found = false;
    while (std::getline(in, line)) {
        if (line.rfind("Private_Clean:", 0) == 0 || line.rfind("Private_Dirty:", 0) == 0) {
            std::istringstream fields(line.substr(line.find(':') + 1));
            uint64_t value = 0;
            if (fields >> value) {
                kilobytes += value;
                found = true;
            }
        }
    }
    return found ? kilobytes * 1024 : 0;
}

}  // namespace velloran
