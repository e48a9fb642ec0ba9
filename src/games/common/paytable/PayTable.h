#pragma once

#include <string>

#include "games/common/paytable/PayTableInterface.h"
#include "platform/core/Connection.h"
#include "platform/core/LivenessGuard.h"
#include "platform/display/Sprite.h"

namespace velloran {

// Where a pay table screen of a reference size goes on the game area: the factor from pay-table
// art units to screen units, and the top-left corner. Centred horizontally, its bottom edge m / 2
// above the bottom bar (m = 20 x UI scale), whichever side limits it.
struct PayTableFit {
    double fixedScale = 1;
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};
PayTableFit fitPayTable(double refWidth, double refHeight);

// The base of every pay table screen: an overlay above the game screen, fitted to the game area.
// It closes itself on a spin start or on SlotSignals::closePayTable (announcing paytableClosed,
// then destroying itself) and re-prices itself on a bet change. Closing waits until the app is in
// the foreground. A new screen is made for every opening; its owner is the pay table layer.
//
// Concrete screens call start() at the end of their making (it prices them with the current bet,
// which they only keep while their art is loading, and announces paytableShown).
class PayTable : public pf::display::Sprite, public PayTableInterface {
public:
    PayTable(std::string game, double refWidth, double refHeight);
    ~PayTable() override;

    void destroy() override;

    const std::string& game() const { return game_; }
    double fixedScale() const { return fixedScale_; }
    bool isDestroyed() const { return destroyed_; }

protected:
    void start();
    pf::core::LivenessGuard guard_;

private:
    void close();

    std::string game_;
    double fixedScale_ = 1;
    bool destroyed_ = false;
    pf::core::ConnectionSet connections_;
    pf::core::Connection closeRequest_;
};

}  // namespace velloran
