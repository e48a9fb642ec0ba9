/*
 * Plugs the title's own parts into the hand-built game base: sounds, border, reels, banner, pay
 * table and rules. The make methods hand the base's shared signals and containers to the new
 * views. For a spin, evaluateOutcome() lets rules_ draw the result and passes it to the base
 * through takeOutcome().
 */
#include "games/violetgarnets/VioletGarnets.h"

#include <utility>

#include "games/violetgarnets/Reels.h"
#include "games/violetgarnets/ReelsBorder.h"
#include "games/violetgarnets/SoundPlayer.h"
#include "games/violetgarnets/TopBanner.h"
#include "games/violetgarnets/VioletGarnetsPaytable.h"
#include "platform/core/Random.h"

namespace velloran {

namespace {

HandBuiltJackpot jackpot() {
    return {.danceDistance = VioletGarnetsRules::DANCE_DISTANCE,
            .danceLegDuration = VioletGarnetsRules::DANCE_LEG_DURATION,
            .knackFirst = true};
}

}  // namespace

VioletGarnets::VioletGarnets() : VioletGarnets(pf::core::Random::instance()) {}

// The base and rules_ get the same random source, which is held by address and must therefore
// outlive the game.
VioletGarnets::VioletGarnets(pf::core::Random& source)
    : HandBuiltGame(GAME_ID, jackpot(), &source), rules_(source) {}

VioletGarnets::~VioletGarnets() = default;

void VioletGarnets::makeReels() {
    soundPlayer = std::make_shared<violetgarnets::SoundPlayer>();
    // One border object serves both as reelsBorder and as the border the reels work with; two
    // separate ones would drift apart.
    auto border = std::make_shared<violetgarnets::ReelsBorder>();
    reelsBorder = border;
    reels = std::make_shared<violetgarnets::Reels>(reelsCreatedSignal, border, config, slotMachineSignals);
}

std::shared_ptr<HandBuiltTopBanner> VioletGarnets::makeTopBanner() {
    return std::make_shared<violetgarnets::TopBanner>(backgroundContainer, slotMachineSignals);
}

std::shared_ptr<pf::display::DisplayObject> VioletGarnets::createPaytable() {
    return VioletGarnetsPaytable::create(rules_.tables().payoutTable, gameName);
}

void VioletGarnets::evaluateOutcome() {
    const HandBuiltOutcome outcome = rules_.evaluateOutcome();
    // Stored before takeOutcome(), so code reached from there already reads this spin's near miss.
    lastNearMiss_ = outcome.nearMissCombination;
    takeOutcome(outcome);
}

void VioletGarnets::weighStops() {
    // The near miss runs inside the rules' evaluateOutcome, on the gate's draw.
}

}  // namespace velloran
