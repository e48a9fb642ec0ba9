#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "games/common/reels/ReelsBase.h"
#include "games/common/reels/symbols/ReelSymbolsMap.h"
#include "platform/anim/DelayedCall.h"
#include "platform/core/Connection.h"
#include "platform/core/Signal.h"

namespace velloran {

class AnimationMap;
class Asset;
class AssetBundleLoader;
class GameSymbol;
class IFrame;
class IPaylineGraphics;
class IReelSymbol;
class ISlotMachineSoundPlayer;
class IdleReelDanceData;
class ReelConfig;
class ReelDance;
class WinningPaylineList;

// The reels view of the config-driven old-school games, for three reels (OldSchoolReels) and five
// (OldSchoolFiveReels). For every spin it builds, per unlocked reel, a strip of pooled symbol
// objects that ends on the drawn stop (ReelStrip gives the arithmetic), runs it there with an eased
// tween that overshoots by bounceLength and bounces back in bounceTime, plays the reel's stop sound
// when the run ends and reports the landing. Afterwards it shows the win on the result's symbols,
// the reel clips and the drawn pay line, and takes nudges, locks, dances and the idle dance from the
// game's hub.
//
// Pools are made once, when the bundles have loaded: every strip position of every reel, three
// times over on three reels and five times on five, each pool shared by all reels; a spin only
// takes objects off their reels and places them again. A pool with no free object leaves an empty
// cell (null) that every caller checks; the strip still advances by the symbol's height.
//
// The spin's end (SlotSignals::reelsStopped) comes exactly once per spin: when the highest-numbered
// reel that moves lands, or at once when every reel is locked, so a lock never holds the game.
//
// The engine owns the view; tweens, per-frame steps and the idle start are cut by destroy and by
// the destructor, and the hub listeners by destroy.
template <class Base>
class OldSchoolStripReels : public Base {
public:
    static constexpr std::size_t kReels = std::is_base_of_v<FiveReelsBase, Base> ? 5 : 3;
    static constexpr bool kFive = kReels == 5;
    // Pooled objects per strip position.
    static constexpr int kPoolRounds = kFive ? 5 : 3;

    OldSchoolStripReels(std::shared_ptr<ISlotMachineConfig> config,
                        std::shared_ptr<pf::core::Signal<>> completeSignal,
                        std::shared_ptr<ISlotMachineSoundPlayer> soundPlayer, std::shared_ptr<IFrame> frame,
                        std::shared_ptr<SlotMachineSignals> slotMachineSignals,
                        std::shared_ptr<ReelConfig> reelConfig);
    ~OldSchoolStripReels() override;

    // IReels
    void init() override;
    void resetWinnings() override;
    void onOrientationChanged() override;
    void setSpinDurations(const std::vector<double>& durations) override { spinDurations_ = durations; }
    void spin() override;
    void startReelDance(double distance, double duration) override;
    void stopReelDance() override;
    void showResult() override;
    void destroy() override;
    void playWinAction(const WinAction& winAction) override;
    void idle() override;
    void reveal() override;
    void showWin(const std::string& text, const std::vector<int32_t>& winningPositions,
                 const std::vector<ReelPosition>* scatterWinningPositions,
                 const std::string& winAction) override;

    // What tests, the gallery and the benchmarks look at.
    bool built() const { return built_; }
    const std::vector<int32_t>& reelStopsCurrentPosition() const { return currentStops_; }
    const std::vector<double>& targetYs() const { return targetYs_; }
    const std::vector<std::shared_ptr<IReelSymbol>>& reelWinSymbols() const { return reelWinSymbols_; }
    const std::vector<std::shared_ptr<IReelSymbol>>& resultList(std::size_t reel) const {
        return resultList_[reel];
    }
    const std::shared_ptr<IReelSymbol>& resultView(std::size_t reel, std::size_t row) const {
        return resultView_[reel][row];
    }
    const std::vector<std::shared_ptr<IReelSymbol>>& scatterWins() const { return scatterWins_; }
    const std::vector<double>& symbolSpacings() const { return symbolSpacings_; }
    const ReelSymbolsMap& reelSymbolsMap() const { return pools_; }
    // Every pooled object, in pool order.
    const std::vector<std::shared_ptr<IReelSymbol>>& pooledSymbols() const { return pooled_; }
    const std::shared_ptr<Asset>& reelBgAsset() const { return reelBgAsset_; }
    const std::vector<std::shared_ptr<GameSymbol>>& customReelClips() const { return clips_; }
    const std::vector<std::shared_ptr<Asset>>& reelOverlays() const { return overlays_; }
    const std::shared_ptr<IFrame>& frame() const { return frame_; }
    const std::shared_ptr<IPaylineGraphics>& payLine() const { return payLine_; }
    const std::shared_ptr<WinningPaylineList>& winningPayLines() const { return winningPayLines_; }
    ReelDance* reelDance() const { return reelDance_.get(); }
    // True while reel i's strip of the current spin is still moving.
    bool isMoving(std::size_t reel) const { return moving_[reel] && !landed_[reel]; }

private:
    using Pool = ReelSymbolsMap::Pool;

    std::shared_ptr<pf::display::DisplayObjectContainer> self();
    void bundlesLoaded();
    void buildPools();
    void buildFirstView();
    void connectHub();
    // Places strip position `position` of reel r at y; row >= 0 enters it in the result. Returns the
    // symbol's height.
    double addSymbol(std::size_t reel, int32_t position, double y, int row);
    void initSpinStartSymbols(std::size_t reel);
    void addReelTween(std::size_t reel, double seconds);
    double durationOf(std::size_t reel) const;
    void playStopSound(std::size_t reel);
    void land(std::size_t reel);
    void moveReel(int32_t reel, int32_t stop, double duration);
    // The centre object of the reel (row -1) or the object of a result row; null when none.
    std::shared_ptr<IReelSymbol> cell(int32_t reel, int32_t row) const;
    bool isLocked(std::size_t reel) const;
    bool onLockedReel(const IReelSymbol& symbol) const;
    void showReelBgSlot(const std::string& slot, bool visible);
    void stopWinSteps();
    void playClips(const std::string& state);

    std::shared_ptr<pf::core::Signal<>> completeSignal_;
    std::shared_ptr<ISlotMachineSoundPlayer> soundPlayer_;
    std::shared_ptr<IFrame> frame_;
    std::shared_ptr<ReelConfig> reelConfig_;
    int32_t minSpinLength_ = 0;
    double clipHeight_ = 0;

    pf::core::Signal<> loaderComplete_;
    std::shared_ptr<AssetBundleLoader> loader_;
    ReelSymbolsMap pools_;
    std::vector<std::shared_ptr<IReelSymbol>> pooled_;
    std::vector<std::shared_ptr<GameSymbol>> clips_;
    std::shared_ptr<Asset> reelBgAsset_;
    std::vector<std::shared_ptr<Asset>> overlays_;
    std::shared_ptr<IPaylineGraphics> payLine_;
    std::shared_ptr<AnimationMap> animationMap_;
    std::unique_ptr<ReelDance> reelDance_;
    std::unique_ptr<ReelDance> idleReelDance_;
    std::shared_ptr<IdleReelDanceData> idleData_;
    pf::anim::DelayedCall reelsIdleDelayCall_;
    pf::anim::DelayedCall winStep_;
    pf::anim::DelayedCall scatterStep_;
    pf::core::ConnectionSet calls_;  // the delayed and per-frame calls, cancelled at destruction
    pf::core::ConnectionSet hubConnections_;
    pf::core::ScopedConnection loaderConnection_;
    std::shared_ptr<WinningPaylineList> winningPayLines_;

    std::vector<double> spinDurations_;
    std::vector<int32_t> currentStops_;
    std::vector<int32_t> landedStops_;
    std::vector<double> targetYs_;
    std::vector<std::shared_ptr<IReelSymbol>> reelWinSymbols_;
    std::vector<std::vector<std::shared_ptr<IReelSymbol>>> resultList_;
    std::vector<std::array<std::shared_ptr<IReelSymbol>, 5>> resultView_;
    std::vector<std::shared_ptr<IReelSymbol>> scatterWins_;
    std::vector<double> symbolSpacings_;
    std::vector<bool> moving_;
    std::vector<bool> landed_;
    // The highest-numbered reel that moves this spin; its landing ends the spin.
    std::size_t lastMoving_ = 0;
    bool spinRunning_ = false;
    bool built_ = false;
    bool destroyed_ = false;
    std::vector<int32_t> positions_;
};

extern template class OldSchoolStripReels<ThreeReelsBase>;
extern template class OldSchoolStripReels<FiveReelsBase>;

// The three-reel strip view.
class OldSchoolReels : public OldSchoolStripReels<ThreeReelsBase> {
public:
    using OldSchoolStripReels<ThreeReelsBase>::OldSchoolStripReels;
};

// The five-reel strip view: pay lines drawn one after another by MultiplePaylines, the winning
// lines' cells lit through the hub; reels 4 and 5 never dance.
class OldSchoolFiveReels : public OldSchoolStripReels<FiveReelsBase> {
public:
    using OldSchoolStripReels<FiveReelsBase>::OldSchoolStripReels;
};

}  // namespace velloran
