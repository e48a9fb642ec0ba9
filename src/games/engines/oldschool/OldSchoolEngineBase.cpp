/*
 * Runs what the player sees and hears of a spin: clearing the last win, starting the reels and
 * showing the result. After the stop, postSpinActions() waits as long as the features ask, then
 * showWinDisplay() chooses between no win, a plain win, a win with its own reel dance and the
 * jackpot. Each route leads to scheduling spinCompletelyDone(), the dances through endDance().
 * postSpinWait_ and danceCall_ hold the pending steps, and destroy() cancels both before it lets
 * go of the objects they use.
 */
#include "games/engines/oldschool/OldSchoolEngineBase.h"

#include <utility>

#include "common/SlotSignals.h"
#include "games/common/GameState.h"
#include "games/common/IFeature.h"
#include "games/common/IFrame.h"
#include "games/common/ISlotMachineSoundPlayer.h"
#include "games/common/ITopBanner.h"
#include "games/common/reels/IReels.h"
#include "games/common/reels/ReelDanceData.h"
#include "games/common/slotmachineconfig/WinAction.h"
#include "games/engines/oldschool/SpinDurations.h"
#include "platform/anim/FrameClock.h"
#include "preferences/UserPreferences.h"

namespace velloran {

namespace {

// Seconds until a spin without a win counts as completely done.
constexpr double kNoWinDelay = 0.35;
constexpr double kDanceEndDelay = 0.35;

}  // namespace

OldSchoolEngineBase::OldSchoolEngineBase(std::shared_ptr<ISlotMachineConfig> machineConfig)
    : SlotMachine(std::move(machineConfig)) {
    if (config) {
        frame = config->frame();
    }
}

OldSchoolEngineBase::~OldSchoolEngineBase() = default;

void OldSchoolEngineBase::show() {
    SlotMachine::show();
    if (soundPlayer) {
        soundPlayer->playMusic("ambientSound");
    }
}

void OldSchoolEngineBase::destroy() {
    postSpinWait_.cancel();
    danceCall_.cancel();
    if (features) {
        for (const std::shared_ptr<IFeature>& feature : *features) {
            feature->destroy();
        }
    }
    if (soundPlayer) {
        soundPlayer->destroy();
        soundPlayer.reset();
    }
    if (frame) {
        frame->destroy();
        frame.reset();
    }
    SlotMachine::destroy();
}

void OldSchoolEngineBase::stopReels() {
    if (soundPlayer) {
        soundPlayer->stopCurrentSounds();
    }
    if (reels) {
        reels->showResult();
    }
}

void OldSchoolEngineBase::preSpinActions() {
    SlotMachine::preSpinActions();
    winFactor = 0;
    if (reels) {
        reels->resetWinnings();
    }
    if (soundPlayer) {
        soundPlayer->stopCurrentSounds();
    }
    if (frame) {
        frame->spin();
    }
    // Has to follow stopCurrentSounds(), which would otherwise cut this sound off.
    if (soundPlayer && !gameState->isAutoSpinning) {
        soundPlayer->playSound("spinButton");
    }
}

// Every feature is asked, even after one has claimed the spin, so none misses the line. A claim
// drops only the spin sound and the configured durations; the reels are spun either way.
void OldSchoolEngineBase::spinReels() {
    SlotMachine::spinReels();
    bool ownSpin = false;
    if (features) {
        for (const std::shared_ptr<IFeature>& feature : *features) {
            if (feature->spinReels(getLine())) {
                ownSpin = true;
            }
        }
    }
    if (!ownSpin) {
        if (soundPlayer) {
            soundPlayer->playSpinSound();
        }
        if (config && reels) {
            if (const std::shared_ptr<SpinDurations> durations = config->spinDurations()) {
                reels->setSpinDurations(durations->getDurations());
            }
        }
    }
    if (reels) {
        reels->spin();
    }
}

// The features' waits add up: 0.5 and 1.5 seconds delay the win display by 2.
// SlotMachine::postSpinActions() is called at the end of showWinDisplay() instead of here, so it
// waits too.
void OldSchoolEngineBase::postSpinActions() {
    // Heard once per spin: a second stop report during the features' wait changes nothing.
    if (postSpinWait_.pending()) {
        return;
    }
    double wait = 0;
    if (features) {
        for (const std::shared_ptr<IFeature>& feature : *features) {
            wait += feature->postSpinActions();
        }
    }
    postSpinWait_ = calls_.keep(pf::anim::FrameClock::main().delayCall([this] { showWinDisplay(); }, wait));
}

void OldSchoolEngineBase::showWinDisplay() {
    double winAmountTime = 1;
    if (winFactor > 0) {
        const std::shared_ptr<const WinAction> action = getWinAction();
        winAmountTime = action->winAmountTime();
        if (frame) {
            frame->playWin(action->action(), winningPositions);
        }
        if (topBanner) {
            topBanner->playWinAction(*action, getLine(), winningPositions);
        }
        if (reels) {
            reels->playWinAction(*action);
        }
        // The action's own dance takes precedence, so a "jackpot" action that has one doesn't
        // reach the jackpot branch below.
        const std::shared_ptr<ReelDanceData>& dance = action->reelDanceData();
        if (dance && dance->dances()) {
            startWinDance(*action);
        } else if (action->action() == "jackpot") {
            if (UserPreferences::getInstance().stopAutospinOnJackpot()) {
                stopAutoSpin();
            }
            if (soundPlayer && soundPlayer->hasSound("knack")) {
                // The callback may come after the game is gone, so it tests this token before it
                // touches any member.
                const pf::core::LivenessToken alive = aliveToken();
                soundPlayer->playSound("knack", [this, alive] {
                    if (alive) {
                        startJackpotDance();
                    }
                });
            } else {
                startJackpotDance();
            }
            SlotSignals::disableGameButtons.dispatch();
            SlotSignals::hideOverlayObjects.dispatch();
        } else {
            if (soundPlayer) {
                soundPlayer->playSound(action->sound());
            }
            scheduleSpinCompletelyDone(winCompleteDelay(*action));
        }
    } else {
        scheduleSpinCompletelyDone(kNoWinDelay);
    }
    // Reached by losing spins as well, and at the start of the display, without waiting for its
    // delays.
    showWinnings(winAmountTime);
    SlotMachine::postSpinActions();
}

// The knack sound plays first; the win sound and the dance start together after dance.delay. With
// a delay of 1.5 and a winAmountTime of 4, the reels dance from 1.5 to 5.5 seconds and the spin is
// completely done at 5.85.
void OldSchoolEngineBase::startWinDance(const WinAction& action) {
    if (UserPreferences::getInstance().stopAutospinOnJackpot()) {
        stopAutoSpin();
    }
    SlotSignals::disableGameButtons.dispatch();
    SlotSignals::hideOverlayObjects.dispatch();
    // Copied, as are the sound and time below, because start may run after this method has
    // returned and must not rely on the action reference.
    const ReelDanceData dance = *action.reelDanceData();
    if (soundPlayer) {
        soundPlayer->playSound(dance.knackSound);
    }
    const std::string sound = action.sound();
    const double winAmountTime = action.winAmountTime();
    auto start = [this, dance, sound, winAmountTime] {
        if (soundPlayer) {
            soundPlayer->playSound(sound);
        }
        if (reels) {
            reels->startReelDance(dance.distance, dance.duration);
        }
        danceStarted_ = true;
        danceCall_ =
            calls_.keep(pf::anim::FrameClock::main().delayCall([this] { endDance(); }, winAmountTime));
    };
    if (dance.delay > 0) {
        danceCall_ = calls_.keep(pf::anim::FrameClock::main().delayCall(start, dance.delay));
    } else {
        start();
    }
}

// The configured dance needs a distance and a duration above zero, and a view. Without them the
// jackpot sound still plays and endDance() is still timed, since that is what gives the buttons
// back and completes the spin.
void OldSchoolEngineBase::startJackpotDance() {
    if (soundPlayer) {
        soundPlayer->playSound("jackpot");
    }
    if (config && config->reelDanceDistance() > 0 && config->reelDanceDuration() > 0 && reels) {
        reels->startReelDance(config->reelDanceDistance(), config->reelDanceDuration());
        danceStarted_ = true;
    }
    danceCall_ = calls_.keep(
        pf::anim::FrameClock::main().delayCall([this] { endDance(); }, getWinAction()->winAmountTime()));
}

// danceStarted_ stays false for a jackpot without a configured dance, and then there is no dance
// to stop.
void OldSchoolEngineBase::endDance() {
    if (danceStarted_ && reels) {
        reels->stopReelDance();
    }
    danceStarted_ = false;
    SlotSignals::enableGameButtons.dispatch();
    SlotSignals::showOverlayObjects.dispatch();
    scheduleSpinCompletelyDone(kDanceEndDelay);
}

// Used for plain wins only; the dances finish with kDanceEndDelay instead.
double OldSchoolEngineBase::winCompleteDelay(const WinAction& action) const {
    return action.completeDelay();
}

void OldSchoolEngineBase::scheduleSpinCompletelyDone(double seconds) {
    spinCompletelyDoneCall.cancel();
    spinCompletelyDoneCall =
        calls.keep(pf::anim::FrameClock::main().delayCall([this] { spinCompletelyDone(); }, seconds));
}

}  // namespace velloran
