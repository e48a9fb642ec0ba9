/*
 * Moves three reels up and down in endless rounds of chained tweens. start() fixes the distance,
 * the easing and the rest positions, dance() queues one round for a reel and is called again when
 * its last tween completes, and stop() ends this by clearing dancing_, removing the tweens and
 * restoring the rest positions.
 */
#include "games/common/reels/ReelDance.h"

#include <utility>

#include "platform/anim/FrameClock.h"
#include "platform/display/DisplayObject.h"

namespace velloran {

ReelDance::ReelDance(std::shared_ptr<pf::display::DisplayObject> reel1,
                     std::shared_ptr<pf::display::DisplayObject> reel2,
                     std::shared_ptr<pf::display::DisplayObject> reel3, std::optional<ReelEaseList> reelEase,
                     std::optional<std::string> reelEaseName)
    : reels_{std::move(reel1), std::move(reel2), std::move(reel3)},
      reelEase_(std::move(reelEase)),
      reelEaseName_(std::move(reelEaseName)) {}

ReelDance::~ReelDance() {
    stop();
}

void ReelDance::start(double distance, double duration) {
    // A running dance is ended first, so that the positions stored below are rest positions and
    // not points in mid-leg.
    stop();
    moveDistance_ = static_cast<int32_t>(distance);
    duration_ = duration;
    for (std::size_t i = 0; i < reels_.size(); ++i) {
        if (reelEase_ && reelEaseName_ && i < reelEase_->size()) {
            // For a name of A, reel index 1 and a distance of 12.7 this gives reeleaseA1-12.
            const std::string name =
                "reelease" + *reelEaseName_ + std::to_string(i) + "-" + std::to_string(moveDistance_);
            ReelEase::create(name, duration * 1000, (*reelEase_)[i]);
            transitions_[i] = name;
        } else {
            transitions_[i] = "linear";
        }
    }
    for (std::size_t i = 0; i < reels_.size(); ++i) {
        if (reels_[i]) {
            orgY_[i] = reels_[i]->y();
        }
    }
    dancing_ = true;
    for (std::size_t i = 0; i < reels_.size(); ++i) {
        dance(i);
    }
}

void ReelDance::dance(std::size_t reel) {
    const std::shared_ptr<pf::display::DisplayObject>& target = reels_[reel];
    if (!target) {
        return;
    }
    // With y0 = 100 and a distance of 10, reels 0 and 2 go to 90, 100, 110, 100 and reel 1 to 110,
    // 100, 90, 100.
    const double d = reel == 1 ? -moveDistance_ : moveDistance_;
    const double y0 = target->y();
    pf::anim::FrameClock& clock = pf::anim::FrameClock::main();
    const std::string& easing = transitions_[reel];
    auto leg = [&](double y) {
        return pf::anim::Tween::create(target, duration_, {.properties = {{"y", y}}, .transition = easing});
    };
    const auto out = leg(y0 - d);
    const auto back = leg(y0);
    const auto other = leg(y0 + d);
    const auto home = leg(y0);
    out->setNextTween(back);
    back->setNextTween(other);
    other->setNextTween(home);
    home->setOnComplete([this, reel] {
        if (dancing_) {
            dance(reel);
        }
    });
    // Only the first leg is added; the others follow through the chain.
    clock.add(out);
}

void ReelDance::stop() {
    if (!dancing_) {
        return;
    }
    dancing_ = false;
    for (std::size_t i = 0; i < reels_.size(); ++i) {
        if (reels_[i]) {
            // Removed before y is set, or a running leg could move the reel off again.
            pf::anim::FrameClock::main().removeTweens(reels_[i].get());
            reels_[i]->setY(orgY_[i]);
        }
    }
}

void ReelDance::destroy() {
    // Needs the reel pointers, so it comes before they are released.
    stop();
    for (auto& reel : reels_) {
        reel.reset();
    }
    reelEase_.reset();
}

}  // namespace velloran
