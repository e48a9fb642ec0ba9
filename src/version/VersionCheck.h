#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/JsonValue.h"
#include "platform/core/Connection.h"
#include "platform/core/LivenessGuard.h"

namespace velloran {

class PlayerEvent;
class UpgradeDialog;

// The start's question to the game server which client and server versions it accepts, and the
// rules applied to the answer: a missing minimum or server version, a server that is too old or a
// blocked build stops the app behind the error handler's "Update Required" alert; a build below
// the minimum is obsolete (forced upgrade), one below the current version outdated (optional
// upgrade); otherwise start-up goes on (UpstartSignals::versionCheckComplete).
//
// Versions are compared part by part as whole numbers, the shorter text padded with zero parts
// ("1.40.2" < "1.40.10", "2" == "2.0.0"); a text that is not dot-separated digits is malformed and
// never taken for a valid version. An obsolete build never stalls the start: without the upgrade
// picture, or when it cannot be loaded, the player gets the "Update Required" alert instead of
// the dialog (an outdated build then simply goes on).
//
// Made once by the main controller, which calls load() at once and keeps it for the run.
class VersionCheck {
public:
    struct Definition {
        std::string buildNumber;
        std::string minServerVersion;
        std::string serverUrl;  // without a trailing "/"
    };

    // Far beyond what a real answer holds.
    static constexpr std::size_t MAX_VERSION_LENGTH = 64;
    static constexpr std::size_t MAX_VERSION_PARTS = 8;
    static constexpr std::size_t MAX_BLOCKED_VERSIONS = 1000;
    static constexpr const char* UPGRADE_PICTURE = "upgrade_dialog_v2.png";

    explicit VersionCheck(Definition definition);
    ~VersionCheck();
    VersionCheck(const VersionCheck&) = delete;
    VersionCheck& operator=(const VersionCheck&) = delete;

    // The dot-separated parts of a version text, or nothing when it is malformed (empty, too
    // long, an empty or non-digit part, a part of more than 9 digits, too many parts).
    static std::optional<std::vector<long long>> parseVersion(const std::string& text);
    // -1, 0 or 1 as a is below, equal to or above b; nothing when either is malformed.
    static std::optional<int> compareVersions(const std::string& a, const std::string& b);

    // GET /versionCheck; a failed request completes the check and is only reported (2008).
    void load();
    // The upgrade prompt boot step.
    void showUpgradeDialog();
    // The rules on an answer (load()'s completion).
    void onAnswer(const pf::json::Value& answer);

    const std::string& clientVersion() const { return definition_.buildNumber; }
    const std::optional<std::string>& minimumVersion() const { return minimumVersion_; }
    const std::optional<std::string>& currentVersion() const { return currentVersion_; }
    const std::shared_ptr<PlayerEvent>& event() const { return event_; }
    bool obsoleteClient() const { return obsoleteClient_; }
    bool outDatedClient() const { return outDatedClient_; }
    bool versionOK() const { return versionOK_; }
    const std::shared_ptr<UpgradeDialog>& upgradeDialog() const { return upgradeDialog_; }

private:
    void complete();
    void upgradeUnavailable();

    Definition definition_;
    std::optional<std::string> minimumVersion_;
    std::optional<std::string> currentVersion_;
    std::shared_ptr<PlayerEvent> event_;
    bool obsoleteClient_ = false;
    bool outDatedClient_ = false;
    bool versionOK_ = false;
    std::shared_ptr<UpgradeDialog> upgradeDialog_;
    pf::core::ConnectionSet connections_;
    pf::core::LivenessGuard guard_;
};

}  // namespace velloran
