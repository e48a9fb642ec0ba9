#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Signal.h"

namespace pf::ext {

// The deep-link service's SDK as the app uses it: start its session, register a click on a
// link, set the user's identity, and three notices. The referring parameters come as the JSON
// text the service delivered, untouched: the app bounds and reads them.
//
// One process-wide instance (a DesktopDeepLinks unless replaced); tests install a FakeDeepLinks.
class DeepLinks {
public:
    virtual ~DeepLinks() = default;

    // useTestKey: the service's test key instead of the live one.
    virtual void initSession(bool useTestKey) = 0;
    virtual void registerClick(const std::string& url) = 0;
    virtual void setIdentity(const std::string& userId) = 0;

    pf::core::Signal<const std::string&> sessionFailed;   // the error text
    pf::core::Signal<const std::string&> sessionStarted;  // the referring parameters as JSON text
    pf::core::Signal<const std::string&> logLine;

    static DeepLinks& instance();
    // Null brings back the desktop implementation.
    static void setInstance(std::shared_ptr<DeepLinks> links);
};

// The desktop has no deep-link service: a session start fails at once with NOT_AVAILABLE; a
// click and an identity are only logged through logLine (never the identity itself).
class DesktopDeepLinks : public DeepLinks {
public:
    static constexpr const char* NOT_AVAILABLE = "the deep-link service is not available on the desktop";

    void initSession(bool useTestKey) override;
    void registerClick(const std::string& url) override;
    void setIdentity(const std::string& userId) override;
};

// Scriptable stand-in for tests: records every call; initSession answers with sessionParams
// (a sessionStarted notice) unless holdSession is set; tests may dispatch notices themselves.
class FakeDeepLinks : public DeepLinks {
public:
    void initSession(bool useTestKey) override;
    void registerClick(const std::string& url) override { clicks.push_back(url); }
    void setIdentity(const std::string& userId) override { identities.push_back(userId); }

    bool holdSession = false;
    std::string sessionParams = "{}";
    std::vector<bool> sessions;  // the test-key flag of each start
    std::vector<std::string> clicks;
    std::vector<std::string> identities;
};

}  // namespace pf::ext
