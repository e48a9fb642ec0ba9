#include "games/greyjasper/GreyJasper.h"

#include <utility>

#include "common/SlotSignals.h"
#include "games/common/reels/IReels.h"
#include "games/greyjasper/GreyJasperPaytable.h"
#include "games/greyjasper/Reels.h"
#include "games/greyjasper/ReelsBorder.h"
#include "games/greyjasper/SoundPlayer.h"
#include "games/greyjasper/TopBanner.h"
#include "platform/core/Random.h"

namespace velloran {

GreyJasper::GreyJasper() : GreyJasper(pf::core::Random::instance()) {}

GreyJasper::GreyJasper(pf::core::Random& source)
    : HandBuiltGame(GAME_ID,
                    {.danceDistance = GreyJasperRules::DANCE_DISTANCE,
                     .danceLegDuration = GreyJasperRules::DANCE_LEG_DURATION,
                     .knackFirst = true},
                    &source),
      rules_(source) {}

GreyJasper::~GreyJasper() = default;

void GreyJasper::init(std::shared_ptr<pf::display::DisplayObjectContainer> payTableContainer,
                      std::shared_ptr<IRewardHandler> rewardHandler) {
    SlotMachine::init(std::move(payTableContainer), std::move(rewardHandler));
    reelsCreatedSignal = std::make_shared<pf::core::Signal<>>();
    titleConnections += reelsCreatedSignal->add([this] { reelsCreated(); });
    auto sounds = std::make_shared<greyjasper::SoundPlayer>();
    soundPlayer = sounds;
    auto border = std::make_shared<greyjasper::ReelsBorder>();
    reelsBorder = border;
    reels =
        std::make_shared<greyjasper::Reels>(reelsCreatedSignal, sounds, border, config, slotMachineSignals);
    // Stays empty: this banner draws no screen background.
    backgroundContainer = pf::display::Sprite::create();
    addChild(backgroundContainer);
    auto banner = std::make_shared<greyjasper::TopBanner>(slotMachineSignals);
    addChild(banner);
    topBanner = banner;
    reels->add(*this);
    // The bet table is not copied: the machine reads BetLevelConfig's whenever it needs the bet.
    setReelLayout(reels->getReelLayout());
    titleConnections += SlotSignals::orientationChanged.add([this] { onOrientationChanged(); });
    onOrientationChanged();
    setup();
    reels->init();
}

std::shared_ptr<pf::display::DisplayObject> GreyJasper::createPaytable() {
    return GreyJasperPaytable::create(rules_.tables().payoutTable, gameName);
}

void GreyJasper::evaluateOutcome() {
    const HandBuiltOutcome outcome = rules_.evaluateOutcome();
    for (std::size_t r = 0; r < 3; ++r) {
        (*reelStops)[r] = outcome.reelStops[r];
    }
    winFactor = outcome.winFactor;
    winningPositions = outcome.winningPositions;
    if (reels) {
        reels->setReelStops(reelStops);
    }
}

}  // namespace velloran
