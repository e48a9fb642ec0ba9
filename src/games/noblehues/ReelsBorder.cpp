/*
 * Builds the reel border from four child quads and then sets up the base class's filters; the
 * overload with a loader only forwards to the one without.
 */
#include "games/noblehues/ReelsBorder.h"

#include "platform/display/Quad.h"

namespace velloran::noblehues {

void ReelsBorder::init(double w, double h, AssetBundleLoader&, double scale) {
    init(w, h, scale);
}

void ReelsBorder::init(double w, double h, double scale) {
    const auto bar = [this](double x, double y, double width, double height) {
        auto quad = pf::display::Quad::create(width, height, COLOUR);
        quad->setPosition(x, y);
        addChild(quad);
    };
    bar(0, 0, w, THICKNESS);
    bar(0, h - THICKNESS, w, THICKNESS);
    // The side bars run the full height, so they overlap the top and bottom bars in the corners.
    bar(0, 0, THICKNESS, h);
    bar(w - THICKNESS, 0, THICKNESS, h);
    setupFilters(-0.2, 0.3, scale);
}

}  // namespace velloran::noblehues
