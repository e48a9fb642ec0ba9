#pragma once

#include "games/handbuilt/HandBuiltReelsBorder.h"

namespace velloran::noblehues {

// NobleHues' reel border: four solid red bars, 3 units thick, along the edges of the reel area.
class ReelsBorder : public HandBuiltReelsBorder {
public:
    static constexpr uint32_t COLOUR = 0xC53935;
    static constexpr double THICKNESS = 3;

    // The bars need no pictures: the loader is not used.
    void init(double w, double h, AssetBundleLoader& loader, double scale) override;
    void init(double w, double h, double scale);
};

}  // namespace velloran::noblehues
