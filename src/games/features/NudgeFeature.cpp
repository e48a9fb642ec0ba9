/*
 * Plans symbol nudges while the outcome is worked out and carries them out once the reels have
 * stopped. calculateOutcome fills three per-reel lists (flag, row and target stop), which
 * postSpinActions later turns into hub and sound calls timed on the frame clock. stopWeighingStops
 * reads the flags in between, so it has to be asked before postSpinActions clears them. The hub's
 * lock signals decide which reels the plan skips, and its stop signal decides whether the nudges
 * are staggered or immediate.
 */
#include "games/features/NudgeFeature.h"

#include <algorithm>

#include "common/FrameClockUtil.h"
#include "games/common/ISlotMachineSoundPlayer.h"
#include "games/common/SlotMachineSignals.h"
#include "games/common/reels/ReelMatrix.h"

namespace velloran {

namespace {

bool holds(const std::vector<int32_t>& indexes, const ReelCell& cell) {
    // A cell without a symbol matches nothing; the null test has to come before the index is read.
    return cell.symbol && std::find(indexes.begin(), indexes.end(), cell.symbol->index) != indexes.end();
}

// A stop one place off either end of the strip stands for the position at the other end.
int32_t wrapped(int32_t stop, int32_t length) {
    // An empty strip has no position to wrap to, and the modulo below would divide by zero.
    if (length <= 0) {
        return stop;
    }
    // The remainder takes the sign of the dividend: on a strip of 20, stop -1 gives -1 and is
    // lifted to 19, while stop 20 gives 0.
    const int32_t m = stop % length;
    return m < 0 ? m + length : m;
}

}  // namespace

NudgeFeature::~NudgeFeature() {
    // The delayed calls capture this, so none may fire once the object is gone.
    for (pf::anim::DelayedCall& call : calls_) {
        call.cancel();
    }
}

void NudgeFeature::setSignals(std::shared_ptr<SlotMachineSignals> signals) {
    NeutralFeature::setSignals(signals);
    // Listeners on an earlier hub go first, so a second call does not leave two sets feeding the
    // same fields. The locks heard from that hub go with them.
    connections_.disconnectAll();
    locked_.clear();
    if (!signals) {
        return;
    }
    connections_ += signals->setSoundPlayer.add(
        [this](const std::shared_ptr<ISlotMachineSoundPlayer>& player) { soundPlayer_ = player; });
    connections_ += signals->stopReels.add([this] { reelsStopped_ = true; });
    connections_ += signals->lockReel.add([this](int32_t reel) {
        if (!isLocked(reel)) {
            locked_.push_back(reel);
        }
    });
    connections_ += signals->unlockReel.add([this](int32_t reel) {
        locked_.erase(std::remove(locked_.begin(), locked_.end(), reel), locked_.end());
    });
}

bool NudgeFeature::isLocked(int32_t reel) const {
    return std::find(locked_.begin(), locked_.end(), reel) != locked_.end();
}

std::shared_ptr<ReelMatrix> NudgeFeature::calculateOutcome(std::shared_ptr<ReelMatrix> matrix) {
    // The old plan is emptied before the null checks, so a build without stops leaves
    // postSpinActions nothing to play.
    reelsToNudge_.clear();
    nudgeLocations_.clear();
    nudgeStops_->clear();
    if (!matrix || !matrix->getReelStops()) {
        return matrix;
    }
    const std::vector<int32_t>& stops = *matrix->getReelStops();
    const auto& cells = matrix->getMatrix();
    const std::size_t reels = std::min(cells.size(), stops.size());
    reelsToNudge_.assign(reels, false);
    nudgeLocations_.assign(reels, 0);
    nudgeStops_->assign(stops.begin(), stops.begin() + static_cast<std::ptrdiff_t>(reels));
    // Rows 1 and 3 are read below, so at least four rows are needed. A smaller matrix leaves a
    // plan of full length with no nudges and the reels' own stops.
    if (matrix->rowCount() < 4) {
        return matrix;
    }
    bool any = false;
    for (std::size_t r = 0; r < reels; ++r) {
        // A locked reel stands still on screen: the matrix keeps what it shows.
        if (isLocked(static_cast<int32_t>(r))) {
            continue;
        }
        int32_t stop = stops[r];
        // Both tests start from stops[r], so the bottom one replaces the top one instead of
        // cancelling it: with stop 10 and a match in both rows, the target is 11 and the location
        // 3.
        if (holds(params_.topNudges, cells[r][1])) {
            nudgeLocations_[r] = 1;
            stop = stops[r] - 1;
            reelsToNudge_[r] = true;
        }
        if (holds(params_.bottomNudges, cells[r][3])) {
            nudgeLocations_[r] = 3;
            stop = stops[r] + 1;
            reelsToNudge_[r] = true;
        }
        (*nudgeStops_)[r] = wrapped(stop, matrix->stripLength(r));
        any = any || reelsToNudge_[r];
    }
    if (!any) {
        return matrix;
    }
    // The nudged stops go into a copy, so the game's own matrix is left as it came. The copy is
    // made once and reused, so successive nudged builds return the same object.
    if (!nudged_) {
        nudged_ = std::make_shared<ReelMatrix>(*matrix);
    }
    nudged_->updateReelStops(nudgeStops_);
    return nudged_;
}

bool NudgeFeature::stopWeighingStops(ReelLine) {
    return std::find(reelsToNudge_.begin(), reelsToNudge_.end(), true) != reelsToNudge_.end();
}

bool NudgeFeature::spinReels(ReelLine) {
    // Cleared at the start of a spin, so a player stop counts only for the spin it was made in.
    reelsStopped_ = false;
    return false;
}

void NudgeFeature::animate(int32_t reel, int32_t row) {
    if (params_.playSoundOnAnimation && soundPlayer_) {
        soundPlayer_->playSound("nudge");
    }
    if (hub()) {
        hub()->animateSymbol.dispatch("nudge", reel, row);
    }
}

void NudgeFeature::nudge(int32_t reel, int32_t stop) {
    if (params_.playSoundOnNudge && soundPlayer_) {
        soundPlayer_->playSound("nudge");
    }
    if (hub()) {
        hub()->moveReel.dispatch(reel, stop, params_.nudgeDuration);
    }
}

double NudgeFeature::postSpinActions() {
    for (pf::anim::DelayedCall& call : calls_) {
        call.cancel();
    }
    calls_.clear();
    // Runs fn at once when the delay is zero or less; otherwise keeps the handle in calls_, so
    // that the call can still be cancelled.
    const auto at = [this](double seconds, auto fn) {
        if (seconds <= 0) {
            fn();
        } else {
            calls_.push_back(FrameClockUtil::delayCall(std::move(fn), seconds));
        }
    };
    const std::vector<int32_t> stops = *nudgeStops_;
    if (reelsStopped_) {
        for (std::size_t r = 0; r < reelsToNudge_.size(); ++r) {
            if (reelsToNudge_[r]) {
                reelsToNudge_[r] = false;
                nudge(static_cast<int32_t>(r), stops[r]);
            }
        }
        return STOPPED_WAIT;
    }
    double t = params_.animationStartDelay;
    // The flags stay set in this pass because the nudge loop below still needs them.
    for (std::size_t r = 0; r < reelsToNudge_.size(); ++r) {
        if (reelsToNudge_[r]) {
            const auto reel = static_cast<int32_t>(r);
            const int32_t row = nudgeLocations_[r];
            at(t, [this, reel, row] { animate(reel, row); });
            t += params_.animationDelay;
        }
    }
    double u = params_.startDelay;
    int32_t nudged = 0;
    for (std::size_t r = 0; r < reelsToNudge_.size(); ++r) {
        if (reelsToNudge_[r]) {
            const auto reel = static_cast<int32_t>(r);
            const int32_t stop = stops[r];
            at(u, [this, reel, stop] { nudge(reel, stop); });
            u += params_.nudgeDelay;
            reelsToNudge_[r] = false;
            ++nudged;
        }
    }
    if (nudged == 0) {
        return 0;
    }
    // With startDelay 0.5, nudgeDelay 0.3, endDelay 0.2 and two nudged reels, the nudges start at
    // 0.5 and 0.8 and the wait is 0.5 + 2 * 0.3 + 0.2 = 1.3 s.
    return params_.startDelay + nudged * params_.nudgeDelay + params_.endDelay;
}

std::size_t NudgeFeature::pendingCalls() const {
    // Calls that have fired stay in calls_ until the next postSpinActions or destroy, so its size
    // would count too many.
    return static_cast<std::size_t>(std::count_if(
        calls_.begin(), calls_.end(), [](const pf::anim::DelayedCall& c) { return c.pending(); }));
}

void NudgeFeature::destroy() {
    connections_.disconnectAll();
    for (pf::anim::DelayedCall& call : calls_) {
        call.cancel();
    }
    calls_.clear();
    locked_.clear();
    nudged_.reset();
    soundPlayer_.reset();
    NeutralFeature::destroy();
}

}  // namespace velloran
