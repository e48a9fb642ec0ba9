/*
 * Provides the recording doubles and the base fixture that tests of the core services share. Setup
 * resets the process state and then installs a manual clock, storage in a temporary directory, and
 * captured log and alert outputs in the global slots. Code under test reaches these through the
 * globals, while the test reads the same objects through the fixture's members.
 */
#include "tests/src/common/CoreServicesTestSupport.h"

#include "common/ActionLogger.h"
#include "common/ClientConfig.h"
#include "common/DebugConsole.h"
#include "common/InstanceManager.h"
#include "common/LogRedactor.h"
#include "common/LoggedPlayer.h"
#include "common/LogglyClient.h"
#include "common/SlotSignals.h"
#include "error/ErrorHandler.h"
#include "platform/core/CallbackGuard.h"
#include "platform/io/Storage.h"
#include "platform/runtime/Runtime.h"
#include "preferences/UserPreferences.h"
#include "tests/support/ProcessState.h"

namespace velloran::test {

bool RecordingLogOutput::has(const std::string& prefix, const std::string& text) const {
    for (const Line& entry : lines) {
        // The prefix must match exactly, while the text may appear anywhere in the line.
        if (entry.prefix == prefix && entry.line.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

std::string RecordingLogOutput::all() const {
    std::string text;
    for (const Line& entry : lines) {
        text += entry.prefix + ": " + entry.line + "\n";
    }
    return text;
}

std::vector<std::string> RecordingLoggly::actions() const {
    std::vector<std::string> names;
    for (const Sent& event : sent) {
        names.push_back(event.action);
    }
    return names;
}

std::shared_ptr<IAlert> RecordingAlerts::show(const AlertSpec& spec) {
    auto alert = std::make_shared<Alert>(spec);
    // The list and the caller share one object, so a close by either side shows up in open().
    shown.push_back(alert);
    return alert;
}

std::vector<std::shared_ptr<RecordingAlerts::Alert>> RecordingAlerts::open() const {
    std::vector<std::shared_ptr<Alert>> up;
    for (const auto& alert : shown) {
        if (alert->open) {
            up.push_back(alert);
        }
    }
    return up;
}

std::vector<std::string> RecordingAlerts::labels(std::size_t index) const {
    std::vector<std::string> names;
    // An index past the last alert makes at() throw instead of reading out of bounds.
    for (const AlertButton& button : shown.at(index)->spec.buttons) {
        names.push_back(button.label);
    }
    return names;
}

void RecordingAlerts::press(std::size_t index, const std::string& label) {
    // This copy keeps the alert and its buttons alive even if the action empties the shown list.
    std::shared_ptr<Alert> alert = shown.at(index);
    // A failed assertion leaves only this function; the calling test carries on.
    ASSERT_TRUE(alert->open) << "alert " << index << " is not up";
    for (const AlertButton& button : alert->spec.buttons) {
        if (button.label == label) {
            // Closed before the action runs, so the action sees the alert gone and may show
            // another.
            alert->close();
            if (button.action) {
                button.action();
            }
            return;
        }
    }
    FAIL() << "alert " << index << " has no button " << label;
}

void CoreServicesTest::SetUp() {
    // Comes first, so the reset cannot undo the services installed below.
    ProcessStateTest::SetUp();
    clock = std::make_shared<pf::core::ManualClock>();
    pf::core::Clock::setRuntime(clock);
    dataDir = std::make_unique<TempDir>();
    pf::io::Storage::setInstance(std::make_shared<pf::io::Storage>(dataDir->path()));
    log = std::make_shared<RecordingLogOutput>();
    DebugConsole::getInstance().setLogInterface(log);
    DebugConsole::getInstance().setSourcePositions(false);
    alerts = std::make_shared<RecordingAlerts>();
    AlertPresenter::install(alerts);
    pf::runtime::Runtime::instance().setLogSink([](const std::string&) {});
}

void CoreServicesTest::TearDown() {
    ProcessStateTest::TearDown();
    // Released last, so the storage directory outlives the base teardown.
    dataDir.reset();
}

void CoreServicesTest::installPlayerRecord() {
    // Player belongs to the player module; a placeholder pointer that nothing dereferences is
    // enough to say "a record exists".
    static int placeholder = 0;
    // Aliasing an empty owner gives a pointer that tests as non-null but owns nothing, so no
    // Player destructor ever runs on the placeholder.
    ClientConfig::player =
        std::shared_ptr<Player>(std::shared_ptr<void>(), reinterpret_cast<Player*>(&placeholder));
}

}  // namespace velloran::test
