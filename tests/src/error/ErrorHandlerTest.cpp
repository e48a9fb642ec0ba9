#include "error/ErrorHandler.h"

#include <cerrno>
#include <functional>
#include <source_location>
#include <stdexcept>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

#include "common/SlotSignals.h"
#include "error/ErrorIds.h"
#include "error/NotImplementedError.h"
#include "platform/core/CallbackGuard.h"
#include "platform/runtime/Runtime.h"
#include "tests/src/common/CoreServicesTestSupport.h"

namespace velloran::test {
namespace {

class ErrorHandlerTest : public CoreServicesTest {
protected:
    void SetUp() override {
        CoreServicesTest::SetUp();
        loggly = std::make_shared<RecordingLoggly>();
        handler = ErrorHandler::getInstance();
        handler->setLogglyClient(loggly);
        // Both sources read fixture members when they are called, so a test can change environment
        // or loadScreenUp after SetUp and the next failure sees the new value.
        handler->setEnvironmentSource([this] { return environment; });
        handler->setLoadScreenSource([this] { return loadScreenUp; });
        connections += SlotSignals::stopAutoSpin.add([this] {
            ++stopAutoSpins;
            // Notes how many alerts had been shown at the moment of the signal, which lets a test
            // prove the order of signal and alert and not just that both happened.
            alertsAtStop.push_back(alerts->shown.size());
        });
        connections += SlotSignals::reload.add([this] { ++reloads; });
        connections += SlotSignals::stopApplication.add([this] { ++stops; });
        pf::runtime::Runtime::instance().setAlertHandler(
            [this](const pf::runtime::NativeAlert& alert, pf::runtime::AlertCallback respond) {
                nativeAlerts.push_back(alert);
                // The response callback is kept instead of being called, so a test decides when
                // the native alert is answered and with which button index.
                nativeResponses.push_back(std::move(respond));
            });
    }

    void TearDown() override {
        // The connected slots capture this fixture, so they are cut before its members go away;
        // otherwise a later signal would write into a destroyed object.
        connections.disconnectAll();
        handler.reset();
        CoreServicesTest::TearDown();
    }

    // Raises a fatal failure with fixed request details, so that tests vary just the id, the
    // timeout flag and the retry. Leaving out the retry passes an empty callback, which also
    // matters: it replaces one stored earlier.
    void fatal(int id, bool timeout = false, IErrorHandler::RetryCallback retry = {}) {
        handler->handleError(true, timeout, id, "ioError", 7, -1, "http://127.0.0.1/x", "", std::move(retry));
    }

    std::shared_ptr<RecordingLoggly> loggly;
    std::shared_ptr<ErrorHandler> handler;
    std::string environment = "Prod";
    bool loadScreenUp = false;
    int stopAutoSpins = 0;
    std::vector<std::size_t> alertsAtStop;
    int reloads = 0;
    int stops = 0;
    std::vector<pf::runtime::NativeAlert> nativeAlerts;
    std::vector<pf::runtime::AlertCallback> nativeResponses;
    pf::core::ConnectionSet connections;
};

TEST_F(ErrorHandlerTest, NonFatalFailureOnlyReportsAndWarns) {
    handler->handleError(false, true, ErrorIds::NR_KEEP_ALIVE, "timer", -1, -1, "http://127.0.0.1/keepAlive",
                         "", {});
    ASSERT_EQ(loggly->sent.size(), 1u);
    EXPECT_EQ(loggly->sent[0].action, "error");
    // The payload is compared as a whole, so a renamed, missing or added field fails here. The
    // timeout flag is reported as true even though a non-fatal failure shows no alert text that
    // could depend on it.
    EXPECT_EQ(loggly->sent[0].payload, (pf::json::Value{{"fatal", false},
                                                        {"errorId", 2010},
                                                        {"timeout", true},
                                                        {"requestType", "timer"},
                                                        {"requestErrorId", -1},
                                                        {"requestStatus", -1},
                                                        {"url", "http://127.0.0.1/keepAlive"},
                                                        {"errorInfo", ""}}));
    EXPECT_TRUE(log->has(
        "WARN", "ErrorHandler.handleError, CONTINUE on error: 2010, url: http://127.0.0.1/keepAlive"))
        << log->all();
    EXPECT_TRUE(alerts->shown.empty());
    EXPECT_EQ(stopAutoSpins, 0);
    EXPECT_EQ(handler->alert(), nullptr);
}

TEST_F(ErrorHandlerTest, FatalFailureTextsByTimeoutAndEnvironment) {
    struct Case {
        bool timeout;
        int id;
        const char* environment;
        const char* text;
    };
    // The timeout flag picks the first sentence and the tag joins error id and environment: a
    // timeout with id 3004 in "Prod" reads "Unable to connect..." and ends in [3004|Prod], while a
    // non-timeout with id 2005 in "Dev" reads "Something went wrong..." and ends in [2005|Dev].
    const Case cases[] = {
        {true, ErrorIds::SNR_CROSS_UPDATE, "Prod",
         "Unable to connect to the internet. Click OK to try again, or RELOAD to reload the application. "
         "[3004|Prod]"},
        {false, ErrorIds::NR_PLAYER, "Dev",
         "Something went wrong. Click OK to try again, or RELOAD to reload the application. [2005|Dev]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        environment = c.environment;
        fatal(c.id, c.timeout);
        ASSERT_FALSE(alerts->shown.empty());
        const auto& spec = alerts->shown.back()->spec;
        EXPECT_EQ(spec.title, "Error");
        EXPECT_EQ(spec.text, c.text);
        EXPECT_FALSE(spec.opaque);
        EXPECT_EQ(alerts->labels(alerts->shown.size() - 1), (std::vector<std::string>{"RELOAD", "OK"}));
        EXPECT_TRUE(log->has("ERROR", "ErrorHandler.handleError FATAL error: " + std::to_string(c.id) +
                                          ", url: http://127.0.0.1/x"));
        // Closing the alert keeps the cases independent: if it stayed up, the next fatal failure
        // would count as a second one and offer just RELOAD.
        alerts->press(alerts->shown.size() - 1, "OK");
    }
    EXPECT_EQ(stopAutoSpins, 2);
    // The first signal came with no alert recorded, the second with one, because the alert closed
    // by OK still counts in the list.
    EXPECT_EQ(alertsAtStop, (std::vector<std::size_t>{0, 1})) << "auto-spin stops before the alert goes up";
}

TEST_F(ErrorHandlerTest, SecondFatalFailureReplacesTheAlertAndOffersOnlyReload) {
    fatal(ErrorIds::NR_CONFIG);
    // Raised while the first alert is still open. That is what removes both the OK button and the
    // "Click OK to try again" wording; the error id and the timeout flag play no part in it.
    fatal(ErrorIds::SNR_FREESPIN, true);
    ASSERT_EQ(alerts->shown.size(), 2u);
    EXPECT_FALSE(alerts->shown[0]->open) << "the first alert was taken down";
    EXPECT_EQ(alerts->shown[1]->spec.text,
              "Unable to connect to the internet. Click RELOAD to reload the application. [3006|Prod]");
    EXPECT_EQ(alerts->labels(1), std::vector<std::string>{"RELOAD"});

    alerts->press(1, "RELOAD");
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(handler->alert(), nullptr);

    // Uses the same id as the first failure of this test, so the return of OK can come only from
    // the alert having been closed by RELOAD.
    fatal(ErrorIds::NR_CONFIG);
    EXPECT_EQ(alerts->labels(2), (std::vector<std::string>{"RELOAD", "OK"}))
        << "with no alert up, OK is back";
}

TEST_F(ErrorHandlerTest, OkRunsTheLatestStoredRetry) {
    std::vector<std::string> retried;
    // The callback records a name instead of bumping a counter, so the check shows which retry ran
    // as well as how often.
    fatal(ErrorIds::NR_ENVIRONMENT, false, [&] { retried.push_back("environment"); });
    alerts->press(0, "OK");
    EXPECT_EQ(retried, std::vector<std::string>{"environment"});
    EXPECT_EQ(handler->alert(), nullptr);
    EXPECT_EQ(reloads, 0);

    // A failure without a retry replaces the stored one: OK then only closes.
    fatal(ErrorIds::GAME_INIT_LOAD_CONFIG);
    alerts->press(1, "OK");
    EXPECT_EQ(retried.size(), 1u);
    EXPECT_TRUE(alerts->open().empty());
}

TEST_F(ErrorHandlerTest, AlertsWaitForTheForegroundAndKeepTheirOrder) {
    // While the app is deactivated, alerts are held back but the auto-spin signal is not: two
    // failures give two signals and no alert. Activation then shows both in the order they were
    // raised, the fatal one first.
    pf::runtime::Runtime::instance().notifyDeactivate();
    fatal(ErrorIds::NR_PLAYER);
    handler->showError(ErrorIds::NR_RATING, "header", "body text", {});
    EXPECT_TRUE(alerts->shown.empty());
    EXPECT_EQ(stopAutoSpins, 2) << "auto-spin stops at once";

    pf::runtime::Runtime::instance().notifyActivate();
    ASSERT_EQ(alerts->shown.size(), 2u);
    EXPECT_NE(alerts->shown[0]->spec.text.find("[2005|Prod]"), std::string::npos);
    EXPECT_EQ(alerts->shown[1]->spec.text, "body text");
}

TEST_F(ErrorHandlerTest, NativeAlertStandsInWhileTheStartPictureIsUp) {
    // With the load screen up, failures go to the native alert handler and the in-app list stays
    // empty.
    loadScreenUp = true;
    int retries = 0;
    fatal(ErrorIds::NR_ENVIRONMENT, true, [&] { ++retries; });
    handler->handleMultipleSessionsError();
    EXPECT_TRUE(alerts->shown.empty());
    ASSERT_EQ(nativeAlerts.size(), 2u);
    // Both calls produce the same native wording, so the multiple sessions error does not use its
    // in-app title or text here.
    for (const auto& alert : nativeAlerts) {
        EXPECT_EQ(alert.title, "No internet connection");
        EXPECT_EQ(alert.message, "Click retry to reconnect");
        EXPECT_EQ(alert.buttons, std::vector<std::string>{"Retry"});
    }
    // Index 0 is the Retry button and runs the callback given to fatal, taking the count from 0 to
    // 1. The answer of -1 below leaves it at 1.
    nativeResponses[0](0);
    EXPECT_EQ(retries, 1);
    nativeResponses[1](-1);  // closed without a button
    EXPECT_EQ(retries, 1);
}

TEST_F(ErrorHandlerTest, MultipleSessionsReplaceAFatalAlertWithAnOpaqueReloadAlert) {
    fatal(ErrorIds::SNR_CROSS_UPDATE);
    handler->handleMultipleSessionsError();
    // The list holds two entries because the fatal alert was replaced, not reused: entry 0 is
    // closed and entry 1 is the session alert.
    ASSERT_EQ(alerts->shown.size(), 2u);
    EXPECT_FALSE(alerts->shown[0]->open);
    const auto& spec = alerts->shown[1]->spec;
    EXPECT_EQ(spec.title, "Multiple Sessions Detected");
    EXPECT_EQ(spec.text,
              "You are playing on multiple devices. Please click RELOAD to continue playing on this device.");
    EXPECT_TRUE(spec.opaque);
    EXPECT_EQ(alerts->labels(1), std::vector<std::string>{"RELOAD"});
    EXPECT_EQ(loggly->actions(), (std::vector<std::string>{"error", "multipleSessions"}));
    EXPECT_TRUE(loggly->sent[1].payload.is_null());
    EXPECT_TRUE(log->has("ERROR", "ErrorHandler.handleMultipleSessionsError()"));
    // One signal comes from the fatal failure and one from the session error, so the session error
    // stops auto-spin as well.
    EXPECT_EQ(stopAutoSpins, 2);
    alerts->press(1, "RELOAD");
    EXPECT_EQ(reloads, 1);
}

TEST_F(ErrorHandlerTest, VersionRefusalsStopTheAppBehindAnAlertWithoutButtons) {
    struct Case {
        std::function<void(ErrorHandler&)> call;
        const char* line;
        const char* action;
        pf::json::Value payload;
        const char* text;
    };
    // The bracketed tag starts with C, S or B, followed by the versions passed in and then the
    // environment, as in [S|1.30.1|1.33.0|Test]. The text "null" given as a minimum version is
    // carried unchanged into both the payload and the tag.
    const Case cases[] = {
        {[](ErrorHandler& h) { h.handleClientVersionMismatch("1.2.0", "null"); },
         "ErrorHandler.handleClientVersionMismatch()",
         "clientVersionMismatch",
         {{"clientVersion", "1.2.0"}, {"minimumVersion", "null"}},
         "We have released a new version of Velloran!. Please go to the app store to update the application. "
         "[C|1.2.0|null|Test]"},
        {[](ErrorHandler& h) { h.handleServerVersionMismatch("1.30.1", "1.33.0"); },
         "ErrorHandler.handleServerVersionMismatch()",
         "serverVersionMismatch",
         {{"serverVersion", "1.30.1"}, {"minimumVersion", "1.33.0"}},
         "This app version is incompatible with the current version of the Velloran system. Please go to the "
         "app "
         "store to update the application. [S|1.30.1|1.33.0|Test]"},
        {[](ErrorHandler& h) { h.handleBlockedVersion("1.2.0"); },
         "ErrorHandler.handleBlockedVersion()",
         "blockedVersion",
         {{"blockedVersion", "1.2.0"}},
         "This app version is incompatible with the current version of the Velloran system. Please go to the "
         "app "
         "store to update the application. If you cannot find one we are working on providing an update as "
         "soon as "
         "possible. [B|1.2.0|Test]"},
    };
    environment = "Test";
    // Puts an alert up before the loop so that even the first case has one to replace. Without it,
    // before would be 0 and the index before - 1 would wrap around.
    fatal(ErrorIds::NR_CONFIG);
    std::size_t index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        // Drops the reports of earlier steps, so entry 0 below belongs to the current case.
        loggly->sent.clear();
        const std::size_t before = alerts->shown.size();
        c.call(*handler);
        EXPECT_TRUE(log->has("ERROR", c.line));
        ASSERT_EQ(loggly->sent.size(), 1u);
        EXPECT_EQ(loggly->sent[0].action, c.action);
        EXPECT_EQ(loggly->sent[0].payload, c.payload);
        ASSERT_EQ(alerts->shown.size(), before + 1);
        EXPECT_FALSE(alerts->shown[before - 1]->open) << "the alert that was up is taken down";
        const auto& spec = alerts->shown.back()->spec;
        EXPECT_EQ(spec.title, "Update Required");
        EXPECT_EQ(spec.text, c.text);
        EXPECT_TRUE(spec.opaque);
        // With no buttons the user cannot dismiss this alert, so the next case also proves that
        // such an alert can still be taken down by the handler.
        EXPECT_TRUE(spec.buttons.empty());
        // The stop counter is not reset between cases, so it must read 1, 2 and 3 in turn: one
        // stop signal per refusal.
        EXPECT_EQ(stops, static_cast<int>(++index));
    }
}

TEST_F(ErrorHandlerTest, ShowErrorWithoutButtonsGetsAnOkThatOnlyCloses) {
    int retries = 0;
    // Hands the handler a retry and runs it once before the real check. The count is then set back
    // to 0, so an OK on the showError alert that wrongly ran this retry would be noticed.
    fatal(ErrorIds::NR_PLAYER, false, [&] { ++retries; });
    alerts->press(0, "OK");
    retries = 0;
    loggly->sent.clear();

    handler->showError(ErrorIds::NR_RATING, "header", "Could not rate.", {});
    ASSERT_EQ(alerts->shown.size(), 2u);
    // The second argument, "header", does not become the title; the alert is titled "Error"
    // regardless.
    EXPECT_EQ(alerts->shown[1]->spec.title, "Error");
    EXPECT_EQ(alerts->shown[1]->spec.text, "Could not rate.");
    EXPECT_EQ(alerts->labels(1), std::vector<std::string>{"OK"});
    EXPECT_EQ(loggly->sent[0].payload, (pf::json::Value{{"errorId", 2014}}));
    EXPECT_TRUE(log->has("ERROR", "ErrorHandler.showError error: 2014"));
    alerts->press(1, "OK");
    EXPECT_EQ(retries, 0);
    EXPECT_EQ(reloads, 0);
    EXPECT_EQ(handler->alert(), nullptr);

    int custom = 0;
    // A button supplied by the caller takes the place of the default OK. Its callback runs on the
    // press, and the handler still lets go of the alert afterwards.
    handler->showError(ErrorIds::NR_RATING, "", "Again?", {AlertButton{"Yes", [&] { ++custom; }}});
    alerts->press(2, "Yes");
    EXPECT_EQ(custom, 1);
    EXPECT_EQ(handler->alert(), nullptr);
}

// The report names the exception's type, carries its error id and adds " stackTrace: " and the
// places that caught it to its text.
TEST_F(ErrorHandlerTest, ExceptionEscapingACallbackIsReportedWithItsNameAndStackTrace) {
    // Links the two halves under test: guarded passes what it catches to this handler, which
    // forwards it to the runtime, and the resulting reports are read from the log client below.
    pf::core::setUncaughtHandler(
        [](const pf::core::UncaughtError& error) { pf::runtime::Runtime::instance().reportUncaught(error); });
    struct Case {
        std::function<void()> fn;
        const char* requestType;
        int requestErrorId;
        std::string errorInfoStart;
    };
    // Covers a standard exception, one carrying an error code, one of the project's own types and
    // a thrown int. Only std::system_error supplies a code, ENOENT, as requestErrorId; the others
    // fall back to -1.
    const std::vector<Case> cases = {
        {.fn = [] { throw std::runtime_error("bad cast in paytable"); },
         .requestType = "std::runtime_error",
         .requestErrorId = -1,
         .errorInfoStart = "bad cast in paytable stackTrace: "},
        {.fn =
             [] {
                 throw std::system_error(std::make_error_code(std::errc::no_such_file_or_directory), "icon");
             },
         .requestType = "std::system_error",
         .requestErrorId = ENOENT,
         .errorInfoStart = "icon: "},
        {.fn = [] { throw NotImplementedError(); },
         .requestType = "velloran::NotImplementedError",
         .requestErrorId = -1,
         .errorInfoStart = ""},
        {.fn = [] { throw 42; },
         .requestType = "int",
         .requestErrorId = -1,
         .errorInfoStart = "unknown exception stackTrace: "},
    };
    // Taken once and handed to each guarded call, so the expected stack trace can use guard.line()
    // and survives edits that move the code. The file name in that expectation is a literal and
    // must follow a rename.
    const std::source_location guard = std::source_location::current();
    for (const Case& c : cases) {
        pf::core::guarded(c.fn, guard);
    }

    // One report per case, in the order thrown, is what lets index i pair a report with its case.
    // It also bounds the indexing in the loop, so the assertion is fatal.
    ASSERT_EQ(loggly->sent.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const pf::json::Value& payload = loggly->sent[i].payload;
        EXPECT_EQ(payload["errorId"], 8001) << i;
        EXPECT_EQ(payload["fatal"], false) << i;
        EXPECT_EQ(payload["requestType"], cases[i].requestType) << i;
        EXPECT_EQ(payload["requestErrorId"], cases[i].requestErrorId) << i;
        EXPECT_EQ(payload["requestStatus"], -1) << i;
        EXPECT_EQ(payload["url"], "") << i;
        const std::string info = payload["errorInfo"];
        EXPECT_TRUE(info.starts_with(cases[i].errorInfoStart)) << info;
        EXPECT_TRUE(info.ends_with(" stackTrace: guarded call at ErrorHandlerTest.cpp:" +
                                   std::to_string(guard.line())))
            << info;
    }
    // An escaped exception is treated as non-fatal: none of the four cases raises an alert or
    // stops auto-spin.
    EXPECT_TRUE(alerts->shown.empty());
    EXPECT_EQ(stopAutoSpins, 0);
    EXPECT_TRUE(log->has("WARN", "CONTINUE on error: 8001"));
}

TEST_F(ErrorHandlerTest, SecondConstructionFails) {
    try {
        // SetUp has already obtained the shared instance, so constructing another must throw. If
        // it does not, FAIL() ends the test with a message.
        ErrorHandler second;
        FAIL() << "a second instance was made";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Singleton can only be accessed through ErrorHandler.getInstance()");
    }
}

}  // namespace
}  // namespace velloran::test
