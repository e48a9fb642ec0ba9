/*
 * Drives the Runtime singleton through its public calls and observes it through signals, return
 * values and captured log lines. It covers the active state and requests waiting for it, exiting,
 * launch arguments, uncaught errors, alerts, URLs and two remembered flags. No test attaches a
 * window, so alerts and URLs either go to a handler the test installs or end up in the log. The
 * instance is shared by the process, so the fixture resets it around each test, and listeners that
 * capture locals must not be called after their test ends.
 */
#include "platform/runtime/Runtime.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/CallbackGuard.h"

namespace pf::runtime {
namespace {

// A fresh runtime whose log lines are kept, and a record of what pf::core reported as uncaught.
class RuntimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset comes first, so that the log sink goes to the instance the test will use.
        Runtime::resetInstance();
        runtime().setLogSink([this](const std::string& line) { logLines.push_back(line); });
        pf::core::setUncaughtHandler(
            [this](const pf::core::UncaughtError& error) { uncaught.push_back(error.message); });
    }
    void TearDown() override {
        // The handler is global and captures this fixture, so it is removed before the fixture
        // dies; a later report would otherwise write to a destroyed vector.
        pf::core::setUncaughtHandler(nullptr);
        Runtime::resetInstance();
    }

    // Looks the instance up on each call, so a reset in the middle of a test cannot leave a stale
    // reference in use.
    static Runtime& runtime() { return Runtime::instance(); }

    bool logged(const std::string& part) const {
        for (const auto& line : logLines) {
            if (line.find(part) != std::string::npos) return true;
        }
        return false;
    }

    std::vector<std::string> logLines;
    std::vector<std::string> uncaught;
};

TEST_F(RuntimeTest, StartsActiveAndDispatchesOnlyRealChanges) {
    std::vector<std::string> events;
    runtime().activate.add([&] { events.push_back("activate"); });
    runtime().deactivate.add([&] { events.push_back("deactivate"); });

    EXPECT_TRUE(runtime().isActive());
    // Already active, so this is no change and dispatches nothing; the second notifyDeactivate
    // below is dropped for the same reason. Four notifications therefore give two events.
    runtime().notifyActivate();
    runtime().notifyDeactivate();
    runtime().notifyDeactivate();
    EXPECT_FALSE(runtime().isActive());
    runtime().notifyActivate();

    EXPECT_EQ(events, (std::vector<std::string>{"deactivate", "activate"}));
}

TEST_F(RuntimeTest, RunWhenActiveRunsAtOnceWhileActive) {
    int runs = 0;
    pf::core::Connection c = runtime().runWhenActive([&] { ++runs; });
    EXPECT_EQ(runs, 1);
    // The callback has already run when the call returns, so the connection comes back
    // disconnected: there is nothing left to cancel.
    EXPECT_FALSE(c.connected());
}

TEST_F(RuntimeTest, RunWhenActiveWaitsForActivationAndRunsAfterItsListenersInOrder) {
    std::vector<std::string> order;
    runtime().activate.add([&] { order.push_back("activate listener"); });
    runtime().notifyDeactivate();

    // The returned connection is thrown away and the request still runs, so dropping a connection
    // does not cancel it; only an explicit disconnect does, as the next test shows.
    runtime().runWhenActive([&] { order.push_back("first"); });
    pf::core::Connection second = runtime().runWhenActive([&] { order.push_back("second"); });
    EXPECT_TRUE(order.empty());
    EXPECT_TRUE(second.connected());

    runtime().notifyActivate();
    EXPECT_EQ(order, (std::vector<std::string>{"activate listener", "first", "second"}));
    EXPECT_FALSE(second.connected());

    // Each request runs once: another round trip runs nothing again.
    runtime().notifyDeactivate();
    runtime().notifyActivate();
    EXPECT_EQ(order, (std::vector<std::string>{"activate listener", "first", "second", "activate listener"}));
}

TEST_F(RuntimeTest, CancelledRequestNeverRuns) {
    runtime().notifyDeactivate();
    int kept = 0;
    int cancelled = 0;
    pf::core::Connection c = runtime().runWhenActive([&] { ++cancelled; });
    runtime().runWhenActive([&] { ++kept; });
    c.disconnect();
    EXPECT_FALSE(c.connected());

    runtime().notifyActivate();
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(kept, 1);
}

TEST_F(RuntimeTest, RequestThatSendsTheAppBackLeavesTheRestForTheNextActivation) {
    runtime().notifyDeactivate();
    std::vector<std::string> order;
    // This request makes the runtime inactive while notifyActivate is still working through the
    // queue. The loop has to look at the state again before each request, or second would run in
    // the background.
    runtime().runWhenActive([&] {
        order.push_back("first");
        runtime().notifyDeactivate();
    });
    runtime().runWhenActive([&] { order.push_back("second"); });

    runtime().notifyActivate();
    EXPECT_EQ(order, (std::vector<std::string>{"first"}));
    // Only second is left in the queue; first was taken out when it ran, although it ended the
    // active state itself.
    runtime().notifyActivate();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
}

TEST_F(RuntimeTest, FailingRequestIsReportedAndTheOthersStillRun) {
    runtime().notifyDeactivate();
    int after = 0;
    // The exception is caught around this one request and passed to the pf::core handler that the
    // fixture records, so it neither leaves notifyActivate nor stops the request after it.
    runtime().runWhenActive([] { throw std::runtime_error("style failed"); });
    runtime().runWhenActive([&] { ++after; });

    runtime().notifyActivate();
    EXPECT_EQ(uncaught, (std::vector<std::string>{"style failed"}));
    EXPECT_EQ(after, 1);
}

TEST_F(RuntimeTest, ExitingDecidesWhetherTheRunEnds) {
    struct Case {
        const char* name;
        bool prevent;
        bool exits;
    };
    for (const Case& c : {Case{"not prevented", false, true}, Case{"prevented", true, false}}) {
        SCOPED_TRACE(c.name);
        // A fresh instance for each case, since the previous listener and a granted exit would
        // otherwise carry over and spoil the counts.
        Runtime::resetInstance();
        int dispatched = 0;
        runtime().exiting.add([&](ExitingEvent& e) {
            ++dispatched;
            if (c.prevent) e.preventDefault();
        });
        // The return value says whether the exit goes ahead. When it does, the request is recorded
        // with code 0; when it is prevented, no request is left behind.
        EXPECT_EQ(runtime().notifyExiting(), c.exits);
        EXPECT_EQ(dispatched, 1);
        EXPECT_EQ(runtime().exitRequested(), c.exits);
        if (c.exits) {
            EXPECT_EQ(runtime().exitCode(), 0);
        }
    }
}

TEST_F(RuntimeTest, CancelledExitEndsWhenTheListenerExitsLaterAndTheFirstCodeHolds) {
    runtime().exiting.add([](ExitingEvent& e) { e.preventDefault(); });
    EXPECT_FALSE(runtime().notifyExiting());

    // A direct exit is not held up by the listener that refused notifyExiting. The first call
    // fixes code 3, and the later 0 does not replace it.
    runtime().exit(3);
    runtime().exit(0);
    EXPECT_TRUE(runtime().exitRequested());
    EXPECT_EQ(runtime().exitCode(), 3);
}

TEST_F(RuntimeTest, InvokePassesTheLaunchArguments) {
    std::vector<std::string> received;
    runtime().invoke.add([&](const std::vector<std::string>& args) { received = args; });
    runtime().notifyInvoke({"velloran://open?game=7", "second"});
    EXPECT_EQ(received, (std::vector<std::string>{"velloran://open?game=7", "second"}));
}

TEST_F(RuntimeTest, UncaughtReportReachesTheSignal) {
    std::vector<std::string> reports;
    runtime().uncaughtError.add(
        [&](const pf::core::UncaughtError& error) { reports.push_back(error.message); });
    runtime().reportUncaught(
        {.name = "std::runtime_error", .errorId = -1, .message = "bad cast", .stackTrace = ""});
    EXPECT_EQ(reports, (std::vector<std::string>{"bad cast"}));
    // A listener that took the report replaces the log line; the log is the fallback for reports
    // nobody handled.
    EXPECT_FALSE(logged("bad cast"));
}

TEST_F(RuntimeTest, UncaughtReportWithoutListenerOrWithAFailingListenerIsLogged) {
    runtime().reportUncaught(
        {.name = "std::runtime_error", .errorId = -1, .message = "nobody listens", .stackTrace = ""});
    EXPECT_TRUE(logged("nobody listens"));

    int calls = 0;
    runtime().uncaughtError.add([&](const pf::core::UncaughtError&) {
        ++calls;
        // A listener that reports again must not loop.
        runtime().reportUncaught(
            {.name = "std::runtime_error", .errorId = -1, .message = "from the listener", .stackTrace = ""});
        // The listener misbehaves twice. Its nested report goes to the log instead of back to the
        // signal, so calls stays at 1, and this exception is caught inside reportUncaught and its
        // text logged as well.
        throw std::runtime_error("listener broke");
    });
    EXPECT_NO_THROW(runtime().reportUncaught(
        {.name = "std::runtime_error", .errorId = -1, .message = "second", .stackTrace = ""}));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(logged("from the listener"));
    EXPECT_TRUE(logged("listener broke"));
}

TEST_F(RuntimeTest, NativeAlertGoesThroughTheHandlerAndAnswersOnce) {
    std::vector<NativeAlert> shown;
    AlertCallback press;
    runtime().setAlertHandler([&](const NativeAlert& alert, AlertCallback respond) {
        shown.push_back(alert);
        // Keeps the answer callback for later, as a dialog that stays open would, so the test can
        // check that nothing is answered before a button is pressed.
        press = std::move(respond);
    });
    std::vector<int> answers;
    runtime().nativeAlert("No internet connection", "Click retry to reconnect", {"Retry"},
                          [&](int index) { answers.push_back(index); });

    ASSERT_EQ(shown.size(), 1U);
    EXPECT_EQ(shown[0].title, "No internet connection");
    EXPECT_EQ(shown[0].message, "Click retry to reconnect");
    EXPECT_EQ(shown[0].buttons, (std::vector<std::string>{"Retry"}));
    EXPECT_TRUE(answers.empty());

    press(0);
    // A second press is ignored, so the caller gets index 0 once and need not guard against
    // repeats.
    press(0);
    EXPECT_EQ(answers, (std::vector<int>{0}));
}

TEST_F(RuntimeTest, NativeAlertWithoutWindowIsLoggedAndNotAnswered) {
    bool answered = false;
    runtime().nativeAlert("Title", "Body", {"Retry", "Cancel"}, [&](int) { answered = true; });
    EXPECT_TRUE(logged("Title"));
    EXPECT_TRUE(logged("Retry, Cancel"));
    // With nothing to show the alert, the callback is not called, so a caller must not wait for an
    // answer to go on.
    EXPECT_FALSE(answered);
}

TEST_F(RuntimeTest, NavigationOpensOnlyHttpHttpsAndMailtoUrls) {
    struct Case {
        const char* url;
        bool opened;
    };
    // A URL passes when its scheme is one of the three, in either case, and something follows to
    // open: a host for http and https, a name before an @ for mailto. A raw space or line break
    // refuses it, while %20 passes. The xhttps row shows that the scheme is matched from the start
    // of the text, not searched for.
    const Case cases[] = {
        {"https://127.0.0.1:8640/redirect?upgrade=true", true},
        {"http://127.0.0.1/page", true},
        {"HTTPS://127.0.0.1/", true},
        {"mailto:support@example.invalid", true},
        {"mailto:support@example.invalid?subject=Feedback%20%28my%20id%3A7%29", true},
        {"mailto:", false},
        {"mailto:?subject=x", false},
        {"mailto:nobody", false},
        {"mailto:@example.invalid", false},
        {"mailto:a@example.invalid?subject=two words", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"market://details?id=app", false},
        {"ftp://127.0.0.1/", false},
        {"https://", false},
        {"http:///no-host", false},
        {"https://127.0.0.1/a b", false},
        {"https://127.0.0.1/\n--help", false},
        {"", false},
        {"xhttps://127.0.0.1/", false},
    };
    std::vector<std::string> opened;
    runtime().setUrlHandler([&](const std::string& url) { opened.push_back(url); });
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(runtime().navigateToURL(c.url), c.opened);
        if (c.opened) expected.push_back(c.url);
    }
    // Accepted URLs must arrive unchanged and in table order, and refused ones must not reach the
    // handler at all.
    EXPECT_EQ(opened, expected);
    EXPECT_TRUE(logged("refused"));
}

TEST_F(RuntimeTest, NavigationWithoutWindowIsOnlyLogged) {
    // True means that the URL was accepted, not that anything opened it.
    EXPECT_TRUE(runtime().navigateToURL("https://127.0.0.1/store"));
    EXPECT_TRUE(logged("https://127.0.0.1/store"));
}

TEST_F(RuntimeTest, NavigationLogsNoQueryOrFragment) {
    std::vector<std::string> opened;
    runtime().setUrlHandler([&](const std::string& url) { opened.push_back(url); });
    // The handler needs the whole URL, but the log gets a shortened one: the web address loses its
    // query and fragment, and the mail link shows ?... in place of its query. The markers s3cr3t
    // and 42 sit in the parts that must be cut.
    EXPECT_TRUE(runtime().navigateToURL("https://127.0.0.1/pay?token=s3cr3t#code=42"));
    EXPECT_TRUE(runtime().navigateToURL("mailto:help@127.0.0.1?body=s3cr3t"));
    EXPECT_EQ(opened, (std::vector<std::string>{"https://127.0.0.1/pay?token=s3cr3t#code=42",
                                                "mailto:help@127.0.0.1?body=s3cr3t"}));
    EXPECT_TRUE(logged("https://127.0.0.1/pay"));
    EXPECT_TRUE(logged("mailto:help@127.0.0.1?..."));
    for (const std::string& line : logLines) {
        EXPECT_EQ(line.find("s3cr3t"), std::string::npos) << line;
        EXPECT_EQ(line.find("42"), std::string::npos) << line;
    }
}

TEST_F(RuntimeTest, MailLinksOpenThroughTheHandlerWithOnlyTheAddressLogged) {
    std::vector<std::string> opened;
    runtime().setUrlHandler([&](const std::string& url) { opened.push_back(url); });
    EXPECT_TRUE(runtime().openMailLink("mailto:help@127.0.0.1?subject=my%20id%3Ap-77"));
    // The same kind of link with a raw space instead of %20 is refused. The https line below shows
    // that this call is narrower than navigateToURL, which would open it.
    EXPECT_FALSE(runtime().openMailLink("mailto:help@127.0.0.1?subject=my id"));
    EXPECT_FALSE(runtime().openMailLink("mailto:"));
    EXPECT_FALSE(runtime().openMailLink("https://127.0.0.1/"));
    EXPECT_EQ(opened, std::vector<std::string>{"mailto:help@127.0.0.1?subject=my%20id%3Ap-77"});
    EXPECT_TRUE(logged("mailto:help@127.0.0.1"));
    for (const std::string& line : logLines) EXPECT_EQ(line.find("p-77"), std::string::npos) << line;
}

TEST_F(RuntimeTest, HandCursorIsRememberedWithoutAWindow) {
    // The getter returns what was last set, so the runtime holds the flag itself and needs no
    // window to answer.
    runtime().setHandCursor(true);
    EXPECT_TRUE(runtime().handCursor());
    runtime().setHandCursor(false);
    EXPECT_FALSE(runtime().handCursor());
}

TEST_F(RuntimeTest, KeepAwakeIsRememberedWithoutVideo) {
    runtime().setKeepAwake(true);
    EXPECT_TRUE(runtime().keepAwake());
    runtime().setKeepAwake(false);
    EXPECT_FALSE(runtime().keepAwake());
}

}  // namespace
}  // namespace pf::runtime
