/*
 * Brings slot games onto the game layer and covers a change of game with a loading overlay. A
 * first phase picks and builds a start game, then waits at a barrier until it and the minimal
 * components have reported. After that, swipes and direct requests remove the old game, build the
 * new one and show it when its gameLoaded report arrives. currentGame_ is the target and moves at
 * once on a swipe, while loadedGame_ follows when the build starts. A game may report from inside
 * its own init, so the state its report reads must be set before that call.
 */
#include "main/GameLoader.h"

#include <algorithm>
#include <utility>

#include "asset/AssetBundle.h"
#include "asset/AssetBundleLoader.h"
#include "asset/AssetBundleLoaders.h"
#include "asset/GameIconAssets.h"
#include "asset/IAsset.h"
#include "asset/StringFileAssetDataMap.h"
#include "common/BetLevelConfig.h"
#include "common/ClientConfig.h"
#include "common/Components.h"
#include "common/DebugConsole.h"
#include "common/FrameClockUtil.h"
#include "common/GameConfig.h"
#include "common/GameData.h"
#include "common/GameFolders.h"
#include "common/IFileUtil.h"
#include "common/InstanceManager.h"
#include "common/Signals.h"
#include "common/SizeConfig.h"
#include "common/SlotSignals.h"
#include "common/UpstartSignal.h"
#include "common/sound/SoundManager.h"
#include "components/loadscreen/LoaderAssets.h"
#include "error/ErrorHandler.h"
#include "error/ErrorIds.h"
#include "games/common/ISlotMachine.h"
#include "games/common/SlotMachine.h"
#include "games/dynamicgame/DynamicGame.h"
#include "games/dynamicgame/GameFileLoadUtil.h"
#include "main/StoredGames.h"
#include "platform/anim/FrameClock.h"
#include "platform/core/Clock.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/runtime/Runtime.h"
#include "player/Player.h"

namespace velloran {

namespace {

// Together these time a swipe: 0.1 s of slide, then 0.5 s in which another swipe can still change
// the target, so a build starts about 0.6 s after the last swipe. The fade takes one second once
// the new game is ready.
constexpr double kSlideSeconds = 0.1;
constexpr double kBuildDelaySeconds = 0.5;
constexpr double kFadeSeconds = 1;
// A swipe during a running slide finishes this much of it before it is dropped.
constexpr double kSlideAdvanceSeconds = 0.05;
constexpr double kBusyAnimationOffset = 10;

bool contains(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// Null entries are skipped and the first match wins; null is returned when the id is not in the
// list.
std::shared_ptr<GameData> entryOf(const std::vector<std::shared_ptr<GameData>>& list, const std::string& id) {
    for (const auto& game : list) {
        if (game && game->name() == id) {
            return game;
        }
    }
    return nullptr;
}

}  // namespace

GameLoader::GameLoader(Definition definition) : def_(std::move(definition)) {
    def_.gameConfig->startGame = def_.startGame;
    // buildStartGame adds the start game's id to these two, and the barrier in recordComponent
    // opens when the whole list has reported.
    minimalComponents_ = {Components::UI, Components::PARTICLES};

    blackRectangle_ = pf::display::Quad::create(SizeConfig::STAGE_WIDTH, SizeConfig::STAGE_HEIGHT, 0x000000);
    blackRectangle_->setName("loadingOverlayBackground");
    iconContainer_ = pf::display::Sprite::create();
    iconContainer_->setName("loadingOverlayIcon");
    def_.loadingOverlay->addChild(blackRectangle_);
    def_.loadingOverlay->addChild(iconContainer_);
    def_.loadingOverlay->setVisible(false);

    connections_ +=
        SlotSignals::componentLoaded.add([this](const std::string& name) { onComponentLoaded(name); });
    // nextGame steps back through the stored order (-1) with the overlay entering from the left;
    // previousGame steps forward (+1) with the overlay entering from the right.
    connections_ += SlotSignals::nextGame.add([this] { swipe(-1, -SizeConfig::STAGE_WIDTH, "nextGame"); });
    connections_ +=
        SlotSignals::previousGame.add([this] { swipe(1, SizeConfig::STAGE_WIDTH, "previousGame"); });
    connections_ += SlotSignals::switchGame.add([this](const std::string& id) { onSwitchGame(id); });
    connections_ += SlotSignals::preloadGame.add([this](const std::shared_ptr<GameData>& game) {
        if (!game) return;
        if (def_.preloadGame) {
            def_.preloadGame(game);
        } else {
            DebugConsole::getInstance().warn("preloadGame: no game download in this build for " +
                                             game->name());
        }
    });
    connections_ += SlotSignals::preloadGameComplete.add([this](const std::shared_ptr<GameData>& game) {
        if (!game) return;
        std::vector<std::shared_ptr<GameData>>& stored = def_.gameConfig->loadedGames;
        // Compares pointers, not names, so the same entry announced twice is kept once. Two
        // entries that share a name can both stand in the list; playableGames drops the repeat.
        if (std::find(stored.begin(), stored.end(), game) == stored.end()) {
            stored.push_back(game);
        }
    });
    connections_ += SlotSignals::unloadCurrentGame.add([this] { unloadCurrentGame(); });
    connections_ += SlotSignals::loadCurrentGame.add([this] { loadCurrentGame(); });
    connections_ += SlotSignals::resume.add([this] { gameSequenceId_ = 1; });
    connections_ += Signals::disposeGameIcons.add([this] { disposeGameIcons(); });
}

GameLoader::~GameLoader() {
    // Revoked first, so that tween completions and scheduled recoveries can no longer call into
    // this object while the rest is taken down. The built games come last and need an explicit
    // destroy, since other owners may still hold them.
    guard_.revoke();
    connections_.disconnectAll();
    readyConnections_.disconnectAll();
    gameLoadedConnection_.disconnect();
    reloadConnection_.disconnect();
    pf::anim::FrameClock& clock = pf::anim::FrameClock::main();
    if (slideTween_) clock.remove(slideTween_);
    if (overlayFade_) clock.remove(overlayFade_);
    clearIcons();
    if (iconLoader_) iconLoader_->destroy();
    for (BuiltGame& built : builtGames_) {
        built.game->destroy();
    }
}

// --- queries ---------------------------------------------------------------------------------

std::shared_ptr<ISlotMachine> GameLoader::game() const {
    if (!currentGame_) return nullptr;
    for (const BuiltGame& built : builtGames_) {
        if (built.id == *currentGame_) return built.game;
    }
    return nullptr;
}

// A switch passes through the slide, the half-second wait and the build, and the start counts as
// one until the barrier opens. While one of these holds, onSwitchGame queues a request instead of
// acting on it.
bool GameLoader::isSwitchPending() const {
    const bool sliding = slideTween_ && pf::anim::FrameClock::main().contains(slideTween_);
    return sliding || delayedLoad_.pending() || building_ || (started_ && !barrierComplete_);
}

std::vector<std::string> GameLoader::builtGameIds() const {
    std::vector<std::string> ids;
    for (const BuiltGame& built : builtGames_) ids.push_back(built.id);
    return ids;
}

bool GameLoader::isPlayable(const std::string& id) const {
    const std::shared_ptr<GameData> entry = entryOf(def_.gameConfig->loadedGames, id);
    if (!entry) return false;
    // A built-in id plays only when this build has its title.
    return entry->type() != GameData::PRELOADED || GameConfig::GAME_CLASSES().containsKey(id);
}

// Keeps the order of loadedGames, which is the order swipes walk through, and lists a repeated
// name once so that a swipe does not land on the same game twice.
std::vector<std::string> GameLoader::playableGames() const {
    std::vector<std::string> ids;
    for (const auto& game : def_.gameConfig->loadedGames) {
        if (game && isPlayable(game->name()) && !contains(ids, game->name())) ids.push_back(game->name());
    }
    return ids;
}

// The pointer leads into builtGames_, so adding or erasing an entry makes it invalid; copy the
// game out before doing either.
GameLoader::BuiltGame* GameLoader::findBuilt(const std::string& id) {
    for (BuiltGame& built : builtGames_) {
        if (built.id == id) return &built;
    }
    return nullptr;
}

// Being built is not the same as being shown: a game enters builtGames_ before init but joins the
// layer later, so the parent is what tells whether it is on screen.
bool GameLoader::inGameLayer(const ISlotMachine& game) const {
    const std::shared_ptr<pf::display::DisplayObject> object =
        const_cast<ISlotMachine&>(game).getDisplayObject();
    return object && object->parent() == def_.gameLayer.get();
}

// --- start -----------------------------------------------------------------------------------

void GameLoader::start() {
    // The first call sets up the start game; a later one is treated as a reload and keeps whatever
    // is still usable.
    if (!started_) {
        firstStart();
    } else {
        restart();
    }
}

void GameLoader::firstStart() {
    started_ = true;
    // Connected before the start game is built, because that game may report from inside init.
    gameLoadedConnection_ = SlotSignals::gameLoaded.add([this](const std::string& id) { onGameLoaded(id); });

    const std::optional<std::string> linked = def_.gameConfig->startGame;
    // Has to be noted here, as buildStartGame overwrites startGame with the game it really picks
    // and the linked id would be lost.
    if (linked && !entryOf(def_.gameConfig->loadedGames, *linked)) {
        notLoadedStartGame_ = def_.gameConfig->getGameData(*linked);
    }
    buildStartGame();
}

void GameLoader::buildStartGame() {
    startPhase_ = true;
    const std::optional<std::string> startId = chooseStartGame();
    if (!startId) {
        noPlayableGame();
        return;
    }
    startId_ = startId;
    def_.gameConfig->startGame = startId;
    // The ids and the barrier entry are set before the build and init, since recordComponent
    // compares an incoming report with startId_.
    currentGame_ = startId;
    loadedGame_ = startId;
    minimalComponents_.push_back(*startId);

    std::shared_ptr<ISlotMachine> game = buildGame(*startId);
    // Listed before init, so that a report from inside init finds the game through findBuilt and
    // the barrier can show it.
    builtGames_.push_back({*startId, game});
    game->init(def_.payTableContainer, def_.rewardHandler);
    // A game that answered inside init may already have been shown by the barrier.
    if (std::shared_ptr<pf::display::DisplayObject> object = game->getDisplayObject();
        object && object->parent() != def_.gameLayer.get()) {
        def_.gameLayer->addChild(object);
    }
}

// The linked game comes first, then the player's last game, then the first playable one in stored
// order. With A and B stored, a link to C that is not stored and a last game B, the answer is B.
// It is empty when nothing can be played.
std::optional<std::string> GameLoader::chooseStartGame() {
    const std::optional<std::string>& linked = def_.gameConfig->startGame;
    if (linked && isPlayable(*linked)) return linked;
    if (ClientConfig::player && ClientConfig::player->lastGamePlayed &&
        isPlayable(*ClientConfig::player->lastGamePlayed)) {
        return ClientConfig::player->lastGamePlayed;
    }
    const std::vector<std::string> playable = playableGames();
    if (playable.empty()) return std::nullopt;
    return playable.front();
}

void GameLoader::noPlayableGame() {
    DebugConsole::getInstance().error("GameLoader: no game of the catalogue can be shown");
    std::shared_ptr<IErrorHandler> handler = InstanceManager::errorHandler();
    if (!handler) handler = ErrorHandler::getInstance();
    handler->handleError(true, false, ErrorIds::NO_PLAYABLE_GAME, "GameLoader", -1, -1, "",
                         "no stored game and no built-in title in the catalogue", nullptr);
}

void GameLoader::restart() {
    // Failed games go first, so that the findBuilt below cannot return one of them as a game ready
    // for reuse.
    dropFailedGames();
    if (!barrierComplete_ && startId_ && !isPlayable(*startId_)) {
        // The start game could not be loaded and nothing replaced it yet.
        recoverFromFailedGame(*startId_);
        return;
    }
    // The game on screen may have been forgotten since it was shown. A replacement is then chosen
    // and announced before the current id is read again below.
    if (const std::string shown = def_.gameConfig->getCurrentGame();
        barrierComplete_ && !shown.empty() && !isPlayable(shown)) {
        const std::optional<std::string> next = chooseStartGame();
        if (!next) {
            noPlayableGame();
            return;
        }
        currentGame_ = next;
        loadedGame_ = next;
        SlotSignals::updateCurrentGame.dispatch(*next);
    }
    const std::string current = def_.gameConfig->getCurrentGame();
    if (current.empty() || !barrierComplete_) {
        // The first game has not been shown yet: its own report ends the start as before.
        DebugConsole::getInstance().debug("GameLoader: reload before the first game was shown");
        return;
    }
    // The current game is still built, so nothing is loaded again: completion and its
    // configuration are announced at once.
    if (BuiltGame* built = findBuilt(current)) {
        UpstartSignals::minimalLoaderComplete.dispatch();
        SlotSignals::slotMachineConfigLoaded.dispatch(built->game->getConfig());
        return;
    }
    // Drops the listener of an earlier reload that is still unanswered, so that one loaded game
    // does not announce completion twice.
    reloadConnection_.disconnect();
    reloadConnection_ = SlotSignals::gameLoaded.addOnce([this](const std::string& id) {
        UpstartSignals::minimalLoaderComplete.dispatch();
        if (BuiltGame* built = findBuilt(id)) {
            SlotSignals::slotMachineConfigLoaded.dispatch(built->game->getConfig());
        }
    });
    addGame(current);
}

// An id with a registered class is made by its factory; another id becomes a DynamicGame fed from
// its stored files. The result may already have failed to load. Callers still list and initialise
// it, and dropFailedGames takes it out on the recovery turn.
std::shared_ptr<ISlotMachine> GameLoader::buildGame(const std::string& id) {
    if (GameConfig::GAME_CLASSES().containsKey(id)) {
        return GameConfig::GAME_CLASSES().get(id)();
    }
    auto files = std::make_shared<GameFileLoadUtil>();
    // The file loader shows its own alert for a file it cannot have; a refusal has none yet.
    auto alertShown = std::make_shared<bool>(false);
    // Connected before the game is constructed, because the constructor may already load files and
    // fail. The flag is shared so that both handlers can still use it after this method has
    // returned.
    connections_ += files->failed.add([alertShown](int) { *alertShown = true; });
    auto game = std::make_shared<DynamicGame>(DynamicGame::Setup{
        .gameData = entryOf(def_.gameConfig->loadedGames, id),
        .gameLoadUtil = files,
        .configFileName = def_.gameConfig->configFileName(),
        .useEncryption = def_.gameConfig->useEncryption,
        .configKey = def_.gameConfig->configKey,
        .engines = {},
    });
    // A game of stored files may have failed inside its constructor already.
    connections_ += game->loadFailed.add([this, id, alertShown] { onGameLoadFailed(id, *alertShown); });
    if (game->hasLoadFailed()) {
        onGameLoadFailed(id, *alertShown);
    }
    return game;
}

// --- a stored game that cannot be loaded -----------------------------------------------------

void GameLoader::onGameLoadFailed(const std::string& id, bool alertShown) {
    DebugConsole::getInstance().error("GameLoader: " + id + " cannot be loaded; its stored copy is dropped");
    // Forgetting comes before the recovery, so that chooseStartGame cannot pick the failed id
    // again.
    forgetStoredGame(id);
    if (!alertShown) {
        std::shared_ptr<IErrorHandler> handler = InstanceManager::errorHandler();
        if (!handler) handler = ErrorHandler::getInstance();
        handler->handleError(true, false, ErrorIds::GAME_INIT_LOAD_CONFIG, "gameDefinition", -1, -1, "",
                             "game " + id + ": the stored definition cannot be played", nullptr);
    }
    // The caller may be inside the build of that game: the replacement comes on the next turn.
    pf::core::Clock::runtime().schedule(0, guard_.whileAlive([this, id] { recoverFromFailedGame(id); }));
}

// Undoes the stored state in memory, in the game's folder and in the stored games record. The
// version is cleared on the list entries and on the one getGameData returns, as these may be
// different objects. A failed removal is logged and the remaining steps still run.
void GameLoader::forgetStoredGame(const std::string& id) {
    std::vector<std::shared_ptr<GameData>>& stored = def_.gameConfig->loadedGames;
    for (const std::shared_ptr<GameData>& entry : stored) {
        if (entry && entry->name() == id) entry->setLoadedVersion(std::nullopt);
    }
    std::erase_if(stored,
                  [&id](const std::shared_ptr<GameData>& entry) { return entry && entry->name() == id; });
    if (std::shared_ptr<GameData> entry = def_.gameConfig->getGameData(id))
        entry->setLoadedVersion(std::nullopt);

    const std::shared_ptr<IFileUtil> files = InstanceManager::fileUtil();
    if (!files) return;
    if (pf::core::Result<std::string> folder = GameFolders::gameFolder(id); folder) {
        if (pf::core::Status removed = files->removeLoadedFolder(folder.value()); !removed) {
            DebugConsole::getInstance().warn("GameLoader: " + folder.value() +
                                             " not removed: " + removed.error());
        }
    }
    if (pf::core::Status forgotten = StoredGames::forget(*files, id); !forgotten) {
        DebugConsole::getInstance().warn("GameLoader: " + id + " stays in " + StoredGames::FILE_NAME + ": " +
                                         forgotten.error());
    }
}

// Three cases: the start game failed before it reported, so another start game is built; the
// failed game is not the one being switched to, so it is just dropped; or it is, and a switch to
// another playable game follows.
void GameLoader::recoverFromFailedGame(const std::string& id) {
    if (startPhase_ && !barrierComplete_ && startId_ && *startId_ == id) {
        dropFailedGames();
        // Without this the barrier would go on waiting for a game that will not report.
        std::erase(minimalComponents_, id);
        // restart passes *startId_ itself as id, so id must not be read after this reset.
        startId_.reset();
        currentGame_.reset();
        loadedGame_.reset();
        buildStartGame();
        return;
    }
    if (!barrierComplete_ || !loadedGame_ || *loadedGame_ != id) {
        dropFailedGames();
        return;  // not the game being switched to: nothing waits for it
    }
    dropFailedGames();
    // The failed game sends no ready report to clear this, and while it stays set swipes are
    // ignored and switches are queued.
    building_ = false;
    const std::optional<std::string> next = chooseStartGame();
    if (!next) {
        noPlayableGame();
        return;
    }
    switchGame(*next);
}

// Titles that are not a DynamicGame are kept. Failed games are moved to a separate list and
// destroyed after the erase, so code reached from destroy() sees builtGames_ already consistent.
void GameLoader::dropFailedGames() {
    std::vector<std::shared_ptr<ISlotMachine>> failed;
    std::erase_if(builtGames_, [&failed](const BuiltGame& built) {
        const auto dynamic = std::dynamic_pointer_cast<DynamicGame>(built.game);
        if (!dynamic || !dynamic->hasLoadFailed()) return false;
        failed.push_back(built.game);
        return true;
    });
    for (const std::shared_ptr<ISlotMachine>& game : failed) {
        game->destroy();
    }
}

// --- the barrier and ready reports ----------------------------------------------------------

void GameLoader::onComponentLoaded(const std::string& name) {
    recordComponent(name);
}

void GameLoader::onGameLoaded(const std::string& id) {
    // The start game's report counts towards the barrier, while a later game's report shows that
    // game directly.
    if (startPhase_) {
        recordComponent(id);
    } else {
        gameReady(id);
    }
}

// Names are kept even when they arrive before a start game is chosen, so early components still
// count. With UI and the start game reported, nothing is shown yet; the report of PARTICLES then
// completes the list and opens the barrier.
void GameLoader::recordComponent(const std::string& name) {
    logLoadTime(name);
    if (contains(loadedComponents_, name)) return;
    loadedComponents_.push_back(name);
    // The start game's own report ends the start phase and publishes its configuration, even if
    // the barrier still waits for other components. Further gameLoaded reports then go to
    // gameReady.
    if (startId_ && name == *startId_ && startPhase_) {
        startPhase_ = false;
        if (BuiltGame* built = findBuilt(*startId_)) {
            SlotSignals::slotMachineConfigLoaded.dispatch(built->game->getConfig());
        }
    }
    if (barrierComplete_ || !startId_) return;
    for (const std::string& needed : minimalComponents_) {
        if (!contains(loadedComponents_, needed)) return;
    }
    // Set before the signals below, so that a report raised by one of their handlers returns early
    // above instead of opening the barrier a second time.
    barrierComplete_ = true;
    BuiltGame* built = findBuilt(*startId_);
    SlotSignals::updateCurrentGame.dispatch(*startId_);
    if (built) {
        built->game->show();
        if (std::shared_ptr<pf::display::DisplayObject> object = built->game->getDisplayObject();
            object && object->parent() != def_.gameLayer.get()) {
            def_.gameLayer->addChild(object);
        }
    }
    UpstartSignals::minimalLoaderComplete.dispatch();
    switchEnded();
}

void GameLoader::gameReady(const std::string& id) {
    // A game that finished loading in the background is shown when the app returns.
    readyConnections_ += pf::runtime::Runtime::instance().runWhenActive([this, id] {
        // Looked up when the callback runs, not when the report came in, because the game may have
        // been removed while the app was inactive.
        BuiltGame* built = findBuilt(id);
        if (!built) return;
        // Holds its own reference, so the object stays alive if a handler of the signals below
        // takes the game out of builtGames_.
        const std::shared_ptr<ISlotMachine> game = built->game;
        logLoadTime(id);
        if (def_.soundManager) def_.soundManager->dispatchIfMuted();
        SlotSignals::slotMachineConfigLoaded.dispatch(game->getConfig());
        game->show();
        if (std::shared_ptr<pf::display::DisplayObject> object = game->getDisplayObject();
            object && object->parent() != def_.gameLayer.get()) {
            def_.gameLayer->addChild(object);
        }
        // Ends the pause that addGame set before the build.
        SlotSignals::unpause.dispatch();
        LoaderAssets::stopAndRemove();
        fadeOverlayOut();
        // A late report from a game that is no longer the one being loaded must not mark the newer
        // build as finished.
        if (loadedGame_ && *loadedGame_ == id) building_ = false;
        SlotSignals::resetSem.dispatch();
        SlotSignals::enableGameButtons.dispatch();
        switchEnded();
    });
}

// --- switching -------------------------------------------------------------------------------

void GameLoader::swipe(int32_t step, double overlayStartX, const char* eventName) {
    if (!barrierComplete_ || building_) {
        // Nothing is on screen to swipe from yet, or a game is being built.
        DebugConsole::getInstance().debug(std::string(eventName) + " ignored: a game is loading");
        return;
    }
    const std::vector<std::string> order = playableGames();
    if (order.empty()) return;
    const std::string from = def_.gameConfig->getCurrentGame();
    // An index of -1 means the current game is not in the list: +1 then gives 0, while -1 gives
    // -2, which wraps to the last game. With three games, stepping +1 from index 2 gives 3 and
    // wraps to 0.
    int32_t index = -1;
    if (currentGame_) {
        const auto found = std::find(order.begin(), order.end(), *currentGame_);
        if (found != order.end()) index = static_cast<int32_t>(found - order.begin());
    }
    index += step;
    const auto count = static_cast<int32_t>(order.size());
    if (index >= count) index = 0;
    if (index < 0) index = count - 1;

    pf::anim::FrameClock& clock = pf::anim::FrameClock::main();
    // The cancel must follow the advance: pushing a slide of 0.1 s on by 0.05 s can finish it, and
    // its completion would then start a delayed build for the old target.
    if (slideTween_ && clock.contains(slideTween_)) {
        clock.advance(slideTween_, kSlideAdvanceSeconds);
        clock.remove(slideTween_);
    }
    slideTween_.reset();
    delayedLoad_.cancel();

    const std::string target = order[static_cast<std::size_t>(index)];
    // The player swiped back to the game that is still loaded, so nothing is built and the overlay
    // goes away. From A over B back to A within the wait, B is never built.
    if (loadedGame_ && target == *loadedGame_) {
        BuiltGame* built = findBuilt(target);
        if (built && inGameLayer(*built->game)) {
            hideOverlay();
        }
        currentGame_ = target;
        sendSwitchEvent(eventName, from, target);
        return;
    }
    currentGame_ = target;
    addLoadImage(target);
    def_.loadingOverlay->setX(overlayStartX);
    slideTween_ = FrameClockUtil::tween(
        def_.loadingOverlay, kSlideSeconds,
        {{"x", 0}, {"transition", "linear"}, {"onComplete", guard_.whileAlive([this] {
                                                  // At this point loadedGame_ still names the game to
                                                  // remove and currentGame_ the target. Both are
                                                  // copied for the delayed call, which a further swipe
                                                  // cancels.
                                                  const std::optional<std::string> oldId = loadedGame_;
                                                  const std::optional<std::string> newId = currentGame_;
                                                  delayedLoad_ = connections_.keep(FrameClockUtil::delayCall(
                                                      [this, oldId, newId] {
                                                          if (newId) addNewGame(oldId, *newId);
                                                      },
                                                      kBuildDelaySeconds));
                                              })}});
    sendSwitchEvent(eventName, from, target);
}

void GameLoader::onSwitchGame(const std::string& id) {
    if (!entryOf(def_.gameConfig->loadedGames, id) || !isPlayable(id)) {
        return;  // not stored (or not in this build): ignored without an event
    }
    if (!currentGame_) {
        // start has not chosen a game yet: nothing to switch from.
        SlotSignals::showGameLoadDialog.dispatch(nullptr);
        return;
    }
    if (isSwitchPending()) {
        DebugConsole::getInstance().debug("switchGame " + id + " waits for the switch under way");
        // There is one slot, so a later request replaces an earlier one: asking for B and then C
        // during a switch leads to C.
        queuedSwitch_ = id;
        return;
    }
    switchGame(id);
}

void GameLoader::switchGame(const std::string& id) {
    // Read before the switch, because addGame announces the new id on the way and the event needs
    // the old one.
    const std::string from = def_.gameConfig->getCurrentGame();
    if (!currentGame_ || id != *currentGame_) {
        addLoadImage(id);
        def_.loadingOverlay->setX(0);
        const std::optional<std::string> oldId = currentGame_;
        currentGame_ = id;
        addNewGame(oldId, id);
    } else {
        // The game asked for is already the target, so there is nothing to build; the icons are
        // released, and the event below is still sent.
        Signals::disposeGameIcons.dispatch();
    }
    sendSwitchEvent("switchGame", from, def_.gameConfig->getCurrentGame());
}

void GameLoader::switchEnded() {
    // addingGame_ holds back a report that arrives from inside init, so that no second switch
    // starts while addGame is still running. addGame calls this again at its end.
    if (addingGame_ || !queuedSwitch_ || isSwitchPending()) return;
    const std::string id = *queuedSwitch_;
    // Emptied before the request runs, so that onSwitchGame can queue a new one. It also checks
    // the id again, as the game may have been forgotten while it waited.
    queuedSwitch_.reset();
    onSwitchGame(id);
}

void GameLoader::addNewGame(const std::optional<std::string>& oldId, const std::string& newId) {
    SlotSignals::disableGameButtons.dispatch();
    SlotSignals::resetMessage.dispatch();
    // Set before the game is added, because gameReady compares the reported id with it to decide
    // whether the build is over.
    loadedGame_ = newId;
    LoaderAssets::addAndPlay(def_.loadingOverlay, kBusyAnimationOffset, kBusyAnimationOffset,
                             SizeConfig::UI_SCALE_FACTOR);
    removeGame(oldId);
    addGame(newId);
}

// Acts on a game that is on the layer; without an id, or for a game that is built but not shown,
// nothing happens.
void GameLoader::removeGame(const std::optional<std::string>& id) {
    if (!id) return;
    BuiltGame* built = findBuilt(*id);
    if (!built || !inGameLayer(*built->game)) return;
    const std::shared_ptr<ISlotMachine> game = built->game;
    // The game was copied out first because this erase invalidates built. The subtraction turns
    // the pointer into its index in the vector.
    builtGames_.erase(builtGames_.begin() + (built - builtGames_.data()));
    SlotSignals::closePayTable.dispatch();
    SlotSignals::clearWin.dispatch();
    const std::shared_ptr<pf::display::DisplayObject> object = game->getDisplayObject();
    game->destroy();
    if (object && object->parent() == def_.gameLayer.get()) {
        def_.gameLayer->removeChild(object.get());
    }
}

void GameLoader::addGame(const std::string& id) {
    // While the flag is set, the bet level goes back to 1 and listeners are told, so the level in
    // force is not carried into the next game.
    if (BetLevelConfig::isFreeSpinBetLevel) {
        BetLevelConfig::isFreeSpinBetLevel = false;
        BetLevelConfig::setBetLevel(1);
        SlotSignals::updateBetLevel.dispatch();
    }
    SlotSignals::pause.dispatch();
    std::shared_ptr<ISlotMachine> game;
    // A game that is still built is used again and goes through init once more, instead of being
    // made a second time.
    if (BuiltGame* built = findBuilt(id)) {
        game = built->game;
    } else {
        game = buildGame(id);
        builtGames_.push_back({id, game});
    }
    // Both flags are set before init: a report from inside it clears building_, and setting that
    // afterwards would leave the loader busy for good.
    building_ = true;
    addingGame_ = true;
    game->init(def_.payTableContainer, def_.rewardHandler);
    addingGame_ = false;
    ++gameSequenceId_;
    SlotSignals::updateCurrentGame.dispatch(id);
    switchEnded();
}

// --- the overlay -----------------------------------------------------------------------------

void GameLoader::addLoadImage(const std::string& id) {
    iconGameId_ = id;
    clearIcons();
    if (iconLoader_) {
        iconLoader_->destroy();
        iconLoader_.reset();
    }
    std::vector<std::shared_ptr<GameData>> entries;
    if (std::shared_ptr<GameData> entry = def_.gameConfig->getGameData(id)) entries.push_back(entry);
    iconLoader_ = std::make_shared<AssetBundleLoader>(
        std::vector<std::shared_ptr<AssetBundle>>{std::make_shared<AssetBundle>(
            GameIconAssets::GAME_ICON_ASSET_NAME, GameIconAssets::GameIconAsset)},
        SizeConfig::UI_SCALE_FACTOR, iconLoadedSignal_,
        StringFileAssetDataMapFactory::createIconAssetDataMap(entries));
    // Held weakly, so that the waiting handler does not keep a replaced loader alive. The loaders
    // share one signal, which is why the handler has to check whose load it hears.
    const std::weak_ptr<AssetBundleLoader> loader = iconLoader_;
    connections_ += iconLoadedSignal_.addOnce([this, loader] {
        // Only the load of the current loader: one replaced meanwhile reports to nobody.
        if (loader.lock() == iconLoader_) iconLoaded();
    });

    // A fade left from the last switch would keep lowering the alpha, and its completion would
    // hide the overlay that is being shown now.
    if (overlayFade_) {
        pf::anim::FrameClock::main().remove(overlayFade_);
        overlayFade_.reset();
    }
    def_.loadingOverlay->setAlpha(1);
    def_.loadingOverlay->setVisible(true);
    iconLoader_->loadAssets();
}

void GameLoader::iconLoaded() {
    // Needed although the handler compares loaders: after hideOverlay both the expired loader and
    // iconLoader_ are null and compare equal.
    if (!iconLoader_) return;
    clearIcons();
    icon_ =
        iconLoader_->createAssetInterface(GameIconAssets::iconName(iconGameId_),
                                          GameIconAssets::GAME_ICON_ASSET_NAME, iconContainer_, true, true);
    if (!icon_ || !icon_->sprite()) {
        icon_.reset();
        return;  // no icon: the overlay stays black with the busy animation
    }
    icon_->add(0, 0);
    const std::shared_ptr<pf::display::Sprite> sprite = icon_->sprite();
    // The size is scaled before the position is worked out, since centring uses the final width
    // and height. On a stage 600 wider than the scaled icon, x becomes 300.
    sprite->setWidth(sprite->width() * SizeConfig::UI_SCALE_FACTOR);
    sprite->setHeight(sprite->height() * SizeConfig::UI_SCALE_FACTOR);
    sprite->setPosition((SizeConfig::STAGE_WIDTH - sprite->width()) / 2,
                        (SizeConfig::STAGE_HEIGHT - sprite->height()) / 2);
}

void GameLoader::clearIcons() {
    if (icon_) {
        icon_->destroy();
        icon_.reset();
    }
    iconContainer_->removeChildren(0, -1, true);
}

// The loader goes together with the icon, so a load that ends later has nothing to put on the
// hidden overlay.
void GameLoader::hideOverlay() {
    clearIcons();
    if (iconLoader_) {
        iconLoader_->destroy();
        iconLoader_.reset();
    }
    def_.loadingOverlay->setVisible(false);
}

void GameLoader::fadeOverlayOut() {
    pf::anim::FrameClock& clock = pf::anim::FrameClock::main();
    if (overlayFade_) clock.remove(overlayFade_);
    overlayFade_ = FrameClockUtil::tween(
        def_.loadingOverlay, kFadeSeconds,
        {{"alpha", 0}, {"transition", "linear"}, {"onComplete", guard_.whileAlive([this] {
                                                      // The finished tween is forgotten first, so that a
                                                      // later addLoadImage does not try to remove it from
                                                      // the clock.
                                                      overlayFade_.reset();
                                                      hideOverlay();
                                                      Signals::disposeGameIcons.dispatch();
                                                  })}});
}

// --- unload and load, icons ------------------------------------------------------------------

void GameLoader::unloadCurrentGame() {
    // Takes the game off the layer but leaves currentGame_ and loadedGame_ as they are;
    // loadCurrentGame can then build the same id again.
    const std::string current = def_.gameConfig->getCurrentGame();
    if (!current.empty()) removeGame(current);
}

void GameLoader::loadCurrentGame() {
    // A game still on the layer makes this a no-op, so calling it twice does not stack two games.
    if (def_.gameLayer->numChildren() > 0) return;
    const std::string current = def_.gameConfig->getCurrentGame();
    if (current.empty()) return;
    SlotSignals::disableGameButtons.dispatch();
    LoaderAssets::addAndPlay(def_.loadingOverlay, kBusyAnimationOffset, kBusyAnimationOffset,
                             SizeConfig::UI_SCALE_FACTOR);
    // Matches the id that gameReady will receive; otherwise building_ would stay set after the
    // load.
    loadedGame_ = current;
    addGame(current);
}

// Reached from the end of the fade and from a switch to the game already chosen. Clearing the
// pointer after destroy makes a repeated call harmless.
void GameLoader::disposeGameIcons() {
    if (def_.bundleLoaders && def_.bundleLoaders->getGameIcons()) {
        def_.bundleLoaders->getGameIcons()->destroy();
        def_.bundleLoaders->setGameIcons(nullptr);
    }
}

// --- logging ---------------------------------------------------------------------------------

void GameLoader::logLoadTime(const std::string& name) const {
    // Milliseconds since def_.startTime, cut to a whole number: a start at 1000 and a clock at
    // 3500 log 2500.
    const double now = static_cast<double>(pf::core::Clock::runtime().nowMs());
    DebugConsole::getInstance().debug("loadTime " + name + ": " +
                                      std::to_string(static_cast<int64_t>(now - def_.startTime)));
}

void GameLoader::sendSwitchEvent(const char* eventName, const std::string& from,
                                 const std::string& to) const {
    SlotSignals::sendToLoggly.dispatch(eventName, pf::json::Value{{"from", from}, {"to", to}});
}

}  // namespace velloran
