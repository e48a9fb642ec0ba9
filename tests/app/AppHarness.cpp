#include "tests/app/AppHarness.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace velloran::test {

namespace {

constexpr const char* kXvfb = "/usr/bin/Xvfb";
constexpr const char* kXdotool = "/usr/bin/xdotool";
constexpr const char* kXwd = "/usr/bin/xwd";

// The reference space of the screen layout.
constexpr double kReferenceWidth = 1024;
// toWindow() scales each axis by its own ratio to this space, so a window of another shape
// stretches the two axes differently.
constexpr double kReferenceHeight = 768;

// Upper bounds, not fixed waits: the polling goes on as soon as the display or window is there.
constexpr auto kDisplayStart = std::chrono::seconds(10);
constexpr auto kWindowShown = std::chrono::seconds(60);
constexpr auto kToolRun = std::chrono::seconds(20);

// The test's environment with DISPLAY set to `display`.
std::vector<std::string> withDisplay(const std::string& display) {
    // The inherited DISPLAY is dropped before the new one is added, because with two entries of
    // one name it would be up to the tool which of them counts.
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        if (std::string_view(*e).starts_with("DISPLAY=")) continue;
        env.emplace_back(*e);
    }
    env.push_back("DISPLAY=" + display);
    return env;
}

// Reads four bytes from `at`, which the caller must have checked to be inside `bytes`. The inner
// cast to uint8_t matters where char is signed: a byte 0x80 would otherwise widen to 0xFFFFFF80
// and overwrite the higher bytes in the OR.
uint32_t bigEndian32(const std::string& bytes, std::size_t at) {
    return (static_cast<uint32_t>(static_cast<uint8_t>(bytes[at])) << 24) |
           (static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 1])) << 16) |
           (static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 2])) << 8) |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 3]));
}

// The shift that brings a colour mask's lowest bit to bit 0.
int maskShift(uint32_t mask) {
    // A mask of 0x00FF0000 gives 16 and 0x000000FF gives 0. The test for zero keeps an empty mask
    // from looping forever; it gives 0.
    int shift = 0;
    while (mask != 0 && (mask & 1U) == 0) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

// An xwd dump (a 24-bit true-colour window in 32-bit pixels, which is what Xvfb at depth 24 gives)
// converted to PNG. The header is big-endian; the pixels are in the byte order the header names.
std::optional<std::string> xwdToPng(const std::string& dump, const std::filesystem::path& file) {
    // The fixed part of the header is 25 fields of 4 bytes, 100 bytes in all, and each entry of
    // the colour table behind it takes 12.
    constexpr std::size_t kHeaderFields = 25;
    constexpr std::size_t kColourSize = 12;
    if (dump.size() < kHeaderFields * 4) return "the dump is shorter than its header";
    // Field 24, the last one, ends at byte 99, so the size check above covers the fixed header.
    const auto field = [&dump](int index) { return bigEndian32(dump, static_cast<std::size_t>(index) * 4); };
    const uint32_t headerSize = field(0);
    const uint32_t version = field(1);
    const uint32_t format = field(2);
    const uint32_t width = field(4);
    const uint32_t height = field(5);
    const uint32_t byteOrder = field(7);
    const uint32_t bitsPerPixel = field(11);
    const uint32_t bytesPerLine = field(12);
    // Field 13 is the visual class; the red, green and blue masks follow it as fields 14 to 16.
    const uint32_t masks[3] = {field(13 + 1), field(13 + 2), field(13 + 3)};
    const uint32_t colours = field(19);
    // Version 7 is the current xwd file format and format 2 is ZPixmap, whole pixels one after
    // another. The conversion below steps 4 bytes per pixel, so other depths are turned away.
    if (version != 7 || format != 2 || bitsPerPixel != 32) {
        return "not a 32-bit ZPixmap dump (version " + std::to_string(version) + ", format " +
               std::to_string(format) + ", " + std::to_string(bitsPerPixel) + " bits per pixel)";
    }
    // A window is at most the virtual screen; anything larger is a broken header.
    if (width == 0 || height == 0 || width > 16384 || height > 16384 || bytesPerLine < width * 4) {
        return "the dump's size is out of range";
    }
    // The header size counts the window name stored after the fixed fields, so it is usually more
    // than 100. With a size of 107 and 256 colours the pixels start at 107 + 256 * 12 = 3179.
    const std::size_t pixelsAt = headerSize + static_cast<std::size_t>(colours) * kColourSize;
    // The first comparison has to come first: it keeps the unsigned subtraction in the second from
    // wrapping round to a huge number.
    if (pixelsAt > dump.size() || dump.size() - pixelsAt < static_cast<std::size_t>(bytesPerLine) * height) {
        return "the dump is shorter than its pixels";
    }
    // RGBA32 names the order of the bytes in memory on any machine, so channel c of a pixel can be
    // written straight to byte c below.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(
        0, static_cast<int>(width), static_cast<int>(height), 32, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) return std::string("cannot make a surface: ") + SDL_GetError();
    for (uint32_t y = 0; y < height; ++y) {
        // Source and target rows advance by their own strides, since either may pad a row beyond
        // width * 4 bytes.
        const auto* row = reinterpret_cast<const uint8_t*>(dump.data() + pixelsAt + y * bytesPerLine);
        auto* out = static_cast<uint8_t*>(surface->pixels) + static_cast<std::size_t>(y) * surface->pitch;
        for (uint32_t x = 0; x < width; ++x) {
            const uint8_t* p = row + x * 4;
            // Byte order 0 means the lowest byte comes first. The bytes 30 20 10 00 (hex) then
            // make 0x00102030, and a red mask of 0x00FF0000 with its shift of 16 takes out 0x10.
            const uint32_t pixel =
                byteOrder == 0 ? (p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24))
                               : ((static_cast<uint32_t>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3]);
            for (int c = 0; c < 3; ++c)
                out[x * 4 + c] = static_cast<uint8_t>((pixel & masks[c]) >> maskShift(masks[c]));
            // The masks cover only the three colours, so the alpha is set to opaque here rather
            // than taken from the dump.
            out[x * 4 + 3] = 255;
        }
    }
    const int saved = IMG_SavePNG(surface, file.c_str());
    SDL_FreeSurface(surface);
    if (saved != 0) return std::string("cannot write ") + file.string() + ": " + IMG_GetError();
    return std::nullopt;
}

}  // namespace

// Writes a copy of the development settings into `home` with the server address changed to the
// port this test's server listens on, and returns the path of the copy.
std::string settingsFor(const DevServer& server, const TempDir& home) {
    std::ifstream in(VELLORAN_DEV_SETTINGS);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string from = "127.0.0.1:8640";
    const std::string to = "127.0.0.1:" + std::to_string(server.port());
    // The search goes on behind the inserted text. If the server's port happened to be the one in
    // the settings, searching from `at` again would find the same place forever.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    const std::string path = home.str() + "/dev.json";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the caller hands the path to the app.
    std::ofstream(path) << text;
    return path;
}

// Passes on the test's own environment except for the variables that lead to the user's settings
// and data, which are pointed into `home`. With `window` set, an inherited SDL video driver is
// dropped too, so that it cannot turn the window run into an offscreen one.
std::vector<std::string> appEnvironment(const TempDir& home, const std::vector<std::string>& extraEnv,
                                        bool window) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        const bool replaced =
            std::any_of(extraEnv.begin(), extraEnv.end(), [&entry](const std::string& extra) {
                // The name is compared together with its '=', so an extra "ABC=1" replaces "ABC=0"
                // but leaves "ABCD=0" alone. Extra entries must contain a '=': without one the
                // prefix is empty and matches everything inherited.
                return entry.rfind(extra.substr(0, extra.find('=') + 1), 0) == 0;
            });
        if (replaced || entry.rfind("VELLORAN_CONFIG=", 0) == 0 || entry.rfind("XDG_CONFIG_HOME=", 0) == 0 ||
            entry.rfind("XDG_DATA_HOME=", 0) == 0 || entry.rfind("HOME=", 0) == 0 ||
            (window && entry.rfind("SDL_VIDEODRIVER=", 0) == 0)) {
            continue;
        }
        env.push_back(entry);
    }
    env.push_back("HOME=" + home.str());
    env.push_back("XDG_CONFIG_HOME=" + home.str() + "/config");
    env.push_back("XDG_DATA_HOME=" + home.str() + "/data");
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    return env;
}

VirtualDisplay::VirtualDisplay(int width, int height) {
    // -displayfd 1: Xvfb takes the first free display number and writes it to its standard output
    // once it accepts clients. Only the local socket, no TCP.
    server_ = std::make_unique<ChildProcess>(
        ChildProcessDefinition{.argv = {kXvfb, "-displayfd", "1", "-nolisten", "tcp", "-screen", "0",
                                        std::to_string(width) + "x" + std::to_string(height) + "x24"}});
    // The newline is what shows that the number is complete; the digits alone could be the first
    // part of a longer number.
    if (!server_->waitForOutput("\n", kDisplayStart)) {
        const std::string err = server_->err();
        server_->terminate();
        throw std::runtime_error("Xvfb did not start: " + err);
    }
    std::string number = server_->out();
    // Cuts the trailing newline, so "99\n" becomes the display name ":99".
    number.erase(number.find_last_not_of(" \n") + 1);
    name_ = ":" + number;
}

// Names the first tool that is absent or not executable, or gives nothing when all are there.
// Tests ask this before they make a WindowedApp, to skip instead of fail.
std::optional<std::string> WindowedApp::missingTools() {
    for (const char* tool : {kXvfb, kXdotool, kXwd}) {
        if (access(tool, X_OK) != 0) {
            return std::string(tool) +
                   " is not installed (scripts/setup installs it: xvfb, xdotool, x11-apps)";
        }
    }
    return std::nullopt;
}

// Returns only once the app's window is visible, and throws when the app exits or the time runs
// out first. The display is sized from definition_, so that member must be declared before
// display_. It is 256 pixels larger than the window each way: a 320x200 window gets a 576x456
// screen.
WindowedApp::WindowedApp(WindowedAppDefinition definition, const TempDir& home)
    : definition_(std::move(definition)), display_(definition_.width + 256, definition_.height + 256) {
    std::vector<std::string> env = appEnvironment(home, definition_.extraEnv, true);
    env.push_back("DISPLAY=" + display_.name());
    std::vector<std::string> argv = {
        VELLORAN_APP_EXE, "--size",
        std::to_string(definition_.width) + "x" + std::to_string(definition_.height)};
    argv.insert(argv.end(), definition_.args.begin(), definition_.args.end());
    app_ = std::make_unique<ChildProcess>(ChildProcessDefinition{.argv = argv, .env = env});

    // SDL names the window's process (_NET_WM_PID), so the search finds this app's window only.
    const auto deadline = std::chrono::steady_clock::now() + kWindowShown;
    // A wait of zero only asks whether the app has exited; an app that failed at its start thus
    // ends the search at once instead of after the full minute.
    while (std::chrono::steady_clock::now() < deadline &&
           app_->waitFor(std::chrono::milliseconds(0)) == std::nullopt) {
        const ChildResult found = ChildProcess::run(
            {.argv = {kXdotool, "search", "--onlyvisible", "--pid", std::to_string(app_->pid())},
             .env = withDisplay(display_.name())},
            kToolRun);
        // Before the window is mapped the search finds nothing, which is no error here, just a
        // reason to try again.
        if (found.exitCode == 0 && !found.out.empty()) {
            // xdotool prints one window id per line; the first is kept for all later input and
            // screenshots.
            window_ = found.out.substr(0, found.out.find('\n'));
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    const int status = app_->terminate();
    throw std::runtime_error("the app's window did not show (exit status " + std::to_string(status) +
                             "): " + app_->err());
}

// The body runs before the members are destroyed, so the app is ended while its display is still
// up.
WindowedApp::~WindowedApp() {
    if (app_) app_->terminate();
}

// In a 320x200 window the reference point (512, 384) becomes (160, 100). Results are rounded to
// the nearest pixel.
std::pair<int, int> WindowedApp::toWindow(double x, double y) const {
    return {static_cast<int>(std::lround(x * definition_.width / kReferenceWidth)),
            static_cast<int>(std::lround(y * definition_.height / kReferenceHeight))};
}

// Runs one xdotool command line on this app's display. `args` must start with a subcommand, which
// the message names once the program path is put before it. A failure is recorded but does not
// stop the calling test.
void WindowedApp::xdotool(std::vector<std::string> args) {
    args.insert(args.begin(), kXdotool);
    const ChildResult result =
        ChildProcess::run({.argv = args, .env = withDisplay(display_.name())}, kToolRun);
    EXPECT_EQ(result.exitCode, 0) << "xdotool " << args[1] << ": " << result.err;
}

// Move and press go in one xdotool command chain, with coordinates relative to the window, so its
// place on the screen does not matter.
void WindowedApp::click(double x, double y) {
    const auto [px, py] = toWindow(x, y);
    xdotool({"mousemove", "--window", window_, std::to_string(px), std::to_string(py), "click", "1"});
}

// xdotool itself sleeps between press and release, which keeps both in a single run. It takes
// seconds, so 250 ms is passed as "0.250000".
void WindowedApp::hold(double x, double y, std::chrono::milliseconds duration) {
    const auto [px, py] = toWindow(x, y);
    const double seconds = static_cast<double>(duration.count()) / 1000.0;
    xdotool({"mousemove", "--window", window_, std::to_string(px), std::to_string(py), "mousedown", "1",
             "sleep", std::to_string(seconds), "mouseup", "1"});
}

// Takes shot after shot until the picture in `rect` is both at rest and new: under 1 % of it
// differs from the preceding shot, and at least 20 % differs from `before`. An empty `before`
// drops the second condition. Success needs at least two shots, and `file` then holds the last
// one.
bool WindowedApp::settledScreenshot(const std::filesystem::path& file, std::array<double, 4> rect,
                                    std::chrono::milliseconds timeout, const std::filesystem::path& before) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    const std::filesystem::path previous = file.string() + ".previous.png";
    std::optional<double> moved;
    std::optional<double> changed;
    bool first = true;
    do {
        // The last shot is moved aside before screenshot() writes the new one to the same name.
        if (!first) std::filesystem::rename(file, previous);
        if (!screenshot(file)) return false;
        if (!first) {
            moved = changedShare(file, previous, rect);
            changed = before.empty() ? std::optional<double>(1) : changedShare(file, before, rect);
            // A comparison without a result, as when the window changed its size between shots,
            // counts as not settled.
            if (moved && *moved < 0.01 && changed && *changed >= 0.2) {
                std::error_code ignored;
                std::filesystem::remove(previous, ignored);
                return true;
            }
        }
        first = false;
    } while (std::chrono::steady_clock::now() < deadline && running());
    // A "?" in the message means that the last comparison gave no result or that none was made.
    ADD_FAILURE() << "the window did not settle on a new picture within " << timeout.count()
                  << " ms (last shot moved " << (moved ? std::to_string(*moved) : std::string("?"))
                  << ", changed " << (changed ? std::to_string(*changed) : std::string("?")) << ")";
    return false;
}

void WindowedApp::drag(double fromX, double fromY, double toX, double toY) {
    const auto [px, py] = toWindow(fromX, fromY);
    std::vector<std::string> args{"mousemove",        "--window",  window_, std::to_string(px),
                                  std::to_string(py), "mousedown", "1"};
    // The way is cut into steps so that the app sees motion with the button down, not one jump.
    // From x 100 to 500, step 2 is at t = 0.25 and x = 200; step 8 lands exactly on the target.
    constexpr int kSteps = 8;
    for (int step = 1; step <= kSteps; ++step) {
        const double t = static_cast<double>(step) / kSteps;
        const auto [x, y] = toWindow(fromX + (toX - fromX) * t, fromY + (toY - fromY) * t);
        for (std::string arg : {std::string("mousemove"), std::string("--window"), window_, std::to_string(x),
                                std::to_string(y)}) {
            args.push_back(std::move(arg));
        }
    }
    args.push_back("mouseup");
    args.push_back("1");
    // The whole gesture is one command chain, so the button stays down from the first point to the
    // last.
    xdotool(std::move(args));
}

// Has xwd dump the window to a file beside the target, then converts that to PNG. A failure is
// added to the test and also returned as false.
bool WindowedApp::screenshot(const std::filesystem::path& file) {
    const std::filesystem::path dump = file.string() + ".xwd";
    const ChildResult result =
        ChildProcess::run({.argv = {kXwd, "-silent", "-id", window_, "-out", dump.string()},
                           .env = withDisplay(display_.name())},
                          kToolRun);
    if (result.exitCode != 0) {
        ADD_FAILURE() << "xwd: " << result.err;
        return false;
    }
    std::ifstream in(dump, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::error_code ignored;
    // The dump is removed before the conversion, so it does not stay behind when the conversion
    // fails.
    std::filesystem::remove(dump, ignored);
    if (const std::optional<std::string> failed = xwdToPng(bytes, file)) {
        ADD_FAILURE() << "screenshot " << file << ": " << *failed;
        return false;
    }
    return true;
}

// Asks the app to end and hands back its exit status, which is 0 for an orderly end.
int WindowedApp::quit(std::chrono::milliseconds timeout) {
    return app_->terminate(timeout);
}

// Looks for `text` from offset `from` on; a caller that passes the log's earlier length ignores
// what was written before.
bool WindowedApp::waitForLog(const std::string& text, std::chrono::milliseconds timeout, std::size_t from) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (log().find(text, from) == std::string::npos) {
        // The log is read once more after the deadline or the app's exit, because the line may
        // have arrived between the look in the loop condition and this check.
        if (std::chrono::steady_clock::now() >= deadline || !running())
            return log().find(text, from) != std::string::npos;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

bool WindowedApp::waitForLogCount(const std::string& text, std::size_t count,
                                  std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (logCount(text) < count) {
        // The second count catches lines written just before the app exited.
        if (std::chrono::steady_clock::now() >= deadline || !running()) return logCount(text) >= count;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

// Counts occurrences that do not overlap, on one copy of the log. `text` must not be empty: the
// search would then step by 0 and never end.
std::size_t WindowedApp::logCount(const std::string& text) const {
    const std::string all = log();
    std::size_t count = 0;
    for (std::size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + text.size())) {
        ++count;
    }
    return count;
}

bool WindowedApp::running() {
    return !app_->waitFor(std::chrono::milliseconds(0)).has_value();
}

std::vector<nlohmann::json> eventsOf(const DevServer& server, const std::string& action) {
    std::vector<nlohmann::json> events;
    for (const nlohmann::json& record : server.logEvents()) {
        // Records without an event, or with one that is not an object, are passed over.
        const nlohmann::json& event = record.value("event", nlohmann::json::object());
        if (event.is_object() && event.value("action", "") == action) events.push_back(event);
    }
    return events;
}

// Returns what has arrived by the time `count` is reached, the deadline passes or the app exits.
// That may be fewer than `count`, so the caller checks the size. `app` may be null when no app's
// exit should cut the wait short.
std::vector<nlohmann::json> waitForEvents(const DevServer& server, const std::string& action,
                                          std::size_t count, std::chrono::milliseconds timeout,
                                          WindowedApp* app) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        std::vector<nlohmann::json> events = eventsOf(server, action);
        if (events.size() >= count || std::chrono::steady_clock::now() >= deadline ||
            (app != nullptr && !app->running())) {
            return events;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

int64_t ledgerBalance(DevServer& server, const std::string& playerId) {
    // A record without a balance throws at the lookup below instead of passing for a balance of 0.
    const nlohmann::json record = server.control("player?playerId=" + playerId);
    return record.at("balance").get<int64_t>();
}

// Gives the last number seen, also when the time ran out below `count`; the comparison is left to
// the caller.
int appliedReports(DevServer& server, const std::string& playerId, int count,
                   std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        // Spin reports only: the daily pick and the bonuses are payouts of their own.
        const int applied = server.control("player?playerId=" + playerId).value("appliedSpinReports", 0);
        if (applied >= count || std::chrono::steady_clock::now() >= deadline) return applied;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

void collectWelcomeBonus(WindowedApp& app, std::chrono::milliseconds timeout) {
    // A fatal assertion only returns from the function it is in, so each helper is wrapped to stop
    // this one too.
    ASSERT_NO_FATAL_FAILURE(closeWelcomeDialog(app, timeout));
    ASSERT_NO_FATAL_FAILURE(collectDailyPick(app, timeout));
    // The start then goes on to its splash step, which opens the daily offer when nothing else
    // (a start reward, the rating prompt, a promotion's splash, a game to load) comes first. The
    // step logs its choice in the same call, so the offer is closed only when it was chosen.
    ASSERT_TRUE(app.waitForLog("\"showSplash\"", timeout)) << "the start stopped after the pick:\n"
                                                           << app.log();
    // No offer within two seconds is a valid outcome here, not a failure.
    if (app.waitForLog("\"showDailyOffer\"", std::chrono::seconds(2))) {
        ASSERT_NO_FATAL_FAILURE(closeDailyOffer(app, timeout));
    }
}

void collectDailyPick(WindowedApp& app, std::chrono::milliseconds timeout) {
    ASSERT_TRUE(app.waitForLog("PickingGame: shown", timeout)) << "no daily pick:\n" << app.log();
    // Each button takes taps once it is drawn; a tap before that is tried again.
    const std::pair<const char*, std::array<double, 2>> taps[] = {
        {"picking game - auto pick", {kAutoPickX, kAutoPickY}},
        {"picking game - collect", {kPickCollectX, kPickCollectY}}};
    // The order is that of the game: the pick has to be made before there is anything to collect.
    // Each tap gets the full timeout for itself.
    for (const auto& [action, at] : taps) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (app.logCount(action) == 0) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << action << " took no tap:\n" << app.log();
            app.click(at[0], at[1]);
            // The result is not checked here; the loop condition looks at the log again and taps
            // once more if the line is still absent.
            app.waitForLog(action, std::chrono::seconds(2));
        }
    }
    ASSERT_TRUE(app.waitForLog("\"pickingGameComplete dispatched\"", timeout))
        << "the daily pick did not close:\n"
        << app.log();
}

void closeWelcomeDialog(WindowedApp& app, std::chrono::milliseconds timeout) {
    ASSERT_TRUE(app.waitForLog("WelcomeDialog: shown", timeout)) << "no welcome dialog:\n" << app.log();
    // The dialog's button takes taps once it is drawn; a tap before that is tried again.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The log line, not the click, ends the loop, so a tap that came too early costs at most
    // another round of two seconds.
    while (app.logCount("collect welcome bonus") == 0) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "COLLECT took no tap:\n" << app.log();
        app.click(kWelcomeCollectX, kWelcomeCollectY);
        app.waitForLog("collect welcome bonus", std::chrono::seconds(2));
    }
    ASSERT_TRUE(app.waitForLog("\"welcomeScreenShown dispatched\"", timeout))
        << "the welcome dialog did not close:\n"
        << app.log();
}

// `count` tells which opening of the offer is meant. The log keeps the lines of earlier ones, so
// for the second offer of a run it must be 2, or the first one's lines would satisfy both waits.
void closeDailyOffer(WindowedApp& app, std::chrono::milliseconds timeout, std::size_t count) {
    ASSERT_TRUE(app.waitForLogCount("DailyOfferDialog: shown", count, timeout)) << "no daily offer:\n"
                                                                                << app.log();
    const std::string closed = "close velloran::DailyOfferDialog";
    // The overlay takes taps once it is drawn; a tap before that is tried again.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (app.logCount(closed) < count) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the daily offer took no tap:\n"
                                                              << app.log();
        app.click(kOverlayX, kOverlayY);
        app.waitForLogCount(closed, count, std::chrono::seconds(2));
    }
}

// Compares the balance the app reported with its latest spin end against the server's ledger, once
// the expected number of reports is applied. Reading the ledger earlier could miss reports still
// under way.
void expectLedgerAgrees(DevServer& server, const std::vector<nlohmann::json>& ends, std::size_t reports,
                        int64_t startingBalance, std::chrono::milliseconds timeout) {
    // The reports leave one at a time; wait (bounded) until the server has applied all of them.
    const nlohmann::json lastEnd = latestEvent(ends);
    const std::string playerId = lastEnd.value("id", "");
    // With no events latestEvent() gives an empty object, so this stops the check before the
    // server is asked about a nameless player.
    ASSERT_FALSE(playerId.empty()) << lastEnd.dump();
    const int expected = static_cast<int>(reports);
    EXPECT_EQ(appliedReports(server, playerId, expected, timeout), expected);
    const int64_t ledger = ledgerBalance(server, playerId);
    EXPECT_NE(ledger, startingBalance) << "the spins moved the ledger";
    // The app's balance is a JSON number read as double; whole amounts up to 2^53 compare exactly.
    EXPECT_EQ(lastEnd["data"].value("balance", -1.0), static_cast<double>(ledger))
        << "the app's balance after the last spin and the server's ledger";
}

// Picks by the event's own time stamp, not its place in the list. A missing stamp counts as 0, and
// of equal stamps the first wins.
nlohmann::json latestEvent(const std::vector<nlohmann::json>& events) {
    if (events.empty()) return nlohmann::json::object();
    return *std::max_element(events.begin(), events.end(),
                             [](const nlohmann::json& a, const nlohmann::json& b) {
                                 return a.value("timeStamp", 0.0) < b.value("timeStamp", 0.0);
                             });
}

std::vector<nlohmann::json> inSendingOrder(std::vector<nlohmann::json> events) {
    // The sort is stable, so events with the same time stamp keep the order in which they came.
    std::stable_sort(events.begin(), events.end(), [](const nlohmann::json& a, const nlohmann::json& b) {
        return a.value("timeStamp", 0.0) < b.value("timeStamp", 0.0);
    });
    return events;
}

// The share, 0 to 1, of pixels inside `rect` that differ clearly between two pictures. `rect` is
// x, y, width and height in units of a 1024 wide screen. There is no result when a picture cannot
// be loaded, the sizes differ or the area is empty.
std::optional<double> changedShare(const std::filesystem::path& a, const std::filesystem::path& b,
                                   std::array<double, 4> rect) {
    const auto load = [](const std::filesystem::path& file) {
        SDL_Surface* loaded = IMG_Load(file.string().c_str());
        if (!loaded) return static_cast<SDL_Surface*>(nullptr);
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        return rgba;
    };
    SDL_Surface* first = load(a);
    SDL_Surface* second = load(b);
    std::optional<double> share;
    if (first && second && first->w == second->w && first->h == second->h) {
        // One scale, taken from the width, serves both axes. At 320 pixels it is 0.3125, so the
        // rect {512, 0, 256, 128} covers x 160 to 239 and y 0 to 39, 3200 pixels.
        const double scale = first->w / 1024.0;
        const int x0 = std::clamp(static_cast<int>(rect[0] * scale), 0, first->w);
        const int y0 = std::clamp(static_cast<int>(rect[1] * scale), 0, first->h);
        // With x0 as the lower bound the range cannot turn negative, and the upper bound keeps the
        // loops inside the picture.
        const int x1 = std::clamp(static_cast<int>((rect[0] + rect[2]) * scale), x0, first->w);
        const int y1 = std::clamp(static_cast<int>((rect[1] + rect[3]) * scale), y0, first->h);
        long changed = 0;
        long total = 0;
        for (int y = y0; y < y1; ++y) {
            const auto* p = static_cast<const uint8_t*>(first->pixels) + y * first->pitch;
            const auto* q = static_cast<const uint8_t*>(second->pixels) + y * second->pitch;
            for (int x = x0; x < x1; ++x) {
                int most = 0;
                for (int c = 0; c < 3; ++c) most = std::max(most, std::abs(p[x * 4 + c] - q[x * 4 + c]));
                // The strongest of the three colour differences decides. A difference of 32 or
                // less is taken as unchanged, which hides slight shading.
                changed += most > 32 ? 1 : 0;
                ++total;
            }
        }
        if (total > 0) share = static_cast<double>(changed) / static_cast<double>(total);
    }
    if (first) SDL_FreeSurface(first);
    if (second) SDL_FreeSurface(second);
    return share;
}

// Removing the file first means that a picture found there later was written by this run, not left
// by an earlier one. A file that is not there is no error.
std::filesystem::path freshArtefact(const std::string& name) {
    std::filesystem::create_directories(VELLORAN_E2E_ARTEFACTS);
    const std::filesystem::path file = std::filesystem::path(VELLORAN_E2E_ARTEFACTS) / name;
    std::filesystem::remove(file);
    return file;
}

// Stores a generated sample game in `dataDir` as a finished download leaves it: the definition
// file and every asset it lists in "dynamic_resources/games/<id>/", and the game's entry added to
// "games.json". Returns the stored version.
namespace {
namespace fs = std::filesystem;
}  // namespace

std::string storeSampleGame(const std::filesystem::path& dataDir, const std::string& game) {
    const fs::path versions = DevServer::generatedContentDir() / "games" / game;
    fs::path source;
    for (const auto& entry : fs::directory_iterator(versions)) {
        // If several versions hold a definition, the one listed last is taken, and directory order
        // is not sorted.
        if (fs::exists(entry.path() / "config.bin")) source = entry.path();
    }
    if (source.empty())
        throw std::runtime_error("no generated version of " + game + " in " + versions.string());
    const fs::path folder = dataDir / "dynamic_resources" / "games" / game;
    fs::create_directories(folder);
    // copy_file throws when the target exists, so a game can be stored only once in the same
    // `dataDir`.
    fs::copy_file(source / "config.bin", folder / "config.bin");
    // The plain copy beside the definition lists what the download fetches.
    const nlohmann::json definition = nlohmann::json::parse(std::ifstream(source / "config.json"));
    for (const char* list : {"graphicsAssets", "soundAssets"}) {
        for (const nlohmann::json& asset : definition.at(list)) {
            const fs::path url = asset.at("url").get<std::string>();
            // An asset's url may name subfolders, which copy_file does not create.
            fs::create_directories((folder / url).parent_path());
            fs::copy_file(source / url, folder / url);
        }
    }
    const std::string version = source.filename().string();
    // Games stored earlier stay in the record.
    nlohmann::json stored = nlohmann::json::object();
    if (fs::exists(dataDir / "games.json"))
        stored = nlohmann::json::parse(std::ifstream(dataDir / "games.json"));
    // The old record has been read in full by now; opening the file for writing below empties it.
    stored[game] = {{"type", "downloadable"}, {"version", version}};
    std::ofstream(dataDir / "games.json") << stored.dump();
    return version;
}

// The catalogue of the stand-in server with `game` moved to its head: the first playable game of
// the catalogue is the start game of a fresh guest.
void putFirstInTheCatalogue(DevServer& server, const std::string& game) {
    nlohmann::json games = server.control("gameConfig", nlohmann::json::object())["config"]["_games"];
    const auto entry = std::find_if(games.begin(), games.end(), [&](const nlohmann::json& g) {
        // A catalogue entry is either an object with a name or the bare name itself.
        return g.is_object() ? g.value("name", "") == game : g == game;
    });
    if (entry == games.end()) throw std::runtime_error(game + " is not in the catalogue: " + games.dump());
    // The entry is copied out before the erase, which makes the iterator invalid.
    nlohmann::json first = *entry;
    games.erase(entry);
    games.insert(games.begin(), first);
    // The whole reordered list is sent back, so the other games stay in the catalogue in their
    // former order.
    server.control("gameConfig", {{"_games", games}});
}

}  // namespace velloran::test
