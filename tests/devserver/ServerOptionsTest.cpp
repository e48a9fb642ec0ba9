/*
 * Checks how the dev server's command line becomes an options value or an error.
 * parseServerOptions() is called directly with lists of arguments, so no server is started. The
 * tests cover full use, defaults, help and refusals.
 */
#include <gtest/gtest.h>

#include "devserver/ServerOptions.h"
#include "tests/support/TempDir.h"

namespace velloran::devserver {
namespace {

TEST(DevServerOptions, ReadsEveryOption) {
    // A real folder is needed here, because a --content path that does not exist is refused, as
    // the table of bad arguments shows.
    velloran::test::TempDir dir;
    const auto options = parseServerOptions({"--port", "8123", "--content", dir.str(), "--db",
                                             "/tmp/x.sqlite", "--log-file", "/tmp/log.jsonl", "--parent-pid",
                                             "4242", "--request-deadline-ms", "250", "--tournaments", "on"});
    ASSERT_TRUE(options.ok()) << options.error();
    EXPECT_EQ(options->port, 8123);
    EXPECT_EQ(options->contentDir, dir.path());
    EXPECT_EQ(options->dbFile, "/tmp/x.sqlite");
    EXPECT_EQ(options->logFile, "/tmp/log.jsonl");
    EXPECT_EQ(options->parentPid, 4242);
    EXPECT_EQ(options->requestDeadlineMs, 250);
    EXPECT_TRUE(options->tournaments);
    EXPECT_FALSE(parseServerOptions({"--tournaments", "off"})->tournaments);
    EXPECT_FALSE(parseServerOptions({})->tournaments);
    // An empty list gives the defaults: 0 for the port and the parent pid, and 5000 ms for the
    // deadline.
    EXPECT_EQ(parseServerOptions({})->port, 0);
    EXPECT_EQ(parseServerOptions({})->parentPid, 0);
    EXPECT_EQ(parseServerOptions({})->requestDeadlineMs, 5000);
}

TEST(DevServerOptions, HelpNeedsNoValueAndWinsOverTheRest) {
    // The element type is spelled out because the loop's list cannot deduce it from nested bare
    // braces.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, std::vector<std::string>{"--port", "8123", "--help"}}) {
        const auto options = parseServerOptions(args);
        ASSERT_TRUE(options.ok()) << options.error();
        EXPECT_TRUE(options->showHelp);
    }
    EXPECT_FALSE(parseServerOptions({"--port", "1"})->showHelp);
}

TEST(DevServerOptions, RefusesWhatItCannotUse) {
    // Each row should fail by itself: a missing value, an unknown option, a number out of range
    // (70000 is above the highest port, 65535), or digits followed by text, where "80x" must not
    // be read as 80.
    const std::vector<std::vector<std::string>> bad = {
        {"--port"},
        {"--port", "http"},
        {"--port", "70000"},
        {"--port", "-1"},
        {"--port", "80x"},
        {"--verbose", "1"},
        {"--content", "/no/such/folder"},
        {"--parent-pid", "1"},
        {"--parent-pid", "x"},
        {"--request-deadline-ms", "0"},
        {"--request-deadline-ms", "600001"},
        {"--request-deadline-ms", "5s"},
        {"--tournaments", "yes"},
    };
    for (const auto& args : bad) {
        const auto options = parseServerOptions(args);
        EXPECT_FALSE(options.ok()) << args[0];
        EXPECT_FALSE(options.error().empty());
    }
}

}  // namespace
}  // namespace velloran::devserver
