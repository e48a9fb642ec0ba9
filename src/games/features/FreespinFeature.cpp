/*
 * Runs free spins as a set of per-reel counts in freespinRounds_. showWinnings() starts, lowers
 * and removes the counts; the other hooks only ask whether any is left. dispatchGameResult() uses
 * that to take over the report, and spinCompletelyDone() to schedule the next spin or end the run.
 * The counts must therefore be updated by the win display before spinCompletelyDone() is asked.
 */
#include "games/features/FreespinFeature.h"

#include <algorithm>

#include "common/DebugConsole.h"
#include "common/FrameClockUtil.h"
#include "common/SlotSignals.h"
#include "games/common/ISlotMachineSoundPlayer.h"
#include "games/common/SlotMachineSignals.h"

namespace velloran {

FreespinFeature::FreespinFeature(Params params, std::shared_ptr<SpinReport> report)
    : params_(std::move(params)), report_(report ? std::move(report) : std::make_shared<SpinReport>()) {}

FreespinFeature::~FreespinFeature() {
    // The pending animation call captures this, and the pending spin would start even without the
    // feature.
    delayedAnimation_.cancel();
    delayedFreespin_.cancel();
}

void FreespinFeature::setSignals(std::shared_ptr<SlotMachineSignals> signals) {
    NeutralFeature::setSignals(signals);
    connections_.disconnectAll();
    // Counts belong to the hub they were started under; a new hub begins with none.
    freespinRounds_.clear();
    if (!signals) {
        return;
    }
    connections_ += signals->setSoundPlayer.add(
        [this](const std::shared_ptr<ISlotMachineSoundPlayer>& player) { soundPlayer_ = player; });
    // A spin started otherwise first (a respin due at the same time) is the next free spin: the
    // scheduled start is dropped, so no spin follows that nobody asked for.
    connections_ += SlotSignals::preSpin.add([this] { delayedFreespin_.cancel(); });
    connections_ +=
        signals->showWinnings.add([this](double, double, SlotMachineSignals::Positions,
                                         SlotMachineSignals::Points, ReelLine line) { showWinnings(line); });
}

int32_t FreespinFeature::roundsOf(int32_t mask) const {
    for (const Params::Grant& grant : params_.symbols) {
        // The whole mask must be equal, not merely share a bit, and the first matching grant wins.
        if (grant.symbol == mask) {
            return grant.rounds;
        }
    }
    return 0;
}

void FreespinFeature::showWinnings(ReelLine line) {
    for (std::size_t r = 0; r < line.size(); ++r) {
        const auto reel = static_cast<int32_t>(r);
        // Counts are searched by reel number because the list is in trigger order, not reel order.
        const auto held = std::find_if(freespinRounds_.begin(), freespinRounds_.end(),
                                       [reel](const Count& c) { return c.reel == reel; });
        if (held != freespinRounds_.end()) {
            // A grant of 3 is stored as 3 and seen by three later win displays: 3 becomes 2, 2
            // becomes 1, and the third removes it.
            if (held->left <= 1) {
                freespinRounds_.erase(held);
            } else {
                --held->left;
                SlotSignals::disableGameButtons.dispatch();
            }
            continue;
        }
        // A grant of no rounds starts nothing (the definition reader refuses one).
        const int32_t rounds = line[r] ? roundsOf(line[r]->mask()) : 0;
        if (rounds > 0) {
            freespinRounds_.push_back({reel, rounds});
            SlotSignals::disableGameButtons.dispatch();
        }
    }
}

bool FreespinFeature::dispatchGameResult(const std::string& gameName, double winFactor, double bet) {
    if (freespinRounds_.empty()) {
        return false;
    }
    // Only the feature that takes the report sends it. The answer is true either way, so a report
    // already taken by the sharing feature is not sent again as an ordinary spin.
    if (report_->take()) {
        SlotSignals::freeSpin.dispatch(gameName, winFactor, bet, 1, 1, std::nullopt);
    }
    return true;
}

bool FreespinFeature::spinCompletelyDone() {
    if (freespinRounds_.empty()) {
        // The flag limits the release of the buttons to the end of a run; ordinary spins skip it.
        if (previousWasFreespin_) {
            SlotSignals::enableGameButtons.dispatch();
            previousWasFreespin_ = false;
        }
        return false;
    }
    // New counts are appended, so the front is the earliest triggered reel still counting. Its
    // number is copied into the call below because the list may change before the delay is over.
    const int32_t reel = freespinRounds_.front().reel;
    delayedAnimation_.cancel();
    delayedAnimation_ = FrameClockUtil::delayCall(
        [this, reel] {
            DebugConsole::getInstance().debug("free spins: reel " + std::to_string(reel + 1) + " animates");
            if (soundPlayer_) {
                soundPlayer_->playSound("freespin");
            }
            if (hub()) {
                hub()->animateSymbol.dispatch("freespin", reel);
                hub()->animateTopbannerSymbol.dispatch("freespin");
            }
        },
        params_.animateDelay);
    // Replacing the pending call keeps two scheduled starts from producing two spins.
    delayedFreespin_.cancel();
    delayedFreespin_ = FrameClockUtil::delayCall(
        [] {
            SlotSignals::enableGameButtons.dispatch();
            SlotSignals::spin.dispatch();
        },
        params_.spinDelay);
    previousWasFreespin_ = true;
    return true;
}

void FreespinFeature::destroy() {
    connections_.disconnectAll();
    delayedAnimation_.cancel();
    delayedFreespin_.cancel();
    // previousWasFreespin_ is cleared with the counts, so a later spinCompletelyDone() does not
    // treat the next spin as the end of a run.
    freespinRounds_.clear();
    previousWasFreespin_ = false;
    soundPlayer_.reset();
    NeutralFeature::destroy();
}

}  // namespace velloran
