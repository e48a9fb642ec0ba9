#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/animator/AnimatorMap.h"
#include "games/common/reels/Symbol.h"
#include "games/common/reels/symbols/IReelSymbol.h"
#include "platform/anim/DelayedCall.h"
#include "platform/core/Connection.h"

namespace pf::anim {
class Tween;
}
namespace pf::skel {
class Armature;
class Slot;
}  // namespace pf::skel

namespace velloran {

class AnimationMap;
class Asset;
class ISlotMachineConfig;
class StringNumberMap;
class StringVectorStringMap;

// What a game definition says about how its layered symbols look; shared by every symbol of the
// game and handed over by the factory.
struct ReelSymbolSettings {
    // Win scale, win half-pulse (s), hit scale, hit half-pulse (s; 0 or less: none), tick-tock interval (s).
    std::vector<double> args;
    std::shared_ptr<const AnimationMap> animations;
    std::shared_ptr<const StringVectorStringMap> timelineAnimations;
    std::shared_ptr<const std::vector<std::string>> layersWhenWinning;
    std::shared_ptr<const StringNumberMap> layersShowTime;
    bool hideOthersWhenWinning = false;
    bool hideTickClip = false;
    std::shared_ptr<const std::vector<std::string>> tickTockLayers;

    static ReelSymbolSettings fromConfig(const ISlotMachineConfig& config,
                                         std::shared_ptr<const AnimationMap> animations);
};

// A symbol drawn as a stack of slots (colour, outline, glow, tick, tock, hit, a second set of the
// same, and slots named by the definition) that are shown and hidden. A hit is an optional scale
// pulse; a win an optional timed layer display, then a scale pulse followed by an endless
// tick-tock blink; actions show timed layers. Light animations of the reels view play through one
// animator per matching key. Every pending call is a frame-clock handle cancelled by reset and
// destroy (and by the destructor), so nothing of a destroyed symbol runs afterwards.
//
// The sprite pivots about its centre, so add() places its centre at (x + w / 2, y + h / 2).
class SimpleReelSymbol : public IReelSymbol {
public:
    SimpleReelSymbol(std::shared_ptr<Asset> asset, Symbol symbol, ReelSymbolSettings settings);
    ~SimpleReelSymbol() override;
    SimpleReelSymbol(const SimpleReelSymbol&) = delete;
    SimpleReelSymbol& operator=(const SimpleReelSymbol&) = delete;

    void win(const std::string& action = "win") override;
    void hit() override;
    void checkWin() override {}
    void reset(bool doStopSymbolAnimations = true) override;
    void add(int x, int y, const std::string& initialState = "idle") override;
    void addToParent(int x, int y, std::shared_ptr<pf::display::DisplayObjectContainer> parent,
                     const std::string& initialState = "idle") override;
    void remove() override;
    void destroy() override;
    void animate(const std::string& action, bool doReset = true, bool stopSymbolAnimations = false) override;
    void startTickTock() override;
    bool isAddedToStage() const override;
    std::shared_ptr<pf::display::DisplayObjectContainer> getParent() const override;
    std::shared_ptr<pf::display::DisplayObject> getDisplayObject() const override;
    void reveal() override {}

    const Symbol& symbol() const { return symbol_; }
    const std::shared_ptr<pf::skel::Armature>& armature() const { return armature_; }
    // The animator of a light-animation key, or null.
    Animator* animatorFor(const std::string& key) const;
    bool isTickTocking() const { return tickTockRepeat_.pending(); }

protected:
    // Plays every light animation whose key contains name; true when any was queued.
    bool playAnimation(const std::string& name);
    void stopAnimation();
    void resetVisibilities();
    void showSlot(const std::shared_ptr<pf::skel::Slot>& slot, bool visible);
    void hideAllSlots();
    virtual void tickTock();
    // The blink itself, without the subclass's own set-up.
    void startBlink();

    std::shared_ptr<Asset> asset_;
    std::shared_ptr<pf::skel::Armature> armature_;
    Symbol symbol_;
    ReelSymbolSettings settings_;
    bool destroyed_ = false;

private:
    void playWin(const std::string& action);
    void hideWinningLayers(const std::string& key);
    void showWinLayers();
    bool showTimedLayers(const std::string& key);
    bool playTimeLineAnimation(const std::string& action);
    void stopTimeLineAnimation();
    void stopSymbolAnimations();
    void pulse(double scale, double halfSeconds, std::function<void()> done);
    void setUpAnimators();
    void placeAt(int x, int y);
    double arg(std::size_t i) const;

    std::shared_ptr<pf::skel::Slot> outline_, color_, glow_, tick_, tock_;
    std::shared_ptr<pf::skel::Slot> outline2_, color2_, glow2_, tick2_, tock2_, hitSlot_;
    AnimatorMap animators_;
    pf::anim::DelayedCall tickTockRepeat_;
    pf::anim::DelayedCall winLayersEnd_;
    pf::anim::DelayedCall actionLayersEnd_;
    pf::core::ConnectionSet calls_;  // cancelled at destruction
    std::shared_ptr<pf::anim::Tween> pulseUp_;
    std::shared_ptr<pf::anim::Tween> pulseDown_;
};

}  // namespace velloran
