#pragma once

#include <vector>

namespace velloran {

class Asset;

// The placement arithmetic of the hand-built titles' banners and screen backgrounds.
namespace HandBuiltBannerArt {

struct Point {
    double x = 0;
    double y = 0;
};

// The places of a grid of tiles: rows from y = 0 while y < below, columns from x = 0 while
// x < across; each step adds its amount to a whole-number position and drops the fraction.
std::vector<Point> tileGrid(double rowStep, double columnStep, double below, double across);

// Where NobleHues-style side pictures stand: the middle centred on the game's width, the left
// overlapping the middle by a share of the middle's width, the right from a share of it; widths
// as scaled, fractions kept.
struct Sides {
    double left = 0;
    double middle = 0;
    double right = 0;
};
Sides sidesOf(double gameWidth, double leftWidth, double middleWidth, double leftOverlap, double rightAt);

// Scales the picture on each axis so that it covers width x height.
void stretch(Asset& asset, double width, double height);

}  // namespace HandBuiltBannerArt

}  // namespace velloran
