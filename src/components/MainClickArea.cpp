/*
 * Turns gestures over the reels into slot signals, gated by flags that other slot signals keep
 * current. A recognised gesture reaches onSwipe() or onTap(); both need enabled_, and each also
 * needs its own flag, swipeEnabled_ or tapEnabled_. autoSpinning_ remembers that auto-spin holds
 * enabled_ down, so that a general re-enabling of the buttons can't lift it early.
 */
#include "components/MainClickArea.h"

#include <cmath>
#include <string>

#include "common/ActionLogger.h"
#include "common/DebugConsole.h"
#include "common/SizeConfig.h"
#include "common/SlotSignals.h"
#include "games/common/GameState.h"
#include "platform/display/Quad.h"
#include "platform/gesture/SwipeGesture.h"
#include "platform/gesture/TapGesture.h"

namespace velloran {

MainClickArea::MainClickArea(MainClickAreaDef def)
    : def_(std::move(def)), area_(pf::display::Quad::create(1, 1)) {
    setName("mainClickArea");
    area_->setAlpha(0);
    area_->setName("mainClickAreaQuad");
    addChild(area_);
    resize();

    connections_ += SlotSignals::preSpin.add([this] { swipeEnabled_ = false; });
    connections_ += SlotSignals::postSpin.add([this] { swipeEnabled_ = true; });
    connections_ += SlotSignals::autoSpinStarted.add([this] {
        enabled_ = false;
        autoSpinning_ = true;
    });
    connections_ += SlotSignals::autoSpinStopped.add([this] {
        enabled_ = true;
        autoSpinning_ = false;
    });
    connections_ += SlotSignals::disableGameButtons.add([this] { enabled_ = false; });
    // During auto-spin this leaves enabled_ false, and autoSpinStopped sets it later. The taps
    // come back in either case, because a side swipe may have turned them off and nothing at the
    // end of auto-spin would restore them.
    connections_ += SlotSignals::enableGameButtons.add([this] {
        if (!autoSpinning_) {
            enabled_ = true;
        }
        tapEnabled_ = true;
    });
    connections_ += SlotSignals::orientationChanged.add([this] { resize(); });

    auto swipe = pf::gesture::SwipeGesture::create(this);
    auto tap = pf::gesture::TapGesture::create(this);
    // Both recognisers are needed: if either fails, neither is stored, so swipe_ and tap_ stay
    // null together. The flags and the resizing still work, as their signals are connected above.
    if (!swipe || !tap) {
        DebugConsole::getInstance().error("Unable to create swipe gestures " +
                                          (!swipe ? swipe.error() : tap.error()));
        return;
    }
    swipe_ = swipe.value();
    tap_ = tap.value();
    connections_ += swipe_->onRecognized.add([this](const pf::gesture::SwipeGesture& gesture) {
        onSwipe(gesture.offsetX(), gesture.offsetY(), gesture.minOffset());
    });
    connections_ += tap_->onRecognized.add([this](const pf::gesture::TapGesture&) { onTap(); });
}

MainClickArea::~MainClickArea() {
    // The handlers capture this, so they are cut off before the recognisers are disposed of.
    connections_.disconnectAll();
    if (swipe_) swipe_->dispose();
    if (tap_) tap_->dispose();
}

void MainClickArea::resize() {
    // With a stage height of 1000 and bar shares of 0.125 each, the area is 750 high and starts at
    // y = 125.
    const double height =
        std::floor(SizeConfig::STAGE_HEIGHT * (1 - SizeConfig::TOP_BAR_AREA - SizeConfig::BOTTOM_BAR_AREA));
    area_->setSize(SizeConfig::STAGE_WIDTH, height);
    area_->setPosition(0, SizeConfig::TOP_BAR_AREA * SizeConfig::STAGE_HEIGHT);
}

void MainClickArea::onSwipe(double offsetX, double offsetY, double minOffset) {
    if (!enabled_ || !swipeEnabled_) {
        return;
    }
    DebugConsole::getInstance().debug("swipe, minimum offset " + std::to_string(minOffset));
    // The horizontal offset decides first: a downward swipe counts only when offsetX is exactly 0.
    if (offsetX > 0) {
        sideSwipe("next game - swipe right", [] { SlotSignals::nextGame.dispatch(); });
    } else if (offsetX < 0) {
        sideSwipe("previous game - swipe left", [] { SlotSignals::previousGame.dispatch(); });
    } else if (offsetY > 0) {
        ActionLogger::instance().logAction("swipe down");
        SlotSignals::spinButtonPressed.dispatch();
    }
    // An upward swipe does nothing.
}

void MainClickArea::sideSwipe(const char* action, void (*dispatch)()) {
    ActionLogger::instance().logAction(action);
    // Must come before the dispatch: an enableGameButtons sent while the signal is being handled
    // would otherwise be overwritten, leaving the taps off.
    tapEnabled_ = false;
    dispatch();
    // The new game's enableGameButtons brings the taps back; a swipe that leads to no other game
    // sends none, so they come back now.
    if (def_.gameSwitchPending && !def_.gameSwitchPending()) {
        tapEnabled_ = true;
    }
}

void MainClickArea::onTap() {
    if (!enabled_ || !tapEnabled_) {
        return;
    }
    // The wording is picked before the dispatch, since spinButtonPressed may change isSpinning.
    ActionLogger::instance().logAction(GameState::getInstance().isSpinning ? "stop spin - tap"
                                                                           : "start spin - tap");
    SlotSignals::spinButtonPressed.dispatch();
}

}  // namespace velloran
