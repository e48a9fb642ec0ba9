/*
 * Builds, inverts and applies affine transforms, and tells whether one keeps to scaling and
 * moving.
 */
#include "platform/display/Matrix.h"

#include <algorithm>
#include <cmath>

namespace pf::display {

Matrix Matrix::rotation(double radians) {
    const double cs = std::cos(radians);
    const double sn = std::sin(radians);
    return {cs, sn, -sn, cs, 0, 0};
}

Matrix Matrix::inverted() const {
    const double det = a * d - b * c;
    // A singular matrix has no inverse; this result sends every point to (-tx, -ty) instead of
    // dividing by zero.
    if (det == 0) return {0, 0, 0, 0, -tx, -ty};
    const double ia = d / det;
    const double ib = -b / det;
    const double ic = -c / det;
    const double id = a / det;
    // The offset is undone after the inverse scale: scale 2 with tx 10 gives 0.5 and -5, so 3 goes
    // to 16 and back to 3.
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

Rectangle Matrix::transformBounds(const Rectangle& r) const {
    const Point p1 = transform(r.x, r.y);
    const Point p2 = transform(r.right(), r.y);
    const Point p3 = transform(r.x, r.bottom());
    const Point p4 = transform(r.right(), r.bottom());
    const double l = std::min({p1.x, p2.x, p3.x, p4.x});
    const double t = std::min({p1.y, p2.y, p3.y, p4.y});
    const double rr = std::max({p1.x, p2.x, p3.x, p4.x});
    const double bb = std::max({p1.y, p2.y, p3.y, p4.y});
    return {l, t, rr - l, bb - t};
}

// A quarter turn gives false too, as its b and c are not near zero.
bool Matrix::isAxisAligned() const {
    constexpr double eps = 1e-9;
    return std::abs(b) < eps && std::abs(c) < eps;
}

}  // namespace pf::display
