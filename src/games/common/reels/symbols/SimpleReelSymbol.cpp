/*
 * Shows a layered symbol by switching the slots of its armature on and off, scaling its sprite and
 * starting animations. The constructor finds the slots and builds the animators, and every display
 * then starts from the state that resetVisibilities() sets. A win runs through timed layers if
 * there are any, then playWin(), the pulse and the blink, each step started by the end of the one
 * before. stopAnimation() breaks the pulse and blink part of that chain, and reset() also cancels
 * the timed win layers. After destroy() the displays and placements do nothing.
 */
#include "games/common/reels/symbols/SimpleReelSymbol.h"

#include <cmath>
#include <limits>

#include "asset/Asset.h"
#include "common/FrameClockUtil.h"
#include "common/animator/AnimationMap.h"
#include "common/animator/Animator.h"
#include "common/map/StringNumberMap.h"
#include "common/map/StringVectorStringMap.h"
#include "games/common/slotmachineconfig/ISlotMachineConfig.h"
#include "platform/anim/FrameClock.h"
#include "platform/anim/Tween.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Sprite.h"
#include "platform/skel/Armature.h"
#include "platform/skel/Slot.h"
#include "platform/skel/WorldClock.h"

namespace velloran {

namespace {

using SlotPtr = std::shared_ptr<pf::skel::Slot>;

// The slot by its capitalised name first, then its lower-case one.
SlotPtr findSlot(const pf::skel::Armature& armature, const std::string& capitalised) {
    if (auto slot = armature.getSlot(capitalised)) {
        return slot;
    }
    // Only the first letter changes: "Outline2" is tried next as "outline2".
    std::string lower = capitalised;
    lower[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(lower[0])));
    return armature.getSlot(lower);
}

// A missing slot counts as hidden, so callers need no null check of their own.
bool isShown(const SlotPtr& slot) {
    return slot && slot->visible();
}

// The child armatures of the slots "mc1", "mc2", ... of an armature, consecutive from 1.
ArmatureMap<pf::skel::Armature> numberedClips(const pf::skel::Armature& armature) {
    ArmatureMap<pf::skel::Armature> clips;
    for (int k = 1;; ++k) {
        const std::string name = "mc" + std::to_string(k);
        auto slot = armature.getSlot(name);
        // The first gap ends the search: with mc1, mc2 and mc4 the result holds mc1 and mc2.
        if (!slot || !slot->childArmature()) {
            break;
        }
        clips.put(name, slot->childArmature());
    }
    return clips;
}

}  // namespace

ReelSymbolSettings ReelSymbolSettings::fromConfig(const ISlotMachineConfig& config,
                                                  std::shared_ptr<const AnimationMap> animations) {
    ReelSymbolSettings settings;
    // Without arguments the list stays empty, and arg() then gives NaN for each index, which turns
    // off the pulses and the blink.
    if (auto args = config.symbolArguments()) {
        settings.args = *args;
    }
    settings.animations = std::move(animations);
    settings.timelineAnimations = config.timelineSymbolAnimations();
    settings.layersWhenWinning = config.symbolLayersWhenWinning();
    settings.layersShowTime = config.symbolLayersShowTimes();
    settings.hideOthersWhenWinning = config.symbolHideOthersWhenWinning();
    settings.hideTickClip = config.hideTickClip();
    settings.tickTockLayers = config.tickTockLayers();
    return settings;
}

SimpleReelSymbol::SimpleReelSymbol(std::shared_ptr<Asset> asset, Symbol symbol, ReelSymbolSettings settings)
    : asset_(std::move(asset)), symbol_(std::move(symbol)), settings_(std::move(settings)) {
    if (asset_) {
        armature_ = asset_->getArmature();
    }
    if (armature_) {
        outline_ = findSlot(*armature_, "Outline");
        color_ = findSlot(*armature_, "Color");
        glow_ = findSlot(*armature_, "Glow");
        tick_ = findSlot(*armature_, "Tick");
        tock_ = findSlot(*armature_, "Tock");
        outline2_ = findSlot(*armature_, "Outline2");
        color2_ = findSlot(*armature_, "Color2");
        glow2_ = findSlot(*armature_, "Glow2");
        tick2_ = findSlot(*armature_, "Tick2");
        tock2_ = findSlot(*armature_, "Tock2");
        hitSlot_ = findSlot(*armature_, "Hit");
        setUpAnimators();
    }
    // Puts a new symbol into its normal display. The call is qualified because a virtual call in a
    // constructor would not reach a subclass anyway.
    SimpleReelSymbol::reset(true);
}

SimpleReelSymbol::~SimpleReelSymbol() {
    if (pulseUp_) {
        // The clock may still hold the tween, and its callback captures this, so the callback is
        // cleared as well as the tween removed.
        pulseUp_->setOnComplete(nullptr);
        pf::anim::FrameClock::main().remove(pulseUp_);
    }
    if (pulseDown_) {
        pulseDown_->setOnComplete(nullptr);
        pf::anim::FrameClock::main().remove(pulseDown_);
    }
}

// Builds one animator for each animation key that contains the symbol's name. The part after the
// first hyphen chooses the target: for a symbol "A", "win_A-all" drives the whole armature and
// "win_A-light" the numbered clips inside the slot "light". Keys without a hyphen, or whose slot
// has no child armature, get no animator and are passed over when playing.
void SimpleReelSymbol::setUpAnimators() {
    if (!settings_.animations || symbol_.name.empty()) {
        return;
    }
    for (const auto& key : settings_.animations->getKeys()) {
        if (key.find(symbol_.name) == std::string::npos) {
            continue;
        }
        const auto hyphen = key.find('-');
        const std::string slotPart = hyphen == std::string::npos ? std::string() : key.substr(hyphen + 1);
        if (slotPart == "all") {
            ArmatureMap<pf::skel::Armature> own;
            own.put("all", armature_);
            animators_.put(key, std::make_shared<Animator>(std::move(own)));
            continue;
        }
        auto slot = slotPart.empty() ? nullptr : armature_->getSlot(slotPart);
        if (!slot || !slot->childArmature()) {
            continue;
        }
        animators_.put(key, std::make_shared<Animator>(numberedClips(*slot->childArmature())));
        // A slot named after the layer plus "mask", such as "lightmask" for "light", takes
        // precedence; the circles in the symbol's own data are read only when there is none.
        if (auto maskSlot = armature_->getSlot(slotPart + "mask")) {
            slot->display()->setMask(maskSlot->display());
        } else if (symbol_.masks && symbol_.masks->is_array()) {
            for (const auto& mask : *symbol_.masks) {
                if (mask.is_object() && mask.value("layer", "") == slotPart &&
                    mask.value("type", "") == "circle") {
                    slot->display()->setCircleMask(mask.value("x", 0.0), mask.value("y", 0.0),
                                                   mask.value("radius", 0.0));
                }
            }
        }
    }
}

// The animator stays owned by the map, so the pointer should not be kept beyond destroy().
Animator* SimpleReelSymbol::animatorFor(const std::string& key) const {
    return animators_.get(key).get();
}

// NaN stands for a missing argument: every "> 0" test on it is false, so callers skip the effect
// without a separate check.
double SimpleReelSymbol::arg(std::size_t i) const {
    return i < settings_.args.size() ? settings_.args[i] : std::numeric_limits<double>::quiet_NaN();
}

void SimpleReelSymbol::showSlot(const SlotPtr& slot, bool visible) {
    if (slot) {
        slot->setVisible(visible);
    }
}

void SimpleReelSymbol::hideAllSlots() {
    if (armature_) {
        for (const auto& slot : armature_->slots()) {
            slot->hide();
        }
    }
}

void SimpleReelSymbol::win(const std::string& action) {
    if (destroyed_) {
        return;
    }
    // Ends a running pulse or blink first; otherwise the end of a hit pulse would reset the symbol
    // in the middle of the win.
    stopAnimation();
    showSlot(hitSlot_, false);
    bool timed = false;
    if (settings_.layersShowTime) {
        std::string key;
        // The action's own time comes first, then the one for "win". The chosen key, not the
        // action, is what playWin() gets later.
        if (settings_.layersShowTime->containsKey(action)) {
            key = action;
        } else if (settings_.layersShowTime->containsKey("win")) {
            key = "win";
        }
        if (!key.empty() && showTimedLayers(key)) {
            timed = true;
            // A second win during the timed display starts the time again instead of leaving two
            // ends pending.
            winLayersEnd_.cancel();
            winLayersEnd_ = calls_.keep(FrameClockUtil::delayCall([this, key] { hideWinningLayers(key); },
                                                                  settings_.layersShowTime->get(key)));
        }
    }
    if (!timed) {
        playWin(action);
    }
    // Light animations start at once, also while timed layers delay the rest of the win. The plain
    // "win_" animations play only if the action queued none.
    if (!playAnimation(action + "_" + symbol_.name)) {
        playAnimation("win_" + symbol_.name);
    }
}

// Shows the timed layers of a key when its time is above 0 and any of them exists.
bool SimpleReelSymbol::showTimedLayers(const std::string& key) {
    if (!settings_.layersShowTime || !settings_.layersWhenWinning || !armature_) {
        return false;
    }
    const double seconds = settings_.layersShowTime->get(key);
    // Written as a negation so that NaN is refused too.
    if (!(seconds > 0)) {
        return false;
    }
    bool any = false;
    for (const auto& name : *settings_.layersWhenWinning) {
        any = any || armature_->getSlot(name) != nullptr;
    }
    // Checked before anything is hidden, so that a symbol with none of these layers is not left
    // blank.
    if (!any) {
        return false;
    }
    if (settings_.hideOthersWhenWinning) {
        hideAllSlots();
    }
    for (const auto& name : *settings_.layersWhenWinning) {
        showSlot(armature_->getSlot(name), true);
    }
    return true;
}

// Runs when the time of the winning layers is over: it clears them and goes on with the ordinary
// win display under the same key.
void SimpleReelSymbol::hideWinningLayers(const std::string& key) {
    resetVisibilities();
    playWin(key);
}

// With arguments 1.2 and 0.25 the sprite grows to 1.2 in 0.25 s, shrinks back in another 0.25 s,
// and the blink starts after 0.5 s. startTickTock() is virtual, so a subclass can add its own
// set-up there.
void SimpleReelSymbol::playWin(const std::string& action) {
    showWinLayers();
    pulse(arg(0), arg(1), [this] { startTickTock(); });
    if (!playTimeLineAnimation(action)) {
        playTimeLineAnimation("win");
    }
}

void SimpleReelSymbol::showWinLayers() {
    // With hideTickClip everything else goes dark and the tick slots carry the picture; otherwise
    // colour and outline are switched on and slots already shown stay.
    if (settings_.hideTickClip) {
        hideAllSlots();
    } else {
        for (const auto& slot : {color_, outline_, color2_, outline2_}) {
            showSlot(slot, true);
        }
    }
    showSlot(tick_, true);
    showSlot(tick2_, true);
    if (settings_.tickTockLayers && armature_) {
        for (const auto& name : *settings_.tickTockLayers) {
            showSlot(armature_->getSlot(name), true);
        }
    }
}

// Scales up to the given value and back to 1, halfSeconds each way, then calls done. Callers run
// stopAnimation() first, since the two tween members are overwritten here.
void SimpleReelSymbol::pulse(double scale, double halfSeconds, std::function<void()> done) {
    const auto sprite = getDisplayObject();
    if (!sprite || !(halfSeconds > 0) || !std::isfinite(scale)) {
        // Without a usable pulse the display goes straight to what follows it.
        done();
        return;
    }
    // The way down is created first because the way up needs it as its successor; only the way up
    // is added to the clock.
    pulseDown_ = pf::anim::Tween::create(
        sprite, halfSeconds,
        {.properties = {{"scaleX", 1.0}, {"scaleY", 1.0}}, .onComplete = std::move(done)});
    pulseUp_ = pf::anim::Tween::create(
        sprite, halfSeconds, {.properties = {{"scaleX", scale}, {"scaleY", scale}}, .nextTween = pulseDown_});
    pf::anim::FrameClock::main().add(pulseUp_);
}

// Stops blink and pulse without running what was to follow them. Callbacks and successors are cut
// before the tweens leave the clock, so a dropped pulse can start neither a blink nor a reset.
void SimpleReelSymbol::stopAnimation() {
    tickTockRepeat_.cancel();
    for (auto* tween : {&pulseUp_, &pulseDown_}) {
        if (*tween) {
            (*tween)->setOnComplete(nullptr);
            (*tween)->setNextTween(nullptr);
            pf::anim::FrameClock::main().remove(*tween);
            tween->reset();
        }
    }
    if (auto sprite = getDisplayObject()) {
        // A pulse cut off halfway would otherwise leave the sprite at an in-between size.
        sprite->setScale(1);
    }
}

void SimpleReelSymbol::startTickTock() {
    // A blink already running is kept; a second repeat would toggle the slots twice per interval.
    if (destroyed_ || tickTockRepeat_.pending()) {
        return;
    }
    startBlink();
}

void SimpleReelSymbol::startBlink() {
    const double interval = arg(4);
    // Without a positive interval no slot toggles, but the tick-tock light animation still plays.
    if (interval > 0) {
        tickTockRepeat_ = calls_.keep(FrameClockUtil::repeatCall([this] { tickTock(); }, interval));
    }
    playAnimation("ticktock_" + symbol_.name);
}

// Each call flips tock, and glow then copies tock's new state, so the order matters. From tock
// hidden, the first call shows tock and glow and the second hides both. With hideTickClip, tick is
// shown just while tock is hidden.
void SimpleReelSymbol::tickTock() {
    showSlot(tock_, !isShown(tock_));
    showSlot(glow_, isShown(tock_));
    showSlot(tock2_, !isShown(tock2_));
    showSlot(glow2_, isShown(tock2_));
    if (settings_.hideTickClip) {
        showSlot(tick_, !isShown(tock_));
        showSlot(tick2_, !isShown(tock_));
    }
}

void SimpleReelSymbol::hit() {
    if (destroyed_ || !symbol_.hit) {
        return;
    }
    stopAnimation();
    // A dedicated hit slot replaces the whole picture; without one the colour, tick, tock and glow
    // slots are lit together and the outlines hidden.
    if (hitSlot_) {
        hideAllSlots();
        showSlot(hitSlot_, true);
    } else {
        for (const auto& slot : {color_, tick_, tock_, glow_, color2_, tick2_, tock2_}) {
            showSlot(slot, true);
        }
        for (const auto& slot : {outline_, outline2_, glow2_}) {
            showSlot(slot, false);
        }
    }
    // Only a hit with a pulse ends by itself, through the reset at its end. Without one the hit
    // display stays until something else changes it.
    if (arg(3) > 0) {
        pulse(arg(2), arg(3), [this] { reset(true); });
    }
    playAnimation("hit_" + symbol_.name);
    playTimeLineAnimation("hit");
}

// Passing false keeps light and timeline animations running while scale, blink and slot visibility
// still go back to normal.
void SimpleReelSymbol::reset(bool doStopSymbolAnimations) {
    if (doStopSymbolAnimations) {
        if (armature_) {
            pf::skel::WorldClock::main().remove(armature_.get());
        }
        stopSymbolAnimations();
        stopTimeLineAnimation();
    }
    winLayersEnd_.cancel();
    stopAnimation();
    // Comes after the timeline stop, which hides slots, so that the normal visibility has the last
    // word.
    resetVisibilities();
    if (settings_.layersWhenWinning && armature_) {
        for (const auto& name : *settings_.layersWhenWinning) {
            showSlot(armature_->getSlot(name), false);
        }
    }
}

void SimpleReelSymbol::resetVisibilities() {
    if (!armature_) {
        return;
    }
    // Shows everything first and then hides the exceptions: the winning and tick-tock layers of
    // the definition and the slots used only for effects. The reverse order would bring the
    // exceptions back.
    for (const auto& slot : armature_->slots()) {
        slot->show();
    }
    for (const auto* list : {settings_.layersWhenWinning.get(), settings_.tickTockLayers.get()}) {
        if (list) {
            for (const auto& name : *list) {
                showSlot(armature_->getSlot(name), false);
            }
        }
    }
    for (const auto& slot : {glow_, tick_, tock_, glow2_, tick2_, tock2_, hitSlot_}) {
        showSlot(slot, false);
    }
}

void SimpleReelSymbol::animate(const std::string& action, bool doReset, bool stopSymbolAnimations) {
    if (destroyed_) {
        return;
    }
    // By default the reset leaves running symbol animations alone, because stopSymbolAnimations is
    // false.
    if (doReset) {
        reset(stopSymbolAnimations);
    }
    // Unlike win(), an action without a time of its own does not borrow the one for "win". When
    // the time is over only the visibilities are restored; no win display follows.
    if (settings_.layersShowTime && settings_.layersShowTime->containsKey(action) &&
        showTimedLayers(action)) {
        actionLayersEnd_.cancel();
        actionLayersEnd_ = calls_.keep(FrameClockUtil::delayCall([this] { resetVisibilities(); },
                                                                 settings_.layersShowTime->get(action)));
    }
    playAnimation(action + "_" + symbol_.name);
    playTimeLineAnimation(action);
}

bool SimpleReelSymbol::playAnimation(const std::string& name) {
    if (!settings_.animations) {
        return false;
    }
    bool queued = false;
    for (const auto& key : settings_.animations->getKeys()) {
        // Matches by substring, so "win_A" plays both "win_A-all" and "win_A-light". A matching
        // key without an animator does not count as queued, which lets win() try its fallback.
        if (key.find(name) == std::string::npos) {
            continue;
        }
        Animator* animator = animatorFor(key);
        const auto* animations = settings_.animations->get(key);
        if (animator && animations) {
            animator->queueAnimations(*animations, settings_.animations->getAnimationRounds(key));
            queued = true;
        }
    }
    return queued;
}

bool SimpleReelSymbol::playTimeLineAnimation(const std::string& action) {
    if (!settings_.timelineAnimations || !armature_) {
        return false;
    }
    const auto names = settings_.timelineAnimations->get(action);
    if (!names) {
        return false;
    }
    bool started = false;
    for (const auto& name : *names) {
        auto slot = armature_->getSlot(name);
        auto child = slot ? slot->childArmature() : nullptr;
        if (child && child->animation().hasAnimations()) {
            child->animation().play("play", 0);
            slot->show();
            started = true;
        }
    }
    // The armature joins the world clock only if a child really started; reset(true), remove() and
    // destroy() take it off again.
    if (started) {
        pf::skel::WorldClock::main().add(armature_);
    }
    return started;
}

void SimpleReelSymbol::stopTimeLineAnimation() {
    if (!settings_.timelineAnimations || !armature_) {
        return;
    }
    // Goes through the slots of every action, because the one last played is not recorded.
    for (const auto& names : settings_.timelineAnimations->values()) {
        for (const auto& name : names) {
            if (auto slot = armature_->getSlot(name)) {
                if (auto child = slot->childArmature()) {
                    child->animation().stop();
                }
                slot->hide();
            }
        }
    }
}

void SimpleReelSymbol::stopSymbolAnimations() {
    if (!settings_.animations) {
        return;
    }
    for (const auto& key : settings_.animations->getKeys()) {
        if (auto animator = animators_.get(key)) {
            animator->reset();
        }
    }
}

// Moves the pivot to the centre so that pulses grow evenly, and shifts the position to match. A
// 100 by 80 sprite placed at (10, 20) gets pivot (50, 40) and position (60, 60), so its top left
// corner stays at (10, 20).
void SimpleReelSymbol::placeAt(int x, int y) {
    const auto sprite = getDisplayObject();
    if (!sprite) {
        return;
    }
    // Dividing by the scale gives the unscaled size, so a sprite caught at another scale still
    // gets the same pivot.
    const double halfWidth = sprite->width() / sprite->scaleX() / 2;
    const double halfHeight = sprite->height() / sprite->scaleY() / 2;
    sprite->setPivotX(halfWidth);
    sprite->setPivotY(halfHeight);
    sprite->setPosition(x + halfWidth, y + halfHeight);
}

void SimpleReelSymbol::add(int x, int y, const std::string&) {
    if (!asset_ || destroyed_) {
        return;
    }
    asset_->add(x, y);
    // Follows the asset's own placement because it replaces that position with the centred one.
    placeAt(x, y);
}

void SimpleReelSymbol::addToParent(int x, int y, std::shared_ptr<pf::display::DisplayObjectContainer> parent,
                                   const std::string&) {
    if (!asset_ || destroyed_) {
        return;
    }
    asset_->addToParent(x, y, std::move(parent));
    placeAt(x, y);
}

// Detaches the sprite but does not reset the symbol: slot visibilities stay as they are until the
// next reset().
void SimpleReelSymbol::remove() {
    if (armature_) {
        pf::skel::WorldClock::main().remove(armature_.get());
    }
    if (auto sprite = getDisplayObject()) {
        sprite->removeFromParent();
    }
}

void SimpleReelSymbol::destroy() {
    if (destroyed_) {
        return;
    }
    winLayersEnd_.cancel();
    actionLayersEnd_.cancel();
    if (armature_) {
        pf::skel::WorldClock::main().remove(armature_.get());
    }
    // The stops need the armature and the sprite, so they come before both are released below.
    stopSymbolAnimations();
    stopTimeLineAnimation();
    stopAnimation();
    // From here win, hit, animate, startTickTock and the add methods return early, and a second
    // destroy() does nothing.
    destroyed_ = true;
    if (asset_) {
        asset_->remove();
        asset_->destroy();
    }
    animators_.destroy();
    armature_.reset();
}

bool SimpleReelSymbol::isAddedToStage() const {
    const auto sprite = getDisplayObject();
    return sprite && sprite->parent() != nullptr;
}

std::shared_ptr<pf::display::DisplayObjectContainer> SimpleReelSymbol::getParent() const {
    const auto sprite = getDisplayObject();
    if (!sprite || sprite->parent() == nullptr) {
        return nullptr;
    }
    // The parent comes as a plain pointer; shared_from_this() turns it into a shared one, which
    // requires that the container is itself held by a shared_ptr.
    return std::static_pointer_cast<pf::display::DisplayObjectContainer>(
        sprite->parent()->shared_from_this());
}

std::shared_ptr<pf::display::DisplayObject> SimpleReelSymbol::getDisplayObject() const {
    // Null without an asset, which is why the callers here test the sprite before using it.
    return asset_ ? asset_->sprite() : nullptr;
}

}  // namespace velloran
