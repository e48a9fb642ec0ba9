/*
 * Drives the dial's looks by showing and hiding named armature slots in answer to the hub's
 * signals. An anticipation signal records which reel this symbol stands on, and the matching reel
 * stop starts the repeated wing steps; a mystery signal naming this symbol picks a mark, swings
 * its pointer and runs one pass of the wings. The chosen mark stays in tickTockIndex_, which the
 * later win blink reads, until reset puts back the plain position. Every change of look goes
 * through allOff first, so a new one never starts on top of a running repeat or tween.
 */
#include "games/common/reels/symbols/WildMysterySymbol.h"

#include <numbers>

#include "common/DebugConsole.h"
#include "common/FrameClockUtil.h"
#include "games/common/SlotMachineSignals.h"
#include "platform/anim/FrameClock.h"
#include "platform/anim/Tween.h"
#include "platform/display/Sprite.h"
#include "platform/skel/Armature.h"
#include "platform/skel/Slot.h"

namespace velloran {

namespace {

constexpr double kRadiansPerDegree = std::numbers::pi / 180;

}  // namespace

WildMysterySymbol::WildMysterySymbol(std::shared_ptr<Asset> asset, Symbol symbol, ReelSymbolSettings settings,
                                     SlotMachineSignals& slotMachineSignals)
    : SimpleReelSymbol(std::move(asset), std::move(symbol), std::move(settings)) {
    // Position in these lists carries meaning: pointers_, tocks_ and ticks_ share one index, 0 to
    // 3 for 2X to 5X, 4 for the jackpot and 5 for the plain look, while wings_ is in the order of
    // the flap. Reordering one list alone would blink a different mark from the one the pointer
    // shows.
    wings_ = slots({"wing_4", "wing_3", "wing_2", "wing_1"});
    pointers_ = slots({"swing_2x", "swing_3x", "swing_4x", "swing_5x", "swing_jackpot", "swing_blue"});
    tocks_ = slots({"tock_2x", "tock_3x", "tock_4x", "tock_5x", "tock_jackpot", "tock"});
    ticks_ = slots({"tick_2x", "tick_3x", "tick_4x", "tick_5x", "tick_jackpot", "tick"});
    sets_[0] = slots({"wing_4", "normal_open", "swing_blue", "swing_2x"});
    sets_[1] = slots({"wing_4", "normal_open", "swing_blue", "swing_3x"});
    sets_[2] = slots({"wing_4", "normal_open", "swing_blue", "swing_4x"});
    sets_[3] = slots({"wing_4", "normal_open", "swing_blue", "swing_5x"});
    sets_[4] = slots({"wing_4", "normal_open", "swing_blue", "swing_jackpot"});
    if (armature_) {
        colour_ = armature_->getSlot("color");
        plainTick_ = armature_->getSlot("tick");
    }
    connections_ += slotMachineSignals.animateMysteryMultiplier.add(
        [this](int32_t multiplier, SlotMachineSignals::ReelSymbols symbols, SlotMachineSignals::Text action) {
            animateMystery(multiplier, symbols, action);
        });
    connections_ += slotMachineSignals.animateAnticipation.add(
        [this](SlotMachineSignals::ReelSymbols symbols) { animateAnticipation(symbols); });
    // animateMysteryOnReel_ counts from 0, so the first reel's stop is compared with 0 and the
    // second's with 1. A symbol recorded on a later reel matches neither handler and does not
    // anticipate.
    connections_ += slotMachineSignals.reelOneStopped.add([this](ReelLine) {
        if (animateMysteryOnReel_ == 0) {
            startAnticipation();
        }
    });
    connections_ += slotMachineSignals.reelTwoStopped.add([this](ReelLine) {
        if (animateMysteryOnReel_ == 1) {
            startAnticipation();
        }
    });
    // Every pointer turns about its own middle, at the middle of its parent.
    for (const auto& pointer : pointers_) {
        if (!pointer) {
            continue;
        }
        const auto& display = pointer->display();
        display->setRotation(0);
        if (const auto* parent = display->parent()) {
            display->setPosition(parent->width() / 2, parent->height() / 2);
        }
        display->setPivotX(display->width() / 2);
        display->setPivotY(display->height() / 2);
    }
    // The qualified call names this class's own reset: during construction no further derived
    // override could run anyway. It comes last because it needs the slot lists filled.
    WildMysterySymbol::reset(true);
}

WildMysterySymbol::~WildMysterySymbol() {
    // The main frame clock lives apart from this symbol, so a tween still running has to be taken
    // off it here.
    stopWings();
}

WildMysterySymbol::SlotList WildMysterySymbol::slots(std::initializer_list<const char*> names) const {
    SlotList list;
    for (const char* name : names) {
        // A slot the armature lacks is kept as null instead of being skipped, so the later names
        // keep their positions. Without an armature the list has its full length, all null.
        list.push_back(armature_ ? armature_->getSlot(name) : nullptr);
    }
    return list;
}

std::shared_ptr<pf::skel::Slot> WildMysterySymbol::at(const SlotList& list, int position) const {
    return position >= 0 && static_cast<std::size_t>(position) < list.size() ? list[position] : nullptr;
}

void WildMysterySymbol::showSet(const SlotList& set) {
    for (const auto& slot : set) {
        showSlot(slot, true);
    }
}

void WildMysterySymbol::stopWings() {
    wingRepeat_.cancel();
    if (pointerTween_) {
        pf::anim::FrameClock::main().remove(pointerTween_);
        pointerTween_.reset();
    }
}

// Besides hiding the slots this ends the wing repeat and the pointer tween, rewinds the flap and
// forgets the recorded reel. It leaves tickTockIndex_ alone, because startTickTock calls it and
// then still needs the mark.
void WildMysterySymbol::allOff() {
    wingIndex_ = 0;
    wingsUp_ = true;
    stopWings();
    animateMysteryOnReel_ = -1;
    showSlot(plainTick_, false);
    showSlot(colour_, false);
    for (const auto* list : {&wings_, &pointers_, &tocks_, &ticks_}) {
        for (const auto& slot : *list) {
            showSlot(slot, false);
        }
    }
    // The jackpot set needs no turn of its own: its wing is in wings_, its two pointers are in
    // pointers_, and normal_open is already in the first four sets.
    for (std::size_t i = 0; i < 4; ++i) {
        for (const auto& slot : sets_[i]) {
            showSlot(slot, false);
        }
    }
}

void WildMysterySymbol::reset(bool doStopSymbolAnimations) {
    SimpleReelSymbol::reset(doStopSymbolAnimations);
    stopWings();
    allOff();
    showSlot(colour_, true);
    tickTockIndex_ = kPlainPosition;
}

void WildMysterySymbol::animateAnticipation(const std::vector<std::shared_ptr<IReelSymbol>>& reelWinSymbols) {
    // Clearing first means that a signal whose list does not hold this symbol also cancels an
    // earlier anticipation that has not yet started.
    animateMysteryOnReel_ = -1;
    for (std::size_t i = 0; i < reelWinSymbols.size(); ++i) {
        if (reelWinSymbols[i].get() == this) {
            animateMysteryOnReel_ = static_cast<int>(i);
            break;
        }
    }
}

void WildMysterySymbol::startAnticipation() {
    if (destroyed_) {
        return;
    }
    // This also sets animateMysteryOnReel_ back to -1, so a further stop of the same reel starts
    // nothing until another anticipation signal names this symbol.
    allOff();
    showSet(sets_[0]);
    if (auto pointer = at(pointers_, 0)) {
        pointer->display()->setRotation(0);
    }
    wingRepeat_ = wingCalls_.keep(
        FrameClockUtil::repeatCall([this] { animateWings(false); }, kAnticipationStepSeconds));
}

void WildMysterySymbol::animateMystery(int multiplier,
                                       const std::vector<std::shared_ptr<IReelSymbol>>& reelWinSymbols,
                                       const std::string& action) {
    bool mine = false;
    for (const auto& symbol : reelWinSymbols) {
        mine = mine || symbol.get() == this;
    }
    if (!mine || destroyed_) {
        return;
    }
    DebugConsole::getInstance().debug("Animating mystery " + std::to_string(multiplier) + "X");
    startWingAnimation(multiplier, action);
}

void WildMysterySymbol::startWingAnimation(int multiplier, const std::string& action) {
    const bool jackpot = action == "jackpot";
    if (!jackpot && (multiplier < 2 || multiplier > 5)) {
        // The dial has no mark for it: keep the plain look rather than show a wrong one.
        DebugConsole::getInstance().warn("WildMysterySymbol: no dial mark for multiplier " +
                                         std::to_string(multiplier) + ", the symbol keeps its plain look");
        return;
    }
    allOff();
    double angle = kMultiplierAngleDegrees;
    if (jackpot) {
        showSet(sets_[4]);
        tickTockIndex_ = kJackpotPosition;
        angle = kJackpotAngleDegrees;
    } else {
        // A multiplier of 3 gives index 1, which selects the 3X set here, swing_3x below and
        // tick_3x and tock_3x in the blink.
        tickTockIndex_ = multiplier - 2;
        showSet(sets_[static_cast<std::size_t>(tickTockIndex_)]);
    }
    if (auto pointer = at(pointers_, tickTockIndex_)) {
        // An earlier swing may have left the pointer turned, so it starts again from 0. The tween
        // takes radians: 125 degrees become about 2.18, the jackpot's 138 about 2.41.
        pointer->display()->setRotation(0);
        pointerTween_ = pf::anim::Tween::create(pointer->display(), kSwingSeconds,
                                                {.properties = {{"rotation", angle * kRadiansPerDegree}}});
        pf::anim::FrameClock::main().add(pointerTween_);
    }
    wingRepeat_ =
        wingCalls_.keep(FrameClockUtil::repeatCall([this] { animateWings(true); }, kWingStepSeconds));
}

void WildMysterySymbol::animateWings(bool stopOnComplete) {
    for (const auto& wing : wings_) {
        showSlot(wing, false);
    }
    showSlot(at(wings_, wingIndex_), true);
    // One pass shows positions 0, 1, 2, 3, 3, 2, 1, 0, eight steps in all. With stopOnComplete the
    // last step ends the repeat and leaves wing 0 showing; otherwise the index returns to 3 and
    // the steps go on downwards.
    if (wingsUp_) {
        if (++wingIndex_ >= 4) {
            wingIndex_ = 3;
            wingsUp_ = false;
        }
    } else if (--wingIndex_ < 0) {
        if (stopOnComplete) {
            stopWings();
        } else {
            wingIndex_ = 3;
        }
    }
}

void WildMysterySymbol::startTickTock() {
    if (destroyed_ || isTickTocking()) {
        return;
    }
    allOff();
    // Tick and tock start in opposite states, and tickTock flips both, so one shows while the
    // other is hidden.
    showSlot(at(tocks_, tickTockIndex_), false);
    showSlot(at(ticks_, tickTockIndex_), true);
    startBlink();
}

void WildMysterySymbol::tickTock() {
    for (const auto& slot : {at(tocks_, tickTockIndex_), at(ticks_, tickTockIndex_)}) {
        showSlot(slot, !(slot && slot->visible()));
    }
}

void WildMysterySymbol::destroy() {
    // Disconnecting comes first so that no signal can start a new animation once the wings are
    // stopped.
    connections_.disconnectAll();
    stopWings();
    SimpleReelSymbol::destroy();
}

}  // namespace velloran
