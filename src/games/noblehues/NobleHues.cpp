/*
 * Supplies the parts of a hand-built game that are this title's own: the reels with their border,
 * the top banner, the pay table, the sound player and the outcome of a spin. The views are given
 * state shared with the base, such as slotMachineSignals and reelStops, while the outcome and the
 * payouts come from NobleHuesRules.
 */
#include "games/noblehues/NobleHues.h"

#include <utility>

#include "common/SizeConfig.h"
#include "games/common/reels/IReels.h"
#include "games/noblehues/NobleHuesPaytable.h"
#include "games/noblehues/Reels.h"
#include "games/noblehues/ReelsBorder.h"
#include "games/noblehues/SoundPlayer.h"
#include "games/noblehues/TopBanner.h"
#include "platform/core/Random.h"
#include "platform/display/Quad.h"

namespace velloran {

NobleHues::NobleHues() : NobleHues(pf::core::Random::instance()) {}

// The base and the rules receive the same random source, here the caller's, in the default
// constructor the shared instance.
NobleHues::NobleHues(pf::core::Random& source)
    : HandBuiltGame(GAME_ID,
                    {.danceDistance = NobleHuesRules::DANCE_DISTANCE,
                     .danceLegDuration = NobleHuesRules::DANCE_LEG_DURATION,
                     .knackFirst = false},
                    &source),
      rules_(source) {}

NobleHues::~NobleHues() = default;

void NobleHues::init(std::shared_ptr<pf::display::DisplayObjectContainer> payTableContainer,
                     std::shared_ptr<IRewardHandler> rewardHandler) {
    HandBuiltGame::init(std::move(payTableContainer), std::move(rewardHandler));
    // This title makes its sound player last, once the reels view has started loading.
    soundPlayer = std::make_shared<noblehues::SoundPlayer>();
}

void NobleHues::makeReels() {
    auto border = std::make_shared<noblehues::ReelsBorder>();
    // The game and the reels hold the same border object.
    reelsBorder = border;
    reels = std::make_shared<noblehues::Reels>(reelsCreatedSignal, border, config, slotMachineSignals);
}

std::shared_ptr<HandBuiltTopBanner> NobleHues::makeTopBanner() {
    // Added before the banner is made, so the solid colour lies beneath whatever the banner later
    // puts into this container.
    backgroundContainer->addChild(
        pf::display::Quad::create(SizeConfig::GAME_WIDTH, SizeConfig::GAME_HEIGHT, BACKGROUND_COLOUR));
    return std::make_shared<noblehues::TopBanner>(backgroundContainer, slotMachineSignals);
}

std::shared_ptr<pf::display::DisplayObject> NobleHues::createPaytable() {
    return NobleHuesPaytable::create(NobleHuesRules::definition().payoutTable, gameName);
}

void NobleHues::evaluateOutcome() {
    // The view gets the stops before the line is paid; no positions are recorded.
    if (reels) {
        reels->setReelStops(reelStops);
    }
    const HandBuiltOutcome outcome = rules_.evaluateOutcome();
    // The stops are written into the existing array, not a new one, so whoever holds reelStops
    // sees the new values.
    for (std::size_t r = 0; r < 3; ++r) {
        (*reelStops)[r] = outcome.reelStops[r];
    }
    winFactor = outcome.winFactor;
}

}  // namespace velloran
