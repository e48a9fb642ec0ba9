/*
 * Drives a symbol's armature through its named animations and starts its child clip during a win.
 * Adding it places the asset, puts the armature on the world clock and plays the first state;
 * remove and destroy take it off again. A win sets a flag and tries the child clip at once, and
 * later checkWin calls retry until the clip exists. Without an asset or armature the playing and
 * placing methods do nothing.
 */
#include "games/common/reels/symbols/AnimatedReelSymbol.h"

#include "asset/Asset.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Sprite.h"
#include "platform/skel/Armature.h"
#include "platform/skel/Slot.h"
#include "platform/skel/WorldClock.h"

namespace velloran {

namespace {

// Far past the end of any animation: its final pose.
constexpr double kToFinalPose = 1000000;

// Plays "play" endlessly on the child clips of "mc1", "mc2", ... and on theirs, depth first.
void playNumberedClips(const pf::skel::Armature& armature, int depth) {
    // Bundles cap nesting well below this; the bound keeps a malformed tree from recursing deep.
    if (depth > 32) {
        return;
    }
    // Numbering must have no gap: with mc1, mc2 and mc4, the loop ends at 3 and mc4 is not
    // started.
    for (int k = 1;; ++k) {
        auto slot = armature.getSlot("mc" + std::to_string(k));
        auto child = slot ? slot->childArmature() : nullptr;
        if (!child) {
            break;
        }
        child->animation().play("play", 0);
        playNumberedClips(*child, depth + 1);
    }
}

}  // namespace

AnimatedReelSymbol::AnimatedReelSymbol(std::shared_ptr<Asset> asset, int playTimesChild)
    : asset_(std::move(asset)), playTimesChild_(playTimesChild) {
    if (asset_) {
        armature_ = asset_->getArmature();
    }
}

void AnimatedReelSymbol::play(const std::string& state, int playTimes) {
    // A state the armature lacks is skipped, so the current animation carries on.
    if (armature_ && armature_->animation().hasAnimation(state)) {
        armature_->animation().play(state, playTimes);
    }
}

void AnimatedReelSymbol::win(const std::string&) {
    play("win");
    // Must be set before checkWin, which returns at once while the flag is false.
    winShown_ = true;
    checkWin();
}

void AnimatedReelSymbol::checkWin() {
    // A second win without a reset between them replays the main animation but does not restart
    // the child clip.
    if (!winShown_ || childStarted_ || !armature_) {
        return;
    }
    auto slot = armature_->getSlot("mc");
    auto child = slot ? slot->childArmature() : nullptr;
    if (!child || !child->animation().hasAnimations()) {
        return;
    }
    child->animation().play("play", playTimesChild_);
    playNumberedClips(*child, 0);
    // Set only after the clip has really started, so the early returns above leave the next
    // checkWin free to try again.
    childStarted_ = true;
}

void AnimatedReelSymbol::hit() {
    play("hit");
}

// The argument has no effect here. Clearing both flags lets the next win start the child clip
// again.
void AnimatedReelSymbol::reset(bool) {
    winShown_ = false;
    childStarted_ = false;
    play("normal");
}

void AnimatedReelSymbol::add(int x, int y, const std::string& initialState) {
    if (!asset_ || !armature_) {
        return;
    }
    asset_->add(x, y);
    // The clock advances the armature's animations, so a placed symbol needs to be on it to move.
    pf::skel::WorldClock::main().add(armature_);
    play(initialState);
}

void AnimatedReelSymbol::addToParent(int x, int y,
                                     std::shared_ptr<pf::display::DisplayObjectContainer> parent,
                                     const std::string& initialState) {
    if (!asset_ || !armature_) {
        return;
    }
    asset_->addToParent(x, y, std::move(parent));
    pf::skel::WorldClock::main().add(armature_);
    play(initialState);
}

void AnimatedReelSymbol::leaveClock() {
    if (!armature_) {
        return;
    }
    // The jump comes first, while the animation can still advance; the stop and the removal from
    // the clock then leave it at rest.
    armature_->animation().advanceTime(kToFinalPose);
    armature_->animation().stop();
    pf::skel::WorldClock::main().remove(armature_.get());
}

// Keeps the asset and armature, so the symbol can be added again later, unlike after destroy.
void AnimatedReelSymbol::remove() {
    leaveClock();
    if (auto sprite = getDisplayObject()) {
        sprite->removeFromParent();
    }
}

void AnimatedReelSymbol::destroy() {
    leaveClock();
    if (armature_) {
        armature_->animation().dispose();
    }
    if (asset_) {
        asset_->remove();
        asset_->destroy();
    }
    // With the armature gone, later calls to play, checkWin and both add methods return without
    // effect. It is released last because leaveClock and dispose need it.
    armature_.reset();
}

bool AnimatedReelSymbol::isAddedToStage() const {
    const auto sprite = getDisplayObject();
    return sprite && sprite->parent() != nullptr;
}

std::shared_ptr<pf::display::DisplayObjectContainer> AnimatedReelSymbol::getParent() const {
    const auto sprite = getDisplayObject();
    if (!sprite || sprite->parent() == nullptr) {
        return nullptr;
    }
    // The parent comes as a plain pointer, so shared_from_this recovers shared ownership; the cast
    // relies on a display parent being a container.
    return std::static_pointer_cast<pf::display::DisplayObjectContainer>(
        sprite->parent()->shared_from_this());
}

std::shared_ptr<pf::display::DisplayObject> AnimatedReelSymbol::getDisplayObject() const {
    return asset_ ? asset_->sprite() : nullptr;
}

}  // namespace velloran
