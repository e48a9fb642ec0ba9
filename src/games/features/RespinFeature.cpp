/*
 * Carries a respin grant from the outcome of one spin to the start of the next. evaluateOutcome
 * stores the grant in respinActiveNextSpin_, and dispatchGameResult moves it to respinActive_ when
 * that spin is reported. While respinActive_ is set, postSpinActions turns the buttons off and
 * spinCompletelyDone announces the respin and schedules its start. The flag has to last until the
 * respin's own report, because that is how dispatchGameResult recognises it.
 */
#include "games/features/RespinFeature.h"

#include "common/DebugConsole.h"
#include "common/FrameClockUtil.h"
#include "common/SlotSignals.h"
#include "games/common/ISlotMachineSoundPlayer.h"
#include "games/common/ITopBanner.h"
#include "games/common/SlotMachineSignals.h"
#include "games/common/paylines/Scatter.h"
#include "games/features/RespinTextColors.h"

namespace velloran {

RespinFeature::RespinFeature(Params params, std::shared_ptr<SpinReport> report)
    : params_(std::move(params)), report_(report ? std::move(report) : std::make_shared<SpinReport>()) {
    // Sent in either case: the pointer is null when the definition gives no colours.
    std::shared_ptr<RespinTextColors> colors;
    if (params_.hasTextColors) {
        colors = std::make_shared<RespinTextColors>(params_.highlightTop, params_.highlightBottom,
                                                    params_.downlightTop, params_.downlightBottom);
    }
    SlotSignals::setRespinTextColors.dispatch(colors);
    // A game (this one or the next) that is shown starts without the respin background.
    gameLoaded_ = SlotSignals::gameLoaded.add([this](const std::string&) { hideReelBg(); });
    // Another feature's continuation may start the spin first (a respin inside a run of free
    // spins): the respin is that spin, so this one's start would be a spin nobody asked for.
    preSpin_ = SlotSignals::preSpin.add([this] { delayedRespin_.cancel(); });
}

RespinFeature::~RespinFeature() {
    // The scheduled call uses nothing of this object and would still start a spin, so it is
    // cancelled here.
    delayedRespin_.cancel();
}

void RespinFeature::setSignals(std::shared_ptr<SlotMachineSignals> signals) {
    NeutralFeature::setSignals(signals);
    connections_.disconnectAll();
    if (!signals) {
        return;
    }
    connections_ += signals->setSoundPlayer.add(
        [this](const std::shared_ptr<ISlotMachineSoundPlayer>& player) { soundPlayer_ = player; });
    connections_ += signals->topBannerLoaded.add(
        [this](const std::shared_ptr<ITopBanner>& banner) { topBanner_ = banner; });
}

double RespinFeature::evaluateOutcome(const LineResult& outcome, const ScatterResult* scatterOutcome,
                                      const std::vector<int32_t>&, const std::vector<ReelPosition>*,
                                      const IPayLine*) {
    // A copy is kept because animateRespinSymbols needs the outcome only after the win display.
    outcome_ = outcome;
    respinActiveNextSpin_ = outcome.respin || (scatterOutcome && scatterOutcome->respin);
    return 0;
}

// Besides answering, this hook records the centre line's masks for animateRespinSymbols. An empty
// cell is stored as 0, so that the index stays the reel number.
bool RespinFeature::stopWeighingStops(ReelLine line) {
    lineMasks_.clear();
    for (const ReelCell* cell : line) {
        lineMasks_.push_back(cell ? cell->mask() : 0);
    }
    return respinActiveNextSpin_;
}

bool RespinFeature::dispatchGameResult(const std::string& gameName, double winFactor, double bet) {
    // Read before the flags shift. A granting spin returns false here and leaves respinActive_
    // set; the respin then returns true and clears it, unless it grants again.
    const bool isRespin = respinActive_;
    // The report is taken only for a respin. If another holder of the shared report took it first,
    // nothing is sent here, but the result is still true.
    if (isRespin && report_->take()) {
        SlotSignals::freeSpin.dispatch(gameName, winFactor, bet, 1, 1, std::nullopt);
    }
    respinActive_ = respinActiveNextSpin_;
    respinActiveNextSpin_ = false;
    return isRespin;
}

double RespinFeature::postSpinActions() {
    if (respinActive_) {
        SlotSignals::disableGameButtons.dispatch();
    }
    return 0;
}

bool RespinFeature::spinCompletelyDone() {
    if (!respinActive_) {
        hideReelBg();
        return false;
    }
    if (!params_.reelsBg.empty() && hub()) {
        hub()->showReelBg.dispatch(params_.reelsBg);
    }
    // Kept until the respin starts: the message bar clears itself at every spin.
    SlotSignals::showMessage.dispatch(MESSAGE, true);
    if (soundPlayer_) {
        soundPlayer_->playSound("respin");
    }
    if (topBanner_) {
        topBanner_->play("respin", 0);
    }
    if (params_.shake > 0 && hub()) {
        hub()->shakeReels.dispatch(params_.shake);
    }
    animateRespinSymbols();
    DebugConsole::getInstance().debug("respin announced");
    // An earlier schedule is cancelled first, so that two starts are never pending together.
    delayedRespin_.cancel();
    delayedRespin_ = FrameClockUtil::delayCall(
        [] {
            // The buttons that postSpinActions turned off come back just before the spin starts.
            SlotSignals::enableGameButtons.dispatch();
            SlotSignals::spin.dispatch();
        },
        params_.delay);
    return true;
}

void RespinFeature::animateRespinSymbols() {
    if (!hub()) {
        return;
    }
    SlotMachineSignals& h = *hub();
    const auto animate = [&](int32_t reel) {
        h.animateSymbol.dispatch("respin", reel);
        if (params_.tickTock) {
            h.startTickTock.dispatch(reel);
        }
    };
    // -1 means that no single symbol granted the respin, and the winning positions are animated
    // instead. With masks {2, 8, 8} and respinSymbol 8, only reel 1 plays; a symbol missing from
    // the line animates nothing.
    if (outcome_.respinSymbol != -1) {
        // The symbol that granted the respin: only the first reel that shows it.
        for (std::size_t r = 0; r < lineMasks_.size(); ++r) {
            if (lineMasks_[r] == outcome_.respinSymbol) {
                animate(static_cast<int32_t>(r));
                return;
            }
        }
        return;
    }
    for (int32_t reel : outcome_.winningPositions) {
        animate(reel);
    }
}

void RespinFeature::hideReelBg() {
    if (!params_.reelsBg.empty() && hub()) {
        hub()->hideReelBg.dispatch(params_.reelsBg);
    }
}

void RespinFeature::destroy() {
    // These two listeners are made in the constructor, so a later setSignals does not bring them
    // back.
    gameLoaded_.disconnect();
    preSpin_.disconnect();
    connections_.disconnectAll();
    delayedRespin_.cancel();
    respinActive_ = false;
    respinActiveNextSpin_ = false;
    soundPlayer_.reset();
    topBanner_.reset();
    NeutralFeature::destroy();
}

}  // namespace velloran
