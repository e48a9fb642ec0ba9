#include "games/common/reels/symbols/MysterySymbol.h"

#include "common/FrameClockUtil.h"
#include "platform/skel/Armature.h"
#include "platform/skel/Slot.h"

namespace velloran {

MysterySymbol::MysterySymbol(std::shared_ptr<Asset> asset, Symbol symbol, ReelSymbolSettings settings)
    : SimpleReelSymbol(std::move(asset), std::move(symbol), std::move(settings)) {
    if (armature_) {
        for (int k = 1;; ++k) {
            auto slot = armature_->getSlot("reveal" + std::to_string(k));
            if (!slot) {
                break;
            }
            revealLayers_.push_back(std::move(slot));
        }
    }
    double revealTime = 0;
    if (symbol_.customData && symbol_.customData->is_object()) {
        const auto found = symbol_.customData->find("revealTime");
        if (found != symbol_.customData->end() && found->is_number()) {
            revealTime = found->get<double>();
        }
    }
    if (!revealLayers_.empty()) {
        revelTimeStep_ = revealTime / static_cast<double>(revealLayers_.size());
    }
    showCovered();
}

MysterySymbol::~MysterySymbol() = default;

void MysterySymbol::showCovered() {
    revealIndex_ = 1;
    hideAllSlots();
    if (!revealLayers_.empty()) {
        revealLayers_.front()->show();
    }
}

void MysterySymbol::reset(bool doStopSymbolAnimations) {
    // A reveal still under way belongs to the last win: it must not end in a win display on what
    // the symbol shows next.
    revealRepeater_.cancel();
    SimpleReelSymbol::reset(doStopSymbolAnimations);
    showCovered();
}

void MysterySymbol::win(const std::string& action) {
    if (destroyed_) {
        return;
    }
    winAction_ = action;
    revealRepeater_.cancel();
    // A hit pulse still running would reset the symbol when it ends and so cut the reveal short.
    stopAnimation();
    if (revelTimeStep_ > 0) {
        revealRepeater_ =
            revealCalls_.keep(FrameClockUtil::repeatCall([this] { animateReveal(); }, revelTimeStep_));
    } else {
        // Without a reveal time there is nothing to step through: the picture is uncovered at once.
        while (revealIndex_ < revealLayers_.size()) {
            animateReveal();
        }
    }
}

void MysterySymbol::animateReveal() {
    if (revealIndex_ >= revealLayers_.size()) {
        revealRepeater_.cancel();
        return;
    }
    hideAllSlots();
    revealLayers_[revealIndex_]->show();
    ++revealIndex_;
    if (revealIndex_ >= revealLayers_.size()) {
        revealRepeater_.cancel();
        SimpleReelSymbol::win(winAction_);
    }
}

void MysterySymbol::destroy() {
    revealRepeater_.cancel();
    SimpleReelSymbol::destroy();
}

}  // namespace velloran
