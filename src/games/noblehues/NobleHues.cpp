#include "games/noblehues/NobleHues.h"

#include <utility>

#include "common/SizeConfig.h"
#include "common/SlotSignals.h"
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
    SlotMachine::init(std::move(payTableContainer), std::move(rewardHandler));
    reelsCreatedSignal = std::make_shared<pf::core::Signal<>>();
    titleConnections += reelsCreatedSignal->add([this] { reelsCreated(); });
    auto border = std::make_shared<noblehues::ReelsBorder>();
    reelsBorder = border;
    reels = std::make_shared<noblehues::Reels>(reelsCreatedSignal, border, config, slotMachineSignals);
    backgroundContainer = pf::display::Sprite::create();
    addChild(backgroundContainer);
    backgroundContainer->addChild(
        pf::display::Quad::create(SizeConfig::GAME_WIDTH, SizeConfig::GAME_HEIGHT, BACKGROUND_COLOUR));
    auto banner = std::make_shared<noblehues::TopBanner>(backgroundContainer, slotMachineSignals);
    addChild(banner);
    topBanner = banner;
    reels->add(*this);
    // The bet table is not copied: the machine reads BetLevelConfig's whenever it needs the bet.
    setReelLayout(reels->getReelLayout());
    titleConnections += SlotSignals::orientationChanged.add([this] { onOrientationChanged(); });
    onOrientationChanged();
    setup();
    reels->init();
    soundPlayer = std::make_shared<noblehues::SoundPlayer>();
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
    for (std::size_t r = 0; r < 3; ++r) {
        (*reelStops)[r] = outcome.reelStops[r];
    }
    winFactor = outcome.winFactor;
}

}  // namespace velloran
