/*
 * Signals about the three kinds of bonus set one flag each, and a redraw turns the flags into a
 * blinking or a resting button. The look is stored nowhere but in the button's style names, which
 * toggleLook reads to decide its next step. Listeners capture this object, so they must not
 * outlive it.
 */
#include "components/bottombar/CollectButtonHandler.h"

#include "common/ActionLogger.h"
#include "common/FrameClockUtil.h"
#include "common/SlotSignals.h"
#include "common/UpstartSignal.h"
#include "level/LevelController.h"
#include "platform/runtime/Runtime.h"
#include "theme/StyleNames.h"
#include "ui/ThemedButton.h"

namespace velloran {

namespace {

bool isNonEmptyList(const pf::json::Value& list) {
    return list.is_array() && !list.empty();
}

}  // namespace

CollectButtonHandler::CollectButtonHandler(std::shared_ptr<ThemedButton> button)
    : button_(std::move(button)) {
    connections_ += button_->onTriggered.add([] {
        ActionLogger::instance().logAction("show bonus dialog");
        SlotSignals::stopAutoSpin.dispatch();
        SlotSignals::showBonusDialog.dispatch();
    });
    // Gives the button a defined look before any signal arrives, with all flags still false.
    rest();
    connections_ += SlotSignals::hourlyBonusUpdated.add([this](double bonus, double) {
        hourlyBonus_ = bonus > 0;
        redrawWhenActive();
    });
    // Collecting redraws at once, without waiting for the app to be active as the other signals
    // do.
    connections_ += SlotSignals::collectHourlyBonus.add([this] {
        hourlyBonus_ = false;
        redraw();
    });
    connections_ += SlotSignals::dailyBonusUpdated.add([this](double, double msLeft) {
        // The bonus counts as ready when no time is left: 0 or less sets the flag, 1 ms clears it.
        dailyBonus_ = msLeft <= 0;
        redrawWhenActive();
    });
    connections_ += SlotSignals::levelUpBonus.add([this](const pf::json::Value& list) {
        levelUpBonus_ = isNonEmptyList(list);
        redrawWhenActive();
    });
    connections_ += SlotSignals::levelUpBonusCollected.add([this](const pf::json::Value&) {
        levelUpBonus_ = false;
        redrawWhenActive();
    });
    connections_ += UpstartSignals::done.add([this] {
        // This signal brings no list, so the current one is fetched from the controller.
        levelUpBonus_ = isNonEmptyList(LevelController::getInstance().levelUpBonus());
        redrawWhenActive();
    });
}

CollectButtonHandler::~CollectButtonHandler() = default;

void CollectButtonHandler::redrawWhenActive() {
    // One pending redraw is enough: it reads the flags when it runs.
    if (pendingRedraw_.connected()) return;
    pendingRedraw_ = pf::runtime::Runtime::instance().runWhenActive([this] { redraw(); });
}

void CollectButtonHandler::redraw() {
    // The old repeater is cancelled first, so two of them cannot toggle the button against each
    // other.
    blink_.cancel();
    if (hourlyBonus_ || dailyBonus_ || levelUpBonus_) {
        blink_ = connections_.keep(FrameClockUtil::repeatCall([this] { toggleLook(); }, BLINK_INTERVAL));
    } else {
        rest();
    }
}

void CollectButtonHandler::toggleLook() {
    auto& names = button_->styleNameList();
    if (names.contains(StyleNames::WHITE_BUTTON_STYLE)) {
        names.remove(StyleNames::WHITE_BUTTON_STYLE);
        names.add(StyleNames::HIGHLIGHTED_WHITE_BUTTON_STYLE);
    } else {
        rest();
    }
}

void CollectButtonHandler::rest() {
    auto& names = button_->styleNameList();
    names.remove(StyleNames::HIGHLIGHTED_WHITE_BUTTON_STYLE);
    names.add(StyleNames::WHITE_BUTTON_STYLE);
}

}  // namespace velloran
