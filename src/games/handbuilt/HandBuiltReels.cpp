/*
 * Builds three symbol columns from loaded bundles, turns them to the stops in reelStops and plays
 * the win on the symbols that end on the centre line. init starts the load, onAssetsLoaded leads
 * to build, and build fills the columns through initReels before it dispatches completeSignal_.
 * spin works out where each column ends, and from that the reelWins_ indices by which showWin and
 * checkWins later find the symbols. A tween's end comes back through reelTweenDone, whether the
 * frame clock or showResult brought it there. built_ and destroyed_ decide which of these calls
 * still act.
 */
#include "games/handbuilt/HandBuiltReels.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "asset/Asset.h"
#include "asset/AssetBundle.h"
#include "asset/AssetBundleLoader.h"
#include "asset/EmbeddedAsset.h"
#include "common/DebugConsole.h"
#include "games/common/paylines/DefaultAssetPayLine.h"
#include "games/common/reels/ReelConfig.h"
#include "games/common/reels/ReelDance.h"
#include "games/common/reels/symbols/AnimatedReelSymbol.h"
#include "games/handbuilt/HandBuiltReelMotion.h"
#include "games/handbuilt/HandBuiltReelsBorder.h"
#include "platform/anim/FrameClock.h"
#include "platform/anim/Tween.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/runtime/Runtime.h"

namespace velloran {

namespace M = HandBuiltReelMotion;

HandBuiltReels::HandBuiltReels(const HandBuiltReelsLayout& layout,
                               const std::array<std::vector<int32_t>, 3>& strips,
                               std::shared_ptr<pf::core::Signal<>> completeSignal,
                               std::shared_ptr<HandBuiltReelsBorder> border,
                               std::shared_ptr<ISlotMachineConfig> machineConfig,
                               std::shared_ptr<SlotMachineSignals> signals)
    : ThreeReelsBase(std::move(machineConfig), std::move(signals)),
      layout_(layout),
      completeSignal_(std::move(completeSignal)),
      reelsBorder_(std::move(border)),
      reelConfig_(std::make_shared<ReelConfig>(layout.orgWidth, layout.orgHeight)) {
    reelList.assign(strips.begin(), strips.end());
    // n_ serves all three reels, both in the motion and in the reelSymbols_ indices, so the strips
    // must have equal length.
    n_ = static_cast<int32_t>(reelList[0].size());
}

HandBuiltReels::~HandBuiltReels() {
    // The callbacks in calls_ hold a bare this, so they are cut here even when destroy was not
    // called.
    calls_.disconnectAll();
}

std::shared_ptr<pf::display::DisplayObjectContainer> HandBuiltReels::self() {
    return std::static_pointer_cast<pf::display::DisplayObjectContainer>(shared_from_this());
}

void HandBuiltReels::init() {
    const double scale = reelConfig_->getReelTextureScale();
    std::vector<std::shared_ptr<AssetBundle>> bundles;
    for (const HandBuiltReelsLayout::Bundle& bundle : layout_.bundles) {
        bundles.push_back(std::make_shared<AssetBundle>(bundle.name, EmbeddedAsset(bundle.data)));
    }
    DebugConsole::getInstance().debug("reel scale: " + std::to_string(scale));
    loader_ = std::make_shared<AssetBundleLoader>(std::move(bundles), scale, loaderComplete_);
    // Listens before loadAssets is called, so that a completion reported inside that call also
    // reaches the build.
    calls_ += loaderComplete_.add([this] { onAssetsLoaded(); });

    reelContainer = pf::display::Sprite::create();
    reelContainer->setClipRect(pf::display::Rectangle{0, 0, layout_.clipWidth, layout_.clipHeight});
    reelContainerOrgY = layout_.clipY;
    reelContainer->setY(reelContainerOrgY);
    loader_->loadAssets();
}

void HandBuiltReels::onAssetsLoaded() {
    if (destroyed_ || built_) {
        return;
    }
    if (!layout_.buildWhenActive) {
        build();
        return;
    }
    calls_ += pf::runtime::Runtime::instance().runWhenActive([this] {
        if (!destroyed_ && !built_) {
            build();
        }
    });
}

void HandBuiltReels::build() {
    // Set before the work starts, so that another load completion cannot build the view a second
    // time.
    built_ = true;
    const auto me = self();
    if (!layout_.background.empty()) {
        if (auto bg = loader_->createAsset(layout_.background, layout_.bundles.front().name, me)) {
            bg->add(0, 0);
            assets_.push_back(std::move(bg));
        }
    }
    // Children are drawn in the order they are added: the background lies below the columns, and
    // the pieces go above them in the order of layout_.pieces.
    addChild(reelContainer);
    initReels();
    const std::string& reelsBundle = layout_.bundles.front().name;
    for (HandBuiltReelsLayout::Piece piece : layout_.pieces) {
        switch (piece) {
            case HandBuiltReelsLayout::Piece::Border:
                if (reelsBorder_) {
                    reelsBorder_->init(layout_.orgWidth, layout_.orgHeight, *loader_, scaleX());
                    addChild(reelsBorder_);
                }
                break;
            case HandBuiltReelsLayout::Piece::Overlay:
                if (auto overlay = loader_->createAsset(layout_.overlay, reelsBundle, me)) {
                    overlay->add(layout_.overlayX, layout_.overlayY);
                    assets_.push_back(std::move(overlay));
                }
                break;
            case HandBuiltReelsLayout::Piece::PayLine:
                if (auto asset = loader_->createAsset(layout_.payLine, reelsBundle, me)) {
                    payLineSymbol_ = std::make_shared<DefaultAssetPayLine>(asset);
                    payLineSymbol_->add(layout_.payLineX, layout_.payLineY, "normal");
                }
                break;
            case HandBuiltReelsLayout::Piece::PlainLine: {
                auto line = pf::display::Quad::create(layout_.plainLineWidth, layout_.plainLineHeight,
                                                      layout_.plainLineColour);
                line->setPosition(layout_.payLineX, layout_.payLineY);
                addChild(line);
                break;
            }
        }
    }
    if (layout_.refitAfterBuild) {
        onOrientationChanged();
    }
    // Dispatched last, so that listeners find the columns, the border and the pay line in place.
    if (completeSignal_) {
        completeSignal_->dispatch();
    }
}

void HandBuiltReels::initReels() {
    const double spacing = layout_.symbolSpacing;
    for (std::size_t r = 0; r < 3; ++r) {
        const auto& reel = reels[r];
        reel->setX(layout_.reelX[r]);
        reelContainer->addChild(reel);
        double y = layout_.firstOffset[r];
        const std::vector<int32_t>& strip = reelList[r];
        // Symbols are stored reel by reel and copy by copy, so position k of reel r is entry 3 *
        // n_ * r + k; spin relies on this order.
        for (int copy = 0; copy < 3; ++copy) {
            for (int32_t value : strip) {
                const HandBuiltReelsLayout::SymbolArt& art = layout_.symbols[static_cast<std::size_t>(value)];
                const std::string& bundle =
                    art.bundleName.empty() ? layout_.bundles.back().name : art.bundleName;
                auto asset = loader_->createAsset(art.name, bundle, reel);
                auto symbol = std::make_shared<AnimatedReelSymbol>(asset);
                // Only the placed y is cut to a whole unit; y itself keeps its fraction, so the
                // rounding does not add up along the column.
                symbol->add(0, static_cast<int>(y), "normal");
                reelSymbols_.push_back(std::move(symbol));
                reelSymbolValues_.push_back(value);
                // The jump between copies moves a column by n_ * spacing, so the heights of one
                // strip must add up to that for the jump to stay unseen.
                y += art.height;
            }
        }
        reel->setY(M::restY(reelStopsCurrentPosition_[r], n_, spacing));
    }
    reelDance_ = std::make_unique<ReelDance>(reels[0], reels[1], reels[2]);
}

void HandBuiltReels::spin() {
    winCheck_.cancel();
    winningReels_.clear();
    for (const auto& symbol : reelSymbols_) {
        symbol->reset();
    }
    if (!built_ || !reelStops) {
        // Nothing to turn: the spin still ends, as every spin must.
        reelStopsCurrentPosition_ = {reelStops ? (*reelStops)[0] : 1, reelStops ? (*reelStops)[1] : 1,
                                     reelStops ? (*reelStops)[2] : 1};
        reelsStopped();
        return;
    }
    const double spacing = layout_.symbolSpacing;
    const double reelHeight = spacing * n_;
    pf::anim::FrameClock& clock = pf::anim::FrameClock::main();
    std::array<double, 3> endY{};
    for (std::size_t r = 0; r < 3; ++r) {
        removeTweenChain(r);
        const int32_t c = reelStopsCurrentPosition_[r];
        const int32_t t = (*reelStops)[r];
        const double startY = M::jumpY(c, n_, spacing);
        reels[r]->setY(startY);
        const int32_t d = M::spinDistance(c, t, n_, layout_.minSpinLength);
        // With n_ = 20, spacing 100, stop 5 to stop 8 and a minimum of 15: the start is -4400, the
        // distance 17 and the end -2700, which shows position 28, stop 8 in the second copy.
        endY[r] = startY + std::trunc(d * spacing);
        moving_[r] = true;
        reelTweens[r] = pf::anim::Tween::create(reels[r], layout_.spinDurations[r],
                                                {.properties = {{"y", endY[r]}},
                                                 .transition = "easeOut",
                                                 .onComplete = [this, r] { reelTweenDone(r); }});
    }
    for (std::size_t r = 0; r < 3; ++r) {
        clock.add(reelTweens[r]);
    }
    for (std::size_t r = 0; r < 3; ++r) {
        const int32_t t = (*reelStops)[r];
        // Stored only now, because the first loop reads the old stops as its starting points.
        reelStopsCurrentPosition_[r] = t;
        const int32_t copy = M::copyOf(endY[r], reelHeight, spacing);
        // Index of the symbol on the centre line when the turn ends: in the example above, reel 1
        // gives 1 * 20 + 8 + 60 = 88.
        reelWins_[r] = copy * n_ + t + 3 * n_ * static_cast<int32_t>(r);
    }
}

void HandBuiltReels::reelTweenDone(std::size_t reel) {
    // A reel reports once per spin: the flag falls before reelStopped runs, so a second completion
    // of the same turn is dropped.
    if (!moving_[reel]) {
        return;
    }
    moving_[reel] = false;
    reelStopped(reel);
    // Code run by the stop report may destroy the view, in which case the hook is skipped.
    if (!destroyed_) {
        afterReelStop(reel);
    }
}

void HandBuiltReels::showResult() {
    for (std::size_t r = 0; r < 3; ++r) {
        if (moving_[r] && reelTweens[r]) {
            // The copy keeps the tween alive while its completion runs, even if that code replaces
            // or removes the entry in reelTweens.
            const std::shared_ptr<pf::anim::Tween> tween = reelTweens[r];
            // The full duration takes the tween to its end wherever it stands, so reelTweenDone
            // runs inside this call, in reel order.
            tween->advanceTime(layout_.spinDurations[r]);
        }
        if (destroyed_) {
            return;
        }
    }
    for (std::size_t r = 0; r < 3; ++r) {
        removeTweenChain(r);
    }
}

void HandBuiltReels::showWin(const std::string&, const std::vector<int32_t>& winningPositions,
                             const std::vector<ReelPosition>*, const std::string&) {
    if (!built_) {
        return;
    }
    winningReels_.clear();
    for (int32_t r = 0; r < 3; ++r) {
        const bool wins =
            layout_.showAllCentreWins ||
            std::find(winningPositions.begin(), winningPositions.end(), r) != winningPositions.end();
        if (wins) {
            winningReels_.push_back(r);
            reelSymbols_[static_cast<std::size_t>(reelWins_[static_cast<std::size_t>(r)])]->win();
        }
    }
    if (payLineSymbol_) {
        payLineSymbol_->win();
    }
    // Runs every frame until the next spin cancels it or destroy cuts it; resetWinnings leaves it
    // running.
    winCheck_ = calls_.keep(pf::anim::FrameClock::main().everyFrame([this](double) { checkWins(); }));
}

void HandBuiltReels::checkWins() {
    for (int32_t r : winningReels_) {
        reelSymbols_[static_cast<std::size_t>(reelWins_[static_cast<std::size_t>(r)])]->checkWin();
    }
    if (payLineSymbol_) {
        payLineSymbol_->checkWin();
    }
}

// Only the pay line is put back here; the symbols are reset by the next spin.
void HandBuiltReels::resetWinnings() {
    if (payLineSymbol_) {
        payLineSymbol_->reset();
    }
}

void HandBuiltReels::onOrientationChanged() {
    reelConfig_->updateConfig();
    setScale(reelConfig_->getReelScale());
    setX(reelConfig_->getReelXPos());
    setY(reelConfig_->getReelYPos());
}

void HandBuiltReels::startReelDance(double distance, double duration) {
    // reelDance_ is made by initReels, so a dance asked for before the build or after destroy does
    // nothing.
    if (reelDance_) {
        reelDance_->start(distance, duration);
    }
}

void HandBuiltReels::stopReelDance() {
    if (reelDance_) {
        reelDance_->stop();
    }
}

void HandBuiltReels::destroy() {
    if (destroyed_) {
        return;
    }
    destroyed_ = true;
    // Callbacks are cut before the lists they read are emptied: checkWins indexes reelSymbols_.
    calls_.disconnectAll();
    for (const auto& asset : assets_) {
        asset->destroy();
    }
    assets_.clear();
    for (const auto& symbol : reelSymbols_) {
        symbol->destroy();
    }
    reelSymbols_.clear();
    reelSymbolValues_.clear();
    if (payLineSymbol_) {
        payLineSymbol_->destroy();
        payLineSymbol_.reset();
    }
    if (reelDance_) {
        reelDance_->destroy();
        reelDance_.reset();
    }
    if (loader_) {
        loader_->destroy();
        loader_.reset();
    }
    reelsBorder_.reset();
    completeSignal_.reset();
    ReelsBase::destroy();
}

}  // namespace velloran
