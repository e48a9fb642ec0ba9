#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/ChildProcess.h"
#include "tests/support/DevServer.h"
#include "tests/support/TempDir.h"

// What the end-to-end tests need to run the built `velloran` executable as a player would: its
// settings pointed at the test's own stand-in server, its data inside the test's temporary home, a
// real window on a virtual X server of the test's own, real pointer input through xdotool, and a
// look at what reached the server (remote log events, the ledger).
namespace velloran::test {

// The development settings with every stand-in address moved to `server`, written into `home`.
std::string settingsFor(const DevServer& server, const TempDir& home);

// The app's environment: the test's own, with HOME and the XDG folders moved into `home` (so
// nothing of the user's is read) and no VELLORAN_CONFIG. `extraEnv` entries ("NAME=value")
// replace inherited ones of the same name; with `window`, SDL_VIDEODRIVER is dropped so SDL picks
// the X server named by DISPLAY.
std::vector<std::string> appEnvironment(const TempDir& home, const std::vector<std::string>& extraEnv = {},
                                        bool window = false);

// An Xvfb server on a display number it picks itself (-displayfd), so that tests running at the
// same time never share one. Stopped when the object goes.
class VirtualDisplay {
public:
    // Throws std::runtime_error when Xvfb does not start within a few seconds.
    VirtualDisplay(int width, int height);
    const std::string& name() const { return name_; }  // ":N"

private:
    std::unique_ptr<ChildProcess> server_;
    std::string name_;
};

struct WindowedAppDefinition {
    std::vector<std::string> args;  // the app's options besides --size (--config, --data-dir, ...)
    int width = 1024;               // the window's size in pixels
    int height = 768;
    std::vector<std::string> extraEnv{};
};

// The app in a real window on a VirtualDisplay of its own. Points are given in the 1024 x 768
// reference space of the screen layout and scaled to the window (exact at any 4:3 size).
//
//   WindowedApp app({.args = {"--config", settingsFor(server, home), ...}}, home);
//   app.click(512, 365);                                     // a tap on the reels
//   auto spins = waitForEvents(server, "postSpin", 1, 30s);
class WindowedApp {
public:
    // The first tool of the harness that is not installed, as a message for GTEST_SKIP; nothing
    // when all are there.
    static std::optional<std::string> missingTools();

    // Starts the display and the app and waits (bounded) until the app's window is mapped.
    // Throws std::runtime_error, with the app's output, when it does not come up.
    WindowedApp(WindowedAppDefinition definition, const TempDir& home);
    ~WindowedApp();

    // A left click (press and release) at a reference point.
    void click(double x, double y);
    // A left press at one reference point moved in a few steps to another, then released (a swipe).
    void drag(double fromX, double fromY, double toX, double toY);
    // A left press held at a reference point for `duration`, then released.
    void hold(double x, double y, std::chrono::milliseconds duration);
    // The window as it is now, written as PNG to `file`. False (with a test failure) when the
    // window cannot be read.
    bool screenshot(const std::filesystem::path& file);

    // Takes screenshots into `file` until the reference rectangle (x, y, width, height) of the
    // window has settled (two shots in a row alike) and, when `before` is given, differs from it
    // in at least a fifth of its pixels: the window shows what a milestone announced (what it
    // shows may trail the app's state by a few frames). False (with a test failure) when it does
    // not within `timeout`.
    bool settledScreenshot(const std::filesystem::path& file, std::array<double, 4> rect,
                           std::chrono::milliseconds timeout, const std::filesystem::path& before = {});

    // Asks the app to quit (SIGTERM, what closing the window does) and returns its exit status;
    // one still running after `timeout` is killed.
    int quit(std::chrono::milliseconds timeout = std::chrono::seconds(20));
    // True while the app runs.
    bool running();
    // Everything the app wrote to its standard error so far (its debug log).
    std::string log() const { return app_->err(); }
    // Waits until `text` stands in the app's log (from character `from` on); false when the time
    // ran out or the app ended.
    bool waitForLog(const std::string& text, std::chrono::milliseconds timeout, std::size_t from = 0);
    // Waits until `text` stands at least `count` times in the app's log; false as waitForLog.
    bool waitForLogCount(const std::string& text, std::size_t count, std::chrono::milliseconds timeout);
    // How often `text` stands in the app's log so far.
    std::size_t logCount(const std::string& text) const;

private:
    // Runs xdotool with `args` against the display (bounded); fails the test when it fails.
    void xdotool(std::vector<std::string> args);
    // The reference point in window pixels.
    std::pair<int, int> toWindow(double x, double y) const;

    WindowedAppDefinition definition_;
    VirtualDisplay display_;
    std::unique_ptr<ChildProcess> app_;
    std::string window_;  // the X window id, decimal
};

// The share (0 to 1) of the pixels of the reference rectangle (x, y, width, height; the 1024 x 768
// space) that clearly differ between two screenshots of the same size; nothing when either cannot
// be read or their sizes differ.
std::optional<double> changedShare(const std::filesystem::path& a, const std::filesystem::path& b,
                                   std::array<double, 4> rect);

// The remote log events of `action` that reached the server so far, in arrival order (the
// "event" part of each record: {"action", "id", "data", ...}).
std::vector<nlohmann::json> eventsOf(const DevServer& server, const std::string& action);
// Waits until at least `count` events of `action` have reached the server, or `timeout` ran out
// (or `app` ended); returns those there are, so the caller's check shows how far it came.
std::vector<nlohmann::json> waitForEvents(const DevServer& server, const std::string& action,
                                          std::size_t count, std::chrono::milliseconds timeout,
                                          WindowedApp* app = nullptr);
// The balance the server's ledger holds for the player.
int64_t ledgerBalance(DevServer& server, const std::string& playerId);
// Waits (bounded) until the server has applied `count` spin reports of the player (each report
// leaves on its own, after its spin's end); returns how many it has applied.
int appliedReports(DevServer& server, const std::string& playerId, int count,
                   std::chrono::milliseconds timeout);
// Checks that the server has applied all `reports` spin reports (bounded by `timeout`) and that the
// balance of the last of `ends` (the app's "postSpin" events) is the ledger's, moved from
// `startingBalance`. Failures are the caller's test's.
void expectLedgerAgrees(DevServer& server, const std::vector<nlohmann::json>& ends, std::size_t reports,
                        int64_t startingBalance, std::chrono::milliseconds timeout);

// The event sent last (remote events are requests of their own and may arrive out of order).
nlohmann::json latestEvent(const std::vector<nlohmann::json>& events);
// `events` in the order they were sent.
std::vector<nlohmann::json> inSendingOrder(std::vector<nlohmann::json> events);

// COLLECT of the welcome dialog a fresh guest's first start shows, on the 1024 x 768 screen.
inline constexpr double kWelcomeCollectX = 720;
inline constexpr double kWelcomeCollectY = 470;
// AUTOPICK and COLLECT of the daily diamond pick, on the 1024 x 768 screen.
inline constexpr double kAutoPickX = 345;
inline constexpr double kAutoPickY = 659;
inline constexpr double kPickCollectX = 665;
inline constexpr double kPickCollectY = 659;
// A fresh guest's first start covers the game with the welcome dialog: waits for it, taps COLLECT
// as a player would and waits until the dialog has closed (the boot signal welcomeScreenShown).
// Failures are the caller's test's.
void closeWelcomeDialog(WindowedApp& app, std::chrono::milliseconds timeout);
// The daily diamond pick that follows the welcome dialog: waits for it, taps AUTOPICK, then
// COLLECT, and waits until the start goes on (the boot signal pickingGameComplete).
void collectDailyPick(WindowedApp& app, std::chrono::milliseconds timeout);
// Both, as a fresh guest's first start shows them.
void collectWelcomeBonus(WindowedApp& app, std::chrono::milliseconds timeout);

// A returning player's start (the start event handled, the store ready) opens the daily offer over
// the game: waits for its `count`-th showing in this run, taps the dimmed surroundings as a player
// closing it would, and waits until it reports its close. Failures are the caller's test's.
inline constexpr double kOverlayX = 20;  // left of every dialog, on the dimmed surroundings
inline constexpr double kOverlayY = 384;
void closeDailyOffer(WindowedApp& app, std::chrono::milliseconds timeout, std::size_t count = 1);

// Where an end-to-end test keeps what a person may want to look at afterwards (screenshots); any
// file of that name from an earlier run is removed first, as it is no proof of this one.
std::filesystem::path freshArtefact(const std::string& name);

// Stores a generated sample game in `dataDir` as a finished download leaves it: the definition
// file and every asset it lists in "dynamic_resources/games/<id>/", and the game's entry added to
// "games.json". Returns the stored version.
std::string storeSampleGame(const std::filesystem::path& dataDir, const std::string& game);
// The catalogue of the stand-in server with `game` moved to its head: the first playable game of
// the catalogue is the start game of a fresh guest.
void putFirstInTheCatalogue(DevServer& server, const std::string& game);

}  // namespace velloran::test
