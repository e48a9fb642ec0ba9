/*
 * Checks the debug console: which levels get through, how a line is written, and where lines go
 * before and after an on-screen view exists. Each message passes from the console to a recording
 * log output and, depending on the set-up, into a text buffer or a view. Lines are buffered until
 * init(), which hands the buffer to an enabled view; from then on new lines are appended to that
 * view. add() therefore has to come before init(). The console is a singleton, and the tests rely
 * on the fixture for a new one each time.
 */
#include "common/DebugConsole.h"

#include <algorithm>
#include <regex>
#include <stdexcept>

#include <gtest/gtest.h>

#include "common/TraceLogOutput.h"
#include "tests/src/common/CoreServicesTestSupport.h"

namespace velloran::test {
namespace {

class DebugConsoleTest : public CoreServicesTest {
protected:
    DebugConsole& console() { return DebugConsole::getInstance(); }

    // Logs one message at each level and returns the prefixes that reached the output, in call
    // order. Earlier recorded lines are cleared first, so the result shows the effect of the
    // current level alone.
    std::vector<std::string> prefixesOfAllFour() {
        log->lines.clear();
        console().debug("d");
        console().info("i");
        console().warn("w");
        console().error("e");
        std::vector<std::string> prefixes;
        for (const auto& line : log->lines) {
            prefixes.push_back(line.prefix);
        }
        return prefixes;
    }
};

// Stands in for the on-screen console and keeps the three calls apart, so tests can tell the text
// given at build time from lines appended later.
class RecordingView : public IDebugConsoleView {
public:
    void attach() override { ++attached; }
    void build(const std::string& text) override { built.push_back(text); }
    void append(const std::string& text) override { appended.push_back(text); }

    int attached = 0;
    std::vector<std::string> built;
    std::vector<std::string> appended;
};

TEST_F(DebugConsoleTest, LevelNamesChooseWhichLinesAreAdded) {
    struct Case {
        const char* name;
        int level;
        std::vector<std::string> printed;
    };
    // A line passes when its level number is not above the chosen one: "warn" is 1, so WARN (1)
    // and ERROR (0) pass while INFO (2) does not. Names are case-sensitive, and an unknown one
    // gives the strictest level, 0.
    const Case cases[] = {
        {"debug", 3, {"DEBUG", "INFO", "WARN", "ERROR"}},
        {"info", 2, {"INFO", "WARN", "ERROR"}},
        {"warn", 1, {"WARN", "ERROR"}},
        {"error", 0, {"ERROR"}},
        {"verbose", 0, {"ERROR"}},
        {"DEBUG", 0, {"ERROR"}},
    };
    // Has to be read before the loop, whose first case would set the same level and hide a wrong
    // default.
    EXPECT_EQ(console().logLevel(), DebugConsole::DEBUG) << "level before any setLogLevel";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log->levels.clear();
        console().setLogLevel(c.name);
        EXPECT_EQ(console().logLevel(), c.level);
        EXPECT_EQ(log->levels, std::vector<int>{c.level}) << "the output gets the same level";
        EXPECT_EQ(prefixesOfAllFour(), c.printed);
    }
}

TEST_F(DebugConsoleTest, LineIsTimeThenSourcePositionThenJsonOfTheMessage) {
    console().setSourcePositions(true);
    // The info() call must stay directly below this line, because the test expects exactly this
    // line number in the output.
    const int line = __LINE__ + 1;
    console().info("abc");
    console().setSourcePositions(false);
    console().debug(42.5);
    console().warn(pf::json::Value{{"a", 1}});

    ASSERT_EQ(log->lines.size(), 3u);
    // Matches a start such as "12:34:56 GMT+0200 ", whatever the machine's time zone.
    const std::regex time(R"(^\d\d:\d\d:\d\d GMT[+-]\d{4} )");
    for (const auto& entry : log->lines) {
        EXPECT_TRUE(std::regex_search(entry.line, time)) << entry.line;
    }
    EXPECT_NE(log->lines[0].line.find(" [tests/src/common/DebugConsoleTest.cpp:" + std::to_string(line) +
                                      "] \"abc\""),
              std::string::npos)
        << log->lines[0].line;
    EXPECT_EQ(log->lines[0].prefix, "INFO");
    EXPECT_EQ(log->lines[0].level, DebugConsole::INFO);
    // Numbers and objects are written as bare JSON, while the string above appears in quotes.
    EXPECT_TRUE(log->lines[1].line.ends_with(" 42.5")) << log->lines[1].line;
    EXPECT_TRUE(log->lines[2].line.ends_with(R"( {"a":1})")) << log->lines[2].line;
}

TEST_F(DebugConsoleTest, SecretsNeverReachTheLine) {
    // The session ID is tried in both forms in which it can occur, as a member of a JSON object
    // and as a variable in a URL. Neighbouring values must survive, so blanking the whole message
    // would fail too.
    console().debug(pf::json::Value{{"sessionID", "90817263"}, {"balance", 5000}});
    console().error("GET /keepAlive?player_id=7&sessionID=90817263&token=abcdef");
    const std::string text = log->all();
    EXPECT_EQ(text.find("90817263"), std::string::npos) << text;
    EXPECT_EQ(text.find("abcdef"), std::string::npos) << text;
    EXPECT_NE(text.find("5000"), std::string::npos) << "ordinary members stay";
    EXPECT_NE(text.find("player_id=7"), std::string::npos) << "ordinary variables stay";
}

TEST_F(DebugConsoleTest, InvalidUtf8InAMessageDoesNotThrow) {
    // The byte 0xff cannot occur in valid UTF-8, yet the message still has to be turned into JSON
    // text. Exactly one line must come out, so swallowing the message is no answer either.
    EXPECT_NO_THROW(console().error(std::string("bad \xff byte")));
    ASSERT_EQ(log->lines.size(), 1u);
}

// Needs no fixture, since the output writes through the callback given to it. Until a level is set
// even the DEBUG line called "kept" is dropped; at WARN the limit is inclusive. The prefix and ":
// " are put before each text.
TEST(TraceLogOutputTest, PrintsOnlyErrorLinesUntilItsLevelIsSet) {
    std::vector<std::string> written;
    TraceLogOutput trace([&](const std::string& text) { written.push_back(text); });
    trace.print("kept", DebugConsole::DEBUG, "DEBUG");
    trace.print("failed", DebugConsole::ERROR, "ERROR");
    EXPECT_EQ(written, std::vector<std::string>{"ERROR: failed"});

    trace.logLevel(DebugConsole::WARN);
    trace.print("careful", DebugConsole::WARN, "WARN");
    trace.print("chatter", DebugConsole::INFO, "INFO");
    EXPECT_EQ(written, (std::vector<std::string>{"ERROR: failed", "WARN: careful"}));
}

TEST_F(DebugConsoleTest, BufferKeepsLinesUntilTheConsoleExistsAndStaysBounded) {
    // Before any level is set, DEBUG lines are kept.
    console().debug("first");
    EXPECT_NE(console().text().find("\nDEBUG: "), std::string::npos);
    EXPECT_TRUE(console().text().ends_with("\"first\""));

    // Add lines until one makes the buffer shrink: that is the line that passed the limit.
    std::string before;
    // The bound of 1000 lines merely ends the loop if the buffer never shrinks; the assertion
    // after it then fails.
    bool cut = false;
    for (int added = 1; added < 1000 && !cut; ++added) {
        before = console().text();
        console().debug("line " + std::to_string(added));
        cut = console().text().size() < before.size();
    }
    ASSERT_TRUE(cut);
    // The output received the same line as the buffer, time included, so the text can be rebuilt
    // as it stood just before the cut and compared character by character.
    const std::string& entry = log->lines.back().line;
    const std::string grown = before + "\nDEBUG: " + entry;
    EXPECT_GT(grown.size(), DebugConsole::BUFFER_LIMIT);
    EXPECT_EQ(console().text(), grown.substr(DebugConsole::BUFFER_CUT))
        << "exactly the first 1000 characters go";
    EXPECT_LE(console().text().size(), DebugConsole::BUFFER_LIMIT);
}

// Lines longer than a cut must not let the buffer grow: after each line it holds at most about
// BUFFER_LIMIT characters, and its end is the newest line's end.
TEST_F(DebugConsoleTest, BufferStaysBoundedWhenLinesAreLongerThanACut) {
    // The lengths lie just under, above and far above one cut of 1000 characters, and the short
    // line at the end shows that adding still works after the long ones.
    for (const std::size_t length : {999u, 1500u, 2500u, 7000u, 1500u, 10u}) {
        const std::string line(length, 'x');
        console().debug(line);
        EXPECT_LE(console().text().size(), DebugConsole::BUFFER_LIMIT) << "after a line of " << length;
        // The front of a long line may itself be cut away, so at most its last 900 characters are
        // compared. The closing quote comes from the JSON form of the message.
        const std::string tail(std::min<std::size_t>(length, 900), 'x');
        EXPECT_TRUE(console().text().ends_with(tail + "\"")) << "after a line of " << length;
    }
}

TEST_F(DebugConsoleTest, OnScreenConsoleStartsWithTheBufferAndThenGetsEveryLine) {
    auto view = std::make_shared<RecordingView>();
    // Logged before add(), so it can reach the view only by way of the buffer.
    console().warn("early");
    console().add(view, true, false);
    EXPECT_EQ(view->attached, 1);
    EXPECT_TRUE(view->built.empty()) << "built only by init";

    console().init();
    ASSERT_EQ(view->built.size(), 1u);
    EXPECT_NE(view->built[0].find("WARN: "), std::string::npos);
    EXPECT_NE(view->built[0].find("\"early\""), std::string::npos);
    // init() logs a line of its own after building the view, so that line arrives through append()
    // and is not part of the built text.
    ASSERT_EQ(view->appended.size(), 1u);
    EXPECT_TRUE(view->appended[0].starts_with("\nDEBUG: "));
    EXPECT_TRUE(view->appended[0].ends_with("\"DebugConsole created\""));

    console().error("later");
    EXPECT_EQ(view->appended.size(), 2u);
    EXPECT_TRUE(console().text().empty()) << "the buffer is dropped once the console shows lines";
}

TEST_F(DebugConsoleTest, HiddenAndDisabledConsoleKeepsNothing) {
    auto view = std::make_shared<RecordingView>();
    console().debug("before");
    // With these flags swapped the view is never attached or built, and init() must also empty the
    // buffer holding "before". The count of two further down shows that init() logs no line of its
    // own in this case.
    console().add(view, false, true);
    console().init();
    console().debug("after");
    EXPECT_EQ(view->attached, 0);
    EXPECT_TRUE(view->built.empty());
    EXPECT_TRUE(view->appended.empty());
    EXPECT_TRUE(console().text().empty());
    EXPECT_EQ(log->lines.size(), 2u) << "the output still gets every line";
}

TEST_F(DebugConsoleTest, SecondConstructionFails) {
    // Makes sure the instance exists, so the constructor below is certain to be the second one.
    console();
    try {
        DebugConsole second;
        FAIL() << "a second instance was made";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Singleton can only be accessed through DebugConsole.getInstance()");
    }
}

}  // namespace
}  // namespace velloran::test
