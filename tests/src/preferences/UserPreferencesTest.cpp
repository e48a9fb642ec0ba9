/*
 * Checks that the settings survive a restart, fall back to defaults one by one and stay usable
 * when they cannot be stored. A restart is played by dropping the single instance and fetching it
 * again, which makes it read the store file anew. The data folder comes from the base fixture, and
 * some tests write the store file by hand before the first access.
 */
#include "preferences/UserPreferences.h"

#include <fstream>

#include <gtest/gtest.h>

#include "platform/io/Storage.h"
#include "tests/src/common/CoreServicesTestSupport.h"

namespace velloran::test {
namespace {

class UserPreferencesTest : public CoreServicesTest {
protected:
    // A new start of the app: the record is read from the store again.
    UserPreferences& restart() {
        UserPreferences::resetInstance();
        // Callers should go on with the returned reference; one taken before the reset belongs to
        // the dropped instance.
        return UserPreferences::getInstance();
    }

    // Has to run before the first getInstance() of a test, because the record is read when the
    // instance is made. The temporary stream closes at the end of the statement, so the text is on
    // disk by then.
    void writeStoreFile(const std::string& json) {
        std::ofstream(dataDir->path() / UserPreferences::FILE_NAME) << json;
    }
};

TEST_F(UserPreferencesTest, FreshInstallHasTheDefaults) {
    const UserPreferences& prefs = UserPreferences::getInstance();
    EXPECT_TRUE(prefs.soundEnabled());
    EXPECT_TRUE(prefs.musicEnabled());
    EXPECT_FALSE(prefs.mergeAccounts());
    EXPECT_TRUE(prefs.showTournamentWinAnimation());
    EXPECT_TRUE(prefs.askForRating());
    EXPECT_TRUE(prefs.stopAutospinOnJackpot());
    EXPECT_FALSE(prefs.stopInactivityTimerOnAutospin());
    EXPECT_TRUE(prefs.eventDisplayCounts().empty());
    EXPECT_EQ(prefs.getEventDisplayCount("spring-sale"), 0);
    // Reading settings writes nothing, so a fresh install has no file yet.
    EXPECT_FALSE(pf::io::Storage::instance().exists(UserPreferences::FILE_NAME))
        << "stored only at the first change";
}

TEST_F(UserPreferencesTest, EverySetterSurvivesARestart) {
    struct Case {
        const char* key;
        std::function<void(UserPreferences&)> flip;
        std::function<bool(const UserPreferences&)> flipped;
    };
    // Each case moves its setting away from the default. A value that was not stored would come
    // back as the default and fail the check.
    const Case cases[] = {
        {"soundEnabled", [](UserPreferences& p) { p.soundEnabled(false); },
         [](const UserPreferences& p) { return !p.soundEnabled(); }},
        {"musicEnabled", [](UserPreferences& p) { p.musicEnabled(false); },
         [](const UserPreferences& p) { return !p.musicEnabled(); }},
        {"mergeAccounts", [](UserPreferences& p) { p.mergeAccounts(true); },
         [](const UserPreferences& p) { return p.mergeAccounts(); }},
        {"showTournamentWinAnimation", [](UserPreferences& p) { p.showTournamentWinAnimation(false); },
         [](const UserPreferences& p) { return !p.showTournamentWinAnimation(); }},
        {"askForRating", [](UserPreferences& p) { p.askForRating(false); },
         [](const UserPreferences& p) { return !p.askForRating(); }},
        {"stopAutospinOnJackpot", [](UserPreferences& p) { p.stopAutospinOnJackpot(false); },
         [](const UserPreferences& p) { return !p.stopAutospinOnJackpot(); }},
        {"stopInactivityTimerOnAutospin", [](UserPreferences& p) { p.stopInactivityTimerOnAutospin(true); },
         [](const UserPreferences& p) { return p.stopInactivityTimerOnAutospin(); }},
        {"eventDisplayCounts", [](UserPreferences& p) { p.updateEventDisplayCount("e", 2); },
         [](const UserPreferences& p) { return p.getEventDisplayCount("e") == 2; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // The changes are not undone between the rounds, so the store gathers them, and the final
        // loop can look for all of them at once.
        c.flip(UserPreferences::getInstance());
        const UserPreferences& again = restart();
        EXPECT_TRUE(c.flipped(again));
    }
    // All changes together, each stored whole with the others.
    const UserPreferences& last = restart();
    EXPECT_EQ(last.toJson()["type"], "UserPreferences");
    for (const Case& c : cases) {
        EXPECT_TRUE(c.flipped(last)) << c.key;
    }
}

TEST_F(UserPreferencesTest, ReplacedCountTableIsLostUnlessAnotherChangeStoresIt) {
    // Replacing the whole table changes only the running instance, and a restart brings back 0.
    // Any setter that stores writes the whole record, so the change of musicEnabled below takes
    // the table along.
    UserPreferences::getInstance().eventDisplayCounts({{"a", 3}});
    EXPECT_EQ(UserPreferences::getInstance().getEventDisplayCount("a"), 3);
    EXPECT_EQ(restart().getEventDisplayCount("a"), 0);

    UserPreferences::getInstance().eventDisplayCounts({{"a", 3}});
    UserPreferences::getInstance().musicEnabled(false);
    EXPECT_EQ(restart().getEventDisplayCount("a"), 3);
}

TEST_F(UserPreferencesTest, MissingOrMistypedKeysTakeTheirDefaults) {
    // Defaults apply key by key: "no" is not a bool, so soundEnabled stays on, while musicEnabled
    // next to it is read. The same holds inside the table, where "many" counts as 0 and x keeps
    // its 4.
    writeStoreFile(R"({"settings": {"settings": {"musicEnabled": false, "soundEnabled": "no",
                      "eventDisplayCounts": {"x": 4, "y": "many"}}}})");
    const UserPreferences& prefs = UserPreferences::getInstance();
    EXPECT_FALSE(prefs.musicEnabled());
    EXPECT_TRUE(prefs.soundEnabled());
    EXPECT_TRUE(prefs.askForRating());
    EXPECT_EQ(prefs.getEventDisplayCount("x"), 4);
    EXPECT_EQ(prefs.getEventDisplayCount("y"), 0);
}

TEST_F(UserPreferencesTest, StoreWithoutARecordGivesTheDefaults) {
    // The record is looked for only under settings within settings. The one below "elsewhere" has
    // the right inner shape but is ignored, so music stays on.
    writeStoreFile(R"({"settings": {"other": 1}, "elsewhere": {"settings": {"musicEnabled": false}}})");
    EXPECT_TRUE(UserPreferences::getInstance().musicEnabled());
}

TEST_F(UserPreferencesTest, FailedWriteIsAWarningAndTheValueHoldsForTheRun) {
    // A storage root that is a plain file: nothing can be written below it.
    const auto blocked = dataDir->path() / "not-a-folder";
    std::ofstream(blocked) << "x";
    pf::io::Storage storage(blocked);
    // Built directly on the blocked storage, apart from the shared instance. The storage is
    // declared first and so outlives the preferences.
    UserPreferences prefs(storage);

    EXPECT_NO_THROW(prefs.soundEnabled(false));
    EXPECT_FALSE(prefs.soundEnabled());
    // Only the fixed start of the message is checked, since the cause that follows can differ
    // between systems.
    EXPECT_TRUE(log->has("WARN", "UserPreferences: the settings could not be stored: ")) << log->all();
}

}  // namespace
}  // namespace velloran::test
