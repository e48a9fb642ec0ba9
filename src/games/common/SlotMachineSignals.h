#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "common/SignalWithDefaults.h"
#include "games/common/reels/ReelCell.h"
#include "platform/core/Signal.h"

namespace velloran {

class AssetBundleLoader;
class GameSymbol;
class IReelSymbol;
class IReels;
class ISlotMachineConfig;
class ITopBanner;
class ISlotMachineSoundPlayer;
class TopBannerClip;
class WinningPaylineList;

// The signal hub of one running slot game. The machine creates it with itself and hands it to its
// features, reels view, top banner, reel symbols and pay-line graphics, which meet through it
// without knowing each other; app-wide events travel on SlotSignals instead. The hub dispatches
// nothing itself and is dropped with its machine, so no listener survives a change of game.
//
// Dispatch is synchronous and re-entrant: a listener may dispatch again (it runs inside the outer
// dispatch) and may add or remove listeners, with the ordering rules of pf::core::Signal.
class SlotMachineSignals {
public:
    template <class... Args>
    using Sig = pf::core::Signal<Args...>;
    using Text = const std::string&;
    using Positions = const std::vector<int32_t>&;
    using Points = const std::vector<ReelPosition>&;
    using ReelSymbols = const std::vector<std::shared_ptr<IReelSymbol>>&;
    // Signals addressing one symbol: reel, then row; a row left out or -1 is the reel's centre
    // symbol of the last result.
    using SymbolSig = SignalWithDefaults<std::tuple<int32_t>, std::tuple<int32_t>>;
    using ActionSymbolSig = SignalWithDefaults<std::tuple<Text, int32_t>, std::tuple<int32_t>>;

    Sig<std::shared_ptr<ISlotMachineConfig>> slotMachineConfig;
    Sig<std::shared_ptr<AssetBundleLoader>> reelBundleLoader;
    // winFactor, winAmountTime (seconds), winningPositions, scatterWinningPositions, line
    Sig<double, double, Positions, Points, ReelLine> showWinnings;
    // one symbol per reel, the scatter symbols, winningPositions
    Sig<ReelSymbols, ReelSymbols, Positions> showSymbolWinnings;
    Sig<std::shared_ptr<IReels>> setReels;
    Sig<std::shared_ptr<ISlotMachineSoundPlayer>> setSoundPlayer;
    Sig<> preSpinActions;
    Sig<ReelLine> reelOneStopped;
    Sig<ReelLine> reelTwoStopped;
    Sig<ReelLine> reelThreeStopped;
    Sig<ReelLine> reelFourStopped;
    Sig<std::shared_ptr<ITopBanner>> topBannerLoaded;
    ActionSymbolSig animateWinSymbol{-1};    // action, reel, row
    SymbolSig resetSymbol{-1};               // reel, row
    ActionSymbolSig animateSymbol{-1};       // action, reel, row
    Sig<int32_t> shakeReels;                 // count
    Sig<int32_t> lockReel;                   // reel
    Sig<int32_t> unlockReel;                 // reel
    Sig<int32_t, int32_t, double> moveReel;  // reel, stop, duration (seconds)
    Sig<Text> animateTopbannerSymbol;        // label
    Sig<ReelSymbols> setWinningSymbols;      // the centre symbol of each reel
    SymbolSig startTickTock{-1};             // reel, row
    // multiplier, the centre symbols, the action (empty: none)
    Sig<int32_t, ReelSymbols, Text> animateMysteryMultiplier;
    Sig<ReelSymbols> animateAnticipation;
    Sig<std::shared_ptr<TopBannerClip>, std::shared_ptr<GameSymbol>> topBannerClipUsedInFeature;
    Sig<> stopReels;
    // The list object the engine refills at every evaluation; listeners keep it.
    Sig<std::shared_ptr<WinningPaylineList>> setWinnningPayLines;
    Sig<Text> showReelBg;  // slot name
    Sig<Text> hideReelBg;  // slot name
};

}  // namespace velloran
