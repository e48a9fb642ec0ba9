#pragma once

#include <memory>
#include <vector>

#include "components/DialogBase.h"
#include "platform/anim/DelayedCall.h"
#include "platform/core/Connection.h"
#include "platform/json/Json.h"

namespace pf::anim {
class Tween;
}
namespace pf::core {
class Event;
}

namespace velloran {

class AssetFactory;
class DiamondButton;
class ImageAsset;
class ThemedButton;
class ThemedLabel;

// The daily diamond pick's dialog: fifteen diamonds, three rows of five, whose values follow the
// drawn list in reveal order whichever diamond is touched; the counting sum, AUTOPICK (the rest at
// once, in a random order) and COLLECT, enabled once every pick is made. It has no close control:
// COLLECT dispatches pickingsPerformed and hidePickingGame and closes it. The fifteenth value of a
// fifteen-pick game is the big prize minus what the fourteen before it showed.
//
// Made by the screen hub for one game (init, then show) and destroyed by COLLECT.
class PickingGame : public DialogBase {
public:
    static constexpr int DIAMONDS = 15;
    static constexpr double COUNT_STEP = 0.05;      // seconds between two steps of the counting sum
    static constexpr double PICK_COUNT = 0.5;       // seconds one pick counts for
    static constexpr double AUTOPICK_COUNT = 0.25;  // seconds per diamond AUTOPICK reveals
    // The light behind AUTOPICK while a mouse pointer hovers over it.
    static constexpr double LIGHT_SIZE = 277;          // dialog units, square
    static constexpr double LIGHT_OFFSET_X = -20;      // dialog units from the button's centre
    static constexpr double LIGHT_TURN_DEGREES = 361;  // per LIGHT_TURN_SECONDS, endlessly
    static constexpr double LIGHT_TURN_SECONDS = 10;

    explicit PickingGame(std::shared_ptr<AssetFactory> assetFactory);
    ~PickingGame() override;

    // `bags` is not used; `winningBags` lists {value} records in reveal order.
    PickingGame& init(double bagsToPick, const std::vector<double>& bags, const pf::json::Value& winningBags,
                      double bigDiamondValue);

    void show() override;

    // A tap on that diamond, as the player makes it.
    void pick(int diamond);
    void autoPick();
    void collect();

    int numberOfPicks() const { return numberOfPicks_; }
    double collectSum() const { return collectSum_; }
    double totalWin() const { return totalWin_; }
    const std::vector<std::shared_ptr<DiamondButton>>& diamonds() const { return diamonds_; }
    const std::shared_ptr<ThemedLabel>& sumLabel() const { return sumLabel_; }
    const std::shared_ptr<ThemedLabel>& countLabel() const { return countLabel_; }
    const std::shared_ptr<ThemedLabel>& loyaltyLabel() const { return loyaltyLabel_; }
    const std::shared_ptr<ThemedButton>& autoPickButton() const { return autoPickButton_; }
    const std::shared_ptr<ThemedButton>& collectButton() const { return collectButton_; }
    // The turning light behind AUTOPICK, while it is up; null otherwise.
    const std::shared_ptr<ImageAsset>& autoPickLight() const { return light_; }

protected:
    void destroy() override;

private:
    void pickDiamond(DiamondButton& diamond, bool countSum = true);
    void updateCollectSum(double duration = PICK_COUNT);
    void onAutoPickTouch(const pf::core::Event& event);
    void showLight();
    void removeLight();

    std::shared_ptr<AssetFactory> assets_;
    std::vector<std::shared_ptr<DiamondButton>> diamonds_;
    std::shared_ptr<ThemedLabel> countLabel_;
    std::shared_ptr<ThemedLabel> loyaltyLabel_;
    std::shared_ptr<ThemedLabel> sumLabel_;
    std::shared_ptr<ThemedButton> autoPickButton_;
    std::shared_ptr<ThemedButton> collectButton_;
    std::shared_ptr<ImageAsset> light_;
    std::shared_ptr<pf::anim::Tween> lightTurn_;
    int numberOfPicks_ = 0;
    std::vector<double> diamondValues_;
    double bigDiamondValue_ = 0;
    int currentIndex_ = 0;
    std::vector<int> possiblePicks_;
    double pickSum_ = 0;
    double collectSum_ = 0;
    double shownSum_ = 0;
    double totalWin_ = 0;
    pf::core::ConnectionSet listeners_;
    pf::core::ConnectionSet counting_;
};

}  // namespace velloran
