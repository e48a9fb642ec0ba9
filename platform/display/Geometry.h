#pragma once

namespace pf::display {

// A point in some object's coordinate space (points, y down).
struct Point {
    double x = 0;
    double y = 0;
    bool operator==(const Point&) const = default;
};

// An axis-aligned rectangle: top-left corner and size (points, y down).
struct Rectangle {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    double left() const { return x; }
    double top() const { return y; }
    double right() const { return x + width; }
    double bottom() const { return y + height; }
    bool isEmpty() const { return width <= 0 || height <= 0; }
    // Left and top edges inside, right and bottom edges outside.
    bool contains(double px, double py) const;
    bool contains(const Point& p) const { return contains(p.x, p.y); }
    // The overlap; an empty rectangle at the nearer corner when they do not overlap.
    Rectangle intersection(const Rectangle& other) const;
    // The smallest rectangle holding both.
    Rectangle unite(const Rectangle& other) const;
    bool operator==(const Rectangle&) const = default;
};

}  // namespace pf::display
