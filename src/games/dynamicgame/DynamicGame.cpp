/*
 * Brings a downloaded game to life once two events have happened, in whichever order they come:
 * the definition finishing its load and the call of init(). Each event sets its own flag and
 * starts the engine if the other flag is already set, while a third flag keeps the start to a
 * single run. Failures from the file loader and from the definition meet in onLoadFailed(). show()
 * and destroy() work as a pair on the shared bet table, the first taking amounts out and the
 * second returning them.
 */
#include "games/dynamicgame/DynamicGame.h"

#include <utility>

#include "common/BetLevelConfig.h"
#include "common/DebugConsole.h"
#include "common/GameData.h"
#include "common/SlotSignals.h"
#include "error/NotImplementedError.h"
#include "games/common/SlotMachine.h"
#include "games/dynamicgame/GameFileLoadUtil.h"
#include "games/dynamicgame/StandardEngineParts.h"
#include "games/engines/oldschool/OldSchoolEngine.h"

namespace velloran {

DynamicGame::DynamicGame(Setup setup) : gameData_(std::move(setup.gameData)) {
    // A loader that can tell of a file it cannot have lets the game say so at once.
    if (auto files = std::dynamic_pointer_cast<GameFileLoadUtil>(setup.gameLoadUtil)) {
        connections_ += files->failed.add([this](int) { onLoadFailed(); });
    }
    // The registered engines are copied here, so an engine registered later does not reach a game
    // that is already built.
    config_ = DynamicConfig::create(DynamicConfig::Setup{
        .loader = std::move(setup.gameLoadUtil),
        .configFileName = std::move(setup.configFileName),
        .useEncryption = setup.useEncryption,
        .configKey = std::move(setup.configKey),
        .engines = setup.engines.empty() ? engines_ : std::move(setup.engines),
    });
    connections_ += config_->loaded.add([this] { onConfigLoaded(); });
    connections_ += config_->refused.add([this](const std::vector<std::string>&) { onLoadFailed(); });
    // A game without data counts as not current and is loaded afresh. load() has to come last,
    // because stored files can finish loading inside the call and the listeners above would miss
    // the signal.
    const bool reload = !gameData_ || !gameData_->isCurrentVersionLoaded();
    config_->load(gameData_, reload);
}

DynamicGame::~DynamicGame() {
    // The listeners capture a bare this, so they must not outlive the object. Bet amounts are not
    // returned here; only destroy() does that.
    connections_.disconnectAll();
}

void DynamicGame::registerEngine(const std::string& name, DynamicConfig::EngineMaker maker) {
    // A second registration under the same name replaces the first.
    engines_[name] = std::move(maker);
}

const std::map<std::string, DynamicConfig::EngineMaker>& DynamicGame::registeredEngines() {
    return engines_;
}

std::map<std::string, DynamicConfig::EngineMaker> DynamicGame::standardEngines() {
    return {
        {DynamicConfig::OLD_SCHOOL_ENGINE,
         [](const std::string& id, std::shared_ptr<DynamicConfig> config) -> std::shared_ptr<SlotMachine> {
             return std::make_shared<OldSchoolEngine>(id, std::move(config), standardEngineParts());
         }},
        {DynamicConfig::OLD_SCHOOL_FIVE_REEL_ENGINE,
         [](const std::string& id, std::shared_ptr<DynamicConfig> config) -> std::shared_ptr<SlotMachine> {
             return std::make_shared<OldSchoolFiveReelEngine>(id, std::move(config), standardEngineParts());
         }},
    };
}

std::string DynamicGame::getName() const {
    return gameData_ ? gameData_->name() : std::string();
}

void DynamicGame::show() {
    if (!engine_) {
        return;
    }
    // The flag stops a second show() from overwriting takenBetLevels_ with the result for a table
    // that no longer holds those amounts.
    if (!betLevelsTaken_ && config_) {
        // The table itself takes the amounts out, so that the bet charged follows at once, with or
        // without a bottom bar to show it; only the amounts it held come back.
        const double before = BetLevelConfig::betLevel();
        // With amounts 1, 2 and 5 in the table and 2 and 7 disabled, only 2 is returned, so
        // destroy() will not add a 7 that was never there.
        takenBetLevels_ = BetLevelConfig::takeOutBetLevels(config_->disabledBetLevels());
        if (!takenBetLevels_.empty()) {
            betLevelsTaken_ = true;
            BetLevelConfig::lastBetLevel = before;
            SlotSignals::disableBetLevels.dispatch(takenBetLevels_);
            SlotSignals::updateBetLevel.dispatch();
        }
    }
    engine_->show();
}

std::shared_ptr<pf::display::DisplayObject> DynamicGame::getDisplayObject() {
    return engine_ ? engine_->getDisplayObject() : nullptr;
}

void DynamicGame::destroy() {
    initCalled_ = false;
    engineInitialised_ = false;
    if (betLevelsTaken_) {
        betLevelsTaken_ = false;
        // The amounts return before the level is restored, since that level was read while the
        // table still held them. The update signal comes last, so its listeners find the restored
        // level.
        BetLevelConfig::putBackBetLevels(takenBetLevels_);
        SlotSignals::enableBetLevels.dispatch(takenBetLevels_);
        BetLevelConfig::setBetLevel(BetLevelConfig::lastBetLevel);
        BetLevelConfig::lastBetLevel = -1;
        SlotSignals::updateBetLevel.dispatch();
        takenBetLevels_.clear();
    }
    // Cut before the teardown below, so that a signal raised during it no longer reaches this
    // game.
    connections_.disconnectAll();
    if (engine_) {
        engine_->destroy();  // destroys the definition too
    } else if (config_) {
        config_->destroy();
    }
    engine_.reset();
    config_.reset();
    payTableContainer_.reset();
    rewardHandler_.reset();
}

void DynamicGame::init(std::shared_ptr<pf::display::DisplayObjectContainer> payTableContainer,
                       std::shared_ptr<IRewardHandler> rewardHandler) {
    initCalled_ = true;
    payTableContainer_ = std::move(payTableContainer);
    rewardHandler_ = std::move(rewardHandler);
    if (configLoaded_ && !engineInitialised_) {
        initialiseEngine();
    }
}

ISlotMachine::Strips DynamicGame::getReelLayouts() const {
    return engine_ ? engine_->getReelLayouts() : Strips();
}

void DynamicGame::overrideReelStop(int32_t reelIndex, double stopIndex) {
    // A stop requested before the engine exists is dropped, not kept for later.
    if (engine_) {
        engine_->overrideReelStop(reelIndex, stopIndex);
    }
}

std::shared_ptr<ISlotMachineConfig> DynamicGame::getConfig() const {
    return engine_ ? engine_->getConfig() : nullptr;
}

std::shared_ptr<pf::display::DisplayObject> DynamicGame::createPaytable() {
    throw NotImplementedError();
}

void DynamicGame::hide() {
    if (engine_) {
        engine_->hide();
    }
}

void DynamicGame::onConfigLoaded() {
    configLoaded_ = true;
    DebugConsole::getInstance().debug("onConfigLoaded");
    engine_ = config_->engine();
    if (!engine_) {
        // A definition read whole whose engine this build does not run.
        DebugConsole::getInstance().error("DynamicGame: no engine for " + getName());
        onLoadFailed();
        return;
    }
    if (initCalled_ && !engineInitialised_) {
        initialiseEngine();
    }
}

void DynamicGame::onLoadFailed() {
    // One load can fail in more than one way, yet listeners hear of it once. The flag is set
    // before the dispatch so that a listener asking hasLoadFailed() gets true.
    if (loadFailed_) {
        return;
    }
    loadFailed_ = true;
    loadFailed.dispatch();
}

void DynamicGame::initialiseEngine() {
    // Set before the engine's init(), so that a call coming back into this object meanwhile cannot
    // start the engine twice.
    engineInitialised_ = true;
    engine_->init(payTableContainer_, rewardHandler_);
}

}  // namespace velloran
