#pragma once

#include <memory>

#include "games/greyjasper/GreyJasperRules.h"
#include "games/handbuilt/HandBuiltGame.h"

namespace velloran {

// The hand-built title GreyJasper ("grey_jasper") on screen: sevens, bars and cherries with a
// doubling wild, a near miss on three in ten losing spins, a stop sound per reel, and a jackpot of
// three wilds with the knack sound first and a reel dance. Its banner draws no screen background.
// The game loader makes one (no arguments) and destroys it when another game replaces it.
class GreyJasper : public HandBuiltGame {
public:
    static constexpr const char* GAME_ID = GreyJasperRules::GAME_ID;

    GreyJasper();
    explicit GreyJasper(pf::core::Random& random);
    ~GreyJasper() override;

    std::shared_ptr<pf::display::DisplayObject> createPaytable() override;

protected:
    void evaluateOutcome() override;
    void weighStops() override {}  // the near miss runs inside the rules' evaluateOutcome
    const WinBand& winBand(double factor) const override { return rules_.winBand(factor); }
    void makeReels() override;
    std::shared_ptr<HandBuiltTopBanner> makeTopBanner() override;

private:
    GreyJasperRules rules_;
};

}  // namespace velloran
