#pragma once

#include <memory>

namespace velloran {

class AssetBundleLoaders;
class GameData;

// What the boot graph calls on the main controller: the actions of the boot steps that belong to
// Main, its screen hub, its game loader and its version check, and the start of the economy
// controllers that Main owns. The main controller implements it and hands itself to Upstart.
class IMain {
public:
    virtual ~IMain() = default;

    // Puts up the load screen and takes the start picture off the native stage.
    virtual void createLoader() = 0;
    // Creates the attribution and deep-link tracker.
    virtual void initEventTracker() = 0;
    // The app-wide bundle loaders; set by the boot step that makes them.
    virtual void setBundleLoaders(std::shared_ptr<AssetBundleLoaders> loaders) = 0;
    virtual std::shared_ptr<AssetBundleLoaders> getBundleLoaders() const = 0;
    // The version check's upgrade dialog.
    virtual void showUpgradeDialog() = 0;
    // Builds the screen and the controllers; ends with UpstartSignals::initUIComplete.
    virtual void initUI() = 0;
    // Logs the player in (guest or social); ends with UpstartSignals::loginComplete.
    virtual void login() = 0;
    // Asks for the player record; ends with UpstartSignals::playerLoaded.
    virtual void loadPlayer() = 0;
    // The game loader's start; ends with UpstartSignals::minimalLoaderComplete.
    virtual void startGameLoader() = 0;
    // Ends the start (or the reload); dispatches UpstartSignals::done.
    virtual void initAll() = 0;
    // The screen hub's welcome dialog and daily offer.
    virtual void showWelcomeDialog() = 0;
    virtual void showDailyOffer() = 0;
    // The linked start game of the game loader that is not stored on the device, or null.
    virtual std::shared_ptr<GameData> notLoadedStartGame() const = 0;
    // The hourly and daily bonus controller: start with the player record, then its slow timers.
    virtual void startBonusController() = 0;
    // Makes sure the tournament engine exists.
    virtual void initTournamentsHandler() = 0;
    // Starts the tournament engine (stored results, unclaimed prizes).
    virtual void startTournaments() = 0;
    // Whether the balance is above the session's start balance; the bottom bar asks before it
    // prompts for a rating. The main controller answers it from its spin accounting; stand-ins
    // that do not account spins count no session as a winning one.
    virtual bool isWinningSession() const { return false; }
};

}  // namespace velloran
