#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "games/engines/oldschool/OldSchoolEngineBase.h"
#include "games/engines/oldschool/OutcomeCalculator.h"
#include "platform/core/Connection.h"
#include "platform/core/Signal.h"

namespace pf::core {
class Random;
}

namespace velloran {

class ReelConfig;

// What an engine game gets from the components around it, given as makers so that the definition
// reader, the tools and the tests choose them. A maker left empty makes nothing: no sound player
// (the game plays silent) or no top banner (the game counts its banner as loaded at once).
struct OldSchoolEngineParts {
    using SoundPlayerMaker =
        std::function<std::shared_ptr<ISlotMachineSoundPlayer>(const ISlotMachineConfig&)>;
    // (definition, background container, hub, reel texture scale)
    using TopBannerMaker = std::function<std::shared_ptr<ITopBanner>(
        std::shared_ptr<ISlotMachineConfig>, std::shared_ptr<pf::display::DisplayObjectContainer>,
        std::shared_ptr<SlotMachineSignals>, double)>;

    SoundPlayerMaker soundPlayer;
    TopBannerMaker topBanner;
    // The draws of the spin; null: pf::core::Random::instance().
    pf::core::Random* random = nullptr;
};

// The three-reel engine of the config-driven games and the compiled-in old-school titles: it builds
// the game's sound player, strip view (OldSchoolReels) and top banner, draws one weighted stop per
// unlocked reel, pays the centre line by the first paying rule and the scatters, turns some losing
// spins into near misses (all of that in its OutcomeCalculator, whose stops list, matrix and pay-line
// list it shares with the view and the features), and runs the engines' win display.
//
// A definition the outcome unit refuses leaves the game unbuilt: the reason goes to the debug log,
// no reels view is made and the game never reports itself loaded.
class OldSchoolEngine : public OldSchoolEngineBase {
public:
    OldSchoolEngine(std::string gameName, std::shared_ptr<ISlotMachineConfig> config,
                    OldSchoolEngineParts parts);
    ~OldSchoolEngine() override;

    void init(std::shared_ptr<pf::display::DisplayObjectContainer> payTableContainer,
              std::shared_ptr<IRewardHandler> rewardHandler) override;
    std::shared_ptr<pf::display::DisplayObject> createPaytable() override;
    void destroy() override;
    ReelLine getLine() override;
    Strips getReelLayouts() const override;
    // A forced stop for every later spin; -1 clears it.
    void overrideReelStop(int32_t reelIndex, double stopIndex) override;

    // The engine's own account of its spins: how many it evaluated and the sum of their win factors.
    int64_t spinCount() const { return spinCount_; }
    double winFactorTotal() const { return winFactorTotal_; }
    OutcomeCalculator* outcomeCalculator() const { return calculator_.get(); }
    const std::shared_ptr<IReels>& reelsView() const { return reels; }
    // Why the definition was refused; empty when the game was built.
    const std::string& definitionError() const { return definitionError_; }

protected:
    OldSchoolEngine(std::string gameName, std::shared_ptr<ISlotMachineConfig> config,
                    OldSchoolEngineParts parts, OutcomeCalculator::Reels reelKind);
    // The strip view of this engine.
    virtual std::shared_ptr<IReels> createReels(std::shared_ptr<ReelConfig> reelConfig);

    void evaluateOutcome() override;
    void calculateOutcome() override;
    void weighStops() override;

    std::shared_ptr<pf::core::Signal<>> reelsCreatedSignal;
    std::shared_ptr<pf::display::Sprite> backgroundContainer;

private:
    // Copies the outcome unit's result into the spin cycle's fields.
    void takeOutcome();
    void layout();

    OldSchoolEngineParts parts_;
    OutcomeCalculator::Reels reelKind_;
    std::unique_ptr<OutcomeCalculator> calculator_;
    std::shared_ptr<ReelConfig> reelConfig_;
    std::vector<bool> locked_;
    std::string definitionError_;
    int64_t spinCount_ = 0;
    double winFactorTotal_ = 0;
    pf::core::ConnectionSet engineConnections_;
};

// The five-reel engine: the three-reel engine with five reels and OldSchoolFiveReels, every pay
// line paid and summed, and a win display one second longer for every paying line.
class OldSchoolFiveReelEngine : public OldSchoolEngine {
public:
    OldSchoolFiveReelEngine(std::string gameName, std::shared_ptr<ISlotMachineConfig> config,
                            OldSchoolEngineParts parts);

protected:
    std::shared_ptr<IReels> createReels(std::shared_ptr<ReelConfig> reelConfig) override;
    double winCompleteDelay(const WinAction& action) const override;
};

}  // namespace velloran
