#pragma once

#include <memory>

#include "games/handbuilt/HandBuiltGame.h"
#include "games/noblehues/NobleHuesRules.h"

namespace velloran {

// The hand-built title NobleHues ("noble_hues") on screen: coloured sevens and bars with a
// doubling and a tripling wild, no near miss, all three centre symbols lit on a win, and a jackpot
// of three wilds whose dance starts with its sound at once (no knack). The game loader makes one
// (no arguments) and destroys it when another game replaces it.
class NobleHues : public HandBuiltGame {
public:
    static constexpr const char* GAME_ID = NobleHuesRules::GAME_ID;
    // The solid colour behind the whole game screen.
    static constexpr uint32_t BACKGROUND_COLOUR = 0x013366;

    NobleHues();
    explicit NobleHues(pf::core::Random& random);
    ~NobleHues() override;

    void init(std::shared_ptr<pf::display::DisplayObjectContainer> payTableContainer,
              std::shared_ptr<IRewardHandler> rewardHandler) override;
    std::shared_ptr<pf::display::DisplayObject> createPaytable() override;

protected:
    void evaluateOutcome() override;
    const WinBand& winBand(double factor) const override { return NobleHuesRules::winBand(factor); }
    void makeReels() override;
    std::shared_ptr<HandBuiltTopBanner> makeTopBanner() override;

private:
    NobleHuesRules rules_;
};

}  // namespace velloran
