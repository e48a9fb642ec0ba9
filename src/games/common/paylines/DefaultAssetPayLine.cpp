/*
 * Drives one skeletal picture through its animation states, all by way of play, which skips a
 * state the armature does not have. add places the asset and puts its armature on the main world
 * clock; remove undoes both, and destroy also releases the asset. Between two resets win starts
 * the child clip at most once.
 */
#include "games/common/paylines/DefaultAssetPayLine.h"

#include "asset/Asset.h"
#include "platform/skel/Armature.h"
#include "platform/skel/Slot.h"
#include "platform/skel/WorldClock.h"

namespace velloran {

DefaultAssetPayLine::DefaultAssetPayLine(std::shared_ptr<Asset> asset) : asset_(std::move(asset)) {
    reset();
}

void DefaultAssetPayLine::play(const std::string& state, int playTimes) {
    const auto armature = asset_ ? asset_->getArmature() : nullptr;
    if (armature && armature->animation().hasAnimation(state)) {
        armature->animation().play(state, playTimes);
    }
}

void DefaultAssetPayLine::add(double x, double y, const std::string& initialState) {
    // Without an armature nothing is placed, and the call is not remembered for later.
    if (!asset_ || !asset_->getArmature()) {
        return;
    }
    asset_->add(x, y);
    pf::skel::WorldClock::main().add(asset_->getArmature());
    play(initialState);
}

void DefaultAssetPayLine::win() {
    play("win");
    checkWin();
}

void DefaultAssetPayLine::checkWin() {
    const auto armature = asset_ ? asset_->getArmature() : nullptr;
    if (childStarted_ || !armature) {
        return;
    }
    auto slot = armature->getSlot("mc");
    auto child = slot ? slot->childArmature() : nullptr;
    if (child && child->animation().hasAnimations()) {
        child->animation().play("play", 1);
        // Set only once the clip has started, so while the child is absent or has no animations a
        // later checkWin tries again.
        childStarted_ = true;
    }
}

void DefaultAssetPayLine::reset() {
    childStarted_ = false;
    play("normal");
}

void DefaultAssetPayLine::remove() {
    const auto armature = asset_ ? asset_->getArmature() : nullptr;
    if (armature) {
        // Taken off the clock first, so the clock no longer advances an armature whose animation
        // is disposed.
        pf::skel::WorldClock::main().remove(armature.get());
        armature->animation().stop();
        armature->animation().dispose();
    }
    if (asset_) {
        asset_->remove();
    }
}

void DefaultAssetPayLine::destroy() {
    // Needs asset_, so it precedes the release; a second destroy finds it null and does nothing.
    remove();
    if (asset_) {
        asset_->destroy();
        asset_.reset();
    }
}

}  // namespace velloran
