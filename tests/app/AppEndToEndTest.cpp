// Runs the built `velloran` executable headless, as a user or a script would, and checks what it
// leaves behind: its exit status, its messages and the screenshot.
#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "tests/app/AppHarness.h"
#include "tests/support/DevServer.h"
#include "tests/support/TempDir.h"

namespace {

struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
    // When the app's closing "N frames in T s" line arrived, and when the app had exited.
    std::optional<std::chrono::steady_clock::time_point> lastFrameLine;
    std::chrono::steady_clock::time_point exited;
};

// Runs the app with `args`, its settings and data kept inside `home` so nothing of the user's is read.
// `wrapper`, when given, is a program (absolute path first) that is started instead and given the app
// and its arguments, as xvfb-run is.
// `extraEnv` entries ("NAME=value") replace the inherited ones of the same name.
RunResult runApp(const std::vector<std::string>& args, const velloran::test::TempDir& home,
                 const std::vector<std::string>& wrapper = {},
                 const std::vector<std::string>& extraEnv = {}) {
    std::vector<std::string> env = velloran::test::appEnvironment(home, extraEnv, !wrapper.empty());

    std::vector<std::string> argvStore = wrapper;
    argvStore.push_back(VELLORAN_APP_EXE);
    argvStore.insert(argvStore.end(), args.begin(), args.end());
    const std::string program = argvStore.front();
    std::vector<char*> argv;
    for (auto& a : argvStore) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    int outPipe[2];
    int errPipe[2];
    EXPECT_EQ(pipe(outPipe), 0);
    EXPECT_EQ(pipe(errPipe), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, outPipe[0]);
    posix_spawn_file_actions_addclose(&actions, errPipe[0]);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(outPipe[1]);
    close(errPipe[1]);
    RunResult result;
    if (rc != 0) {
        ADD_FAILURE() << "cannot start " << program << ": " << std::strerror(rc);
        close(outPipe[0]);
        close(errPipe[0]);
        return result;
    }
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    std::string* sinks[2] = {&result.out, &result.err};
    int open = 2;
    while (open > 0) {
        if (::poll(fds, 2, -1) < 0) break;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            char buf[4096];
            const ssize_t n = read(fds[i].fd, buf, sizeof buf);
            if (n > 0) {
                sinks[i]->append(buf, static_cast<std::size_t>(n));
                if (!result.lastFrameLine && result.err.find(" frames in ") != std::string::npos) {
                    result.lastFrameLine = std::chrono::steady_clock::now();
                }
            } else {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    int status = 0;
    waitpid(pid, &status, 0);
    result.exited = std::chrono::steady_clock::now();
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

// The screenshot at `path` is `width` x `height` of the load screen: the start picture covers the
// stage's dark background to every corner, and the busy animation's gold shows in the top right.
void expectLoadScreen(const std::string& path, int width, int height) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->w, width);
    EXPECT_EQ(rgba->h, height);
    const auto at = [rgba](int x, int y) {
        const auto* p = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
        return std::vector<int>{p[0], p[1], p[2], p[3]};
    };
    for (auto [x, y] : {std::pair{0, 0}, std::pair{width - 1, 0}, std::pair{width / 2, height / 2},
                        std::pair{0, height - 1}, std::pair{width - 1, height - 1}}) {
        EXPECT_NE(at(x, y), (std::vector<int>{0x1A, 0x14, 0x26, 255})) << x << "," << y;
    }
    // The animation is 64 reference units square, 10 units from the top and right edges.
    const double uiScale = height / 768.0;
    int gold = 0;
    for (int y = 0; y < static_cast<int>(80 * uiScale); ++y) {
        for (int x = width - static_cast<int>(80 * uiScale); x < width; ++x) {
            const std::vector<int> p = at(x, y);
            if (p[0] > 180 && p[1] > 120 && p[2] < 140) ++gold;
        }
    }
    EXPECT_GT(gold, 0) << "no busy animation in the top right corner";
    SDL_FreeSurface(rgba);
}

// The run ends at the login: the load screen still covers the app then (the player record is asked
// for only after it, and a built-in start game is then built, the start completed and a fresh
// guest's welcome dialog opened, all within the record's arrival), and the busy animation, which
// plays from the frame after the load screen is put up, is on it, however fast the build.
// --quit-after only bounds the run.
constexpr const char* kLoadScreenMilestone = "loginComplete";

TEST(AppEndToEndTest, HeadlessRunWritesAScreenshotOfTheLoadScreen) {
    velloran::test::TempDir home;
    velloran::test::DevServer server;
    const std::string shot = home.str() + "/shot.png";
    const RunResult r = runApp({"--headless", "--quit-after", "60", "--quit-at", kLoadScreenMilestone,
                                "--size", "320x200", "--config", velloran::test::settingsFor(server, home),
                                "--data-dir", home.str() + "/appdata", "--screenshot", shot},
                               home);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The settings are named in the log without their secrets.
    EXPECT_NE(r.err.find("dev.json"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("0d0d0d0d-1111"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("NTY0NTRj"), std::string::npos) << r.err;

    expectLoadScreen(shot, 320, 200);
}

// The start road against the stand-in server: a guest logs in and the player record arrives, and
// --quit-at ends the run right there; the next start is the same guest.
TEST(AppEndToEndTest, AGuestReachesThePlayerRecordAndQuitAtEndsTheRunThere) {
    velloran::test::TempDir home;
    velloran::test::DevServer server;
    const std::vector<std::string> args = {"--headless",
                                           "--quit-after",
                                           "60",
                                           "--quit-at",
                                           "playerLoaded",
                                           "--config",
                                           velloran::test::settingsFor(server, home),
                                           "--data-dir",
                                           home.str() + "/appdata"};
    const RunResult first = runApp(args, home);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_NE(first.err.find("\"loginAsGuest()\""), std::string::npos) << first.err;
    EXPECT_NE(first.err.find("\"playerLoaded dispatched\""), std::string::npos) << first.err;
    EXPECT_EQ(first.err.find("sessionID\":\""), std::string::npos)
        << "the session number stays out of the log";
    const nlohmann::json firstQuery = server.control("playerCalls")["lastQuery"];
    ASSERT_EQ(firstQuery.value("extId", "").rfind("desktop_", 0), 0u) << firstQuery.dump();

    const RunResult second = runApp(args, home);
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(server.control("playerCalls")["lastQuery"]["extId"], firstQuery["extId"]) << "the same guest";
}

// A fresh start goes on to the shown start game (the first playable game of the catalogue, the
// built-in title), and --quit-at ends the run at the game loader's milestone.
TEST(AppEndToEndTest, TheStartGameIsShownAndQuitAtEndsTheRunAtTheLoadersMilestone) {
    velloran::test::TempDir home;
    velloran::test::DevServer server({.contentDir = velloran::test::DevServer::generatedContentDir()});
    const RunResult r = runApp({"--headless", "--quit-after", "60", "--quit-at", "minimalLoaderComplete",
                                "--config", settingsFor(server, home), "--data-dir", home.str() + "/appdata"},
                               home);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("\"loadTime osmultistep: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("\"minimalLoaderComplete dispatched\""), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("[6009|"), std::string::npos) << r.err;
}

// The desktop path: a real X window (on a virtual X server), not the offscreen driver.
// --spins presses SPIN at the shown start game and after each spin's end, and ends the run after
// the last spin's end.
TEST(AppEndToEndTest, SpinsPlaysThatManySpinsOfTheStartGameAndEndsTheRun) {
    velloran::test::TempDir home;
    velloran::test::DevServer server({.contentDir = velloran::test::DevServer::generatedContentDir()});
    const RunResult r = runApp({"--headless", "--quit-after", "120", "--spins", "3", "--config",
                                settingsFor(server, home), "--data-dir", home.str() + "/appdata"},
                               home);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_NE(r.err.find("velloran: 3 spins done"), std::string::npos) << r.err;
    const auto count = [&](const std::string& text) {
        std::size_t n = 0;
        for (std::size_t at = r.err.find(text); at != std::string::npos; at = r.err.find(text, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("\"spinCompletelyDone: "), 3u) << r.err;
}

TEST(AppEndToEndTest, WindowRunOnAnXServerWritesAScreenshotOfTheLoadScreen) {
    const std::string xvfbRun = "/usr/bin/xvfb-run";
    if (access(xvfbRun.c_str(), X_OK) != 0) GTEST_SKIP() << "xvfb-run is not installed";
    velloran::test::TempDir home;
    velloran::test::DevServer server;
    const std::string shot = home.str() + "/window.png";
    const RunResult r = runApp({"--quit-after", "60", "--quit-at", kLoadScreenMilestone, "--size", "320x200",
                                "--config", velloran::test::settingsFor(server, home), "--data-dir",
                                home.str() + "/appdata", "--screenshot", shot},
                               home, {xvfbRun, "-a", "-s", "-screen 0 640x480x24"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    expectLoadScreen(shot, 320, 200);
}

// The harness's window run: its own Xvfb, and a screenshot taken while the app runs (not at quit)
// shows the window's pixels as the app drew them.
TEST(AppEndToEndTest, AWindowOnAVirtualDisplayOfItsOwnCanBeReadWhileTheAppRuns) {
    if (const auto missing = velloran::test::WindowedApp::missingTools()) GTEST_SKIP() << *missing;
    velloran::test::TempDir home;
    velloran::test::DevServer server;
    velloran::test::WindowedApp app({.args = {"--config", velloran::test::settingsFor(server, home),
                                              "--data-dir", home.str() + "/appdata"},
                                     .width = 320,
                                     .height = 200},
                                    home);
    ASSERT_TRUE(
        app.waitForLog(std::string("\"") + kLoadScreenMilestone + " dispatched\"", std::chrono::seconds(60)))
        << app.log();
    const std::string shot = home.str() + "/running.png";
    ASSERT_TRUE(app.screenshot(shot));
    expectLoadScreen(shot, 320, 200);
    EXPECT_TRUE(app.running());
    EXPECT_EQ(app.quit(), 0) << app.log();
}

// What a headless run says of itself at the end: "velloran: N frames in T s".
struct FrameStats {
    int frames = 0;
    double seconds = 0;
};

std::optional<FrameStats> frameStats(const std::string& err) {
    const std::size_t at = err.find(" frames in ");
    if (at == std::string::npos) return std::nullopt;
    const std::size_t start = err.rfind(' ', at - 1) + 1;
    FrameStats stats;
    stats.frames = std::stoi(err.substr(start, at - start));
    stats.seconds = std::stod(err.substr(at + std::strlen(" frames in ")));
    return stats;
}

// Offscreen the loop paces itself to the display period (60 Hz) and, asked to quit, is gone soon
// after its last frame. Both are measured from outside on a few runs; the best run counts, so that
// a busy machine slowing one run down does not fail the test. Frames can never come faster than
// the period, so the upper bound holds on every run. The sanitizer's leak scan at exit is left
// out: it is not the app's shutdown. A release build exits some 45 ms after its last frame; this
// sanitized one takes about twice that, and the audio thread's old wait (some 70 ms) would put
// it well past the bound.
TEST(AppEndToEndTest, HeadlessRunKeepsTheDisplayPeriodAndExitsPromptly) {
    velloran::test::TempDir home;
    double bestRate = 0;
    double bestExitMs = 1e9;
    for (int run = 0; run < 3; ++run) {
        const RunResult r =
            runApp({"--headless", "--quit-after", "1", "--size", "64x64", "--config", VELLORAN_DEV_SETTINGS,
                    "--data-dir", home.str() + "/appdata"},
                   home, {}, {"ASAN_OPTIONS=detect_leaks=0:abort_on_error=0:intercept_tls_get_addr=0"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const std::optional<FrameStats> stats = frameStats(r.err);
        ASSERT_TRUE(stats && r.lastFrameLine) << r.err;
        ASSERT_GT(stats->seconds, 0.9) << r.err;
        // Frame starts span frames - 1 periods.
        const double rate = (stats->frames - 1) / stats->seconds;
        EXPECT_LE(rate, 61.0) << r.err;
        bestRate = std::max(bestRate, rate);
        const auto exitDelay = std::chrono::duration<double, std::milli>(r.exited - *r.lastFrameLine);
        bestExitMs = std::min(bestExitMs, exitDelay.count());
    }
    EXPECT_GE(bestRate, 59.0);
    EXPECT_LT(bestExitMs, 150.0);
}

TEST(AppEndToEndTest, BadArgumentsExitWithStatusTwoAndAHint) {
    velloran::test::TempDir home;
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--bogus"}, std::vector<std::string>{"--size", "0x10"},
          std::vector<std::string>{"--quit-after", "-1"}, std::vector<std::string>{"--quit-after", "1e16"},
          std::vector<std::string>{"--config"}}) {
        const RunResult r = runApp(args, home);
        EXPECT_EQ(r.exitCode, 2) << args[0];
        EXPECT_NE(r.err.find("velloran: "), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("--help"), std::string::npos) << r.err;
    }
}

TEST(AppEndToEndTest, MissingOrBrokenSettingsStopTheStart) {
    velloran::test::TempDir home;
    const RunResult missing =
        runApp({"--headless", "--quit-after", "0", "--config", home.str() + "/none.json"}, home);
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("does not exist"), std::string::npos) << missing.err;

    std::filesystem::create_directories(home.path() / "config" / "velloran");
    { std::ofstream(home.path() / "config" / "velloran" / "settings.json") << "{ not json"; }
    const RunResult broken = runApp({"--headless", "--quit-after", "0"}, home);
    EXPECT_EQ(broken.exitCode, 1);
    EXPECT_NE(broken.err.find("is not valid JSON"), std::string::npos) << broken.err;
}

TEST(AppEndToEndTest, HelpAndVersion) {
    velloran::test::TempDir home;
    const RunResult help = runApp({"--help"}, home);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--headless"), std::string::npos);
    const RunResult version = runApp({"--version"}, home);
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out.rfind("velloran ", 0), 0U) << version.out;
}

}  // namespace
