/*
 * Decides at spin start whether the centre line fits a pattern and, if so, swaps in a special
 * sound and longer reel times. The sound player and the reels arrive through the hub's signals and
 * are kept for that moment. spinReels() stores its verdict in anticipate_, which the
 * winning-symbols listener reads later in the spin, so spinReels() has to run before the symbols
 * are announced.
 */
#include "games/features/Anticipator.h"

#include <algorithm>

#include "common/Util.h"
#include "games/common/ISlotMachineSoundPlayer.h"
#include "games/common/SlotMachineSignals.h"
#include "games/common/reels/IReels.h"
#include "games/common/reels/symbols/IReelSymbol.h"

namespace velloran {

Anticipator::Anticipator(Params params) : params_(std::move(params)) {}

Anticipator::Anticipator(std::vector<std::vector<std::vector<int32_t>>> symbolHits,
                         std::vector<double> spinDurations, std::vector<std::string> spinSounds,
                         bool randomSpinSounds)
    : Anticipator(Params{.symbolHits = std::move(symbolHits),
                         .spinDurations = std::move(spinDurations),
                         .spinSounds = std::move(spinSounds),
                         .randomSpinSounds = randomSpinSounds}) {}

Anticipator::~Anticipator() = default;

void Anticipator::setSignals(std::shared_ptr<SlotMachineSignals> signals) {
    NeutralFeature::setSignals(signals);
    // Dropping the earlier listeners first keeps a second call from leaving this feature attached
    // twice or to an old hub.
    connections_.disconnectAll();
    if (!signals) {
        return;
    }
    SlotMachineSignals& h = *signals;
    connections_ += h.setSoundPlayer.add(
        [this](const std::shared_ptr<ISlotMachineSoundPlayer>& player) { soundPlayer_ = player; });
    connections_ += h.setReels.add([this](const std::shared_ptr<IReels>& reels) { reels_ = reels; });
    connections_ += h.setWinningSymbols.add([this](SlotMachineSignals::ReelSymbols symbols) {
        // The symbols are stored for every spin, but passed on only when the last spinReels()
        // found a match.
        reelWinSymbols_ = symbols;
        if (anticipate_ && hub()) {
            hub()->animateAnticipation.dispatch(reelWinSymbols_);
        }
    });
}

bool Anticipator::matches(ReelLine line) const {
    // One fitting pattern is enough. The pattern {{3}, {3, 7}} accepts a line starting 3, 7
    // whatever follows; a pattern with no reels accepts every line.
    return std::any_of(params_.symbolHits.begin(), params_.symbolHits.end(), [line](const auto& pattern) {
        if (pattern.size() > line.size()) {
            return false;  // a reel the game lacks holds none of the symbols
        }
        for (std::size_t j = 0; j < pattern.size(); ++j) {
            const ReelCell* cell = line[j];
            const auto& indexes = pattern[j];
            if (!cell || !cell->symbol ||
                std::find(indexes.begin(), indexes.end(), cell->symbol->index) == indexes.end()) {
                return false;
            }
        }
        return true;
    });
}

bool Anticipator::stopWeighingStops(ReelLine line) {
    // Tests the line afresh instead of reading anticipate_, which may still hold the previous
    // spin's verdict.
    return matches(line);
}

bool Anticipator::spinReels(ReelLine line) {
    // Assigned on every spin, so a line without a match also clears the last verdict.
    anticipate_ = matches(line);
    if (anticipate_) {
        playSpinSound();
        // Without reels the durations are skipped, yet the answer stays true.
        if (reels_) {
            reels_->setSpinDurations(params_.spinDurations);
        }
    }
    return anticipate_;
}

void Anticipator::playSpinSound() {
    const std::vector<std::string>& sounds = params_.spinSounds;
    std::string name = DEFAULT_SPIN_SOUND;
    if (!sounds.empty()) {
        const auto count = static_cast<int32_t>(sounds.size());
        int32_t index = 0;
        if (params_.randomSpinSounds) {
            index = static_cast<int32_t>(Util::randomNumber(0, count - 1));
        } else {
            // The counter starts at -1, so the first sound is entry 0; two sounds then play as 0,
            // 1, 0. Random draws leave the counter alone.
            index = currentSpinSound_ + 1 < count ? currentSpinSound_ + 1 : 0;
            currentSpinSound_ = index;
        }
        name = sounds[static_cast<std::size_t>(std::clamp(index, 0, count - 1))];
    }
    if (soundPlayer_) {
        soundPlayer_->playSound(name);
    }
}

void Anticipator::destroy() {
    // The listeners capture this and would refill the members released below, so they go first.
    connections_.disconnectAll();
    reelWinSymbols_.clear();
    reels_.reset();
    soundPlayer_.reset();
    NeutralFeature::destroy();
}

}  // namespace velloran
