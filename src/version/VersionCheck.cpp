/*
 * Asks the server which versions it accepts and turns the answer into an outcome for start-up.
 * load() sends the request, and onAnswer() keeps the version texts and the event, then applies the
 * rules in a fixed order. versionCheckLoaded is dispatched where a rule ends the check early,
 * versionCheckComplete where start-up may go on. showUpgradeDialog() acts on the flags onAnswer()
 * has set, so it has nothing to do before the answer is in.
 */
#include "version/VersionCheck.h"

#include <utility>

#include "common/ClientConfig.h"
#include "common/DebugConsole.h"
#include "common/SlotSignals.h"
#include "common/UpstartSignal.h"
#include "error/ErrorHandler.h"
#include "error/ErrorIds.h"
#include "events/PlayerEvent.h"
#include "network/RequestLoader.h"
#include "version/UpgradeDialog.h"

namespace velloran {

namespace {

// A missing key and a value of another type, such as a number or null, both give nothing, so
// callers have a single case to handle.
std::optional<std::string> textMember(const pf::json::Value& answer, const char* key) {
    const auto found = answer.find(key);
    if (found == answer.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

// The limit counts the texts kept, not the entries read: with limit 2, ["a", 7, "b", "c"] gives
// "a" and "b". A value that is not an array gives an empty list.
std::vector<std::string> textList(const pf::json::Value& value, std::size_t limit) {
    std::vector<std::string> texts;
    if (!value.is_array()) return texts;
    for (const pf::json::Value& entry : value) {
        if (texts.size() >= limit) break;
        if (entry.is_string()) texts.push_back(entry.get<std::string>());
    }
    return texts;
}

// The parts of a promotion event that the upgrade dialog reads.
std::shared_ptr<PlayerEvent> eventFrom(const pf::json::Value& object) {
    auto event = std::make_shared<PlayerEvent>();
    if (auto id = textMember(object, "id")) event->id = *id;
    if (auto graphics = textMember(object, "graphics")) event->graphics = *graphics;
    if (object.contains("graphicsResources")) {
        // The cap for blocked versions also bounds the event's lists, so that an oversized answer
        // cannot fill them without end.
        event->graphicsResources = textList(object["graphicsResources"], VersionCheck::MAX_BLOCKED_VERSIONS);
    }
    if (object.contains("features"))
        event->features = textList(object["features"], VersionCheck::MAX_BLOCKED_VERSIONS);
    event->upgradeDescription = textMember(object, "upgrade_description");
    event->upgradeDescriptionForce = textMember(object, "upgrade_description_force");
    return event;
}

}  // namespace

VersionCheck::VersionCheck(Definition definition) : definition_(std::move(definition)) {
    connections_ += SlotSignals::versionUpgradeDialogClosed.add([this] { complete(); });
}

// The request's callbacks and the signal handler capture `this`, so both are cut off before the
// members go.
VersionCheck::~VersionCheck() {
    guard_.revoke();
    connections_.disconnectAll();
}

std::optional<std::vector<long long>> VersionCheck::parseVersion(const std::string& text) {
    if (text.empty() || text.size() > MAX_VERSION_LENGTH) return std::nullopt;
    std::vector<long long> parts;
    long long part = 0;
    std::size_t digits = 0;
    // Runs one step past the end, so that the last part is closed by the same branch as a dot.
    // "1.40" gives {1, 40}; "1..2" and "1." fail because a part closes with no digits.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '.') {
            if (digits == 0 || parts.size() >= MAX_VERSION_PARTS) return std::nullopt;
            parts.push_back(part);
            part = 0;
            digits = 0;
            continue;
        }
        const char c = text[i];
        // Nine digits keep a part at 999999999 or below, so the sum cannot overflow. Leading zeros
        // count as digits too.
        if (c < '0' || c > '9' || ++digits > 9) return std::nullopt;
        part = part * 10 + (c - '0');
    }
    return parts;
}

std::optional<int> VersionCheck::compareVersions(const std::string& a, const std::string& b) {
    std::optional<std::vector<long long>> left = parseVersion(a);
    std::optional<std::vector<long long>> right = parseVersion(b);
    if (!left || !right) return std::nullopt;
    const std::size_t parts = std::max(left->size(), right->size());
    // Missing parts become zeros: "1.40" against "1.40.2" is compared as {1, 40, 0} and {1, 40,
    // 2}, which gives -1.
    left->resize(parts, 0);
    right->resize(parts, 0);
    for (std::size_t i = 0; i < parts; ++i) {
        if ((*left)[i] != (*right)[i]) return (*left)[i] < (*right)[i] ? -1 : 1;
    }
    return 0;
}

void VersionCheck::load() {
    // On failure neither upgrade flag is set, so a later showUpgradeDialog() returns at once.
    RequestLoader::GET(definition_.serverUrl + "/versionCheck",
                       guard_.whileAlive([this](const pf::json::Value& answer) { onAnswer(answer); }), false,
                       ErrorIds::NR_VERSION, nullptr, {},
                       // Runs before the failure is reported: start-up goes on whatever the report does.
                       guard_.whileAlive([] { UpstartSignals::versionCheckComplete.dispatch(); }));
}

void VersionCheck::onAnswer(const pf::json::Value& answer) {
    DebugConsole& console = DebugConsole::getInstance();
    console.debug("loadComplete");
    const std::shared_ptr<ErrorHandler> errors = ErrorHandler::getInstance();
    const std::string& build = definition_.buildNumber;
    const std::string& minServer = definition_.minServerVersion;
    // An answer that is not an object is read as an empty one and so ends at the missing minimum
    // version below.
    const pf::json::Value object = answer.is_object() ? answer : pf::json::Value::object();
    minimumVersion_ = textMember(object, "minMobileClientVersion");
    currentVersion_ = textMember(object, "currentClientVersion");
    const std::optional<std::string> serverVersion = textMember(object, "serverVersion");
    if (object.contains("event") && object["event"].is_object()) event_ = eventFrom(object["event"]);

    if (!minimumVersion_) {
        errors->handleClientVersionMismatch(build, "null");
        UpstartSignals::versionCheckLoaded.dispatch();
        return;
    }
    if (!serverVersion) {
        errors->handleServerVersionMismatch("null", minServer);
        UpstartSignals::versionCheckLoaded.dispatch();
        return;
    }
    // The minimum is the left operand, so 1 means the build is too old: minimum "1.40.10" against
    // build "1.40.2" gives 1.
    const std::optional<int> againstMinimum = compareVersions(*minimumVersion_, build);
    if (!againstMinimum) {
        // A minimum nobody can read cannot be met: refused like a missing one.
        console.error("malformed version text: minimum \"" + *minimumVersion_ + "\", build \"" + build +
                      "\"");
        errors->handleClientVersionMismatch(build, *minimumVersion_);
        UpstartSignals::versionCheckLoaded.dispatch();
        return;
    }
    if (*againstMinimum > 0) {
        obsoleteClient_ = true;
        console.debug("Obsolete client");
        UpstartSignals::versionCheckLoaded.dispatch();
        return;
    }
    if (object.contains("blockedVersions")) {
        for (const std::string& blocked : textList(object["blockedVersions"], MAX_BLOCKED_VERSIONS)) {
            // Compared as numbers, not as text, so a blocked "2.0" also matches build "2.0.0".
            const std::optional<int> same = compareVersions(blocked, build);
            if (!same) {
                console.warn("malformed blocked version ignored: \"" + blocked + "\"");
            } else if (*same == 0) {
                errors->handleBlockedVersion(blocked);
            }
        }
    }
    // The required version is on the left here as well: "1.33.0" against a server at "1.32.9"
    // gives 1. A comparison that cannot be made is refused like a server that is too old.
    const std::optional<int> againstServer = compareVersions(minServer, *serverVersion);
    if (!againstServer || *againstServer > 0) {
        if (!againstServer) console.error("malformed server version \"" + *serverVersion + "\"");
        errors->handleServerVersionMismatch(*serverVersion, minServer);
        UpstartSignals::versionCheckLoaded.dispatch();
        return;
    }
    // Unlike the minimum, the current version is optional: when it is missing or malformed, the
    // build counts as up to date.
    if (currentVersion_) {
        const std::optional<int> againstCurrent = compareVersions(*currentVersion_, build);
        if (!againstCurrent) console.warn("malformed current version ignored: \"" + *currentVersion_ + "\"");
        if (againstCurrent && *againstCurrent > 0) {
            outDatedClient_ = true;
            console.debug("Outdated client");
            UpstartSignals::versionCheckLoaded.dispatch();
            return;
        }
    }
    versionOK_ = true;
    console.debug("Version OK");
    UpstartSignals::versionCheckComplete.dispatch();
}

void VersionCheck::showUpgradeDialog() {
    if (!obsoleteClient_ && !outDatedClient_) return;
    if (!event_ || !event_->hasResource(UPGRADE_PICTURE)) {
        upgradeUnavailable();
        return;
    }
    // obsoleteClient_ serves as the force flag. onAnswer() returns as soon as it sets it, so one
    // answer never marks a build both obsolete and outdated. The dialog is kept in the member
    // before show(), since it needs an owner by then.
    upgradeDialog_ = std::make_shared<UpgradeDialog>(obsoleteClient_, *event_, definition_.serverUrl,
                                                     guard_.whileAlive([this] { upgradeUnavailable(); }));
    upgradeDialog_->show();
}

// Reached without a usable event picture or from the dialog's failure callback. An outdated build
// may go on, while an obsolete one gets the alert and complete() is not called.
void VersionCheck::upgradeUnavailable() {
    if (outDatedClient_) {
        // As if the optional dialog had been closed.
        complete();
        return;
    }
    if (obsoleteClient_) {
        DebugConsole::getInstance().warn(
            "no upgrade picture for an obsolete client: the update alert instead");
        ErrorHandler::getInstance()->handleClientVersionMismatch(definition_.buildNumber,
                                                                 minimumVersion_.value_or("null"));
    }
}

void VersionCheck::complete() {
    // versionOK_ doubles as a latch: it is set before the dispatch, so a second close, or a
    // listener leading back here, does not complete the check twice.
    if (versionOK_) return;
    versionOK_ = true;
    UpstartSignals::versionCheckComplete.dispatch();
}

}  // namespace velloran
