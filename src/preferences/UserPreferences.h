#pragma once

#include <map>
#include <memory>
#include <string>

#include "common/JsonValue.h"

namespace pf::io {
class KeyValueStore;
class Storage;
}  // namespace pf::io

namespace velloran {

// The user's settings record: sound and music switches, prompts, auto-spin behaviour, a pending
// account merge step and how often each promotion splash was shown. Loaded on first use from the
// persisted key-value store (member "settings" of the store "settings") and written back whole on
// every change; a record that lacks a key gives that key its default.
//
// One instance for the whole run (getInstance()), kept across reloads of the app. Writes that fail
// are reported as a WARN line and retried with the next change; they never reach the caller.
class UserPreferences {
public:
    static constexpr const char* STORE_NAME = "settings";
    static constexpr const char* RECORD_KEY = "settings";
    static constexpr const char* TYPE_NAME = "UserPreferences";
    // The key-value store's file in the storage directory.
    static constexpr const char* FILE_NAME = "local-store.json";

    explicit UserPreferences(pf::io::Storage& storage);
    ~UserPreferences();
    UserPreferences(const UserPreferences&) = delete;
    UserPreferences& operator=(const UserPreferences&) = delete;

    // Opens the store of pf::io::Storage::instance() on the first call.
    static UserPreferences& getInstance();
    // Test-only: the next getInstance() reads the store again.
    static void resetInstance();

    bool soundEnabled() const { return soundEnabled_; }
    void soundEnabled(bool value);
    bool musicEnabled() const { return musicEnabled_; }
    void musicEnabled(bool value);
    bool mergeAccounts() const { return mergeAccounts_; }
    void mergeAccounts(bool value);
    bool showTournamentWinAnimation() const { return showTournamentWinAnimation_; }
    void showTournamentWinAnimation(bool value);
    bool askForRating() const { return askForRating_; }
    void askForRating(bool value);
    bool stopAutospinOnJackpot() const { return stopAutospinOnJackpot_; }
    void stopAutospinOnJackpot(bool value);
    bool stopInactivityTimerOnAutospin() const { return stopInactivityTimerOnAutospin_; }
    void stopInactivityTimerOnAutospin(bool value);

    // Promotion event id to the number of times its splash was shown.
    const std::map<std::string, double>& eventDisplayCounts() const { return eventDisplayCounts_; }
    // Replaces the whole table without storing it.
    void eventDisplayCounts(std::map<std::string, double> counts);
    // 0 when there is none.
    double getEventDisplayCount(const std::string& eventId) const;
    // Sets one count and stores the record.
    void updateEventDisplayCount(const std::string& eventId, double count);

    // The record as it is stored.
    pf::json::Value toJson() const;

private:
    void load();
    void store();

    std::unique_ptr<pf::io::KeyValueStore> kv_;
    bool soundEnabled_ = true;
    bool musicEnabled_ = true;
    bool mergeAccounts_ = false;
    bool showTournamentWinAnimation_ = true;
    bool askForRating_ = true;
    bool stopAutospinOnJackpot_ = true;
    bool stopInactivityTimerOnAutospin_ = false;
    std::map<std::string, double> eventDisplayCounts_;

    inline static std::unique_ptr<UserPreferences> instance_;
};

}  // namespace velloran
