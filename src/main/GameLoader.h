#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/anim/DelayedCall.h"
#include "platform/core/Connection.h"
#include "platform/core/LivenessGuard.h"
#include "platform/core/Signal.h"

namespace pf::anim {
class Tween;
}
namespace pf::display {
class DisplayObjectContainer;
class Quad;
class Sprite;
}  // namespace pf::display

namespace velloran {

class AssetBundleLoader;
class AssetBundleLoaders;
class GameConfig;
class GameData;
class IAsset;
class IRewardHandler;
class ISlotMachine;
class SoundManager;

// Owns the slot machine on screen. At start-up it chooses the start game, builds it, and announces
// UpstartSignals::minimalLoaderComplete once the screen hub ("UI"), the particle effects
// ("PARTICLES") and the start game have all reported ready, in whatever order they come. Afterwards
// it switches games: by a side swipe on the reel area (catalogue order, wrapping round) and by
// request (SlotSignals::switchGame). While a game is built a black overlay with the game's icon
// and the busy animation covers the screen: a swipe slides it in (0.1 s), builds the game 0.5 s
// later, and fades it out (1 s) once the game is ready.
//
// Built-in titles come from GameConfig::GAME_CLASSES; every other id is a downloaded game
// (DynamicGame). A built-in id whose title this build lacks is not playable and is skipped, like a
// game that is not stored. A catalogue with nothing playable is a fatal error (NO_PLAYABLE_GAME).
//
// One switch at a time: a switch request that comes while a switch is under way (the start game
// not yet ready, a slide, the wait before the build, a build) is kept, the latest replacing an
// earlier one, and runs when that switch ends. Swipes are ignored until the start game is shown
// and while a game is built (a swipe during a slide or the wait retargets it). So the game layer
// never holds two games and the start game is never replaced before the start completes.
//
// Made once by the main controller and kept for the whole run (a reload does not make it again).
// It creates and destroys the built games, owns the overlay's contents and its icon loader; the
// game layer, the overlay and the pay-table container belong to the main controller.
//
// A stored downloaded game whose files cannot be had or whose definition is refused (its
// DynamicGame reports loadFailed) stops counting as stored: it leaves the playable games, its
// folder and its "games.json" entry are removed (the selector offers its download again), the
// player sees the fatal game-loading alert (6001 to 6003, with RELOAD), and on the next turn the
// loader builds another playable game in its place, as the start game or as the game switched to
// (or reports NO_PLAYABLE_GAME when none is left). A reload afterwards starts from that game.
class GameLoader {
public:
    // The main controller's objects, in the order it hands them over.
    struct Definition {
        // The app-wide bundle loaders; only the game-icon slot is touched (released on
        // Signals::disposeGameIcons).
        std::shared_ptr<AssetBundleLoaders> bundleLoaders;
        // The lowest layer of the screen: holds the display object of the shown game.
        std::shared_ptr<pf::display::DisplayObjectContainer> gameLayer;
        // An empty container above the hub and the touch area, below the pay tables.
        std::shared_ptr<pf::display::DisplayObjectContainer> loadingOverlay;
        GameConfig* gameConfig = nullptr;
        // The main controller's start time in milliseconds, for the load-time lines.
        double startTime = 0;
        std::shared_ptr<pf::display::DisplayObjectContainer> payTableContainer;
        // A game named by a launch link or a push notification, preferred as the start game.
        std::optional<std::string> startGame;
        std::shared_ptr<IRewardHandler> rewardHandler;
        // Asked to announce the mute flags again when a switched game is shown; may be null.
        SoundManager* soundManager = nullptr;
        // Starts the download of a game that is not stored; unset: the request is logged and
        // dropped (no game download in this build).
        std::function<void(const std::shared_ptr<GameData>&)> preloadGame;
    };

    explicit GameLoader(Definition definition);
    ~GameLoader();
    GameLoader(const GameLoader&) = delete;
    GameLoader& operator=(const GameLoader&) = delete;

    // The boot step that loads the game, run at every playerLoaded: the first call chooses and
    // builds the start game; later ones (reloads) announce the current game again, rebuilding it
    // first when it was unloaded.
    void start();

    // The game sequence number every spin report carries: 1 at first, one more for every game
    // built after the start game, back to 1 on SlotSignals::resume.
    int32_t getGameSequenceId() const { return gameSequenceId_; }
    // The catalogue entry of a link-named start game that is not stored, or null.
    std::shared_ptr<GameData> notLoadedStartGame() const { return notLoadedStartGame_; }
    // The built game the player is on, or null while it is not built.
    std::shared_ptr<ISlotMachine> game() const;

    // Whether a switch to another game is under way (the overlay is up, a build is pending or
    // running). The touch area asks it right after a swipe to know whether taps come back at once.
    bool isSwitchPending() const;

    // For the touch area and tests.
    const std::optional<std::string>& currentGame() const { return currentGame_; }
    const std::optional<std::string>& loadedGame() const { return loadedGame_; }
    // Ids of the games built and not destroyed, in build order.
    std::vector<std::string> builtGameIds() const;
    const std::vector<std::string>& minimalComponents() const { return minimalComponents_; }
    const std::vector<std::string>& loadedComponents() const { return loadedComponents_; }
    // The playable games in catalogue order: the swipe order.
    std::vector<std::string> playableGames() const;
    const std::shared_ptr<pf::display::Sprite>& iconContainer() const { return iconContainer_; }

private:
    struct BuiltGame {
        std::string id;
        std::shared_ptr<ISlotMachine> game;
    };

    void firstStart();
    // Chooses the start game, builds it and gives it to the barrier.
    void buildStartGame();
    void restart();
    // A stored game whose files or definition cannot be had: see the class comment.
    void onGameLoadFailed(const std::string& id, bool alertShown);
    void forgetStoredGame(const std::string& id);
    void recoverFromFailedGame(const std::string& id);
    // Destroys the built games whose load failed.
    void dropFailedGames();
    std::optional<std::string> chooseStartGame();
    bool isPlayable(const std::string& id) const;
    std::shared_ptr<ISlotMachine> buildGame(const std::string& id);
    BuiltGame* findBuilt(const std::string& id);
    bool inGameLayer(const ISlotMachine& game) const;

    void onComponentLoaded(const std::string& name);
    void onGameLoaded(const std::string& id);
    void recordComponent(const std::string& name);
    void gameReady(const std::string& id);

    void swipe(int32_t step, double overlayStartX, const char* eventName);
    void onSwitchGame(const std::string& id);
    void switchGame(const std::string& id);
    void addNewGame(const std::optional<std::string>& oldId, const std::string& newId);
    void removeGame(const std::optional<std::string>& id);
    void addGame(const std::string& id);
    void switchEnded();
    void addLoadImage(const std::string& id);
    void iconLoaded();
    void hideOverlay();
    void clearIcons();
    void fadeOverlayOut();
    void unloadCurrentGame();
    void loadCurrentGame();
    void disposeGameIcons();
    void noPlayableGame();
    void logLoadTime(const std::string& name) const;
    void sendSwitchEvent(const char* eventName, const std::string& from, const std::string& to) const;

    Definition def_;
    int32_t gameSequenceId_ = 1;
    std::vector<std::string> minimalComponents_;
    std::vector<std::string> loadedComponents_;
    bool started_ = false;
    // From the first start until the start game has reported: gameLoaded feeds the barrier.
    bool startPhase_ = false;
    bool barrierComplete_ = false;
    std::optional<std::string> startId_;
    std::optional<std::string> currentGame_;
    std::optional<std::string> loadedGame_;
    std::vector<BuiltGame> builtGames_;
    std::shared_ptr<GameData> notLoadedStartGame_;

    // A build handed to addGame whose game has not reported ready yet.
    bool building_ = false;
    // Inside addGame: a ready report from inside the game's init waits for addGame to end.
    bool addingGame_ = false;
    // The latest switch request that came while a switch was under way.
    std::optional<std::string> queuedSwitch_;

    std::shared_ptr<pf::display::Quad> blackRectangle_;
    std::shared_ptr<pf::display::Sprite> iconContainer_;
    std::string iconGameId_;
    // Declared before the loader that points at it, so that it outlives the loader.
    pf::core::Signal<> iconLoadedSignal_;
    std::shared_ptr<AssetBundleLoader> iconLoader_;
    std::shared_ptr<IAsset> icon_;
    std::shared_ptr<pf::anim::Tween> slideTween_;
    std::shared_ptr<pf::anim::Tween> overlayFade_;
    pf::anim::DelayedCall delayedLoad_;

    pf::core::Connection gameLoadedConnection_;
    pf::core::Connection reloadConnection_;
    pf::core::ConnectionSet readyConnections_;  // reports waiting for the foreground
    pf::core::ConnectionSet connections_;
    pf::core::LivenessGuard guard_;
};

}  // namespace velloran
