#pragma once

#include <memory>

#include "games/common/SlotMachine.h"
#include "platform/anim/DelayedCall.h"
#include "platform/core/Connection.h"

namespace velloran {

class IFrame;
class ISlotMachineSoundPlayer;

// The spin-cycle steps that the three- and five-reel engines share: the engine part of the
// pre-spin actions and of setting the reels spinning, the quick stop, and the post-spin step,
// which waits for the features (the sum of their postSpinActions answers), then runs the win
// display of the spin's win band (frame, top banner and reels play it; a reel-dance or jackpot
// win dances with the game controls disabled) and ends with the base postSpinActions, so that
// postSpin goes out at the start of the win display.
//
// Every wait rides the main frame clock and is cut by destroy; a sound completion the display
// waits for holds the machine only weakly.
class OldSchoolEngineBase : public SlotMachine {
public:
    explicit OldSchoolEngineBase(std::shared_ptr<ISlotMachineConfig> config);
    ~OldSchoolEngineBase() override;

    // The base, then the music "ambientSound".
    void show() override;
    void destroy() override;

protected:
    void stopReels() override;
    void preSpinActions() override;
    void spinReels() override;
    void postSpinActions() override;
    // Seconds from the start of an ordinary win display to spinCompletelyDone.
    virtual double winCompleteDelay(const WinAction& action) const;

    std::shared_ptr<ISlotMachineSoundPlayer> soundPlayer;
    std::shared_ptr<IFrame> frame;

private:
    void showWinDisplay();
    void startWinDance(const WinAction& action);
    void startJackpotDance();
    void endDance();
    void scheduleSpinCompletelyDone(double seconds);

    pf::anim::DelayedCall postSpinWait_;
    pf::anim::DelayedCall danceCall_;
    pf::core::ConnectionSet calls_;  // cancelled at destruction
    bool danceStarted_ = false;
};

}  // namespace velloran
