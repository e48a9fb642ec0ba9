#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "games/common/ISlotMachine.h"
#include "games/common/paylines/LineResult.h"
#include "games/common/paylines/Scatter.h"
#include "games/common/reels/ReelCell.h"
#include "games/common/slotmachineconfig/ISlotMachineConfig.h"
#include "platform/anim/DelayedCall.h"
#include "platform/core/Connection.h"
#include "platform/core/LivenessGuard.h"
#include "platform/display/Sprite.h"

namespace velloran {

class GameState;
class IPayLine;
class IReels;
class ITopBanner;
class SlotMachineSignals;
class WinAction;
class WinningPaylineList;
struct FreespinGrant;

// The base and template of every slot game: it runs the spin cycle of the game on screen.
//
// A press of SPIN passes the balance gate and dispatches SlotSignals::spin, whose handler runs the
// pre-spin actions, the outcome (drawn before anything moves), the result report and the reels'
// spin in one go. When the last reel stops (reelsStopped) the subclass's post-spin step shows the
// win and ends with the base postSpinActions (isSpinning falls, postSpin goes out); the scheduled
// spinCompletelyDone then starts the next automatic spin, lets a feature continue or idles the
// reels. Around that it keeps auto-spin, counts the player's reward free spins down in the
// inventory's own record, and opens and closes the pay table.
//
// Every IFeature hook is asked of every feature in definition order, without stopping at a true
// answer. The machine owns its reels view, top banner and hub; the game loader owns the machine.
// destroy() cuts every listener and pending call, so nothing of the game runs afterwards.
class SlotMachine : public pf::display::Sprite, public ISlotMachine {
public:
    explicit SlotMachine(std::shared_ptr<ISlotMachineConfig> config);
    ~SlotMachine() override;

    // ISlotMachine
    std::string getName() const override { return gameName; }
    void show() override;
    std::shared_ptr<pf::display::DisplayObject> getDisplayObject() override;
    void destroy() override;
    void init(std::shared_ptr<pf::display::DisplayObjectContainer> payTableContainer,
              std::shared_ptr<IRewardHandler> rewardHandler) override;
    // Not provided by the base: NotImplementedError.
    Strips getReelLayouts() const override;
    // Not provided by the base: NotImplementedError.
    void overrideReelStop(int32_t reelIndex, double stopIndex) override;
    std::shared_ptr<ISlotMachineConfig> getConfig() const override { return config; }

    // Called by subclasses at the end of init.
    void setup();
    void setReelLayout(Strips strips) { reelLayouts = std::move(strips); }
    // Stops a running spin early, ends auto-spin and stops listening to the spin controls.
    void hide();
    // The centre-row cells of the current result.
    virtual ReelLine getLine() = 0;

    // The load completion the reels view reports.
    virtual void reelsCreated();
    // Passes the tilt (degrees) to the reels view.
    virtual void deviceRotated(double zAngle);
    virtual void stopAutoSpin();
    virtual void spinCompletelyDone();

    // The bet of a spin: the amount of BetLevelConfig's table at its index, read when needed. The
    // machine keeps no copy of the table, so it charges what the BET field shows after every edit.
    double currentBet() const;
    bool spinCompletelyDoneFlag() const { return isSpinCompletelyDone; }
    bool autoSpinPaused() const { return isAutoSpinPaused; }
    bool payTableShowing() const { return isPayTableShowing; }
    int32_t semaphore() const { return spinSemaphore; }
    const std::shared_ptr<FreespinGrant>& heldFreespins() const { return freespinsCurrentBetlevel; }
    const std::shared_ptr<SlotMachineSignals>& signals() const { return slotMachineSignals; }
    double getWinFactor() const { return winFactor; }

protected:
    // Shows the result at once (a quick stop).
    virtual void stopReels() = 0;
    virtual void preSpinActions();
    // The end of a spin's post-spin step: isSpinning falls, postSpin goes out.
    virtual void postSpinActions();
    // The features' pay and the near-miss gate; engines draw and calculate first.
    virtual void evaluateOutcome();
    virtual void spinReels();
    virtual void showWinnings(double winAmountTime);
    void playTopBanner(const std::string& label, int32_t playTimes = 1);
    // Not provided by the base: NotImplementedError.
    virtual void calculateOutcome();
    // Not provided by the base: NotImplementedError.
    virtual void weighStops();
    // The first win band holding winFactor, else the default band.
    std::shared_ptr<const WinAction> getWinAction() const;

    // The SlotSignals::spin handler.
    void spin();
    // The press test and the spin itself; every automatic spin passes through it.
    void spinRequest();
    void stopEarly();
    // True when a reward free spin is held.
    bool holdsFreeSpin() const;
    // A liveness token: callbacks of other components hold it weakly.
    pf::core::LivenessToken aliveToken() const { return alive_.token(); }

    std::shared_ptr<IReels> reels;
    std::string gameName;
    Strips reelLayouts;
    double winFactor;
    std::vector<int32_t> winningPositions;
    std::shared_ptr<IPayLine> payline;
    std::shared_ptr<WinningPaylineList> winningPayLines;
    std::optional<std::vector<ReelPosition>> scatterWinningPositions;
    std::shared_ptr<ITopBanner> topBanner;
    LineResult outcome;
    std::optional<ScatterResult> scatterOutcome;
    std::shared_ptr<const ISlotMachineConfig::Features> features;
    std::shared_ptr<ISlotMachineConfig> config;
    pf::anim::DelayedCall spinCompletelyDoneCall;
    // The delayed calls of the machine and its engines, cancelled at destruction.
    pf::core::ConnectionSet calls;
    int32_t spinSemaphore = 0;
    bool topBannerLoaded = false;
    bool reelsLoaded = false;
    bool isSpinCompletelyDone = true;
    bool isAutoSpinPaused = false;
    std::shared_ptr<FreespinGrant> freespinsCurrentBetlevel;
    std::shared_ptr<IRewardHandler> rewardHandler;
    bool isPayTableShowing = false;
    std::shared_ptr<pf::display::DisplayObjectContainer> paytableContainer;
    GameState* gameState = nullptr;
    std::shared_ptr<std::vector<int32_t>> reelStops;
    std::shared_ptr<SlotMachineSignals> slotMachineSignals;

private:
    void loadCompleted();
    void press();
    void hold();
    void pauseAutoSpin();
    void unpauseAutoSpin();
    void startAutoSpin();
    void freespinCheck();
    void countFreeSpinDown();
    void reportResult();
    void togglePayTable();
    void betChanged();
    void semaphoreChanged(int32_t count);
    // Runs an automatic spin the press test held back, when the machine is free for it.
    void retryWaitingAutoSpin();

    pf::core::LivenessGuard alive_;
    // An automatic spin the press test held back, tried again when the accounting moves on
    // (updateSem) or the balance changes (updateBalance).
    bool autoSpinWaiting_ = false;
    bool destroyed_ = false;
    pf::core::ConnectionSet gameConnections_;     // init to destroy
    pf::core::ConnectionSet setupConnections_;    // setup to destroy
    pf::core::ConnectionSet controlConnections_;  // show to hide
    pf::core::ScopedConnection reelsStoppedConnection_;
    std::weak_ptr<pf::display::DisplayObject> payTable_;
};

}  // namespace velloran
