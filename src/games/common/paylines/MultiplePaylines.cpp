/*
 * Shows the winning lines of a win in turn by hiding and showing slots of the asset's armature.
 * The hub's signal hands over the shared list of lines, which must arrive before win(), as win()
 * reads its size to decide whether to start the repeating call. Each run of switchWinLine() clears
 * what the listed lines show, then shows the line at index_ and moves the index on. reset() ends
 * the cycle and drops the list, so another win() shows nothing until a new list comes in.
 */
#include "games/common/paylines/MultiplePaylines.h"

#include "asset/Asset.h"
#include "common/FrameClockUtil.h"
#include "games/common/SlotMachineSignals.h"
#include "games/common/paylines/WinningPayline.h"
#include "platform/skel/Armature.h"
#include "platform/skel/Slot.h"

namespace velloran {

MultiplePaylines::MultiplePaylines(std::shared_ptr<Asset> asset, SlotMachineSignals& slotMachineSignals)
    : asset_(std::move(asset)), signals_(slotMachineSignals) {
    hideLines();
    hideLights();
    connections_ += signals_.setWinnningPayLines.add(
        [this](std::shared_ptr<WinningPaylineList> lines) { lines_ = std::move(lines); });
}

MultiplePaylines::~MultiplePaylines() = default;

std::shared_ptr<pf::skel::Slot> MultiplePaylines::lineSlot(int32_t index) const {
    const auto armature = asset_ ? asset_->getArmature() : nullptr;
    return armature && index >= 0 ? armature->getSlot("line" + std::to_string(index)) : nullptr;
}

// The highlight slot of a line's light, or null.
std::shared_ptr<pf::skel::Slot> MultiplePaylines::lightSlot(int32_t index) const {
    const auto armature = asset_ ? asset_->getArmature() : nullptr;
    auto light = armature && index >= 0 ? armature->getSlot("light" + std::to_string(index)) : nullptr;
    auto child = light ? light->childArmature() : nullptr;
    return child ? child->getSlot("h") : nullptr;
}

// The walk ends at the first missing slot, so the numbering must have no gaps: with line0, line1
// and line3, the last would stay visible.
void MultiplePaylines::hideLines() {
    for (int32_t i = 0;; ++i) {
        auto slot = lineSlot(i);
        if (!slot) {
            break;
        }
        slot->hide();
    }
}

void MultiplePaylines::hideLights() {
    const auto armature = asset_ ? asset_->getArmature() : nullptr;
    // The loop tests the light slot itself, not its highlight, so a light without a child armature
    // does not end the walk early.
    for (int32_t i = 0; armature && armature->getSlot("light" + std::to_string(i)); ++i) {
        if (auto h = lightSlot(i)) {
            h->hide();
        }
    }
}

void MultiplePaylines::win() {
    index_ = 0;
    // A call left from an earlier win would advance index_ alongside the new one.
    repeat_.cancel();
    switchWinLine();
    if (lines_ && lines_->size() > 1) {
        repeat_ = calls_.keep(FrameClockUtil::repeatCall([this] { switchWinLine(); }, kSwitchSeconds));
    }
}

void MultiplePaylines::switchWinLine() {
    if (!lines_ || lines_->empty()) {
        return;
    }
    const auto rowOf = [](const WinningPayline& line, int32_t reel) -> int32_t {
        const auto& rows = line.paylinePositions;
        if (!rows || reel < 0 || static_cast<std::size_t>(reel) >= rows->size()) {
            return -1;
        }
        return (*rows)[static_cast<std::size_t>(reel)] + 1;
    };
    // Every listed line is cleared before one is shown, because lines can share cells: resetting a
    // shared cell after the show step would undo its win animation.
    for (const auto& line : *lines_) {
        if (auto slot = lineSlot(line.paylineIndex)) {
            slot->hide();
        }
        if (auto h = lightSlot(line.paylineIndex)) {
            h->hide();
        }
        for (int32_t reel : line.winningPositions) {
            if (const int32_t row = rowOf(line, reel); row >= 0) {
                signals_.resetSymbol.dispatch(reel, row);
            }
        }
    }
    // The list is shared and can be shorter than at the previous switch, so the index is checked
    // before use.
    if (index_ >= lines_->size()) {
        index_ = 0;
    }
    const auto& shown = (*lines_)[index_];
    if (auto slot = lineSlot(shown.paylineIndex)) {
        slot->show();
    }
    if (auto h = lightSlot(shown.paylineIndex)) {
        h->show();
    }
    for (int32_t reel : shown.winningPositions) {
        if (const int32_t row = rowOf(shown, reel); row >= 0) {
            signals_.animateWinSymbol.dispatch("win", reel, row);
        }
    }
    index_ = (index_ + 1) % lines_->size();
}

void MultiplePaylines::reset() {
    hideLines();
    hideLights();
    lines_.reset();
    repeat_.cancel();
}

void MultiplePaylines::add(double x, double y, const std::string&) {
    if (asset_) {
        asset_->add(x, y);
    }
}

void MultiplePaylines::destroy() {
    // This has to run while asset_ is still held, since the slots are reached through it.
    reset();
    connections_.disconnectAll();
    if (asset_) {
        asset_->destroy();
        asset_.reset();
    }
}

}  // namespace velloran
