#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "games/common/ISlotMachine.h"
#include "games/dynamicgame/DynamicConfig.h"
#include "platform/core/Connection.h"
#include "platform/core/Signal.h"

namespace velloran {

class GameData;
class IGameLoadUtil;
class SlotMachine;

// A downloaded game as the game loader sees it: it has the game's definition read (DynamicConfig
// over the game's file loader), initialises the engine the definition names once both the
// definition is loaded and init() was called, in either order, and passes every other operation
// to that engine.
//
// When every file is stored and the stored version is the chosen one, the whole load, `loaded`
// included, runs inside the constructor, so the engine exists when it returns; otherwise every
// file is fetched again. While shown, the game takes the bet amounts its definition disables out
// of the bet table (those the table holds), and destroy() puts back exactly those and the bet
// index of before.
//
// A load that cannot finish (a file that cannot be had, a refused definition) is told once by
// `loadFailed`, so that whoever waits for the game can stop waiting; the game then has no engine.
// Owned by the game loader, which destroys only a game it has on screen.
class DynamicGame : public ISlotMachine {
public:
    struct Setup {
        std::shared_ptr<GameData> gameData;
        std::shared_ptr<IGameLoadUtil> gameLoadUtil;
        std::string configFileName = "config.bin";
        bool useEncryption = true;
        std::string configKey;
        // The engines by definition name; empty takes the registered ones (registerEngine).
        std::map<std::string, DynamicConfig::EngineMaker> engines;
    };

    explicit DynamicGame(Setup setup);
    ~DynamicGame() override;

    // The engine classes make themselves known here when their subsystem is linked in.
    static void registerEngine(const std::string& name, DynamicConfig::EngineMaker maker);
    static const std::map<std::string, DynamicConfig::EngineMaker>& registeredEngines();

    std::string getName() const override;
    void show() override;
    // The engine; null while the definition is not loaded.
    std::shared_ptr<pf::display::DisplayObject> getDisplayObject() override;
    void destroy() override;
    void init(std::shared_ptr<pf::display::DisplayObjectContainer> payTableContainer,
              std::shared_ptr<IRewardHandler> rewardHandler) override;
    Strips getReelLayouts() const override;
    void overrideReelStop(int32_t reelIndex, double stopIndex) override;
    std::shared_ptr<ISlotMachineConfig> getConfig() const override;
    // Not offered: the engine makes its own pay table. Throws NotImplementedError.
    std::shared_ptr<pf::display::DisplayObject> createPaytable() override;

    std::shared_ptr<DynamicConfig> getDynamicConfig() const { return config_; }
    void hide();

    // Once, when the load will not finish; a load of stored files may fail inside the constructor,
    // so a listener added later asks hasLoadFailed() first.
    pf::core::Signal<> loadFailed;
    bool hasLoadFailed() const { return loadFailed_; }

private:
    void onConfigLoaded();
    void onLoadFailed();
    void initialiseEngine();

    std::shared_ptr<GameData> gameData_;
    std::shared_ptr<DynamicConfig> config_;
    std::shared_ptr<SlotMachine> engine_;
    std::shared_ptr<pf::display::DisplayObjectContainer> payTableContainer_;
    std::shared_ptr<IRewardHandler> rewardHandler_;
    bool configLoaded_ = false;
    bool initCalled_ = false;
    bool engineInitialised_ = false;
    bool loadFailed_ = false;
    // The bet amounts show() took out of the table, put back by destroy().
    std::vector<double> takenBetLevels_;
    bool betLevelsTaken_ = false;
    pf::core::ConnectionSet connections_;

    // The two engines that the definitions name, and whatever registerEngine adds.
    static std::map<std::string, DynamicConfig::EngineMaker> standardEngines();
    inline static std::map<std::string, DynamicConfig::EngineMaker> engines_ = standardEngines();
};

}  // namespace velloran
