#include "games/violetgarnets/VioletGarnets.h"

#include <utility>

#include "common/SlotSignals.h"
#include "games/common/reels/IReels.h"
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

VioletGarnets::VioletGarnets(pf::core::Random& source)
    : HandBuiltGame(GAME_ID, jackpot(), &source), rules_(source) {}

VioletGarnets::~VioletGarnets() = default;

void VioletGarnets::init(std::shared_ptr<pf::display::DisplayObjectContainer> payTableContainer,
                         std::shared_ptr<IRewardHandler> rewardHandler) {
    SlotMachine::init(std::move(payTableContainer), std::move(rewardHandler));
    reelsCreatedSignal = std::make_shared<pf::core::Signal<>>();
    titleConnections += reelsCreatedSignal->add([this] { reelsCreated(); });
    soundPlayer = std::make_shared<violetgarnets::SoundPlayer>();
    auto border = std::make_shared<violetgarnets::ReelsBorder>();
    reelsBorder = border;
    reels = std::make_shared<violetgarnets::Reels>(reelsCreatedSignal, border, config, slotMachineSignals);
    backgroundContainer = pf::display::Sprite::create();
    addChild(backgroundContainer);
    auto banner = std::make_shared<violetgarnets::TopBanner>(backgroundContainer, slotMachineSignals);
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

std::shared_ptr<pf::display::DisplayObject> VioletGarnets::createPaytable() {
    return VioletGarnetsPaytable::create(rules_.tables().payoutTable, gameName);
}

void VioletGarnets::evaluateOutcome() {
    const HandBuiltOutcome outcome = rules_.evaluateOutcome();
    for (std::size_t r = 0; r < 3; ++r) {
        (*reelStops)[r] = outcome.reelStops[r];
    }
    winFactor = outcome.winFactor;
    winningPositions = outcome.winningPositions;
    lastNearMiss_ = outcome.nearMissCombination;
    if (reels) {
        reels->setReelStops(reelStops);
    }
}

void VioletGarnets::weighStops() {
    // The near miss runs inside the rules' evaluateOutcome, on the gate's draw.
}

}  // namespace velloran
