/*
 * Joins the parts of the game: the rules decide each spin, and the sounds, border, reels, banner
 * and pay table made here present it. The outcome goes straight from the rules to takeOutcome of
 * the base class.
 */
#include "games/greyjasper/GreyJasper.h"

#include <utility>

#include "games/greyjasper/GreyJasperPaytable.h"
#include "games/greyjasper/Reels.h"
#include "games/greyjasper/ReelsBorder.h"
#include "games/greyjasper/SoundPlayer.h"
#include "games/greyjasper/TopBanner.h"
#include "platform/core/Random.h"

namespace velloran {

GreyJasper::GreyJasper() : GreyJasper(pf::core::Random::instance()) {}

// The base and the rules get the same random source, so a test that passes its own controls the
// draws of both.
GreyJasper::GreyJasper(pf::core::Random& source)
    : HandBuiltGame(GAME_ID,
                    {.danceDistance = GreyJasperRules::DANCE_DISTANCE,
                     .danceLegDuration = GreyJasperRules::DANCE_LEG_DURATION,
                     .knackFirst = true},
                    &source),
      rules_(source) {}

GreyJasper::~GreyJasper() = default;

void GreyJasper::makeReels() {
    // The sounds and the border come first because the reels take both. The local pointer keeps
    // the type that the constructor of Reels asks for.
    auto sounds = std::make_shared<greyjasper::SoundPlayer>();
    soundPlayer = sounds;
    auto border = std::make_shared<greyjasper::ReelsBorder>();
    reelsBorder = border;
    reels =
        std::make_shared<greyjasper::Reels>(reelsCreatedSignal, sounds, border, config, slotMachineSignals);
}

std::shared_ptr<HandBuiltTopBanner> GreyJasper::makeTopBanner() {
    // The background container stays empty: this banner draws no screen background.
    return std::make_shared<greyjasper::TopBanner>(slotMachineSignals);
}

std::shared_ptr<pf::display::DisplayObject> GreyJasper::createPaytable() {
    return GreyJasperPaytable::create(rules_.tables().payoutTable, gameName);
}

void GreyJasper::evaluateOutcome() {
    takeOutcome(rules_.evaluateOutcome());
}

}  // namespace velloran
