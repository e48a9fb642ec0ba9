/*
 * Holds the player's switches and splash counts in memory and mirrors them to one JSON record.
 * Construction lays the stored record over the field defaults, and from then on the getters answer
 * from memory. A switch setter changes its field and then calls store(), which builds the record
 * with toJson() and flushes it. Replacing the count table as a whole is the exception: it stays in
 * memory until some later call stores the record.
 */
#include "preferences/UserPreferences.h"

#include <utility>

#include "common/DebugConsole.h"
#include "platform/io/KeyValueStore.h"
#include "platform/io/Storage.h"

namespace velloran {

namespace {

// A member of the wrong type counts as missing: a stored 1 or "true" gives the fallback, since the
// type is checked before the value is read.
bool flagOr(const pf::json::Value& record, const char* key, bool fallback) {
    auto it = record.find(key);
    return it != record.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

}  // namespace

UserPreferences::UserPreferences(pf::io::Storage& storage)
    : kv_(std::make_unique<pf::io::KeyValueStore>(storage, FILE_NAME, [](const std::string& message) {
          DebugConsole::getInstance().warn("UserPreferences: " + message);
      })) {
    load();
}

// Defined here because the header only forward-declares KeyValueStore, and unique_ptr needs the
// complete type to delete it.
UserPreferences::~UserPreferences() = default;

UserPreferences& UserPreferences::getInstance() {
    if (!instance_) {
        instance_ = std::make_unique<UserPreferences>(pf::io::Storage::instance());
    }
    return *instance_;
}

// References taken from getInstance() before this call dangle afterwards.
void UserPreferences::resetInstance() {
    instance_.reset();
}

// Each field is passed as its own fallback, so a key that is missing keeps the initial value from
// the header.
void UserPreferences::load() {
    const pf::json::Value stored = kv_->read(STORE_NAME);
    auto it = stored.find(RECORD_KEY);
    if (it == stored.end() || !it->is_object()) {
        return;
    }
    const pf::json::Value& record = *it;
    soundEnabled_ = flagOr(record, "soundEnabled", soundEnabled_);
    musicEnabled_ = flagOr(record, "musicEnabled", musicEnabled_);
    mergeAccounts_ = flagOr(record, "mergeAccounts", mergeAccounts_);
    showTournamentWinAnimation_ = flagOr(record, "showTournamentWinAnimation", showTournamentWinAnimation_);
    askForRating_ = flagOr(record, "askForRating", askForRating_);
    stopAutospinOnJackpot_ = flagOr(record, "stopAutospinOnJackpot", stopAutospinOnJackpot_);
    stopInactivityTimerOnAutospin_ =
        flagOr(record, "stopInactivityTimerOnAutospin", stopInactivityTimerOnAutospin_);
    // Counts are checked one by one: a non-numeric entry is skipped and its neighbours are still
    // taken.
    auto counts = record.find("eventDisplayCounts");
    if (counts != record.end() && counts->is_object()) {
        for (auto entry = counts->begin(); entry != counts->end(); ++entry) {
            if (entry->is_number()) {
                eventDisplayCounts_[entry.key()] = entry->get<double>();
            }
        }
    }
}

pf::json::Value UserPreferences::toJson() const {
    // Starts as an object so that an empty table is written as {} and not as null.
    pf::json::Value counts = pf::json::Value::object();
    for (const auto& [id, count] : eventDisplayCounts_) {
        counts[id] = count;
    }
    return {{"type", TYPE_NAME},
            {"soundEnabled", soundEnabled_},
            {"musicEnabled", musicEnabled_},
            {"mergeAccounts", mergeAccounts_},
            {"showTournamentWinAnimation", showTournamentWinAnimation_},
            {"askForRating", askForRating_},
            {"stopAutospinOnJackpot", stopAutospinOnJackpot_},
            {"stopInactivityTimerOnAutospin", stopInactivityTimerOnAutospin_},
            {"eventDisplayCounts", counts}};
}

void UserPreferences::store() {
    kv_->put(STORE_NAME, RECORD_KEY, toJson());
    // A failed flush leaves the new values in memory, so the running app goes on with them.
    const pf::core::Status written = kv_->flush();
    if (!written.ok()) {
        DebugConsole::getInstance().warn("UserPreferences: the settings could not be stored: " +
                                         written.error());
    }
}

void UserPreferences::soundEnabled(bool value) {
    soundEnabled_ = value;
    store();
}

void UserPreferences::musicEnabled(bool value) {
    musicEnabled_ = value;
    store();
}

void UserPreferences::mergeAccounts(bool value) {
    mergeAccounts_ = value;
    store();
}

void UserPreferences::showTournamentWinAnimation(bool value) {
    showTournamentWinAnimation_ = value;
    store();
}

void UserPreferences::askForRating(bool value) {
    askForRating_ = value;
    store();
}

void UserPreferences::stopAutospinOnJackpot(bool value) {
    stopAutospinOnJackpot_ = value;
    store();
}

void UserPreferences::stopInactivityTimerOnAutospin(bool value) {
    stopInactivityTimerOnAutospin_ = value;
    store();
}

void UserPreferences::eventDisplayCounts(std::map<std::string, double> counts) {
    eventDisplayCounts_ = std::move(counts);
}

// Uses find() so that asking about an unknown event does not add it to the table.
double UserPreferences::getEventDisplayCount(const std::string& eventId) const {
    auto it = eventDisplayCounts_.find(eventId);
    return it == eventDisplayCounts_.end() ? 0 : it->second;
}

void UserPreferences::updateEventDisplayCount(const std::string& eventId, double count) {
    // The count replaces the old one and is not added to it: with 2 stored, passing 3 gives 3.
    eventDisplayCounts_[eventId] = count;
    store();
}

}  // namespace velloran
