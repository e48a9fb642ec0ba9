#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Result.h"

namespace velloran {

// The longest run --quit-after asks for: a year, in seconds. Far beyond any test or soak run, and
// far below what the loop's millisecond clock can count.
inline constexpr double kMaxQuitAfterSeconds = 365.0 * 24 * 3600;
// The most spins --spins asks for: far more than any measurement needs.
inline constexpr int kMaxSpins = 100000;

// What the desktop app was asked to do on its command line.
struct AppOptions {
    bool showHelp = false;
    bool showVersion = false;
    std::optional<std::filesystem::path> configFile;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::string> deviceId;  // the desktop guest's device id for this run
    // The social-network stand-in's account: a login succeeds as this user id (development runs).
    std::optional<std::string> socialLogin;
    bool headless = false;
    int width = 1024;  // stage size in pixels
    int height = 768;
    std::optional<double> quitAfterSeconds;
    std::optional<std::filesystem::path> screenshot;  // written when the run ends
    std::optional<std::string> quitAtSignal;  // a boot signal's name: the run ends at its first dispatch
    // From `done` on, SPIN is pressed after each spin's end; the run ends once this many spins
    // are completely done.
    std::optional<int> spins;
    // Seeds the app's random source, so that a test run draws the same reel stops every time.
    std::optional<uint64_t> seed;
    std::vector<std::string> launchArguments;  // positional arguments, handed to the app as its invocation
};

// Parses the arguments after the program name. Options take their value as the next argument or
// after "=" ("--size=800x600"); "--" ends the options. The error names the offending argument.
pf::core::Result<AppOptions> parseCommandLine(const std::vector<std::string>& arguments);

// The text printed by --help.
std::string usageText();
// The text printed by --version.
std::string versionText();

}  // namespace velloran
