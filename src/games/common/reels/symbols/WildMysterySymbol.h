#pragma once

#include <array>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "games/common/reels/symbols/SimpleReelSymbol.h"
#include "platform/core/Connection.h"

namespace velloran {

class SlotMachineSignals;

// A wild symbol drawn as a dial with wings and a swinging pointer. While the first reels stop it
// may anticipate (2X set, endless wing flaps); once the mystery multiplier is drawn it swings its
// pointer to the 2X to 5X mark or the jackpot mark with one pass of the wings, and its win blink
// then blinks that mark's tick and tock. A multiplier the dial has no mark for (outside 2 to 5,
// not the jackpot) leaves the plain look and is written to the debug log as a warning.
//
// It listens to the game's hub from construction to destroy (or its own destruction).
class WildMysterySymbol : public SimpleReelSymbol {
public:
    static constexpr int kJackpotPosition = 4;
    static constexpr int kPlainPosition = 5;
    static constexpr double kMultiplierAngleDegrees = 125;
    static constexpr double kJackpotAngleDegrees = 138;
    static constexpr double kSwingSeconds = 0.8;
    static constexpr double kWingStepSeconds = 0.1;
    static constexpr double kAnticipationStepSeconds = 0.05;

    WildMysterySymbol(std::shared_ptr<Asset> asset, Symbol symbol, ReelSymbolSettings settings,
                      SlotMachineSignals& slotMachineSignals);
    ~WildMysterySymbol() override;

    void reset(bool doStopSymbolAnimations = true) override;
    void startTickTock() override;
    void destroy() override;

    int tickTockIndex() const { return tickTockIndex_; }
    int animateMysteryOnReel() const { return animateMysteryOnReel_; }
    bool wingsRunning() const { return wingRepeat_.pending(); }

protected:
    void tickTock() override;

private:
    using SlotList = std::vector<std::shared_ptr<pf::skel::Slot>>;

    void allOff();
    void animateAnticipation(const std::vector<std::shared_ptr<IReelSymbol>>& reelWinSymbols);
    void startAnticipation();
    void animateMystery(int multiplier, const std::vector<std::shared_ptr<IReelSymbol>>& reelWinSymbols,
                        const std::string& action);
    void startWingAnimation(int multiplier, const std::string& action);
    void animateWings(bool stopOnComplete);
    void stopWings();
    void showSet(const SlotList& set);
    std::shared_ptr<pf::skel::Slot> at(const SlotList& list, int position) const;
    SlotList slots(std::initializer_list<const char*> names) const;

    pf::core::ConnectionSet connections_;
    SlotList wings_, pointers_, tocks_, ticks_;
    std::array<SlotList, 5> sets_;  // 2X, 3X, 4X, 5X, jackpot
    std::shared_ptr<pf::skel::Slot> colour_, plainTick_;
    int tickTockIndex_ = kPlainPosition;
    int animateMysteryOnReel_ = -1;
    int wingIndex_ = 0;
    bool wingsUp_ = true;
    pf::anim::DelayedCall wingRepeat_;
    pf::core::ConnectionSet wingCalls_;  // cancelled at destruction
    std::shared_ptr<pf::anim::Tween> pointerTween_;
};

}  // namespace velloran
