/*
 * Turns hub signals into shakes of single reel sprites. setReels builds one SpriteShaker per
 * sprite, in the order the reels view lists them, and that index is the reel number the signal
 * handlers use. The handlers pick a reel and a step count and pass both to shake, which drops a
 * request that fits no shaker. Until setReels has run, the list is empty and requests have no
 * effect.
 */
#include "games/features/ReelShaker.h"

#include <optional>

#include "games/common/SlotMachineSignals.h"
#include "games/common/SpriteShaker.h"
#include "games/common/reels/IReels.h"
#include "platform/display/DisplayObjectContainer.h"

namespace velloran {

namespace {

// The mask of the centre symbol of a reel; none when the line is shorter or the cell is empty.
std::optional<int32_t> maskAt(ReelLine line, std::size_t reel) {
    if (reel >= line.size() || !line[reel]) {
        return std::nullopt;
    }
    return line[reel]->mask();
}

// Every position of the configured line equals the centre symbol's mask exactly (a wild does not
// stand in); a position past the centre line cannot equal anything.
bool lineMatches(const std::vector<int32_t>& configured, ReelLine line) {
    // Only the configured positions are compared, so {4, 4} matches a centre line with masks 4, 4,
    // 8, and an empty configured line matches any centre line.
    for (std::size_t j = 0; j < configured.size(); ++j) {
        const std::optional<int32_t> mask = maskAt(line, j);
        if (!mask || *mask != configured[j]) {
            return false;
        }
    }
    return true;
}

}  // namespace

ReelShaker::ReelShaker(Params params) : params_(std::move(params)) {}

// Delegates to the Params constructor; the designated initialisers have to follow the order in
// which Params declares its fields.
ReelShaker::ReelShaker(int32_t winShakeCount, std::vector<int32_t> symbolsShakingOnStop,
                       std::vector<int32_t> stopShakeCounts, std::vector<std::vector<int32_t>> lines,
                       std::vector<int32_t> lineShakeCounts)
    : ReelShaker(Params{.winShakeCount = winShakeCount,
                        .symbolsShakingOnStop = std::move(symbolsShakingOnStop),
                        .stopShakeCounts = std::move(stopShakeCounts),
                        .lines = std::move(lines),
                        .lineShakeCounts = std::move(lineShakeCounts)}) {}

// Defined here because the header only forward-declares SpriteShaker, and deleting through
// unique_ptr needs the complete type.
ReelShaker::~ReelShaker() {
    destroyShakers();
}

void ReelShaker::setSignals(std::shared_ptr<SlotMachineSignals> signals) {
    NeutralFeature::setSignals(signals);
    connections_.disconnectAll();
    if (!signals) {
        return;
    }
    SlotMachineSignals& h = *signals;
    // The listeners capture only this, not the hub, so the hub does not end up owning itself
    // through its own signals.
    connections_ += h.setReels.add([this](const std::shared_ptr<IReels>& reels) { setReels(reels); });
    connections_ += h.showWinnings.add([this](double, double, SlotMachineSignals::Positions positions,
                                              SlotMachineSignals::Points,
                                              ReelLine line) { showWinnings(positions, line); });
    connections_ += h.reelOneStopped.add([this](ReelLine line) { reelStopped(0, line); });
    connections_ += h.reelTwoStopped.add([this](ReelLine line) { reelStopped(1, line); });
    connections_ += h.shakeReels.add([this](int32_t steps) {
        for (std::size_t r = 0; r < RESPIN_SHAKE_REELS; ++r) {
            shake(r, steps);
        }
    });
    connections_ += h.preSpinActions.add([this] { stopShakes(); });
}

void ReelShaker::setReels(const std::shared_ptr<IReels>& reels) {
    // The old shakers go before the null check, so a null reels view leaves none behind and later
    // shakes are dropped.
    destroyShakers();
    if (!reels) {
        return;
    }
    for (const auto& sprite : reels->getReels()) {
        shakers_.push_back(std::make_unique<SpriteShaker>(sprite));
    }
}

void ReelShaker::showWinnings(const std::vector<int32_t>& winningPositions, ReelLine line) {
    bool matched = false;
    if (!params_.lines.empty() && !params_.lineShakeCounts.empty()) {
        // Every matching line shakes again; a later line is still tested.
        for (const std::vector<int32_t>& configured : params_.lines) {
            if (!lineMatches(configured, line)) {
                continue;
            }
            matched = true;
            // The counts go by reel, not by line: {10, 0, 20} shakes reel 0 by 10 steps and reel 2
            // by 20, and reel 1 stays still.
            for (std::size_t r = 0; r < params_.lineShakeCounts.size(); ++r) {
                shake(r, params_.lineShakeCounts[r]);
            }
        }
    }
    // A matching line replaces the win's own shakes, even when its counts are all 0. Without
    // configured lines or line counts, the winning positions are what shakes.
    if (!matched) {
        for (int32_t reel : winningPositions) {
            if (reel >= 0) {
                shake(static_cast<std::size_t>(reel), params_.winShakeCount);
            }
        }
    }
}

void ReelShaker::reelStopped(std::size_t reel, ReelLine line) {
    const std::optional<int32_t> mask = maskAt(line, reel);
    if (!mask) {
        return;
    }
    const std::vector<int32_t>& symbols = params_.symbolsShakingOnStop;
    // With symbols {4, 8} and counts {6}, a centre mask of 4 shakes the reel by 6 steps and a mask
    // of 8 does nothing.
    for (std::size_t i = 0; i < symbols.size(); ++i) {
        if (symbols[i] == *mask) {
            // The first occurrence counts; a symbol without a count shakes nothing.
            if (i < params_.stopShakeCounts.size()) {
                shake(reel, params_.stopShakeCounts[i]);
            }
            return;
        }
    }
}

void ReelShaker::shake(std::size_t reel, int32_t steps) {
    // The one range check for the callers, which pass on counts and reel numbers from the
    // definition or the signals unchecked.
    if (steps <= 0 || reel >= shakers_.size()) {
        return;
    }
    shakers_[reel]->startShake(steps, true, false);
}

void ReelShaker::stopShakes() {
    // The shakers are kept, ready for the next spin's shakes.
    for (const auto& shaker : shakers_) {
        shaker->stopShake();
    }
}

void ReelShaker::destroyShakers() {
    // Each shaker is told to destroy itself before clear() deletes it.
    for (const auto& shaker : shakers_) {
        shaker->destroy();
    }
    shakers_.clear();
}

void ReelShaker::destroy() {
    connections_.disconnectAll();
    destroyShakers();
    NeutralFeature::destroy();
}

}  // namespace velloran
