/*
 * Computes places and scales for banner pictures; the grid and the side placement are plain
 * arithmetic, while stretch changes the sprite of the asset it is given.
 */
#include "games/handbuilt/HandBuiltBannerArt.h"

#include <cmath>

#include "asset/Asset.h"
#include "platform/display/Sprite.h"

namespace velloran::HandBuiltBannerArt {

namespace {

// A step that no real screen needs fewer of; a bound on a grid of a step near zero.
constexpr int kMaxSteps = 4096;

}  // namespace

std::vector<Point> tileGrid(double rowStep, double columnStep, double below, double across) {
    std::vector<Point> points;
    if (!(rowStep > 0) || !(columnStep > 0)) {
        return points;
    }
    int rows = 0;
    // A step of 409.6 gives 0, 409 and 818. A step below 1 is cut back to 0 each time, so the step
    // bound is what ends the loop.
    for (double y = 0; y < below && rows < kMaxSteps; y = std::trunc(y + rowStep), ++rows) {
        int columns = 0;
        for (double x = 0; x < across && columns < kMaxSteps; x = std::trunc(x + columnStep), ++columns) {
            points.push_back({x, y});
        }
    }
    return points;
}

Sides sidesOf(double gameWidth, double leftWidth, double middleWidth, double leftOverlap, double rightAt) {
    Sides sides;
    // For widths 1000, 300 and 400 with shares 0.1 and 0.9: middle 300, left 300 - 300 + 40 = 40,
    // right 300 + 360 = 660.
    sides.middle = gameWidth / 2 - middleWidth / 2;
    sides.left = sides.middle - leftWidth + middleWidth * leftOverlap;
    sides.right = sides.middle + middleWidth * rightAt;
    return sides;
}

void stretch(Asset& asset, double width, double height) {
    const auto sprite = asset.sprite();
    if (!sprite) {
        return;
    }
    // Back to scale 1 first, so the sizes read are the unscaled ones and a repeated call does not
    // compound.
    sprite->setScale(1);
    const double w = sprite->width();
    const double h = sprite->height();
    if (w > 0) {
        sprite->setScaleX(width / w);
    }
    if (h > 0) {
        sprite->setScaleY(height / h);
    }
}

}  // namespace velloran::HandBuiltBannerArt
