/*
 * Runs a hand-built title's spin from the start of the reels to the win display and the jackpot.
 * takeOutcome stores the stops and the pay, postSpinActions picks the band for that pay and
 * presents it, and a single delayed call then reports the spin as completely done. A jackpot moves
 * from Knack to Dance and back to None, and its number and a liveness token let late sound
 * callbacks recognise that they no longer apply.
 */
#include "games/handbuilt/HandBuiltGame.h"

#include <utility>

#include "asset/GameSymbol.h"
#include "common/FrameClockUtil.h"
#include "common/SlotSignals.h"
#include "games/common/GameState.h"
#include "games/common/ITopBanner.h"
#include "games/common/reels/IReels.h"
#include "games/common/slotmachineconfig/DefaultConfig.h"
#include "games/handbuilt/HandBuiltReelsBorder.h"
#include "games/handbuilt/HandBuiltSoundPlayer.h"
#include "games/handbuilt/HandBuiltTopBanner.h"
#include "platform/core/Random.h"
#include "preferences/UserPreferences.h"

namespace velloran {

// Without a source the shared Random is used; a source passed in is kept as a pointer, so it must
// outlive the game.
HandBuiltGame::HandBuiltGame(std::string gameId, HandBuiltJackpot jackpot, pf::core::Random* source)
    : SlotMachine(std::make_shared<DefaultConfig>()),
      jackpot_(jackpot),
      random_(source ? source : &pf::core::Random::instance()) {
    gameName = std::move(gameId);
}

HandBuiltGame::~HandBuiltGame() = default;

void HandBuiltGame::init(std::shared_ptr<pf::display::DisplayObjectContainer> payTableContainer,
                         std::shared_ptr<IRewardHandler> rewardHandler) {
    SlotMachine::init(std::move(payTableContainer), std::move(rewardHandler));
    reelsCreatedSignal = std::make_shared<pf::core::Signal<>>();
    // Connected before makeReels, so a report sent while the reels are being made is heard.
    titleConnections += reelsCreatedSignal->add([this] { reelsCreated(); });
    makeReels();
    backgroundContainer = pf::display::Sprite::create();
    addChild(backgroundContainer);
    const std::shared_ptr<HandBuiltTopBanner> banner = makeTopBanner();
    addChild(banner);
    topBanner = banner;
    reels->add(*this);
    // The bet table is not copied: the machine reads BetLevelConfig's whenever it needs the bet.
    setReelLayout(reels->getReelLayout());
    titleConnections += SlotSignals::orientationChanged.add([this] { onOrientationChanged(); });
    // Called once directly, so the reels get the present orientation without waiting for a change.
    onOrientationChanged();
    setup();
    reels->init();
}

void HandBuiltGame::takeOutcome(const HandBuiltOutcome& outcome) {
    for (std::size_t r = 0; r < 3; ++r) {
        (*reelStops)[r] = outcome.reelStops[r];
    }
    winFactor = outcome.winFactor;
    winningPositions = outcome.winningPositions;
    if (reels) {
        reels->setReelStops(reelStops);
    }
}

std::array<int32_t, 3> HandBuiltGame::lineSymbols() const {
    std::array<int32_t, 3> line{};
    if (!reels || !reelStops) {
        return line;
    }
    const Strips& strips = reels->getReelLayout();
    for (std::size_t r = 0; r < 3 && r < strips.size(); ++r) {
        const auto& strip = strips[r];
        const auto stop = static_cast<std::size_t>((*reelStops)[r]);
        // Symbol indices start at 1, so 0 marks a stop outside the strip; a negative stop becomes
        // a huge unsigned value and ends up there too.
        line[r] = stop < strip.size() ? strip[stop] + 1 : 0;
    }
    return line;
}

void HandBuiltGame::onOrientationChanged() {
    if (reels) {
        reels->onOrientationChanged();
    }
}

void HandBuiltGame::preSpinActions() {
    // A spin begun while a jackpot still shows ends it first, so that its callbacks cannot end a
    // dance or schedule a finish during the new spin.
    if (jackpotStage_ != JackpotStage::None) {
        restoreAfterJackpot();
    }
    SlotMachine::preSpinActions();
    winFactor = 0;
    if (reels) {
        reels->resetWinnings();
    }
    if (reelsBorder) {
        reelsBorder->spin();
    }
    if (topBanner) {
        if (const std::shared_ptr<GameSymbol> logo = topBanner->getLogo()) {
            logo->play("idle");
        }
    }
}

void HandBuiltGame::spinReels() {
    SlotMachine::spinReels();
    if (soundPlayer) {
        soundPlayer->playSpinSound();
    }
    if (reels) {
        reels->spin();
    }
}

void HandBuiltGame::stopReels() {
    if (soundPlayer) {
        soundPlayer->stopCurrentSounds();
    }
    if (reels) {
        reels->showResult();
    }
}

void HandBuiltGame::postSpinActions() {
    const WinBand& band = winBand(winFactor);
    const bool jackpot = winFactor > 0 && band.jackpot;
    presentBand(band);
    // The token is taken before showWinnings and tested after it, since the game may not survive
    // what that call sets off.
    const pf::core::LivenessToken alive = aliveToken();
    showWinnings(band.winAmountTime);
    if (!alive) {
        return;
    }
    SlotMachine::postSpinActions();
    // After postSpin, so that nothing that hears it (the bottom bar, say) undoes the jackpot's
    // disabled buttons, and so that the dance never starts before the spin counts as finished.
    if (alive && jackpot) {
        startJackpot();
    }
}

void HandBuiltGame::presentBand(const WinBand& band) {
    // The negation sends 0, negative and NaN factors down the losing path.
    if (!(winFactor > 0)) {
        if (reelsBorder) {
            reelsBorder->reset();
        }
        scheduleSpinCompletelyDone(band.doneAfter);
        return;
    }
    // A jackpot band starts neither sound nor timer here: startJackpot sets off its own sounds,
    // and stopReelDance sets the timer once the dance is over.
    if (!band.jackpot) {
        if (soundPlayer) {
            soundPlayer->playWinSound(band.sound);
        }
        scheduleSpinCompletelyDone(band.doneAfter);
    }
    if (reelsBorder) {
        reelsBorder->win(band.blinkInterval, band.winAmountTime);
    }
    if (topBanner && !band.logoLabel.empty()) {
        if (const std::shared_ptr<GameSymbol> logo = topBanner->getLogo()) {
            if (band.logoChild.empty()) {
                logo->play(band.logoLabel);
            } else {
                logo->playChild(band.logoLabel, band.logoChild, band.logoTimes, band.logoTimes);
            }
        }
    }
    if (!band.bannerLabel.empty()) {
        playTopBanner(band.bannerLabel, band.bannerTimes);
    }
}

void HandBuiltGame::startJackpot() {
    if (UserPreferences::getInstance().stopAutospinOnJackpot()) {
        stopAutoSpin();
    }
    // The first jackpot takes number 1, its end moves the counter to 2 and the next takes 3, so a
    // callback still holding 1 no longer matches.
    const int32_t number = ++jackpotNumber_;
    jackpotStage_ = JackpotStage::Knack;
    const pf::core::LivenessToken alive = aliveToken();
    SlotSignals::disableGameButtons.dispatch();
    SlotSignals::hideOverlayObjects.dispatch();
    // Listeners of the two signals may destroy the game or end the jackpot during the dispatch, so
    // everything is tested again before a sound starts.
    if (!alive || number != jackpotNumber_ || jackpotStage_ != JackpotStage::Knack) {
        return;
    }
    if (jackpot_.knackFirst && soundPlayer) {
        soundPlayer->playKnackSound([this, alive, number] {
            if (alive && number == jackpotNumber_ && jackpotStage_ == JackpotStage::Knack) {
                startReelDance(number);
            }
        });
    } else {
        startReelDance(number);
    }
}

void HandBuiltGame::startReelDance(int32_t number) {
    jackpotStage_ = JackpotStage::Dance;
    // The dance first: a jackpot sound that cannot start ends it inside the call below.
    if (reels) {
        reels->startReelDance(jackpot_.danceDistance, jackpot_.danceLegDuration);
    }
    const pf::core::LivenessToken alive = aliveToken();
    // May run inside playJackpotSound or long after it; the stage test lets it end the dance once.
    const auto ended = [this, alive, number] {
        if (alive && number == jackpotNumber_ && jackpotStage_ == JackpotStage::Dance) {
            stopReelDance(number);
        }
    };
    if (soundPlayer) {
        soundPlayer->playJackpotSound(ended);
    } else {
        ended();
    }
}

void HandBuiltGame::stopReelDance(int32_t) {
    // The buttons come back first; the band's doneAfter then counts from the end of the dance, not
    // from the stop of the reels.
    restoreAfterJackpot();
    const WinBand& band = winBand(winFactor);
    scheduleSpinCompletelyDone(band.doneAfter);
}

void HandBuiltGame::restoreAfterJackpot() {
    // The stage is cleared before the reels and signals are called, so a listener that starts a
    // spin or destroys the game does not enter here again.
    jackpotStage_ = JackpotStage::None;
    ++jackpotNumber_;  // completions still to come of this jackpot find nothing to do
    if (reels) {
        reels->stopReelDance();
    }
    SlotSignals::enableGameButtons.dispatch();
    SlotSignals::showOverlayObjects.dispatch();
}

void HandBuiltGame::scheduleSpinCompletelyDone(double seconds) {
    // One finish at most is pending: a later schedule replaces the earlier one.
    spinCompletelyDoneCall.cancel();
    const pf::core::LivenessToken alive = aliveToken();
    spinCompletelyDoneCall = calls.keep(FrameClockUtil::delayCall(
        [this, alive] {
            if (alive) {
                spinCompletelyDone();
            }
        },
        seconds));
}

void HandBuiltGame::destroy() {
    if (destroyed_) {
        return;
    }
    // Set before any teardown, so a listener that calls destroy again returns at once.
    destroyed_ = true;
    // Before the base takes the reels away: the dance stops on reels that still exist.
    if (jackpotStage_ != JackpotStage::None) {
        restoreAfterJackpot();
    }
    // Delayed calls go before the base is torn down, so none can finish a spin on a half-destroyed
    // game.
    calls.disconnectAll();
    SlotMachine::destroy();
    removeChildren();
    titleConnections.disconnectAll();
    if (soundPlayer) {
        soundPlayer->destroy();
        soundPlayer.reset();
    }
    if (reelsBorder) {
        reelsBorder->destroyBorder();
        reelsBorder.reset();
    }
    if (backgroundContainer) {
        backgroundContainer->removeChildren();
        removeChild(backgroundContainer.get());
        backgroundContainer.reset();
    }
    reelsCreatedSignal.reset();
}

}  // namespace velloran
