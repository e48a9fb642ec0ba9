#pragma once

#include <memory>
#include <string>

#include "games/common/reels/symbols/IReelSymbol.h"

namespace pf::skel {
class Armature;
}

namespace velloran {

class Asset;

// A symbol whose armature has named animations ("normal", "win", "hit" and the placing state) and
// a child clip in the slot "mc" that plays while it wins; the clip's own "mc1", "mc2", ... slots
// play endlessly. The child clip starts on the first checkWin at which it exists, once per win.
class AnimatedReelSymbol : public IReelSymbol {
public:
    // playTimesChild: how often the "mc" clip plays per win, 0 endlessly.
    AnimatedReelSymbol(std::shared_ptr<Asset> asset, int playTimesChild = 0);

    void win(const std::string& action = "win") override;
    void hit() override;
    void checkWin() override;
    void reset(bool doStopSymbolAnimations = true) override;
    void add(int x, int y, const std::string& initialState = "idle") override;
    void addToParent(int x, int y, std::shared_ptr<pf::display::DisplayObjectContainer> parent,
                     const std::string& initialState = "idle") override;
    void remove() override;
    void destroy() override;
    void animate(const std::string&, bool = true, bool = false) override {}
    void startTickTock() override {}
    bool isAddedToStage() const override;
    std::shared_ptr<pf::display::DisplayObjectContainer> getParent() const override;
    std::shared_ptr<pf::display::DisplayObject> getDisplayObject() const override;
    void reveal() override {}

    const std::shared_ptr<pf::skel::Armature>& armature() const { return armature_; }
    bool childStarted() const { return childStarted_; }

private:
    void play(const std::string& state, int playTimes = -1);
    void leaveClock();

    std::shared_ptr<Asset> asset_;
    std::shared_ptr<pf::skel::Armature> armature_;
    int playTimesChild_;
    bool winShown_ = false;
    bool childStarted_ = false;
};

}  // namespace velloran
