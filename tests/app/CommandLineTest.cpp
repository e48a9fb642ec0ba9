/*
 * Checks how parseCommandLine turns a list of strings into either a set of options or an error
 * text, and that the help and version texts carry what they should. The lists hold arguments
 * alone, with no program name in front. Accepted input is read back field by field. Refused input
 * is matched against a fragment of the error, so rewording a message in the parser can break a
 * test here.
 */
#include "CommandLine.h"

#include <gtest/gtest.h>

#include <limits>

namespace velloran {
namespace {

TEST(CommandLineTest, DefaultsWithoutArguments) {
    auto parsed = parseCommandLine({});
    // An assertion, not an expectation: it leaves the test on failure, before the lines below read
    // options that a failed parse does not have.
    ASSERT_TRUE(parsed.ok());
    EXPECT_FALSE(parsed->headless);
    EXPECT_EQ(parsed->width, 1024);
    EXPECT_EQ(parsed->height, 768);
    // Options without a default stay empty when not given, so callers can tell "not given" from a
    // given value.
    EXPECT_FALSE(parsed->configFile);
    EXPECT_FALSE(parsed->quitAfterSeconds);
    EXPECT_FALSE(parsed->screenshot);
    EXPECT_TRUE(parsed->launchArguments.empty());
}

TEST(CommandLineTest, EveryOptionWithSeparateOrInlineValues) {
    // Both spellings must give the same options. The second list also writes the size with a
    // capital X. The closing "--size" has no value and would be an error if it were still read as
    // an option.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--config", "a.json", "--data-dir", "d", "--headless", "--size", "800x600",
                                   "--quit-after", "2.5", "--screenshot", "s.png", "velloran://x", "--",
                                   "--size"},
          std::vector<std::string>{"--config=a.json", "--data-dir=d", "--headless", "--size=800X600",
                                   "--quit-after=2.5", "--screenshot=s.png", "velloran://x", "--",
                                   "--size"}}) {
        auto parsed = parseCommandLine(args);
        ASSERT_TRUE(parsed.ok()) << parsed.error();
        EXPECT_EQ(parsed->configFile, std::filesystem::path("a.json"));
        EXPECT_EQ(parsed->dataDir, std::filesystem::path("d"));
        EXPECT_TRUE(parsed->headless);
        EXPECT_EQ(parsed->width, 800);
        EXPECT_EQ(parsed->height, 600);
        EXPECT_EQ(parsed->quitAfterSeconds, 2.5);
        EXPECT_EQ(parsed->screenshot, std::filesystem::path("s.png"));
        // After "--" everything is a launch argument, even what looks like an option.
        EXPECT_EQ(parsed->launchArguments, (std::vector<std::string>{"velloran://x", "--size"}));
    }
}

TEST(CommandLineTest, QuitAfterTakesUpToAYear) {
    // Both ends of the range are allowed, and exponent notation is too: 3.1536e7 is 31536000,
    // which is 365 days of 86400 seconds.
    for (const char* seconds : {"0", "31536000", "3.1536e7"}) {
        auto parsed = parseCommandLine({"--quit-after", seconds});
        ASSERT_TRUE(parsed.ok()) << parsed.error();
        EXPECT_LE(*parsed->quitAfterSeconds, kMaxQuitAfterSeconds);
    }
    // Reads the result without checking it, which holds because the loop above has already
    // asserted that this same input parses.
    EXPECT_EQ(parseCommandLine({"--quit-after", "31536000"})->quitAfterSeconds, kMaxQuitAfterSeconds);
}

TEST(CommandLineTest, QuitAtNamesABootSignal) {
    // The name is case-sensitive: the table of bad arguments below expects "playerloaded" to be
    // refused.
    auto parsed = parseCommandLine({"--quit-at=playerLoaded"});
    ASSERT_TRUE(parsed.ok()) << parsed.error();
    EXPECT_EQ(parsed->quitAtSignal, "playerLoaded");
}

TEST(CommandLineTest, SpinsTakesFromOneToTheMost) {
    EXPECT_FALSE(parseCommandLine({})->spins);
    // The literal 100000 is tied to kMaxSpins here, and the error texts below spell it out too, so
    // a new limit means changing both.
    for (const auto& [text, spins] :
         {std::pair<const char*, int>{"1", 1}, {"20", 20}, {"100000", kMaxSpins}}) {
        auto parsed = parseCommandLine({"--spins", text});
        ASSERT_TRUE(parsed.ok()) << parsed.error();
        EXPECT_EQ(parsed->spins, spins) << text;
    }
}

TEST(CommandLineTest, SeedTakesAnyUnsigned64BitNumber) {
    // An absent seed differs from seed 0, which is a valid value.
    EXPECT_FALSE(parseCommandLine({})->seed);
    for (const auto& [text, seed] : {std::pair<const char*, uint64_t>{"0", 0},
                                     {"42", 42},
                                     {"18446744073709551615", std::numeric_limits<uint64_t>::max()}}) {
        auto parsed = parseCommandLine({std::string("--seed=") + text});
        ASSERT_TRUE(parsed.ok()) << parsed.error();
        EXPECT_EQ(parsed->seed, seed) << text;
    }
}

TEST(CommandLineTest, BadArgumentsNameTheProblem) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // Several rows sit just past a limit accepted above: 31536000.001 seconds, 100001 spins, and a
    // seed one above the largest 64-bit value. Others overflow the number type itself, such as
    // 1e400 for a double.
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"-x"}, "unknown option '-x'"},
        {{"--config"}, "'--config' needs a file"},
        {{"--config="}, "'--config' needs a file"},
        {{"--data-dir"}, "'--data-dir' needs a folder"},
        {{"--screenshot"}, "'--screenshot' needs a file"},
        {{"--size", "800"}, "got '800'"},
        {{"--size", "0x600"}, "got '0x600'"},
        {{"--size", "800x-1"}, "got '800x-1'"},
        {{"--size", "800x600x2"}, "got '800x600x2'"},
        {{"--size", "99999x10"}, "got '99999x10'"},
        {{"--size"}, "'--size' needs WIDTHxHEIGHT"},
        {{"--quit-after", "-1"}, "got '-1'"},
        {{"--quit-after", "soon"}, "got 'soon'"},
        {{"--quit-after", "nan"}, "got 'nan'"},
        {{"--quit-after", "inf"}, "got 'inf'"},
        {{"--quit-after", "1e16"}, "from 0 to 31536000, got '1e16'"},
        {{"--quit-after", "1e400"}, "got '1e400'"},
        {{"--quit-after", "31536000.001"}, "got '31536000.001'"},
        {{"--quit-after"}, "needs a number of seconds"},
        {{"--headless=yes"}, "'--headless' takes no value"},
        {{"--quit-at", "playerloaded"}, "a boot signal, such as playerLoaded, got 'playerloaded'"},
        {{"--quit-at"}, "needs the name of a boot signal"},
        {{"--spins"}, "'--spins' needs a number of spins from 1 to 100000"},
        {{"--spins", "0"}, "got '0'"},
        {{"--spins", "100001"}, "got '100001'"},
        {{"--spins", "-3"}, "got '-3'"},
        {{"--spins", "+3"}, "got '+3'"},
        {{"--spins", "2.5"}, "got '2.5'"},
        {{"--spins", "99999999999"}, "got '99999999999'"},
        {{"--seed"}, "'--seed' needs a whole number"},
        {{"--seed", ""}, "got ''"},
        {{"--seed", "-1"}, "got '-1'"},
        {{"--seed", "+1"}, "got '+1'"},
        {{"--seed", "0x10"}, "got '0x10'"},
        {{"--seed", "1.5"}, "got '1.5'"},
        {{"--seed", "18446744073709551616"}, "from 0 to 18446744073709551615, got '18446744073709551616'"},
    };
    for (const Case& c : cases) {
        auto parsed = parseCommandLine(c.args);
        // The first wrongly accepted row ends the whole test, since error() is read next. The
        // label takes args[0], so each row needs at least one argument.
        ASSERT_FALSE(parsed.ok()) << c.args[0];
        EXPECT_NE(parsed.error().find(c.message), std::string::npos) << parsed.error();
    }
}

TEST(CommandLineTest, HelpAndVersionTexts) {
    const std::string help = usageText();
    // This list is kept by hand, so a new option is checked only once added. Neither "--quit-at"
    // nor "--quit-after" contains the other, so each must appear in its own right.
    for (const char* option : {"--config", "--data-dir", "--headless", "--size", "--quit-after", "--quit-at",
                               "--screenshot", "--spins", "--seed", "--help", "--version"}) {
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
    EXPECT_NE(versionText().find(VELLORAN_VERSION), std::string::npos);
}

}  // namespace
}  // namespace velloran
