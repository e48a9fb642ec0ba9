/*
 * Draws a weighted win factor from a scatter rule's JSON arguments and stages its reveal with
 * timed calls. The evaluation does the drawing and stores the amount, the shuffled teaser values
 * and the texts; the reel stop later plays them back, so the presentation has no influence on what
 * is paid. Three delayed calls carry the reveal: one starts the teaser, one repeats it, one ends
 * it with the drawn amount. An active flag, set by a successful draw and cleared at the end of the
 * spin, decides whether the later steps do anything.
 */
#include "games/features/MysteryWin.h"

#include <algorithm>
#include <cmath>

#include "common/BetLevelConfig.h"
#include "common/NumberFormatUtil.h"
#include "common/SlotSignals.h"
#include "common/Util.h"
#include "games/common/ISlotMachineSoundPlayer.h"
#include "games/common/ITopBanner.h"
#include "games/common/SlotMachineSignals.h"
#include "games/common/paylines/Scatter.h"
#include "games/common/reels/IReels.h"
#include "games/common/slotmachineconfig/ISlotMachineConfig.h"
#include "platform/anim/FrameClock.h"
#include "platform/json/Fields.h"

namespace velloran {

namespace {

namespace js = pf::json;

bool namesMysteryWin(const ScatterResult& scatter) {
    if (!scatter.hit || !scatter.features || !scatter.features->is_array()) {
        return false;
    }
    for (const js::Value& name : *scatter.features) {
        if (name.is_string() && name.get<std::string>() == MysteryWin::NAME) {
            return true;
        }
    }
    return false;
}

// A whole number of a list (weights and values are whole); NaN for anything else.
double wholeOf(const js::Value& value) {
    // NaN fails every comparison, which lets callers reject it with tests such as !(max >= 0) or v
    // > 0. A fraction is cut, so 2.7 becomes 2.
    return value.is_number() && std::isfinite(value.get<double>()) ? std::trunc(value.get<double>())
                                                                   : std::nan("");
}

// A missing or non-string entry becomes empty text, which postSpinActions takes as no banner label
// or no sound to play.
std::string textAt(const js::Value& args, std::size_t i) {
    return args.size() > i && args[i].is_string() ? args[i].get<std::string>() : std::string();
}

}  // namespace

MysteryWin::MysteryWin(Params params) : params_(params) {}

// The delayed calls hold a raw this, so they must not outlive the object.
MysteryWin::~MysteryWin() {
    teaserStart_.cancel();
    teaser_.cancel();
    teaserEnd_.cancel();
}

void MysteryWin::setSignals(std::shared_ptr<SlotMachineSignals> signals) {
    NeutralFeature::setSignals(signals);
    connections_.disconnectAll();
    if (!signals) {
        return;
    }
    SlotMachineSignals& h = *signals;
    connections_ += h.setReels.add([this](const std::shared_ptr<IReels>& reels) { reels_ = reels; });
    connections_ +=
        h.topBannerLoaded.add([this](const std::shared_ptr<ITopBanner>& banner) { topBanner_ = banner; });
    connections_ += h.setSoundPlayer.add(
        [this](const std::shared_ptr<ISlotMachineSoundPlayer>& player) { soundPlayer_ = player; });
    connections_ += h.slotMachineConfig.add(
        [this](const std::shared_ptr<ISlotMachineConfig>& config) { config_ = config; });
}

// Returns false when the arguments are unusable or r lies beyond the total weight; the caller then
// leaves the spin inactive. A drawn value of 0 still returns true, so it is presented although it
// adds nothing.
bool MysteryWin::draw(const ScatterResult& scatter) {
    const js::Value* args = scatter.featureArgs.get();
    if (!args || !args->is_array() || args->size() <= WEIGHTS) {
        return false;
    }
    const double max = wholeOf((*args)[MAX]);
    const js::Value& values = (*args)[VALUES];
    const js::Value& weights = (*args)[WEIGHTS];
    if (!(max >= 0) || !values.is_array() || !weights.is_array() || values.size() != weights.size() ||
        values.empty() || values.size() > MAX_VALUES) {
        return false;  // the definition reader refuses these; nothing made up is paid
    }
    const double r = Util::randomNumber(0, max);
    mysteryValues_.clear();
    for (const js::Value& value : values) {
        const double v = wholeOf(value);
        mysteryValues_.push_back(v >= 0 ? v : 0);
    }
    // The teaser order: a shuffle of the values.
    for (std::size_t i = mysteryValues_.size(); i > 1; --i) {
        // Swaps each place, from the last down, with a random one at or before it; the min keeps
        // the index within that part.
        const auto j = static_cast<std::size_t>(Util::randomNumber(0, static_cast<double>(i - 1)));
        std::swap(mysteryValues_[i - 1], mysteryValues_[std::min(j, i - 1)]);
    }
    // Walks the rule's own lists, not the shuffled copy, because values and weights pair by index.
    // With max 9, values 5, 10 and weights 3, 7, r = 0 to 2 gives 5 and r = 3 to 9 gives 10; with
    // max 19, r from 10 up finds nothing.
    double running = 0;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        const double w = wholeOf(weights[i]);
        running += w > 0 ? w : 0;
        if (running > r) {
            const double v = wholeOf(values[i]);
            mysteryWin_ = v > 0 ? v : 0;
            return true;
        }
    }
    return false;
}

double MysteryWin::evaluateOutcome(const LineResult&, const ScatterResult* scatterOutcome,
                                   const std::vector<int32_t>&,
                                   const std::vector<ReelPosition>* scatterWinningPositions,
                                   const IPayLine*) {
    // Cleared before any return, so a spin without a hit can't inherit the previous win.
    mysteryWinActive_ = false;
    mysteryWin_ = 0;
    // Copied because the positions are needed again when the reels stop, after this call's pointer
    // may have gone stale.
    scatterWinningPositions_ =
        scatterWinningPositions ? *scatterWinningPositions : std::vector<ReelPosition>{};
    if (!scatterOutcome || !namesMysteryWin(*scatterOutcome) || !draw(*scatterOutcome)) {
        return 0;
    }
    mysteryWinActive_ = true;
    // Safe to dereference: draw succeeds only with a non-null argument array.
    const js::Value& args = *scatterOutcome->featureArgs;
    action_ = textAt(args, ACTION);
    topbannerAction_ = textAt(args, LABEL);
    sound_ = textAt(args, SOUND);
    return mysteryWin_;
}

bool MysteryWin::stopWeighingStops(ReelLine) {
    return mysteryWinActive_;
}

double MysteryWin::postSpinActions() {
    if (!mysteryWinActive_) {
        return 0;
    }
    if (reels_) {
        reels_->showWin("", {}, &scatterWinningPositions_, action_);
    }
    if (topBanner_ && !topbannerAction_.empty()) {
        topBanner_->play(topbannerAction_, 0);
    }
    if (soundPlayer_ && !sound_.empty()) {
        soundPlayer_->playSound(sound_);
    }
    mysteryIndex_ = 0;
    SlotSignals::showMessage.dispatch(MESSAGE);
    SlotSignals::disableGameButtons.dispatch();
    // A start still pending from an earlier call is dropped, so one teaser runs at a time.
    teaserStart_.cancel();
    teaserStart_ = pf::anim::FrameClock::main().delayCall([this] { startTeaser(); }, TEASER_DELAY);
    // The final amount appears 2 + 2 = 4 seconds in, which leaves 1 second to read it before the
    // win display.
    return WAIT_SECONDS;
}

void MysteryWin::startTeaser() {
    if (reels_ && config_) {
        reels_->startReelDance(config_->reelDanceDistance(), config_->reelDanceDuration());
        // Lets endTeaser stop the dance just when one was started; without a config there are no
        // dance settings and the amounts run alone.
        dancing_ = true;
    }
    teaserShown_ = 0;
    // 20 steps of 0.1 seconds fill the same 2 seconds that the end call waits, so the last step
    // and the end fall due together.
    teaser_ =
        pf::anim::FrameClock::main().repeatCall([this] { showTeaserValue(); }, TEASER_STEP, TEASER_COUNT);
    teaserEnd_ = pf::anim::FrameClock::main().delayCall([this] { endTeaser(); }, TEASER_SECONDS);
}

void MysteryWin::showTeaserValue() {
    if (mysteryValues_.empty() || teaserShown_ >= TEASER_COUNT) {
        return;
    }
    // Fewer values than steps start over: 3 values are shown six times round, then the first two
    // again.
    if (mysteryIndex_ >= mysteryValues_.size()) {
        mysteryIndex_ = 0;
    }
    SlotSignals::updateMessage.dispatch(amountText(mysteryValues_[mysteryIndex_]));
    ++mysteryIndex_;
    ++teaserShown_;
}

void MysteryWin::endTeaser() {
    // The teaser's last amounts come due at the same moment; they show before the final one.
    while (teaserShown_ < TEASER_COUNT && !mysteryValues_.empty()) {
        showTeaserValue();
    }
    teaser_.cancel();
    if (dancing_ && reels_) {
        reels_->stopReelDance();
    }
    dancing_ = false;
    SlotSignals::updateMessage.dispatch(amountText(mysteryWin_));
}

std::string MysteryWin::amountText(double factor) const {
    // Converts a win factor to an amount at the current bet level: factor 10 at a bet amount of 50
    // formats 500.
    return NumberFormatUtil::format(factor * BetLevelConfig::getBetLevelAmount());
}

bool MysteryWin::spinCompletelyDone() {
    // Tested before the flag is cleared, since the buttons were disabled just for an active spin.
    if (mysteryWinActive_) {
        SlotSignals::enableGameButtons.dispatch();
    }
    mysteryWinActive_ = false;
    scatterWinningPositions_.clear();
    return false;
}

void MysteryWin::destroy() {
    // Pending calls go first, so none can run against the released reels and config.
    teaserStart_.cancel();
    teaser_.cancel();
    teaserEnd_.cancel();
    connections_.disconnectAll();
    reels_.reset();
    topBanner_.reset();
    soundPlayer_.reset();
    config_.reset();
    mysteryWinActive_ = false;
    NeutralFeature::destroy();
}

}  // namespace velloran
