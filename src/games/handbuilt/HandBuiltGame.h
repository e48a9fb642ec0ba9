#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "games/common/SlotMachine.h"
#include "games/handbuilt/HandBuiltOutcome.h"
#include "games/handbuilt/WinBand.h"
#include "platform/anim/DelayedCall.h"
#include "platform/core/Connection.h"
#include "platform/core/Signal.h"

namespace pf::core {
class Random;
}

namespace velloran {

class HandBuiltReels;
class HandBuiltReelsBorder;
class HandBuiltSoundPlayer;
class HandBuiltTopBanner;

// The jackpot of a hand-built title: the reel dance it runs while the jackpot sound plays, and
// whether a knack sound comes first.
struct HandBuiltJackpot {
    double danceDistance = 0;
    double danceLegDuration = 0;
    bool knackFirst = false;
};

// What the hand-built titles share on screen: the spin hooks (the border darkens, the logo idles,
// the next spin sound plays and the reels turn), the quick stop, and the win presentation by win
// band: sound, border, logo and banner, then the base's win display and post-spin step, and
// spinCompletelyDone after the band's delay.
//
// The jackpot runs after postSpin has gone out: auto-spin stops when the preference says so, the
// game buttons are disabled and the overlays hidden, the knack sound plays (where the title has
// one), then the dance starts and the jackpot sound with it; the end of that sound stops the
// dance, enables the buttons, shows the overlays and schedules spinCompletelyDone. Each step
// takes its completion only while its own jackpot is at that step, so a sound that cannot start
// (it reports its end at once, inside the call) or completions in any order still end with the
// buttons enabled, the overlays shown and the dance stopped. A title destroyed during its jackpot
// restores the buttons and overlays and stops the dance first.
//
// The screen is made by init, in one order for every title: the machine's own init, the signal
// the reels view reports its build on, the title's reels view (makeReels), the background
// container, the title's top banner (makeTopBanner), then the reels on the game, the machine's
// strips from the view, the orientation listener with a first fit, setup and the reels' init.
//
// Every delayed call holds the title's liveness token and is cut by destroy.
class HandBuiltGame : public SlotMachine {
public:
    HandBuiltGame(std::string gameId, HandBuiltJackpot jackpot, pf::core::Random* random);
    ~HandBuiltGame() override;

    void init(std::shared_ptr<pf::display::DisplayObjectContainer> payTableContainer,
              std::shared_ptr<IRewardHandler> rewardHandler) override;

    // The hand-built titles keep no cells: the line is their symbol indices (lineSymbols).
    ReelLine getLine() override { return {}; }
    void destroy() override;

    // The symbol indices on the centre line of the current stops.
    std::array<int32_t, 3> lineSymbols() const;
    const std::shared_ptr<HandBuiltSoundPlayer>& getSoundPlayer() const { return soundPlayer; }
    const std::shared_ptr<HandBuiltReelsBorder>& getReelsBorder() const { return reelsBorder; }
    const std::shared_ptr<IReels>& getReels() const { return reels; }
    const std::shared_ptr<ITopBanner>& getTopBanner() const { return topBanner; }
    const std::shared_ptr<pf::display::Sprite>& getBackgroundContainer() const { return backgroundContainer; }
    bool jackpotRunning() const { return jackpotStage_ != JackpotStage::None; }
    const std::vector<int32_t>& getWinningPositions() const { return winningPositions; }

protected:
    void preSpinActions() override;
    void spinReels() override;
    void stopReels() override;
    void postSpinActions() override;
    // The band of the spin's win factor (the no-win band for 0).
    virtual const WinBand& winBand(double factor) const = 0;
    // Sets reels and reelsBorder (and soundPlayer, where the title makes it before its reels);
    // reelsCreatedSignal is the view's completion signal.
    virtual void makeReels() = 0;
    // The title's top banner, once backgroundContainer is on the game (the title draws into it here
    // whatever the banner does not).
    virtual std::shared_ptr<HandBuiltTopBanner> makeTopBanner() = 0;
    // Takes a spin drawn by the title's rules: its stops, win factor and winning positions, then
    // hands the stops to the reels view.
    void takeOutcome(const HandBuiltOutcome& outcome);

    void onOrientationChanged();
    pf::core::Random& random() const { return *random_; }

    std::shared_ptr<pf::core::Signal<>> reelsCreatedSignal;
    std::shared_ptr<HandBuiltSoundPlayer> soundPlayer;
    std::shared_ptr<HandBuiltReelsBorder> reelsBorder;
    std::shared_ptr<pf::display::Sprite> backgroundContainer;
    // The title's own listeners (reelsCreated, orientationChanged), cut by destroy.
    pf::core::ConnectionSet titleConnections;

private:
    enum class JackpotStage { None, Knack, Dance };

    void presentBand(const WinBand& band);
    void startJackpot();
    void startReelDance(int32_t jackpot);
    void stopReelDance(int32_t jackpot);
    // Puts back what a running jackpot took: the dance, the buttons, the overlays.
    void restoreAfterJackpot();
    void scheduleSpinCompletelyDone(double seconds);

    HandBuiltJackpot jackpot_;
    pf::core::Random* random_;
    JackpotStage jackpotStage_ = JackpotStage::None;
    int32_t jackpotNumber_ = 0;
    bool destroyed_ = false;
};

}  // namespace velloran
