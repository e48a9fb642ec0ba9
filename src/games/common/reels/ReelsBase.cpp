/*
 * Keeps a reels view's containers, stops and tweens together and turns the end of a reel's tween
 * into a stop signal. The constructor makes one container per reel and a zeroed stops list, and
 * reelStopped later clears that reel's tween chain before it dispatches. The tilt works on the
 * reel container, which may be absent. After destroy the signal hub is gone, and a late
 * reelStopped reports nothing.
 */
#include "games/common/reels/ReelsBase.h"

#include <utility>

#include "common/SlotSignals.h"
#include "games/common/SlotMachineSignals.h"
#include "platform/anim/FrameClock.h"
#include "platform/anim/Tween.h"

namespace velloran {

namespace {

constexpr double kTiltBase = 58;
constexpr double kTiltDivisor = 4;

}  // namespace

ReelsBase::ReelsBase(std::shared_ptr<ISlotMachineConfig> machineConfig,
                     std::shared_ptr<SlotMachineSignals> signals, std::size_t reelCount)
    : config(std::move(machineConfig)),
      slotMachineSignals(std::move(signals)),
      reelStops(std::make_shared<Stops>(reelCount, 0)),
      reelTweens(reelCount) {
    reels.reserve(reelCount);
    for (std::size_t i = 0; i < reelCount; ++i) {
        reels.push_back(pf::display::Sprite::create());
    }
}

ReelsBase::~ReelsBase() {
    // Covers a view dropped without destroy; after destroy the slots are empty and the loop has no
    // effect.
    for (std::size_t i = 0; i < reelTweens.size(); ++i) {
        removeTweenChain(i);
    }
}

void ReelsBase::add(pf::display::DisplayObjectContainer& parent) {
    // shared_from_this requires the view itself to be owned by a shared_ptr.
    parent.addChild(shared_from_this());
}

void ReelsBase::moveReels(double zAngle) {
    if (!reelContainer) {
        return;
    }
    // A zAngle of 0 gives 58 / 4 = 14.5 and -58 gives no shift. Both positions below are set
    // outright from the shift, so repeated calls do not add up.
    const double shift = (kTiltBase + zAngle) / kTiltDivisor;
    reelContainer->setY(reelContainerOrgY + shift);
    if (std::optional<pf::display::Rectangle> clip = reelContainer->clipRect()) {
        clip->y = -shift;
        reelContainer->setClipRect(clip);
    }
}

void ReelsBase::removeTweenChain(std::size_t reel) {
    if (reel >= reelTweens.size()) {
        return;
    }
    pf::anim::FrameClock& clock = pf::anim::FrameClock::main();
    // The local pointer keeps the tween alive once the clock lets go of it, so nextTween can still
    // be read.
    std::shared_ptr<pf::anim::Tween> tween = reelTweens[reel];
    // A chain that loops back on itself ends where it started.
    const pf::anim::Tween* first = tween.get();
    while (tween) {
        clock.remove(tween);
        tween = tween->nextTween();
        if (tween.get() == first) {
            break;
        }
    }
}

void ReelsBase::reelStopped(std::size_t reel) {
    // The chain goes before any signal is sent, so a new chain that a listener starts in response
    // is not removed here.
    removeTweenChain(reel);
    if (!slotMachineSignals) {
        return;  // destroyed
    }
    // This test precedes the switch, so in a three-reel view reel 2 reports reelsStopped and not
    // reelThreeStopped.
    if (reel + 1 >= reels.size()) {
        SlotSignals::reelsStopped.dispatch();
        return;
    }
    switch (reel) {
        case 0:
            slotMachineSignals->reelOneStopped.dispatch(line);
            break;
        case 1:
            slotMachineSignals->reelTwoStopped.dispatch(line);
            break;
        case 2:
            slotMachineSignals->reelThreeStopped.dispatch(line);
            break;
        case 3:
            slotMachineSignals->reelFourStopped.dispatch(line);
            break;
        default:
            break;
    }
}

void ReelsBase::destroy() {
    // Tweens leave the clock before the containers they may move are emptied and released.
    for (std::size_t i = 0; i < reelTweens.size(); ++i) {
        removeTweenChain(i);
        reelTweens[i].reset();
    }
    for (const auto& reel : reels) {
        reel->removeChildren();
    }
    if (reelContainer) {
        reelContainer->removeChildren();
        removeChild(reelContainer.get());
        reelContainer.reset();
    }
    // The stops list stays, and the subclasses' own reel pointers keep the emptied containers
    // alive until the view itself is gone.
    reels.clear();
    reelList.clear();
    line = {};
    _lockedReels.clear();
    config.reset();
    slotMachineSignals.reset();
}

// The base constructor has filled reels by the time these members are set, so each names the same
// container as its entry in reels.
ThreeReelsBase::ThreeReelsBase(std::shared_ptr<ISlotMachineConfig> machineConfig,
                               std::shared_ptr<SlotMachineSignals> signals)
    : ReelsBase(std::move(machineConfig), std::move(signals), 3),
      reel1(reels[0]),
      reel2(reels[1]),
      reel3(reels[2]) {}

FiveReelsBase::FiveReelsBase(std::shared_ptr<ISlotMachineConfig> machineConfig,
                             std::shared_ptr<SlotMachineSignals> signals)
    : ReelsBase(std::move(machineConfig), std::move(signals), 5),
      reel1(reels[0]),
      reel2(reels[1]),
      reel3(reels[2]),
      reel4(reels[3]),
      reel5(reels[4]) {}

}  // namespace velloran
