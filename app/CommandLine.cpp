/*
 * Turns the argument list into one AppOptions in a single left-to-right pass that stops at the
 * first error. The helpers check one kind of value each, and the number parsers write their output
 * only once the whole text has been accepted. The main loop picks the helper for an option and
 * words the failure. Options are only recorded here; main() and AppLoop act on them later, so
 * parsing touches nothing but its result.
 */
#include "CommandLine.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "common/UpstartSignal.h"
#include "platform/ext/DesktopDeviceUtils.h"

namespace velloran {

namespace {

using R = pf::core::Result<AppOptions>;

// Caps each side of --size. With both sides at the cap the stage has 2^28 pixels, a product that
// still fits an int.
constexpr int kMaxStageSide = 16384;

// from_chars stops at the first character it cannot use, so comparing its end with the text's end
// rejects "800px". Empty text and leading spaces fail through ec, and "-5" parses but falls to the
// value check.
bool parsePositiveInt(std::string_view text, int& out) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value <= 0 || value > kMaxStageSide)
        return false;
    out = value;
    return true;
}

// Compares exactly, case included, against the same list that quitAt() in main.cpp searches, so a
// name accepted here also finds its signal there.
bool isBootSignal(const std::string& name) {
    for (const UpstartSignal* signal : UpstartSignals::all()) {
        if (signal->name() == name) return true;
    }
    return false;
}

// Splits at the first x: "800x600" gives "800" and "600", while "800x600x2" leaves "600x2", which
// is rejected. A bad height can leave width already written, so a caller must discard both on
// failure.
bool parseSize(const std::string& text, int& width, int& height) {
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    return parsePositiveInt(std::string_view(text).substr(0, x), width) &&
           parsePositiveInt(std::string_view(text).substr(x + 1), height);
}

// A decimal whole number from 0 to 2^64 - 1, digits only (no sign, no spaces).
bool parseSeed(const std::string& text, uint64_t& out) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
    uint64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // 18446744073709551616, one past the largest seed, passes the digit check and is refused here
    // through the out-of-range error.
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    out = value;
    return true;
}

// A decimal whole number from 1 to `most`, digits only.
bool parseCount(const std::string& text, int most, int& out) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A number too large for int sets ec and leaves value at 0. Leading zeros are accepted, so
    // "007" counts as 7.
    if (ec != std::errc() || end != text.data() + text.size() || value < 1 || value > most) return false;
    out = value;
    return true;
}

// Fractions and exponents are allowed: "0.5" and "1e3" both parse. strtod also reads "inf" and
// "nan", which is why the finite check is needed besides the range; a NaN would pass both range
// comparisons.
bool parseSeconds(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(value) || value < 0 ||
        value > kMaxQuitAfterSeconds)
        return false;
    out = value;
    return true;
}

}  // namespace

// A repeated option overwrites its earlier value, while launch arguments accumulate in order.
// --help does not end the pass, so a bad argument after it still makes the whole call fail.
pf::core::Result<AppOptions> parseCommandLine(const std::vector<std::string>& arguments) {
    AppOptions options;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& arg = arguments[i];
        // An empty argument and a lone "-" count as launch arguments because they are shorter than
        // two characters. Once optionsEnded is set, everything lands here, including a second
        // "--".
        if (optionsEnded || arg.size() < 2 || arg.rfind("-", 0) != 0) {
            options.launchArguments.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        std::string name = arg;
        std::optional<std::string> inlineValue;
        // Only long options are split, so "-h=1" stays whole and ends as an unknown option. The
        // first '=' is the divider: "--config=a=b" has the value "a=b". "--config=" yields an
        // empty value, which differs from having none.
        if (const std::size_t eq = arg.find('='); eq != std::string::npos && arg.rfind("--", 0) == 0) {
            name = arg.substr(0, eq);
            inlineValue = arg.substr(eq + 1);
        }
        // Takes the option's value from "=value" or from the next argument.
        auto value = [&](std::string& out) -> bool {
            if (inlineValue) {
                out = *inlineValue;
                return true;
            }
            if (i + 1 >= arguments.size()) return false;
            // Advancing i here makes the loop skip the consumed argument. It is taken as it
            // stands, even with a leading dash: "--config --headless" names a file called
            // "--headless".
            out = arguments[++i];
            return true;
        };
        // Refuses even an empty inline value, so "--headless=" is an error.
        auto flag = [&](bool& out) -> bool {
            if (inlineValue) return false;
            out = true;
            return true;
        };

        // Fresh for each argument, so v is still empty when value() finds nothing to take; the
        // messages below rely on that.
        std::string v;
        if (name == "-h" || name == "--help") {
            if (!flag(options.showHelp)) return R::failure("option '" + name + "' takes no value");
        } else if (name == "--version") {
            if (!flag(options.showVersion)) return R::failure("option '" + name + "' takes no value");
        } else if (name == "--headless") {
            if (!flag(options.headless)) return R::failure("option '" + name + "' takes no value");
        } else if (name == "--config") {
            if (!value(v) || v.empty()) return R::failure("option '--config' needs a file");
            options.configFile = v;
        } else if (name == "--data-dir") {
            if (!value(v) || v.empty()) return R::failure("option '--data-dir' needs a folder");
            options.dataDir = v;
        } else if (name == "--device-id") {
            if (!value(v) || !pf::ext::DesktopDeviceUtils::isValidDeviceId(v)) {
                return R::failure("option '--device-id' needs 1 to " +
                                  std::to_string(pf::ext::DesktopDeviceUtils::MAX_DEVICE_ID_LENGTH) +
                                  " letters, digits, '.', '_' or '-'");
            }
            options.deviceId = v;
        } else if (name == "--social-login") {
            // The emptiness test is needed on its own, since find_first_not_of returns npos for an
            // empty string too.
            const bool valid =
                value(v) && !v.empty() && v.size() <= 64 &&
                v.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-") ==
                    std::string::npos;
            if (!valid)
                return R::failure("option '--social-login' needs 1 to 64 letters, digits, '_' or '-'");
            options.socialLogin = v;
        } else if (name == "--size") {
            if (!value(v)) return R::failure("option '--size' needs WIDTHxHEIGHT");
            // Writes straight into options. A half-written size never gets out, because the
            // failure returns without them.
            if (!parseSize(v, options.width, options.height)) {
                return R::failure("option '--size' needs WIDTHxHEIGHT with sides from 1 to " +
                                  std::to_string(kMaxStageSide) + ", got '" + v + "'");
            }
        } else if (name == "--quit-after") {
            if (!value(v)) return R::failure("option '--quit-after' needs a number of seconds");
            double seconds = 0;
            // Zero is valid and makes the loop ask for its exit during the first frame.
            if (!parseSeconds(v, seconds)) {
                // The cast to long keeps the limit readable: to_string on the double would print
                // 31536000.000000.
                return R::failure("option '--quit-after' needs a number of seconds from 0 to " +
                                  std::to_string(static_cast<long>(kMaxQuitAfterSeconds)) + ", got '" + v +
                                  "'");
            }
            options.quitAfterSeconds = seconds;
        } else if (name == "--quit-at") {
            // A missing value and an empty one share this message, which then leaves out the "got"
            // part.
            if (!value(v) || !isBootSignal(v)) {
                return R::failure("option '--quit-at' needs the name of a boot signal, such as playerLoaded" +
                                  (v.empty() ? std::string() : ", got '" + v + "'"));
            }
            options.quitAtSignal = v;
        } else if (name == "--spins") {
            int count = 0;
            if (!value(v) || !parseCount(v, kMaxSpins, count)) {
                return R::failure("option '--spins' needs a number of spins from 1 to " +
                                  std::to_string(kMaxSpins) +
                                  (v.empty() ? std::string() : ", got '" + v + "'"));
            }
            options.spins = count;
        } else if (name == "--seed") {
            if (!value(v)) return R::failure("option '--seed' needs a whole number");
            uint64_t seed = 0;
            if (!parseSeed(v, seed)) {
                return R::failure("option '--seed' needs a whole number from 0 to " +
                                  std::to_string(std::numeric_limits<uint64_t>::max()) + ", got '" + v + "'");
            }
            // Seed 0 is a real seed: main() tests whether the optional is set, not its number.
            options.seed = seed;
        } else if (name == "--screenshot") {
            if (!value(v) || v.empty()) return R::failure("option '--screenshot' needs a file");
            options.screenshot = v;
        } else {
            // Reports the name without its value, so "--foo=1" is named as "--foo".
            return R::failure("unknown option '" + name + "'");
        }
    }
    return options;
}

// The numbers are spelled out by hand and repeat values kept elsewhere: the 1024x768 default in
// AppOptions, kMaxQuitAfterSeconds (365 * 24 * 3600 = 31536000) and kMaxSpins. Changing one of
// those needs the same change here.
std::string usageText() {
    return "Usage: velloran [OPTION]... [LAUNCH-ARGUMENT]...\n"
           "Runs the Velloran slot-machine app on the desktop.\n"
           "\n"
           "  --config FILE        deployment settings (else $VELLORAN_CONFIG, else\n"
           "                       $XDG_CONFIG_HOME/velloran/settings.json, else loopback defaults)\n"
           "  --data-dir DIR       the app's private storage folder (else $XDG_DATA_HOME/velloran)\n"
           "  --social-login ID    the social network's login succeeds as user ID (a stand-in account)\n"
           "  --device-id ID       play as the guest of this device id instead of this install's\n"
           "  --headless           draw offscreen, without a window\n"
           "  --size WxH           stage size in pixels (default 1024x768)\n"
           "  --quit-after SECONDS end the run after this long (at most 31536000, a year)\n"
           "  --quit-at SIGNAL     end the run when this start-up milestone is first reached\n"
           "                       (a boot signal, such as playerLoaded)\n"
           "  --spins N            once the start game is shown, press SPIN after each spin's\n"
           "                       end and end the run after N spins, from 1 to 100000\n"
           "  --screenshot FILE    write the last frame as PNG when the run ends\n"
           "  --seed N             seed the random source (reel stops, effects) with N, from 0\n"
           "                       to 18446744073709551615; for tests only, never for play\n"
           "  -h, --help           show this help and exit\n"
           "  --version            show the version and exit\n"
           "\n"
           "Launch arguments (such as a link) are handed to the app as its invocation.\n"
           "Exit status: 0 when the app ended normally, 1 on a failure at start, 2 on bad arguments.\n";
}

// The leading std::string starts the concatenation, since two string literals cannot be added with
// +.
std::string versionText() {
    return std::string("velloran ") + VELLORAN_VERSION + " (build " + VELLORAN_BUILD_NUMBER + ")\n";
}

}  // namespace velloran
