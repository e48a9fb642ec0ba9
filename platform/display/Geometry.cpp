/*
 * Point tests, overlaps and unions of rectangles, worked out from their edges.
 */
#include "platform/display/Geometry.h"

#include <algorithm>

namespace pf::display {

bool Rectangle::contains(double px, double py) const {
    return px >= x && py >= y && px < x + width && py < y + height;
}

Rectangle Rectangle::intersection(const Rectangle& other) const {
    const double l = std::max(left(), other.left());
    const double t = std::max(top(), other.top());
    const double r = std::min(right(), other.right());
    const double b = std::min(bottom(), other.bottom());
    // Rectangles that only touch count as apart: 0..10 and 10..20 give an empty one at 10.
    if (r <= l || b <= t) return {l, t, 0, 0};
    return {l, t, r - l, b - t};
}

// An empty rectangle still counts by its corner: {0,0,0,0} with {5,5,2,2} gives {0,0,7,7}.
Rectangle Rectangle::unite(const Rectangle& other) const {
    const double l = std::min(left(), other.left());
    const double t = std::min(top(), other.top());
    const double r = std::max(right(), other.right());
    const double b = std::max(bottom(), other.bottom());
    return {l, t, r - l, b - t};
}

}  // namespace pf::display
