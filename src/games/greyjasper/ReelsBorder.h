#pragma once

#include <array>
#include <memory>

#include "games/handbuilt/HandBuiltReelsBorder.h"

namespace pf::display {
class Image;
class RenderTexture;
}  // namespace pf::display

namespace velloran {
class Asset;
}

namespace velloran::greyjasper {

// GreyJasper's reel border: the corner picture at the top left, four violet bars 4 units thick
// between the corners (overlapping each by one unit), and the other three corners as rotated
// images of one render texture into which the corner is drawn once.
class ReelsBorder : public HandBuiltReelsBorder {
public:
    static constexpr uint32_t COLOUR = 0xCC33FF;
    static constexpr double THICKNESS = 4;

    void init(double w, double h, AssetBundleLoader& loader, double scale) override;
    void destroyBorder() override;

    const std::array<std::shared_ptr<pf::display::Image>, 3>& corners() const { return images_; }

private:
    std::shared_ptr<Asset> corner_;
    std::shared_ptr<pf::display::RenderTexture> cornerTexture_;
    std::array<std::shared_ptr<pf::display::Image>, 3> images_;
};

}  // namespace velloran::greyjasper
