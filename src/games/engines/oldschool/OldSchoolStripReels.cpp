/*
 * Runs the strip reels of a slot machine as one template, built for a three-reel and a five-reel
 * base. init starts the loading and listens to the signal hub; once the bundles are in, the
 * background, the symbol pools and the first view are built and reels may move. A spin lays pooled
 * symbols along each unlocked reel as one column and tweens the reel to its target, and the
 * landing of the highest moving reel ends the spin. The result tables filled during that layout
 * serve the win display, nudges and hub lookups, so resetWinnings has to run before the next spin.
 */
#include "games/engines/oldschool/OldSchoolStripReels.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <variant>

#include "asset/Asset.h"
#include "asset/AssetBundle.h"
#include "asset/AssetBundleLoader.h"
#include "asset/EmbeddedAsset.h"
#include "asset/GameSymbol.h"
#include "common/DebugConsole.h"
#include "common/SlotSignals.h"
#include "common/animator/AnimationFactory.h"
#include "common/animator/AnimationMap.h"
#include "common/map/IntVectorStringMap.h"
#include "games/common/IFrame.h"
#include "games/common/ISlotMachineSoundPlayer.h"
#include "games/common/SlotMachineSignals.h"
#include "games/common/asset/AssetData.h"
#include "games/common/asset/AssetDataMap.h"
#include "games/common/asset/GraphicAsset.h"
#include "games/common/paylines/DefaultAssetPayLine.h"
#include "games/common/paylines/MultiplePaylines.h"
#include "games/common/paylines/WinningPayline.h"
#include "games/common/reels/IdleReelDanceData.h"
#include "games/common/reels/ReelConfig.h"
#include "games/common/reels/ReelDance.h"
#include "games/common/reels/ReelEase.h"
#include "games/common/reels/Symbol.h"
#include "games/common/reels/SymbolMap.h"
#include "games/common/reels/symbols/IReelSymbol.h"
#include "games/common/reels/symbols/ReelSymbolFactory.h"
#include "games/common/slotmachineconfig/ISlotMachineConfig.h"
#include "games/common/slotmachineconfig/WinAction.h"
#include "games/engines/oldschool/ReelStrip.h"
#include "platform/anim/FrameClock.h"
#include "platform/anim/Tween.h"
#include "platform/skel/Armature.h"
#include "platform/skel/Slot.h"

namespace velloran {

namespace {

// The clip window is this wide for every game (reel-art units).
constexpr double kClipWidth = 632;

// The source is a variant: raw bytes are copied into a string that is moved into the bundle, and
// otherwise the string alternative is wrapped in an EmbeddedAsset.
std::shared_ptr<AssetBundle> bundleOf(const GraphicAsset& graphic) {
    const GraphicAsset::BundleClass& source = graphic.getBundleClass();
    if (const auto* bytes = std::get_if<GraphicAsset::Bytes>(&source)) {
        std::string data;
        // A null byte pointer gives a bundle with empty data rather than a null dereference.
        if (*bytes) {
            data.assign((*bytes)->begin(), (*bytes)->end());
        }
        return std::make_shared<AssetBundle>(graphic.getName(), std::move(data), 1);
    }
    return std::make_shared<AssetBundle>(graphic.getName(), EmbeddedAsset(std::get<std::string>(source)), 1);
}

}  // namespace

// The per-reel tables get their full kReels size here, so later code indexes them by reel number
// without growing them. Both stop tables start at 1, which makes the first view the window around
// stop 1.
template <class Base>
OldSchoolStripReels<Base>::OldSchoolStripReels(std::shared_ptr<ISlotMachineConfig> machineConfig,
                                               std::shared_ptr<pf::core::Signal<>> completeSignal,
                                               std::shared_ptr<ISlotMachineSoundPlayer> soundPlayer,
                                               std::shared_ptr<IFrame> frame,
                                               std::shared_ptr<SlotMachineSignals> signals,
                                               std::shared_ptr<ReelConfig> reelConfig)
    : Base(std::move(machineConfig), std::move(signals)),
      completeSignal_(std::move(completeSignal)),
      soundPlayer_(std::move(soundPlayer)),
      frame_(std::move(frame)),
      reelConfig_(std::move(reelConfig)),
      currentStops_(kReels, 1),
      landedStops_(kReels, 1),
      targetYs_(kReels, 0),
      reelWinSymbols_(kReels),
      resultList_(kReels),
      resultView_(kReels),
      symbolSpacings_(kReels, 0),
      moving_(kReels, false),
      landed_(kReels, false) {
    // The parameter was moved on to the base, so the config is read through the member. The base
    // depends on the template argument, hence the explicit this-> here and below.
    if (this->config) {
        if (const auto strips = this->config->reelLayouts()) {
            this->reelList = *strips;
        }
        minSpinLength_ = this->config->minSpinLength();
        clipHeight_ = this->config->reelContainerHeight();
    }
    // A spin appends at most one symbol per window row, so this reserve spares the layout any
    // reallocation as long as the lists are cleared between spins.
    for (auto& list : resultList_) {
        list.reserve(ReelStrip::kWindowRows);
    }
}

// The per-frame win callbacks capture a bare this, so they are cancelled here even if destroy was
// not called first.
template <class Base>
OldSchoolStripReels<Base>::~OldSchoolStripReels() {
    stopWinSteps();
}

// The completion handler, the reel container and the hub handlers are all in place before
// loadAssets is called, so a load that completes at once still finds everything bundlesLoaded
// uses.
template <class Base>
void OldSchoolStripReels<Base>::init() {
    std::vector<std::shared_ptr<AssetBundle>> bundles;
    if (this->config) {
        if (const auto graphics = this->config->graphicsAssets()) {
            for (const std::shared_ptr<GraphicAsset>& graphic : *graphics) {
                if (graphic) {
                    bundles.push_back(bundleOf(*graphic));
                }
            }
        }
    }
    const double scale = reelConfig_ ? reelConfig_->getReelTextureScale() : 1;
    if constexpr (!kFive) {
        DebugConsole::getInstance().debug("reel scale: " + std::to_string(scale));
    }
    loaderConnection_ = loaderComplete_.add([this] { bundlesLoaded(); });
    loader_ = std::make_shared<AssetBundleLoader>(std::move(bundles), scale, loaderComplete_);

    this->reelContainer = pf::display::Sprite::create();
    // A spinning reel is a column much longer than the window; this clip hides all of it but the
    // clipHeight_ units on show.
    this->reelContainer->setClipRect(pf::display::Rectangle{0, 0, kClipWidth, clipHeight_});
    if (this->config) {
        this->reelContainer->setX(this->config->reelXOffset());
        this->reelContainerOrgY = this->config->reelContainerY();
        this->reelContainer->setY(this->reelContainerOrgY);
    }
    connectHub();
    loader_->loadAssets();
}

// The handlers capture a bare this, so their connections are kept in hubConnections_ for destroy
// to drop. The row sent to a symbol handler is a window row, or -1 for the reel's current winning
// symbol; a request for an empty cell is ignored.
template <class Base>
void OldSchoolStripReels<Base>::connectHub() {
    SlotMachineSignals& hub = *this->slotMachineSignals;
    hubConnections_ += hub.moveReel.add(
        [this](int32_t reel, int32_t stop, double duration) { moveReel(reel, stop, duration); });
    hubConnections_ += hub.animateSymbol.add([this](const std::string& action, int32_t reel, int32_t row) {
        if (const auto symbol = cell(reel, row)) {
            symbol->animate(action);
        }
    });
    hubConnections_ += hub.startTickTock.add([this](int32_t reel, int32_t row) {
        if (const auto symbol = cell(reel, row)) {
            symbol->startTickTock();
        }
    });
    hubConnections_ += hub.lockReel.add([this](int32_t reel) {
        // The list holds a reel at most once. Locking reel 2 twice and unlocking it once therefore
        // leaves it unlocked, because the unlock erases a single entry.
        if (std::find(this->_lockedReels.begin(), this->_lockedReels.end(), reel) ==
            this->_lockedReels.end()) {
            this->_lockedReels.push_back(reel);
        }
    });
    hubConnections_ += hub.unlockReel.add([this](int32_t reel) {
        const auto it = std::find(this->_lockedReels.begin(), this->_lockedReels.end(), reel);
        if (it != this->_lockedReels.end()) {
            this->_lockedReels.erase(it);
        }
    });
    if constexpr (kFive) {
        hubConnections_ +=
            hub.animateWinSymbol.add([this](const std::string& action, int32_t reel, int32_t row) {
                if (const auto symbol = cell(reel, row)) {
                    symbol->win(action);
                }
            });
        hubConnections_ += hub.resetSymbol.add([this](int32_t reel, int32_t row) {
            if (const auto symbol = cell(reel, row)) {
                symbol->reset();
            }
        });
        // The list is only stored here. showWin reads it to decide whether the payline plays, so
        // it has to be sent before the win display starts.
        hubConnections_ += hub.setWinnningPayLines.add(
            [this](const std::shared_ptr<WinningPaylineList>& lines) { winningPayLines_ = lines; });
    } else {
        hubConnections_ +=
            hub.showReelBg.add([this](const std::string& slot) { showReelBgSlot(slot, true); });
        hubConnections_ +=
            hub.hideReelBg.add([this](const std::string& slot) { showReelBgSlot(slot, false); });
    }
}

// This relies on shared_from_this, so the object must already be owned by a shared_ptr; it cannot
// be called from the constructor.
template <class Base>
std::shared_ptr<pf::display::DisplayObjectContainer> OldSchoolStripReels<Base>::self() {
    return std::static_pointer_cast<pf::display::DisplayObjectContainer>(this->shared_from_this());
}

template <class Base>
void OldSchoolStripReels<Base>::bundlesLoaded() {
    // A second completion, or one that arrives after destroy, must not build the scene and the
    // pools again.
    if (destroyed_ || built_) {
        return;
    }
    this->slotMachineSignals->reelBundleLoader.dispatch(loader_);
    // A listener of the dispatch above may have destroyed this object, which also resets loader_,
    // so the flag is tested again before loader_ is used.
    if (destroyed_) {
        return;
    }
    const ISlotMachineConfig& c = *this->config;
    const auto assets = c.assets();
    const double xOffset = c.reelXOffset();
    // Gives null when the config has no asset table or no entry for the id, so each caller tests
    // the result before adding it.
    const auto place = [&](const std::string& id) -> std::shared_ptr<Asset> {
        const std::shared_ptr<AssetData> data = assets ? assets->get(id) : nullptr;
        if (!data) {
            return nullptr;
        }
        return loader_->createAsset(data->getLocation(), data->getBundleName(), self());
    };

    reelBgAsset_ = place("reels_bg");
    if (!reelBgAsset_ || !reelBgAsset_->getArmature()) {
        // The game cannot show its reels without it; the reels still spin, over nothing.
        DebugConsole::getInstance().warn("reels view: the game has no \"reels_bg\" asset");
    }
    if (reelBgAsset_) {
        reelBgAsset_->add(xOffset, 0);
    }
    // The order of the adds matters, since later children of a display container are drawn over
    // earlier ones: background, reels, custom clips, overlays, frame, payline.
    this->addChild(this->reelContainer);
    // The map has to exist before buildPools, which hands it to each symbol object it creates.
    if (const auto symbolAnimations = c.symbolAnimations()) {
        animationMap_ = AnimationFactory::createFromArray(symbolAnimations.get(), 0);
    }
    buildPools();
    // The first view takes its symbols from the pools, so it can be laid out only after they are
    // filled.
    buildFirstView();

    if (const auto ids = c.customReelClips()) {
        for (const std::string& id : *ids) {
            const std::shared_ptr<AssetData> data = assets ? assets->get(id) : nullptr;
            if (!data) {
                continue;
            }
            auto clip = loader_->createGameSymbol(data->getLocation(), data->getBundleName(), self());
            clip->add(xOffset, 0);
            if constexpr (!kFive) {
                clip->play("normal");
            }
            clips_.push_back(std::move(clip));
        }
    }
    if (const auto xs = c.reelOverlayXPositions()) {
        for (double x : *xs) {
            if (auto overlay = place("reels_overlay")) {
                overlay->add(xOffset + x, 0);
                overlays_.push_back(std::move(overlay));
            }
        }
    }
    if (frame_) {
        static const std::vector<double> none;
        const auto xs = c.frameXPositions();
        frame_->init(xs ? *xs : none, assets, loader_);
        frame_->add(*this, xOffset);
    }
    if (const std::shared_ptr<AssetData> data = assets ? assets->get("payline") : nullptr) {
        auto asset = loader_->createAsset(data->getLocation(), data->getBundleName(), self());
        if constexpr (kFive) {
            payLine_ = std::make_shared<MultiplePaylines>(std::move(asset), *this->slotMachineSignals);
        } else {
            payLine_ = std::make_shared<DefaultAssetPayLine>(std::move(asset));
        }
        payLine_->add(c.paylineX(), c.paylineY());
    }
    // Set before the signal goes out: spin moves no reel and moveReel returns at once while built_
    // is false, and a listener may start either from inside the dispatch.
    built_ = true;
    if (completeSignal_) {
        completeSignal_->dispatch();
    }
}

// Creates kPoolRounds objects for each strip entry that has a symbol and files them by symbol
// index, in pools that all reels share. A symbol with three entries on one strip and two on
// another thus gets 5 * kPoolRounds objects, so symbols that are frequent on the strips have more
// spares.
template <class Base>
void OldSchoolStripReels<Base>::buildPools() {
    const ISlotMachineConfig& c = *this->config;
    const auto symbols = c.symbols();
    const auto xs = c.reelXPositions();
    for (std::size_t r = 0; r < kReels; ++r) {
        const auto& reel = this->reels[r];
        reel->setX(xs && r < xs->size() ? (*xs)[r] : 0);
        this->reelContainer->addChild(reel);
    }
    for (std::size_t r = 0; r < kReels && r < this->reelList.size(); ++r) {
        const std::vector<int32_t>& strip = this->reelList[r];
        double sum = 0;
        for (int32_t id : strip) {
            const std::shared_ptr<Symbol>& symbol = symbols ? symbols->get(id) : nullptr;
            sum += symbol ? symbol->height : 0;
        }
        // The mean symbol height of the strip, which moveReel uses as the distance between stops:
        // heights of 100, 120 and 140 give 120. An id without a symbol adds no height but still
        // counts in the divisor.
        symbolSpacings_[r] = strip.empty() ? 0 : sum / static_cast<double>(strip.size());
    }
    if (!symbols) {
        return;
    }
    std::vector<int32_t> order;
    for (std::size_t r = 0; r < kReels && r < this->reelList.size(); ++r) {
        for (int round = 0; round < kPoolRounds; ++round) {
            for (int32_t id : this->reelList[r]) {
                const std::shared_ptr<Symbol>& symbol = symbols->get(id);
                if (!symbol) {
                    continue;
                }
                // Pools are keyed by the symbol's index, not by the strip id, so ids whose symbols
                // share an index draw from the same pool.
                std::shared_ptr<Pool> pool = pools_.get(symbol->index);
                if (!pool) {
                    pool = std::make_shared<Pool>();
                    pools_.put(symbol->index, pool);
                }
                auto asset = loader_->createAsset(symbol->location, symbol->bundleName);
                auto object = ReelSymbolFactory::createReelSymbol(*symbol, std::move(asset), 1, animationMap_,
                                                                  c, *this->slotMachineSignals);
                if (!object) {
                    DebugConsole::getInstance().warn("reels view: no symbol object for symbol id " +
                                                     std::to_string(id));
                    // A failed creation only makes the pool smaller; the rest of the strip is
                    // still processed.
                    continue;
                }
                // Each object is listed twice: in its pool, where addSymbol looks for a free one,
                // and in the flat pooled_ list, which spin walks to reset and remove symbols
                // whatever their index.
                pool->push_back(object);
                pooled_.push_back(std::move(object));
            }
        }
    }
}

// Lays out only the window around the current stop, with no run above it. Row -1 keeps these
// symbols out of the result tables, so the hub's symbol requests find nothing until a spin has
// filled them.
template <class Base>
void OldSchoolStripReels<Base>::buildFirstView() {
    reelDance_ = std::make_unique<ReelDance>(this->reels[0], this->reels[1], this->reels[2]);
    for (std::size_t r = 0; r < kReels && r < this->reelList.size() && !this->reelList[r].empty(); ++r) {
        ReelStrip::windowPositions(currentStops_[r], positions_);
        double y = 0;
        for (int32_t position : positions_) {
            y += addSymbol(r, position, y, -1);
        }
        // The column is exactly one window here, so its total height serves both as the height of
        // the current window and as that of the whole column.
        this->reels[r]->setY(ReelStrip::startY(clipHeight_, y, y));
    }
    idleData_ = this->config->idleReelDance();
    // The idle dance is optional; without its data idleReelDance_ stays null, and idle and spin
    // test for that.
    if (idleData_) {
        idleReelDance_ = std::make_unique<ReelDance>(this->reels[0], this->reels[1], this->reels[2],
                                                     idleData_->reelEase, std::string("idlereeldance"));
    }
}

// Places one strip position at height y and returns the symbol's height, so that the caller can
// stack the next one. Rows of the result window pass their row number and are recorded; other
// symbols pass -1. When the pool has no free object the height is still returned, which leaves a
// gap but keeps the rest of the column, and so the landing position, in place.
template <class Base>
double OldSchoolStripReels<Base>::addSymbol(std::size_t reel, int32_t position, double y, int row) {
    const std::vector<int32_t>& strip = this->reelList[reel];
    const int32_t id =
        strip[static_cast<std::size_t>(ReelStrip::wrap(position, static_cast<int32_t>(strip.size())))];
    const auto symbols = this->config->symbols();
    const std::shared_ptr<Symbol>& symbol = symbols ? symbols->get(id) : nullptr;
    if (!symbol) {
        return 0;
    }
    std::shared_ptr<IReelSymbol> object;
    if (const std::shared_ptr<Pool> pool = pools_.get(symbol->index)) {
        for (const std::shared_ptr<IReelSymbol>& candidate : *pool) {
            // An object counts as free while it is off the stage, so symbols return to the pool
            // simply by being removed in spin.
            if (!candidate->isAddedToStage()) {
                object = candidate;
                break;
            }
        }
    }
    if (object) {
        // The offset is cut to a whole unit only for placing, while the caller goes on summing
        // exact heights, so the error does not build up: heights of 100.5 put symbols at 0, 100
        // and 201.
        object->addToParent(0, static_cast<int>(y), this->reels[reel], "normal");
    }
    if (row >= 0) {
        // The two tables treat a missing object differently. resultView_ keeps a null at its row,
        // whereas resultList_ leaves it out, so list indexes after a gap are one lower than the
        // row.
        if (object) {
            resultList_[reel].push_back(object);
        }
        resultView_[reel][static_cast<std::size_t>(row)] = object;
        if (row == ReelStrip::kCentreRow) {
            reelWinSymbols_[reel] = object;
        }
    }
    return symbol->height;
}

template <class Base>
double OldSchoolStripReels<Base>::durationOf(std::size_t reel) const {
    if (reel < spinDurations_.size()) {
        return spinDurations_[reel];
    }
    // A definition without durations for this reel: the last one given, else one second.
    return spinDurations_.empty() ? 1.0 : spinDurations_.back();
}

// Builds the whole run as one column. The first kWindowRows positions are the window of the new
// stop and the last ones the window of the current stop, so the reel starts with the bottom of the
// column in view and travels until the top is. The order of the steps matters: the positions
// depend on the old currentStops_, and addReelTween reads the target height stored here.
template <class Base>
void OldSchoolStripReels<Base>::initSpinStartSymbols(std::size_t reel) {
    const std::vector<int32_t>& strip = this->reelList[reel];
    const int32_t stop = (*this->reelStops)[reel];
    const int32_t current = currentStops_[reel];
    const double seconds = durationOf(reel);
    const int32_t n = ReelStrip::spinLength(minSpinLength_, seconds);
    if constexpr (!kFive) {
        DebugConsole::getInstance().debug(
            "current stop: " + std::to_string(current) + " new stop: " + std::to_string(stop) + " symbol: " +
            std::to_string(
                strip[static_cast<std::size_t>(ReelStrip::wrap(stop, static_cast<int32_t>(strip.size())))]));
    }
    // positions_ is a scratch buffer refilled for each reel, so its contents must not be relied on
    // after the next layout.
    ReelStrip::spinPositions(stop, current, n, positions_);
    const std::size_t count = positions_.size();
    double y = 0;
    double windowHeight = 0;
    double currentHeight = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const int row = i < ReelStrip::kWindowRows ? static_cast<int>(i) : -1;
        const double height = addSymbol(reel, positions_[i], y, row);
        if (i < ReelStrip::kWindowRows) {
            windowHeight += height;
        }
        // Picks the last kWindowRows positions. If kWindowRows were 5 and count 30, indexes 0 to 4
        // would make up windowHeight and 25 to 29 currentHeight.
        if (i + ReelStrip::kWindowRows >= count) {
            currentHeight += height;
        }
        y += height;
    }
    targetYs_[reel] = ReelStrip::targetY(clipHeight_, windowHeight);
    this->reels[reel]->setY(ReelStrip::startY(clipHeight_, currentHeight, y));
    // Recorded when the spin starts, not when it lands. moveReel measures nudges from this stop,
    // and it refuses a reel that is still moving, so it sees the value only once it is true.
    landedStops_[reel] = stop;
    addReelTween(reel, seconds);
}

// Moves the reel in two chained tweens: a run to runToY, whose end plays the stop sound, and a
// bounce to landY, whose end calls land. targetYs_ must already hold this spin's value.
template <class Base>
void OldSchoolStripReels<Base>::addReelTween(std::size_t reel, double seconds) {
    const ISlotMachineConfig& c = *this->config;
    const ReelStrip::Motion m = ReelStrip::motion(seconds, c.bounceTime(), c.bounceLength(), targetYs_[reel]);
    pf::anim::TweenTransition easing("linear");
    // The configured easing is used only if it is an array with at least as many entries as there
    // are spin durations and one for this reel. With three durations and two entries, all the
    // reels run linearly.
    if (const auto ease = c.reelEase();
        ease && ease->is_array() && ease->size() >= spinDurations_.size() && reel < ease->size()) {
        const std::string name = "reelease" + std::to_string(reel);
        // Each reel has its own ease name, so one reel's definition does not replace another's.
        // The run time is passed in milliseconds, 1.5 seconds becoming 1500.
        ReelEase::create(name, m.runSeconds * 1000, ReelEase::segmentsFromJson((*ease)[reel]));
        // The name is used only if the lookup finds it; otherwise the run keeps the linear
        // transition.
        if (ReelEase::byName(name)) {
            easing = pf::anim::TweenTransition(name);
        }
    }
    const auto& target = this->reels[reel];
    // The bounce is created first because the run needs it as its nextTween. Negative times are
    // raised to 0, so such a tween just jumps to its end.
    auto bounce =
        pf::anim::Tween::create(target, std::max(m.bounceSeconds, 0.0),
                                {.properties = {{"y", m.landY}}, .onComplete = [this, reel] { land(reel); }});
    auto run = pf::anim::Tween::create(target, std::max(m.runSeconds, 0.0),
                                       {.properties = {{"y", m.runToY}},
                                        .transition = easing,
                                        .onComplete = [this, reel] { playStopSound(reel); },
                                        .nextTween = bounce});
    // The head of the chain is what is kept, as showResult walks from it to the bounce. Only the
    // run goes on the clock here.
    this->reelTweens[reel] = run;
    pf::anim::FrameClock::main().add(run);
}

// Called as the run ends and before the bounce, so the sound comes ahead of land. When there is no
// player, or stopSound yields nothing, the reel stops silently.
template <class Base>
void OldSchoolStripReels<Base>::playStopSound(std::size_t reel) {
    if (!soundPlayer_) {
        return;
    }
    const auto sounds = this->config ? this->config->reelStopSounds() : nullptr;
    if (const auto sound = ReelStrip::stopSound(reel, kReels, this->line, sounds.get())) {
        soundPlayer_->playSound(*sound);
    }
}

template <class Base>
bool OldSchoolStripReels<Base>::isLocked(std::size_t reel) const {
    return std::find(this->_lockedReels.begin(), this->_lockedReels.end(), static_cast<int32_t>(reel)) !=
           this->_lockedReels.end();
}

// A pooled symbol may sit on a different reel in each spin, so its reel is found by comparing its
// parent with the locked reels. A symbol without a parent is on no reel and counts as not locked.
template <class Base>
bool OldSchoolStripReels<Base>::onLockedReel(const IReelSymbol& symbol) const {
    const auto parent = symbol.getParent();
    if (!parent) {
        return false;
    }
    for (int32_t r : this->_lockedReels) {
        // The lock handler stores reel numbers unchecked, so the range is tested before indexing.
        if (r >= 0 && static_cast<std::size_t>(r) < kReels &&
            this->reels[static_cast<std::size_t>(r)] == parent) {
            return true;
        }
    }
    return false;
}

// Stops whatever still runs from the last result, frees the symbols of the unlocked reels, then
// lays out and starts each reel that can move. reelStops must hold the new stops beforehand; a
// reel without a stop or with an empty strip stays where it is, as a locked one does.
template <class Base>
void OldSchoolStripReels<Base>::spin() {
    stopWinSteps();
    reelsIdleDelayCall_.cancel();
    for (const auto& symbol : pooled_) {
        if (!onLockedReel(*symbol)) {
            symbol->reset();
        }
    }
    if (idleReelDance_) {
        idleReelDance_->stop();
    }
    // The removal is finished for all reels before the first layout. The pools are shared, so a
    // symbol coming off reel 2 may be the one reel 0 needs.
    for (const auto& symbol : pooled_) {
        if (symbol->isAddedToStage() && !onLockedReel(*symbol)) {
            symbol->remove();
        }
    }
    bool anyMoving = false;
    for (std::size_t r = 0; r < kReels; ++r) {
        const bool moves = built_ && !isLocked(r) && r < this->reelList.size() &&
                           !this->reelList[r].empty() && this->reelStops && r < this->reelStops->size();
        moving_[r] = moves;
        landed_[r] = false;
        if (!moves) {
            continue;
        }
        // A nudge still on the clock would go on writing the reel's y against the new run.
        this->removeTweenChain(r);
        initSpinStartSymbols(r);
        // Updated only after the layout, which needs the previous stop for the window now on show.
        currentStops_[r] = (*this->reelStops)[r];
        // Ends up as the highest reel that moves, whose landing ends the spin. The durations must
        // therefore let it land last: land ignores any reel that completes after it.
        lastMoving_ = r;
        anyMoving = true;
    }
    spinRunning_ = true;
    // Sent before any reel lands. Locked reels still contribute the symbol they held, as
    // resetWinnings leaves their entries alone.
    this->slotMachineSignals->setWinningSymbols.dispatch(reelWinSymbols_);
    playClips("spin");
    if (!anyMoving) {
        // Every reel is locked: nothing will land, so the spin ends now.
        spinRunning_ = false;
        SlotSignals::reelsStopped.dispatch();
    }
}

// The end of a reel's bounce. The guard lets each moving reel land once per spin and drops
// completions that come when no spin is running.
template <class Base>
void OldSchoolStripReels<Base>::land(std::size_t reel) {
    if (!spinRunning_ || !moving_[reel] || landed_[reel]) {
        return;
    }
    // Marked before the base is told, so that a listener calling showResult from inside does not
    // land this reel a second time.
    landed_[reel] = true;
    if (reel != lastMoving_) {
        this->reelStopped(reel);
        if (reelWinSymbols_[reel]) {
            reelWinSymbols_[reel]->hit();
        }
        return;
    }
    // Cleared before the signals go out: a listener may start the next spin from inside them, and
    // clearing it afterwards would wipe out that spin's flag.
    spinRunning_ = false;
    // With three reels and none locked, lastMoving_ is 2 and 2 + 1 equals kReels, so the base
    // announces the end itself. With reel 2 locked, lastMoving_ is 1 and the code below has to
    // send reelsStopped.
    if (reel + 1 == kReels) {
        playClips("normal");
        this->reelStopped(reel);  // SlotSignals::reelsStopped
        return;
    }
    // A locked last reel: the highest moving reel lands as itself, then ends the spin.
    this->reelStopped(reel);
    if (reelWinSymbols_[reel]) {
        reelWinSymbols_[reel]->hit();
    }
    playClips("normal");
    SlotSignals::reelsStopped.dispatch();
}

// Ends the spin at once by driving each moving reel to the end of its tween chain, so the usual
// landing code runs. Reels go in ascending order, which lands the highest moving one last. A nudge
// under way is finished too.
template <class Base>
void OldSchoolStripReels<Base>::showResult() {
    pf::anim::FrameClock& clock = pf::anim::FrameClock::main();
    for (std::size_t r = 0; r < kReels; ++r) {
        // A copy, not a reference: it keeps the tween alive even if a callback empties the slot in
        // reelTweens.
        std::shared_ptr<pf::anim::Tween> tween = this->reelTweens[r];
        if (!tween) {
            continue;
        }
        const bool running = spinRunning_ && moving_[r] && !landed_[r];
        if (!running && !clock.contains(tween)) {
            continue;  // landed, and no nudge under way
        }
        // Off the clock with every tween that has one chained after it; the last is advanced to
        // its end (the bounce runs the landing step, a nudge just arrives).
        while (tween->nextTween()) {
            // The skipped tweens are taken off the clock rather than completed, so a run cut short
            // here does not play its stop sound.
            clock.remove(tween);
            tween = tween->nextTween();
        }
        // Worked out before the tween is advanced, because the landing may start a new spin and
        // change lastMoving_.
        const bool ends = running && r == lastMoving_;
        // Adds at least the full length, so the tween ends wherever it stood: a 0.2 second bounce
        // on a 1.5 second reel is advanced by 1.7 seconds.
        tween->advanceTime(tween->totalTime() + durationOf(r));
        clock.remove(tween);
        if (ends) {
            return;  // the spin is over; a listener may have replaced the game meanwhile
        }
    }
}

// Shifts a landed reel to another stop without laying out new symbols. Requests for a locked,
// moving or unknown reel, or before the view is built, are ignored.
template <class Base>
void OldSchoolStripReels<Base>::moveReel(int32_t reel, int32_t stop, double duration) {
    if (reel < 0 || static_cast<std::size_t>(reel) >= kReels || isLocked(static_cast<std::size_t>(reel)) ||
        !built_) {
        return;
    }
    const auto r = static_cast<std::size_t>(reel);
    const std::vector<int32_t>& strip = this->reelList[r];
    // A nudge belongs to a landed reel: taking a moving reel's tweens away would leave its spin
    // without an end.
    if (strip.empty() || isMoving(r)) {
        return;
    }
    // The nudge is measured from the stop of the last layout, not from currentStops_. targetYs_
    // and resultList_ describe that layout too, so repeated nudges of one spin share one origin
    // and do not accumulate.
    const ReelStrip::Nudge n = ReelStrip::nudge(landedStops_[r], stop, static_cast<int32_t>(strip.size()),
                                                targetYs_[r], symbolSpacings_[r], resultList_[r].size());
    this->removeTweenChain(r);
    const auto& target = this->reels[r];
    // A duration of zero or less places the reel at once and empties its tween slot, so showResult
    // finds nothing to finish.
    if (duration > 0) {
        auto tween = pf::anim::Tween::create(target, duration, {.properties = {{"y", n.y}}});
        this->reelTweens[r] = tween;
        pf::anim::FrameClock::main().add(tween);
    } else {
        target->setY(n.y);
        this->reelTweens[r].reset();
    }
    // The winning symbol changes only if the nudge ends on one of the symbols laid out for the
    // result; otherwise the previous one stays.
    if (n.resultIndex) {
        reelWinSymbols_[r] = resultList_[r][*n.resultIndex];
    }
    // The nudged stop is written back to both tables, so the reported result agrees with the reel
    // and the next spin starts from the window now showing.
    if (this->reelStops && r < this->reelStops->size()) {
        (*this->reelStops)[r] = n.stop;
    }
    currentStops_[r] = n.stop;
    // Sent immediately, not when the tween arrives, so listeners learn the new symbols while the
    // reel may still be moving.
    this->slotMachineSignals->setWinningSymbols.dispatch(reelWinSymbols_);
}

// Row -1 asks for the reel's winning symbol, which a nudge may have moved away from the centre
// row. Out-of-range reels and rows give null.
template <class Base>
std::shared_ptr<IReelSymbol> OldSchoolStripReels<Base>::cell(int32_t reel, int32_t row) const {
    if (reel < 0 || static_cast<std::size_t>(reel) >= kReels) {
        return nullptr;
    }
    const auto r = static_cast<std::size_t>(reel);
    if (row == -1) {
        return reelWinSymbols_[r];
    }
    if (row < 0 || row >= ReelStrip::kWindowRows) {
        return nullptr;
    }
    return resultView_[r][static_cast<std::size_t>(row)];
}

template <class Base>
void OldSchoolStripReels<Base>::showReelBgSlot(const std::string& slot, bool visible) {
    if (!reelBgAsset_ || !reelBgAsset_->getArmature()) {
        return;
    }
    // A background without a slot of this name is left as it is.
    if (const auto s = reelBgAsset_->getArmature()->getSlot(slot)) {
        s->setVisible(visible);
    }
}

template <class Base>
void OldSchoolStripReels<Base>::stopWinSteps() {
    winStep_.cancel();
    scatterStep_.cancel();
}

template <class Base>
void OldSchoolStripReels<Base>::playClips(const std::string& state) {
    for (const auto& clip : clips_) {
        clip->play(state);
    }
}

// Must run between two spins. addSymbol appends to resultList_, so without the clearing the list
// would hold the symbols of both results and a nudge would pick from the old ones. Locked reels
// keep their entries, because the next spin does not lay them out again.
template <class Base>
void OldSchoolStripReels<Base>::resetWinnings() {
    if (payLine_) {
        payLine_->reset();
    }
    playClips("normal");
    for (std::size_t r = 0; r < kReels; ++r) {
        if (isLocked(r)) {
            continue;
        }
        resultList_[r].clear();
        reelWinSymbols_[r].reset();
        resultView_[r].fill(nullptr);
    }
    scatterWins_.clear();
}

template <class Base>
void OldSchoolStripReels<Base>::onOrientationChanged() {
    if (!reelConfig_) {
        return;
    }
    // The config has to be refreshed before the scale and position are read from it.
    reelConfig_->updateConfig();
    this->setScale(reelConfig_->getReelScale());
    this->setX(reelConfig_->getReelXPos());
    this->setY(reelConfig_->getReelYPos() + (this->config ? this->config->reelYOffset() : 0));
}

template <class Base>
void OldSchoolStripReels<Base>::startReelDance(double distance, double duration) {
    if (reelDance_) {
        reelDance_->start(distance, duration);
    }
}

template <class Base>
void OldSchoolStripReels<Base>::stopReelDance() {
    if (reelDance_) {
        reelDance_->stop();
    }
}

template <class Base>
void OldSchoolStripReels<Base>::playWinAction(const WinAction& winAction) {
    playClips(winAction.action());
}

// Starts the idle dance after the configured delay. Calling it again restarts the wait instead of
// queuing a second dance, and spin cancels it. The delayed callback uses idleReelDance_ and
// idleData_ unchecked, so the call must be cancelled before either is reset.
template <class Base>
void OldSchoolStripReels<Base>::idle() {
    if (!idleData_ || !idleReelDance_) {
        return;
    }
    reelsIdleDelayCall_.cancel();
    reelsIdleDelayCall_ = calls_.keep(pf::anim::FrameClock::main().delayCall(
        [this] { idleReelDance_->start(idleData_->distance, idleData_->duration); }, idleData_->delay));
}

// Acts only in the three-reel form and only on the centre row; cells without a symbol are skipped.
template <class Base>
void OldSchoolStripReels<Base>::reveal() {
    if constexpr (!kFive) {
        for (const auto& row : resultView_) {
            if (row[ReelStrip::kCentreRow]) {
                row[ReelStrip::kCentreRow]->reveal();
            }
        }
    }
}

// Starts the win display on top of the tables the spin filled. It may run more than once per spin,
// so each per-frame step is cancelled before it is set again and does not run twice a frame.
template <class Base>
void OldSchoolStripReels<Base>::showWin(const std::string&, const std::vector<int32_t>& winningPositions,
                                        const std::vector<ReelPosition>* scatterWinningPositions,
                                        const std::string& winAction) {
    pf::anim::FrameClock& clock = pf::anim::FrameClock::main();
    winStep_.cancel();
    winStep_ = calls_.keep(clock.everyFrame([this](double) {
        // The table is read anew on each frame, so a symbol swapped in by a nudge is checked as
        // well, and those on reels that did not win are checked too.
        for (const auto& symbol : reelWinSymbols_) {
            if (symbol) {
                symbol->checkWin();
            }
        }
    }));
    // The positions are reel numbers: {0, 2} plays the win on the winning symbols of the first and
    // third reels.
    for (int32_t r : winningPositions) {
        if (r >= 0 && static_cast<std::size_t>(r) < kReels && reelWinSymbols_[static_cast<std::size_t>(r)]) {
            reelWinSymbols_[static_cast<std::size_t>(r)]->win(winAction);
        }
    }
    if (payLine_) {
        if constexpr (kFive) {
            // The five-reel form goes by the list received from the hub, not by winningPositions.
            // resetWinnings does not clear that list, so its sender has to replace it for each
            // result.
            if (winningPayLines_ && !winningPayLines_->empty()) {
                payLine_->win();
            }
        } else if (!winningPositions.empty()) {
            payLine_->win();
        }
    }
    if (scatterWinningPositions) {
        for (const ReelPosition& p : *scatterWinningPositions) {
            // Here x is the reel and y the window row; positions outside the window are dropped
            // before they index the table.
            if (p.x >= 0 && static_cast<std::size_t>(p.x) < kReels && p.y >= 0 &&
                p.y < ReelStrip::kWindowRows) {
                // A second win display of the same spin (a feature's, then the machine's) adds
                // no symbol twice.
                if (const auto& symbol =
                        resultView_[static_cast<std::size_t>(p.x)][static_cast<std::size_t>(p.y)];
                    symbol &&
                    std::find(scatterWins_.begin(), scatterWins_.end(), symbol) == scatterWins_.end()) {
                    scatterWins_.push_back(symbol);
                }
            }
        }
        if (!scatterWinningPositions->empty()) {
            scatterStep_.cancel();
            scatterStep_ = calls_.keep(clock.everyFrame([this](double) {
                // No null test is needed, since the loop above adds only symbols that exist.
                for (const auto& symbol : scatterWins_) {
                    symbol->checkWin();
                }
            }));
        }
    }
    // Runs even when this call brought no scatter positions, so scatter symbols collected by an
    // earlier display of the same spin play the new action as well.
    for (const auto& symbol : scatterWins_) {
        symbol->win(winAction);
    }
    this->slotMachineSignals->showSymbolWinnings.dispatch(reelWinSymbols_, scatterWins_, winningPositions);
}

// May be called repeatedly; only the first call does anything. Hub, loader and timed callbacks are
// cut off before the objects they use are destroyed, so none of them can reach a half-dismantled
// view.
template <class Base>
void OldSchoolStripReels<Base>::destroy() {
    if (destroyed_) {
        return;
    }
    destroyed_ = true;
    hubConnections_.disconnectAll();
    stopWinSteps();
    loaderConnection_.disconnect();
    reelsIdleDelayCall_.cancel();
    if (reelBgAsset_) {
        reelBgAsset_->destroy();
        reelBgAsset_.reset();
    }
    for (const auto& overlay : overlays_) {
        overlay->destroy();
    }
    overlays_.clear();
    // The pools destroy the symbol objects; pooled_ refers to the same ones, so it is merely
    // emptied afterwards.
    pools_.destroySymbols();
    pooled_.clear();
    for (const auto& clip : clips_) {
        clip->destroy();
    }
    clips_.clear();
    if (payLine_) {
        payLine_->destroy();
        payLine_.reset();
    }
    if (reelDance_) {
        reelDance_->destroy();
        reelDance_.reset();
    }
    if (idleReelDance_) {
        idleReelDance_->destroy();
        idleReelDance_.reset();
    }
    if (loader_) {
        loader_->destroy();
        loader_.reset();
    }
    // The eases are registered by name and not held by this object, so they are dropped through
    // the static call.
    ReelEase::destroy();
    idleData_.reset();
    // Refilled with nulls instead of emptied, so the tables keep their size and a late cell lookup
    // still gets null.
    reelWinSymbols_.assign(kReels, nullptr);
    for (auto& list : resultList_) {
        list.clear();
    }
    for (auto& row : resultView_) {
        row.fill(nullptr);
    }
    scatterWins_.clear();
    winningPayLines_.reset();
    animationMap_.reset();
    soundPlayer_.reset();
    frame_.reset();
    completeSignal_.reset();
    spinRunning_ = false;
    // The base goes last, because the members released above work on the reels and signals it
    // provides.
    Base::destroy();
}

// The member definitions live in this source file, so these instantiations are what other sources
// link against; a further base class needs its own line here.
template class OldSchoolStripReels<ThreeReelsBase>;
template class OldSchoolStripReels<FiveReelsBase>;

}  // namespace velloran
