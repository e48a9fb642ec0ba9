#pragma once

#include <memory>

#include "games/handbuilt/HandBuiltGame.h"
#include "games/violetgarnets/VioletGarnetsRules.h"

namespace velloran {

// The hand-built title VioletGarnets ("violet_garnets") on screen: its rules draw each spin before
// the reels move, with a near miss on half the losing spins; its reels view, top banner, border
// and sound player present it, the three gems with the knack sound and a reel dance. The game
// loader makes one (no arguments) and destroys it when another game replaces it.
class VioletGarnets : public HandBuiltGame {
public:
    static constexpr const char* GAME_ID = VioletGarnetsRules::GAME_ID;

    VioletGarnets();
    // Drawing from another random source (tests, tools).
    explicit VioletGarnets(pf::core::Random& random);
    ~VioletGarnets() override;

    std::shared_ptr<pf::display::DisplayObject> createPaytable() override;

    const VioletGarnetsRules& rules() const { return rules_; }
    // The near miss the last spin took; -1 for none.
    int32_t lastNearMiss() const { return lastNearMiss_; }

protected:
    void evaluateOutcome() override;
    void weighStops() override;
    const WinBand& winBand(double factor) const override { return rules_.winBand(factor); }
    void makeReels() override;
    std::shared_ptr<HandBuiltTopBanner> makeTopBanner() override;

private:
    VioletGarnetsRules rules_;
    int32_t lastNearMiss_ = -1;
};

}  // namespace velloran
