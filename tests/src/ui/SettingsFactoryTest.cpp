// The six check boxes of the settings dialog: what they show from the stored preferences, and
// what a toggle writes, logs and announces, in which order.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/ActionLogger.h"
#include "common/ClientConfig.h"
#include "common/SlotSignals.h"
#include "platform/ui/ToggleButton.h"
#include "preferences/UserPreferences.h"
#include "tests/src/common/CoreServicesTestSupport.h"
#include "ui/SettingsFactory.h"

namespace velloran::test {
namespace {

using Read = std::function<bool(const UserPreferences&)>;

// What happened, with the value of the box's preference at that moment.
struct Trace {
    // Has to be set before anything is added, because add() calls it through pref() and an empty
    // std::function throws.
    Read read;
    std::vector<std::string> lines;

    // Asks for the instance anew at each call, so a line shows the preference as it stood when the
    // event came in. This is what makes the order of writing and logging visible.
    std::string pref() const { return read(UserPreferences::getInstance()) ? "true" : "false"; }
    void add(const std::string& what) { lines.push_back(what + " [pref " + pref() + "]"); }
};

// Stands in for the logging client and puts player actions into the same list as the signals, so
// that their relative order can be compared.
class TracingLoggly : public ILogglyClient {
public:
    using ILogglyClient::send;
    explicit TracingLoggly(Trace& trace) : trace_(trace) {}
    void send(const std::string& action, const pf::json::Value& payload, Callback) override {
        // Other actions are passed over, as the expected lists hold player actions and signals
        // alone.
        if (action == "playerAction") trace_.add("log \"" + payload["message"].get<std::string>() + "\"");
    }

private:
    // Not owned: the trace belongs to the fixture, whose TearDown resets the logger while the
    // trace still exists.
    Trace& trace_;
};

// One check box with its expected label, first state and traces. The read function picks the
// preference that belongs to the box, and the same function serves the trace and the check of the
// stored value.
struct BoxCase {
    const char* name;
    std::function<std::shared_ptr<pf::ui::Check>(const std::string&)> create;
    const char* label;
    Read read;
    bool shownByDefault;
    // After the first toggle, then after the second.
    std::vector<std::string> firstToggle;
    // Compared as a whole, so a missing, extra or reordered line fails the test.
    std::vector<std::string> secondToggle;
    // The preference's value, not the tick's: for the rating box the two are opposites.
    bool storedAfterFirst;
};

void PrintTo(const BoxCase& c, std::ostream* out) {
    *out << c.name;
}

class SettingsBoxes : public CoreServicesTest, public ::testing::WithParamInterface<BoxCase> {
protected:
    // The trace gets its reader before the logger and the signal listeners are connected, since
    // each of them may add a line that needs it. Every box listens to all four sound and music
    // signals, so an announcement from the wrong box shows up as an extra line.
    void SetUp() override {
        CoreServicesTest::SetUp();
        installPlayerRecord();
        trace.read = GetParam().read;
        ActionLogger::instance().init(std::make_shared<TracingLoggly>(trace));
        connections += SlotSignals::muteSound.add([this] { trace.add("muteSound"); });
        connections += SlotSignals::unmuteSound.add([this] { trace.add("unmuteSound"); });
        connections += SlotSignals::muteMusic.add([this] { trace.add("muteMusic"); });
        connections += SlotSignals::unmuteMusic.add([this] { trace.add("unmuteMusic"); });
    }
    // The listeners capture this fixture, so they are disconnected first. The logger and the
    // preferences are then reset before the base takes down what it set up, which leaves the next
    // case with new instances.
    void TearDown() override {
        connections.disconnectAll();
        ActionLogger::resetInstance();
        UserPreferences::resetInstance();
        CoreServicesTest::TearDown();
    }

    Trace trace;
    pf::core::ConnectionSet connections;
};

TEST_P(SettingsBoxes, ShowTheStoredPreferenceAndWriteLogAndAnnounceInOrder) {
    const BoxCase& c = GetParam();
    const std::shared_ptr<pf::ui::Check> box = c.create("BIG_CHECK");
    EXPECT_EQ(box->label(), c.label);
    EXPECT_TRUE(box->styleNameList().contains("BIG_CHECK"));
    EXPECT_EQ(box->isSelected(), c.shownByDefault) << "a new settings record";
    EXPECT_TRUE(trace.lines.empty()) << "building a box changes nothing";

    // The box is toggled through its selected state, as no touch is simulated. The change handler
    // has to run inside this call, because the trace is compared right after it.
    box->setIsSelected(!box->isSelected());
    EXPECT_EQ(trace.lines, c.firstToggle);
    // Dropping the instance makes the next getInstance() build a new one, so the value read can't
    // come from the old object's memory and must have been stored by the toggle.
    UserPreferences::resetInstance();
    EXPECT_EQ(c.read(UserPreferences::getInstance()), c.storedAfterFirst) << "stored at once";

    // Cleared so that the second comparison covers the second toggle alone. The box itself is
    // kept, and so has to work with the new preferences instance.
    trace.lines.clear();
    box->setIsSelected(!box->isSelected());
    EXPECT_EQ(trace.lines, c.secondToggle);
}

TEST_P(SettingsBoxes, AStyleIsOptional) {
    // With no name given the style list must stay empty, and not hold one blank entry.
    EXPECT_TRUE(GetParam().create({})->styleNameList().empty());
}

// The pref value in each line tells the order. Sound and music show the new value in the log line
// already, so they store, then log, then signal. The other boxes show the old value, so they log
// first and store afterwards, and they send none of the watched signals. For example, the first
// toggle of winAnimation logs "false" while the preference still reads true. stopInactivityTimer
// starts unticked with its preference off, so its first toggle stores true.
INSTANTIATE_TEST_SUITE_P(
    Boxes, SettingsBoxes,
    ::testing::Values(BoxCase{"sound",
                              SettingsFactory::createSoundCheck,
                              "Enable sound",
                              [](const UserPreferences& p) { return p.soundEnabled(); },
                              true,
                              {"log \"settings - mute sound\" [pref false]", "muteSound [pref false]"},
                              {"log \"settings - unmute sound\" [pref true]", "unmuteSound [pref true]"},
                              false},
                      BoxCase{"music",
                              SettingsFactory::createMusicCheck,
                              "Enable music",
                              [](const UserPreferences& p) { return p.musicEnabled(); },
                              true,
                              {"log \"settings - mute music\" [pref false]", "muteMusic [pref false]"},
                              {"log \"settings - unmute music\" [pref true]", "unmuteMusic [pref true]"},
                              false},
                      BoxCase{"winAnimation",
                              SettingsFactory::createWinAnimationCheck,
                              "Enable win animtion for tournaments",
                              [](const UserPreferences& p) { return p.showTournamentWinAnimation(); },
                              true,
                              {"log \"settings - enable tournament win animation false\" [pref true]"},
                              {"log \"settings - enable tournament win animation true\" [pref false]"},
                              false},
                      // The box is ticked when the prompt is off: ticking it stores askForRating false.
                      BoxCase{"rating",
                              SettingsFactory::createRatingCheck,
                              "Disable rating prompt",
                              [](const UserPreferences& p) { return p.askForRating(); },
                              false,
                              {"log \"settings - enable rating prompt false\" [pref true]"},
                              {"log \"settings - enable rating prompt true\" [pref false]"},
                              false},
                      BoxCase{"stopAutospinOnJackpot",
                              SettingsFactory::createStopAutospinOnJackpotCheck,
                              "Stop auto spin on jackpot win",
                              [](const UserPreferences& p) { return p.stopAutospinOnJackpot(); },
                              true,
                              {"log \"settings - stop auto spin on jeckpot false\" [pref true]"},
                              {"log \"settings - stop auto spin on jeckpot true\" [pref false]"},
                              false},
                      BoxCase{"stopInactivityTimer",
                              SettingsFactory::createStopInactivityTimerOnAutospinCheck,
                              "Stop inactivity timer on auto spin",
                              [](const UserPreferences& p) { return p.stopInactivityTimerOnAutospin(); },
                              false,
                              {"log \"settings - stop inactivity timer on auto spin true\" [pref false]"},
                              {"log \"settings - stop inactivity timer on auto spin false\" [pref true]"},
                              true}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace velloran::test
