/*
 * Ties the outcome calculator to the reels view, sound player and banner, and carries each spin's
 * result between them. init() builds the calculator first and gives up if the definition is
 * refused, so the spin methods check for a null calculator_. They hand the work to the calculator,
 * then takeOutcome() copies the result into the inherited fields that the win display reads. The
 * five-reel variant changes the reel kind, the strip view and the win delay.
 */
#include "games/engines/oldschool/OldSchoolEngine.h"

#include <utility>

#include "common/DebugConsole.h"
#include "common/SlotSignals.h"
#include "games/common/ISlotMachineSoundPlayer.h"
#include "games/common/ITopBanner.h"
#include "games/common/SlotMachineSignals.h"
#include "games/common/paylines/WinningPayline.h"
#include "games/common/paytable/DynamicPaytable.h"
#include "games/common/reels/ReelConfig.h"
#include "games/common/reels/ReelMatrix.h"
#include "games/common/slotmachineconfig/ISlotMachineConfig.h"
#include "games/common/slotmachineconfig/WinAction.h"
#include "games/engines/oldschool/OldSchoolStripReels.h"

namespace velloran {

OldSchoolEngine::OldSchoolEngine(std::string name, std::shared_ptr<ISlotMachineConfig> machineConfig,
                                 OldSchoolEngineParts parts)
    : OldSchoolEngine(std::move(name), std::move(machineConfig), std::move(parts),
                      OutcomeCalculator::Reels::Three) {}

// The numeric value of reelKind sizes locked_, one flag per reel, all unlocked at first. The view
// is left to init() because a virtual createReels() called from a constructor would miss the
// derived engine's override.
OldSchoolEngine::OldSchoolEngine(std::string name, std::shared_ptr<ISlotMachineConfig> machineConfig,
                                 OldSchoolEngineParts parts, OutcomeCalculator::Reels reelKind)
    : OldSchoolEngineBase(std::move(machineConfig)),
      parts_(std::move(parts)),
      reelKind_(reelKind),
      locked_(static_cast<std::size_t>(reelKind), false) {
    gameName = std::move(name);
}

OldSchoolEngine::~OldSchoolEngine() = default;

std::shared_ptr<IReels> OldSchoolEngine::createReels(std::shared_ptr<ReelConfig> reelConfig) {
    return std::make_shared<OldSchoolReels>(config, reelsCreatedSignal, soundPlayer, frame,
                                            slotMachineSignals, std::move(reelConfig));
}

// Order matters: the sound player is made before createReels(), which passes it on, and the reels
// before the layout calls that use them. A refused definition returns early with calculator_ still
// null, and evaluateOutcome() then gives a win factor of 0.
void OldSchoolEngine::init(std::shared_ptr<pf::display::DisplayObjectContainer> payTableContainer,
                           std::shared_ptr<IRewardHandler> handler) {
    SlotMachine::init(std::move(payTableContainer), std::move(handler));
    auto unit = OutcomeCalculator::create(config, reelKind_, parts_.random);
    if (!unit) {
        definitionError_ = unit.error();
        DebugConsole::getInstance().error(gameName + ": " + definitionError_);
        return;
    }
    calculator_ = std::move(*unit);
    calculator_->setSignals(slotMachineSignals);
    reelStops = calculator_->reelStops();
    winningPayLines = calculator_->winningPayLines();

    reelsCreatedSignal = std::make_shared<pf::core::Signal<>>();
    // Connected before createReels() hands the signal to the view, so a dispatch made while the
    // view is being built still reaches reelsCreated().
    engineConnections_ += reelsCreatedSignal->add([this] { reelsCreated(); });
    if (parts_.soundPlayer) {
        soundPlayer = parts_.soundPlayer(*config);
    }
    slotMachineSignals->setSoundPlayer.dispatch(soundPlayer);
    reelConfig_ = std::make_shared<ReelConfig>(config->originalWidth(), config->originalHeight());
    reels = createReels(reelConfig_);

    backgroundContainer = pf::display::Sprite::create();
    addChild(backgroundContainer);
    if (parts_.topBanner) {
        topBanner = parts_.topBanner(config, backgroundContainer, slotMachineSignals,
                                     reelConfig_->getReelTextureScale());
    }
    const auto bannerObject = std::dynamic_pointer_cast<pf::display::DisplayObject>(topBanner);
    if (bannerObject) {
        addChild(bannerObject);
    }
    reels->add(*this);
    if (bannerObject && config->topBannerOnFront()) {
        addChild(bannerObject);  // moved to the top
    }

    setReelLayout(reels->getReelLayout());
    engineConnections_ += SlotSignals::orientationChanged.add([this] { layout(); });
    layout();
    setup();
    reels->init();
    slotMachineSignals->setReels.dispatch(reels);
    if (!parts_.topBanner) {
        // No banner to wait for.
        slotMachineSignals->topBannerLoaded.dispatch(nullptr);
    }
}

void OldSchoolEngine::layout() {
    if (reels) {
        reels->onOrientationChanged();
    }
}

std::shared_ptr<pf::display::DisplayObject> OldSchoolEngine::createPaytable() {
    return DynamicPaytable::create(gameName, config);
}

// Without a calculator the spin pays nothing and is not counted. Otherwise spinCount_ and
// winFactorTotal_ move together: factors of 0, 5 and 0 add 3 to the count and 5 to the total.
void OldSchoolEngine::evaluateOutcome() {
    if (!calculator_) {
        winFactor = 0;
        return;
    }
    if (reels) {
        // The flags are rebuilt for each spin, so an earlier lock can't linger. With three reels,
        // locked reels 0 and 2 give true, false, true; an index of -1 or 3 is skipped.
        locked_.assign(locked_.size(), false);
        for (int32_t r : reels->lockedReels()) {
            if (r >= 0 && static_cast<std::size_t>(r) < locked_.size()) {
                locked_[static_cast<std::size_t>(r)] = true;
            }
        }
        reels->setReelStops(calculator_->reelStops());
    }
    // The draw, the pay, the features' share and the near-miss gate, in the one unit.
    calculator_->evaluateOutcome(locked_);
    takeOutcome();
    ++spinCount_;
    winFactorTotal_ += winFactor;
}

// Refreshes the result without touching spinCount_ or winFactorTotal_, so a recalculation doesn't
// count as another spin.
void OldSchoolEngine::calculateOutcome() {
    if (calculator_) {
        calculator_->calculateOutcome();
        takeOutcome();
    }
}

void OldSchoolEngine::weighStops() {
    if (calculator_) {
        calculator_->weighStops();
        takeOutcome();
    }
}

// Callers check calculator_ first, since it is dereferenced at once. The scatter fields are reset
// when the unit returns null; otherwise an earlier spin's scatter result would stand beside the
// new one.
void OldSchoolEngine::takeOutcome() {
    const OutcomeCalculator& unit = *calculator_;
    winFactor = unit.winFactor();
    outcome = unit.outcome();
    winningPositions = unit.winningPositions();
    payline = unit.payline();
    if (const ScatterResult* scatter = unit.scatterOutcome()) {
        scatterOutcome = *scatter;
    } else {
        scatterOutcome.reset();
    }
    if (const std::vector<ReelPosition>* positions = unit.scatterWinningPositions()) {
        scatterWinningPositions = *positions;
    } else {
        scatterWinningPositions.reset();
    }
    if (reels) {
        reels->setLine(unit.getLine());
    }
}

ReelLine OldSchoolEngine::getLine() {
    return calculator_ ? calculator_->getLine() : ReelLine{};
}

ISlotMachine::Strips OldSchoolEngine::getReelLayouts() const {
    if (config) {
        if (const auto strips = config->reelLayouts()) {
            return *strips;
        }
    }
    return {};
}

// The stop is cut to a whole number, so 7.9 forces stop 7, while -1 passes through unchanged. A
// negative reel index is dropped because the cast to size_t would turn it into a huge one.
void OldSchoolEngine::overrideReelStop(int32_t reelIndex, double stopIndex) {
    if (calculator_ && reelIndex >= 0) {
        calculator_->overrideReelStop(static_cast<std::size_t>(reelIndex), static_cast<int32_t>(stopIndex));
    }
}

// Signals are cut first so that no orientation change or reelsCreatedSignal dispatch reaches a
// half-dismantled game. The calculator is released after the base teardown, which destroys the
// features.
void OldSchoolEngine::destroy() {
    engineConnections_.disconnectAll();
    removeChildren();
    if (backgroundContainer) {
        backgroundContainer->removeChildren();
        backgroundContainer.reset();
    }
    OldSchoolEngineBase::destroy();
    reelsCreatedSignal.reset();
    reelConfig_.reset();
    calculator_.reset();
}

OldSchoolFiveReelEngine::OldSchoolFiveReelEngine(std::string name,
                                                 std::shared_ptr<ISlotMachineConfig> machineConfig,
                                                 OldSchoolEngineParts parts)
    : OldSchoolEngine(std::move(name), std::move(machineConfig), std::move(parts),
                      OutcomeCalculator::Reels::Five) {}

std::shared_ptr<IReels> OldSchoolFiveReelEngine::createReels(std::shared_ptr<ReelConfig> reelConfig) {
    return std::make_shared<OldSchoolFiveReels>(config, reelsCreatedSignal, soundPlayer, frame,
                                                slotMachineSignals, std::move(reelConfig));
}

// A completeDelay of 2 with three winning lines gives 5 seconds; a missing list adds nothing.
double OldSchoolFiveReelEngine::winCompleteDelay(const WinAction& action) const {
    const double lines = winningPayLines ? static_cast<double>(winningPayLines->size()) : 0;
    return action.completeDelay() + lines;
}

}  // namespace velloran
