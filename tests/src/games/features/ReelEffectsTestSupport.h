#pragma once

#include <cmath>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "games/common/IFeature.h"
#include "games/common/reels/IReels.h"
#include "platform/anim/FrameClock.h"
#include "platform/display/DisplayObjectContainer.h"
#include "tests/src/games/engines/oldschool/OldSchoolEngineTestSupport.h"

namespace velloran::test {

// Counts how often each reel sprite moves once it is armed: a move is a frame on which the sprite
// stands off its armed place on a new side. A shake of c steps is c moves; the strip motion of a
// spin is not seen because a reel is armed only once it has landed.
class ShakeWatch {
public:
    explicit ShakeWatch(const IReels& reels)
        : sprites_(reels.getReels()),
          origin_(sprites_.size(), 0),
          last_(sprites_.size(), 0),
          moves_(sprites_.size(), 0),
          armed_(sprites_.size(), false),
          frame_(pf::anim::FrameClock::main().everyFrame([this](double) { sample(); })) {}
    ~ShakeWatch() { frame_.cancel(); }
    ShakeWatch(const ShakeWatch&) = delete;
    ShakeWatch& operator=(const ShakeWatch&) = delete;

    void arm(std::size_t reel) {
        if (reel < sprites_.size() && !armed_[reel]) {
            armed_[reel] = true;
            origin_[reel] = sprites_[reel]->y();
        }
    }
    void armAll() {
        for (std::size_t r = 0; r < sprites_.size(); ++r) {
            arm(r);
        }
    }
    const std::vector<int>& moves() const { return moves_; }

private:
    void sample() {
        for (std::size_t r = 0; r < sprites_.size(); ++r) {
            if (!armed_[r]) {
                continue;
            }
            const double off = std::round(sprites_[r]->y() - origin_[r]);
            if (off != 0 && off != last_[r]) {
                ++moves_[r];
            }
            last_[r] = off;
        }
    }

    IReels::ReelContainers sprites_;
    std::vector<double> origin_;
    std::vector<double> last_;
    std::vector<int> moves_;
    std::vector<bool> armed_;
    pf::anim::DelayedCall frame_;
};

// An engine game over a sample definition with the reel effect features under test.
class ReelEffectsTest : public EngineTest {
protected:
    template <class Engine>
    bool startWith(std::shared_ptr<SampleEngineConfig> definition,
                   std::vector<std::shared_ptr<IFeature>> features) {
        definition->parts().features = std::make_shared<ISlotMachineConfig::Features>(std::move(features));
        return start<Engine>(std::move(definition));
    }

    // Presses SPIN on the given stops and lets the spin and its win display run.
    void spin(const std::vector<int32_t>& stops, double seconds = 3) {
        force(stops);
        press();
        advance(seconds);
    }
};

}  // namespace velloran::test
