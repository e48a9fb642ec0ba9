#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "games/common/reels/ReelsBase.h"
#include "platform/anim/DelayedCall.h"
#include "platform/core/Connection.h"
#include "platform/core/Signal.h"

namespace velloran {

class AnimatedReelSymbol;
class Asset;
class AssetBundleLoader;
class DefaultAssetPayLine;
class HandBuiltReelsBorder;
class ReelConfig;
class ReelDance;

// The look and motion of a hand-built title's reels view, in the view's own units.
struct HandBuiltReelsLayout {
    struct SymbolArt {
        std::string name;
        std::string bundleName;
        double height = 0;
        double width = 0;
    };
    struct Bundle {
        std::string name;  // the loader key
        std::string data;  // below the resource folder
    };
    // What follows the strips, bottom to top.
    enum class Piece { Border, Overlay, PayLine, PlainLine };

    double orgWidth = 0;
    double orgHeight = 0;
    double symbolSpacing = 0;        // S: centre to centre of consecutive positions
    std::vector<SymbolArt> symbols;  // by strip value
    std::array<double, 3> reelX{};
    std::array<double, 3> firstOffset{};  // the top of position 0 of each reel
    double clipWidth = 0;
    double clipHeight = 0;
    double clipY = 0;
    std::vector<Bundle> bundles;
    std::array<double, 3> spinDurations{};
    int32_t minSpinLength = 15;
    std::string background;  // at (0, 0), below the strips
    std::string overlay;
    double overlayX = 0;
    double overlayY = 0;
    std::string payLine;  // animated; empty for a plain line
    double payLineX = 0;
    double payLineY = 0;
    double plainLineWidth = 0;
    double plainLineHeight = 0;
    uint32_t plainLineColour = 0;
    std::vector<Piece> pieces;
    bool buildWhenActive = false;    // the build also waits for the app to be in the foreground
    bool showAllCentreWins = false;  // the win plays on all three centre symbols
    bool refitAfterBuild = false;    // onOrientationChanged once more after the build
};

// The reels view of a hand-built title: its embedded bundles, and per reel one column that holds
// the reel's strip three times over, every symbol object made once at the build and kept for the
// view's life. A spin jumps each column, unseen, to the current stop in another copy and turns it
// with one ease-out tween to the title's drawn stop (the title's own stops list, kept by
// reference); reel 3's end dispatches SlotSignals::reelsStopped, once per spin, also after a quick
// stop. The win plays on the centre symbols and the pay line; the jackpot dance moves the three
// columns. The title owns the view; destroy cuts its tweens, per-frame check and load listener.
class HandBuiltReels : public ThreeReelsBase {
public:
    HandBuiltReels(const HandBuiltReelsLayout& layout, const std::array<std::vector<int32_t>, 3>& strips,
                   std::shared_ptr<pf::core::Signal<>> completeSignal,
                   std::shared_ptr<HandBuiltReelsBorder> border, std::shared_ptr<ISlotMachineConfig> config,
                   std::shared_ptr<SlotMachineSignals> signals);
    ~HandBuiltReels() override;

    // IReels
    void init() override;
    void showWin(const std::string& text, const std::vector<int32_t>& winningPositions,
                 const std::vector<ReelPosition>* scatterWinningPositions,
                 const std::string& winAction) override;
    void resetWinnings() override;
    void onOrientationChanged() override;
    void setSpinDurations(const std::vector<double>&) override {}
    void spin() override;
    void startReelDance(double distance, double duration) override;
    void stopReelDance() override;
    void showResult() override;
    void destroy() override;
    void playWinAction(const WinAction&) override {}
    void idle() override {}
    void reveal() override {}

    // What tests, the gallery and the benchmarks look at.
    bool built() const { return built_; }
    const HandBuiltReelsLayout& layout() const { return layout_; }
    const std::array<int32_t, 3>& reelStopsCurrentPosition() const { return reelStopsCurrentPosition_; }
    const std::array<int32_t, 3>& reelWins() const { return reelWins_; }
    const std::vector<std::shared_ptr<AnimatedReelSymbol>>& reelSymbols() const { return reelSymbols_; }
    // The strip value of every entry of reelSymbols.
    const std::vector<int32_t>& reelSymbolValues() const { return reelSymbolValues_; }
    const std::shared_ptr<DefaultAssetPayLine>& payLineSymbol() const { return payLineSymbol_; }
    ReelDance* reelDance() const { return reelDance_.get(); }
    const std::shared_ptr<ReelConfig>& reelConfig() const { return reelConfig_; }
    bool isMoving(std::size_t reel) const { return moving_[reel]; }
    bool winCheckRunning() const { return winCheck_.pending(); }

protected:
    // After reel r's stop report (GreyJasper plays its stop sound here).
    virtual void afterReelStop(std::size_t) {}

private:
    void onAssetsLoaded();
    void build();
    void initReels();
    void reelTweenDone(std::size_t reel);
    void checkWins();
    std::shared_ptr<pf::display::DisplayObjectContainer> self();

    const HandBuiltReelsLayout& layout_;
    std::shared_ptr<pf::core::Signal<>> completeSignal_;
    std::shared_ptr<HandBuiltReelsBorder> reelsBorder_;
    std::shared_ptr<ReelConfig> reelConfig_;
    int32_t n_ = 0;

    pf::core::Signal<> loaderComplete_;
    std::shared_ptr<AssetBundleLoader> loader_;
    std::vector<std::shared_ptr<Asset>> assets_;
    std::vector<std::shared_ptr<AnimatedReelSymbol>> reelSymbols_;
    std::vector<int32_t> reelSymbolValues_;
    std::shared_ptr<DefaultAssetPayLine> payLineSymbol_;
    std::unique_ptr<ReelDance> reelDance_;

    std::array<int32_t, 3> reelStopsCurrentPosition_{1, 1, 1};
    std::array<int32_t, 3> reelWins_{0, 0, 0};
    std::array<bool, 3> moving_{false, false, false};
    std::vector<int32_t> winningReels_;
    pf::anim::DelayedCall winCheck_;
    pf::core::ConnectionSet calls_;  // the load listener, the foreground wait, the win check
    bool built_ = false;
    bool destroyed_ = false;
};

}  // namespace velloran
