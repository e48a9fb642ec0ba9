/*
 * Fits a pay table screen to the game area and runs its life from opening to closing. start()
 * subscribes to the slot signals, prices the screen and announces it; a close signal then leads
 * through close() to destroy(), which drops the subscriptions and takes the display tree down.
 */
#include "games/common/paytable/PayTable.h"

#include "common/BetLevelConfig.h"
#include "common/DebugConsole.h"
#include "common/DisposableDisplayNode.h"
#include "common/SizeConfig.h"
#include "common/SlotSignals.h"
#include "common/Util.h"
#include "platform/runtime/Runtime.h"

namespace velloran {

PayTableFit fitPayTable(double refWidth, double refHeight) {
    const double u = SizeConfig::UI_SCALE_FACTOR;
    const double margin = 20 * u;
    PayTableFit fit;
    // Width decides first. With a game area of 1020 by 700, u = 1 and a bar of 80, a 500 by 400
    // table gets scale 2 and height 800; only 600 is available, so the scale drops to 1.5, the
    // size to 750 by 600, and the corner lands at 135, 10.
    fit.fixedScale = (SizeConfig::GAME_WIDTH - margin) / refWidth;
    fit.width = refWidth * fit.fixedScale;
    fit.height = refHeight * fit.fixedScale;
    const double available = SizeConfig::GAME_HEIGHT - SizeConfig::BOTTOM_BAR_HEIGHT * u - margin;
    if (fit.height > available) {
        fit.fixedScale = available / refHeight;
        fit.height = available;
        fit.width = refWidth * fit.fixedScale;
    }
    fit.x = SizeConfig::GAME_WIDTH / 2.0 - fit.width / 2;
    fit.y = available - fit.height + margin / 2;
    return fit;
}

PayTable::PayTable(std::string game, double refWidth, double refHeight) : game_(std::move(game)) {
    const PayTableFit fit = fitPayTable(refWidth, refHeight);
    fixedScale_ = fit.fixedScale;
    setPosition(fit.x, fit.y);
}

PayTable::~PayTable() {
    guard_.revoke();
}

void PayTable::start() {
    connections_ += SlotSignals::preSpin.add([this] { close(); });
    connections_ += SlotSignals::closePayTable.add([this] { close(); });
    connections_ += SlotSignals::updateBetLevel.add([this] { update(BetLevelConfig::getBetLevelAmount()); });
    update(BetLevelConfig::getBetLevelAmount());
    SlotSignals::paytableShown.dispatch();
}

void PayTable::close() {
    // A second signal while a close is waiting is ignored.
    if (destroyed_ || closeRequest_.connected()) {
        return;
    }
    closeRequest_ = pf::runtime::Runtime::instance().runWhenActive(guard_.whileAlive([this] {
        if (destroyed_) {
            return;
        }
        // The closing signal may drop the last owner; keep the screen until it is taken down.
        auto self = shared_from_this();
        DebugConsole::getInstance().debug("paytable closed: " + game_);
        SlotSignals::paytableClosed.dispatch();
        destroy();
    }));
}

void PayTable::destroy() {
    if (destroyed_) {
        return;
    }
    // Set first, so a call made during the teardown returns at once.
    destroyed_ = true;
    connections_.disconnectAll();
    closeRequest_.disconnect();
    // Leaving the parent may release the last other owner.
    auto self = shared_from_this();
    removeFromParent();
    DisposableDisplayNode node(self);
    Util::disposeChildrenRecursively(node);
    dispose();
}

}  // namespace velloran
