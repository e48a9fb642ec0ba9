#pragma once

#include <cstdint>

namespace velloran {

// The fit of a game's reel area (reference size orgWidth x orgHeight, in reel-art units) into the
// room between the top and bottom bars. The texture scale is fixed at construction from the
// screen's sides and never changes (the reel and top-banner bundles are rendered at it); scale and
// position follow the game area at every updateConfig.
class ReelConfig {
public:
    // The largest fit of the art into the room a screen of those sides leaves between the bars.
    struct Fit {
        double reelWidth;
        double reelHeight;
        double availableHeight;
    };
    static Fit fit(double shortSide, double longSide, double orgWidth, double orgHeight);

    ReelConfig(double orgWidth, double orgHeight);

    // Refits scale and position to the current game area.
    void updateConfig();
    double getReelTextureScale() const { return textureScale_; }
    double getReelScale() const { return scale_; }
    // x and y with the fraction cut off toward zero.
    int32_t getReelXPos() const;
    int32_t getReelYPos() const;

    double orgWidth() const { return orgWidth_; }
    double orgHeight() const { return orgHeight_; }
    double reelWidth() const { return reelWidth_; }
    double reelHeight() const { return reelHeight_; }
    double x() const { return x_; }
    double y() const { return y_; }

private:
    double orgWidth_;
    double orgHeight_;
    double textureScale_ = 1;
    double scale_ = 1;
    double reelWidth_ = 0;
    double reelHeight_ = 0;
    double x_ = 0;
    double y_ = 0;
};

}  // namespace velloran
