/*
 * Plays an armature's animations on the main world clock and starts clips nested inside one of its
 * layers. playChild() starts a state, then has checkChild() look every frame until the layer's
 * child armature turns up or the wait is given up. There is one wait at a time, and both methods
 * share its handle, layer name and play counts.
 */
#include "asset/GameSymbol.h"

#include "platform/anim/FrameClock.h"
#include "platform/skel/Armature.h"
#include "platform/skel/WorldClock.h"

namespace velloran {

namespace {

// Child layers of a child armature are "mc1", "mc2", ...; a real clip has a handful.
constexpr int kMaxGrandChildren = 256;

}  // namespace

GameSymbol::GameSymbol(const std::shared_ptr<pf::skel::Factory>& factory, const std::string& symbolName,
                       std::shared_ptr<pf::display::DisplayObjectContainer> container)
    : Asset(factory, symbolName, std::move(container)) {}

GameSymbol::~GameSymbol() = default;

void GameSymbol::add(double x, double y, const std::string& initialState) {
    Asset::add(x, y, initialState);
    if (armature_) {
        pf::skel::WorldClock::main().add(armature_);
        play(initialState);
    }
}

void GameSymbol::remove() {
    // Takes the armature off the clock before its animation is disposed.
    pause();
    if (armature_) {
        armature_->animation().dispose();
    }
    Asset::remove();
}

void GameSymbol::play(const std::string& state, int playTimes) {
    // An unknown state is ignored and leaves the current animation as it is.
    if (armature_ && armature_->animation().hasAnimation(state)) {
        armature_->animation().play(state, playTimes);
    }
}

void GameSymbol::playChild(const std::string& state, const std::string& layerName, int playTimes,
                           int grandChildPlayTimes) {
    layerName_ = layerName;
    playTimes_ = playTimes;
    grandChildPlayTimes_ = grandChildPlayTimes;
    // An earlier wait would otherwise go on with the layer name and play counts just overwritten.
    childWait_.cancel();
    if (!armature_) {
        return;
    }
    play(state, pf::skel::Animation::kStoredPlayTimes);
    if (!armature_->getSlot(layerName_)) {
        return;
    }
    childWait_ = connections_.keep(pf::anim::FrameClock::main().everyFrame([this](double) { checkChild(); }));
}

void GameSymbol::checkChild() {
    const std::shared_ptr<pf::skel::Slot> layer = armature_ ? armature_->getSlot(layerName_) : nullptr;
    if (!layer) {
        childWait_.cancel();
        return;
    }
    if (const std::shared_ptr<pf::skel::Armature> child = layer->childArmature();
        child && child->animation().hasAnimations()) {
        childWait_.cancel();
        child->animation().play("play", playTimes_);
        // Stops at the first gap: with mc1, mc2 and mc4 present, only mc1 and mc2 start.
        for (int k = 1; k <= kMaxGrandChildren; ++k) {
            const std::shared_ptr<pf::skel::Slot> slot = child->getSlot("mc" + std::to_string(k));
            const std::shared_ptr<pf::skel::Armature> grandChild = slot ? slot->childArmature() : nullptr;
            if (!grandChild) {
                break;
            }
            grandChild->animation().play("play", grandChildPlayTimes_);
        }
        return;
    }
    // While no slot has a child, the wait goes on to the next frame. The awaited layer is checked
    // here too, so a child there without animations also ends the wait.
    for (const std::shared_ptr<pf::skel::Slot>& slot : armature_->slots()) {
        if (slot->childArmature()) {
            childWait_.cancel();  // another layer shows its child: this one will not come
            return;
        }
    }
}

void GameSymbol::pause() {
    // Ends a pending playChild() as well, so no nested clip starts after the pause.
    childWait_.cancel();
    if (armature_) {
        pf::skel::WorldClock::main().remove(armature_.get());
        armature_->animation().stop();
    }
}

}  // namespace velloran
