#pragma once

#include "platform/display/Geometry.h"

namespace pf::display {

// A 2D affine transform: x' = a x + c y + tx, y' = b x + d y + ty.
struct Matrix {
    double a = 1;
    double b = 0;
    double c = 0;
    double d = 1;
    double tx = 0;
    double ty = 0;

    static Matrix identity() { return {}; }
    static Matrix translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static Matrix scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Matrix rotation(double radians);

    // This transform followed by `outer` (inline: every drawn object and every bone takes one).
    Matrix then(const Matrix& o) const {
        return {a * o.a + b * o.c, a * o.b + b * o.d,          c * o.a + d * o.c,
                c * o.b + d * o.d, tx * o.a + ty * o.c + o.tx, tx * o.b + ty * o.d + o.ty};
    }
    Matrix inverted() const;
    Point transform(double x, double y) const { return {a * x + c * y + tx, b * x + d * y + ty}; }
    Point transform(const Point& p) const { return transform(p.x, p.y); }
    // The bounding box of the transformed rectangle.
    Rectangle transformBounds(const Rectangle& r) const;
    // True when it neither rotates nor skews (axis-aligned rectangles stay axis-aligned).
    bool isAxisAligned() const;

    bool operator==(const Matrix&) const = default;
};

}  // namespace pf::display
