#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "games/common/reels/ReelEase.h"

namespace pf::display {
class DisplayObject;
}

namespace velloran {

// The endless up-and-down dance of the first three reels: reels 1 and 3 first rise by the
// distance while reel 2 sinks, each through four chained legs of `duration` seconds (out, back,
// the other way, back), started again from the reel's y when the fourth ends. With a per-reel ease
// list and a name, each reel moves on its own registered curve; otherwise linearly.
//
// stop() puts the reels back where the last start found them, and only when a dance has run since:
// a stop without a start restores nothing (the strips may have been built anew meanwhile).
class ReelDance {
public:
    using ReelEaseList = std::vector<std::vector<ReelEase::Segment>>;

    ReelDance(std::shared_ptr<pf::display::DisplayObject> reel1,
              std::shared_ptr<pf::display::DisplayObject> reel2,
              std::shared_ptr<pf::display::DisplayObject> reel3,
              std::optional<ReelEaseList> reelEase = std::nullopt,
              std::optional<std::string> reelEaseName = std::nullopt);
    ~ReelDance();
    ReelDance(const ReelDance&) = delete;
    ReelDance& operator=(const ReelDance&) = delete;

    // distance in reel-art units (cut toward zero), duration in seconds per leg.
    void start(double distance, double duration);
    void stop();
    void destroy();

    bool dancing() const { return dancing_; }
    int32_t moveDistance() const { return moveDistance_; }
    // The easing names in use.
    const std::array<std::string, 3>& transitions() const { return transitions_; }

private:
    void dance(std::size_t reel);

    std::array<std::shared_ptr<pf::display::DisplayObject>, 3> reels_;
    std::array<double, 3> orgY_{};
    int32_t moveDistance_ = 0;
    double duration_ = 0;
    std::optional<ReelEaseList> reelEase_;
    std::optional<std::string> reelEaseName_;
    std::array<std::string, 3> transitions_{"linear", "linear", "linear"};
    bool dancing_ = false;
};

}  // namespace velloran
