/*
 * Records filled shapes and turns them into triangles as they are added. A shape is kept in two
 * forms: its dimensions in shapes_, which answer the bounds, hit and mask queries, and its mesh in
 * vertices_ and indices_, which render() passes on in a single call. The two forms have to be
 * filled and cleared together, or what is drawn and what is hit drift apart.
 */
#include "platform/display/Canvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pf::display {

void Canvas::beginFill(uint32_t color, double alpha) {
    fillColor_ = color & 0xFFFFFF;
    fillAlpha_ = static_cast<float>(alpha);
}

void Canvas::drawCircle(double centerX, double centerY, double radius) {
    // A negative radius gives the same circle as its absolute value, so bounds and segment count
    // work with a radius that is not negative.
    shapes_.push_back({true, centerX, centerY, std::abs(radius), 0});
    appendMesh(shapes_.back());
}

void Canvas::drawRectangle(double x, double y, double width, double height) {
    shapes_.push_back({false, x, y, width, height});
    appendMesh(shapes_.back());
}

void Canvas::clear() {
    shapes_.clear();
    vertices_.clear();
    indices_.clear();
}

void Canvas::appendMesh(const Shape& s) {
    // The number of vertices already there; added to a shape's own vertex numbers, it makes the
    // indices point into the shared array.
    const auto base = static_cast<uint16_t>(vertices_.size());
    auto vertex = [this](double x, double y) {
        vertices_.push_back({static_cast<float>(x), static_cast<float>(y), 0, 0, fillColor_, fillAlpha_});
    };
    if (!s.circle) {
        vertex(s.x, s.y);
        vertex(s.x + s.w, s.y);
        vertex(s.x, s.y + s.h);
        vertex(s.x + s.w, s.y + s.h);
        // The two triangles share the diagonal between corners 1 and 2.
        for (uint16_t i : {0, 1, 2, 1, 3, 2}) indices_.push_back(static_cast<uint16_t>(base + i));
        return;
    }
    // Enough segments that the edge stays within a quarter point of the true circle.
    const int segments = std::clamp(
        static_cast<int>(std::ceil(std::numbers::pi / std::acos(1 - 0.25 / std::max(s.w, 1.0)))), 12, 256);
    // The centre is vertex 0 of the shape and the rim starts at 1. A radius of 100 gives pi /
    // acos(0.9975), about 44.4, hence 45 segments.
    vertex(s.x, s.y);
    for (int i = 0; i < segments; ++i) {
        const double angle = 2 * std::numbers::pi * i / segments;
        vertex(s.x + s.w * std::cos(angle), s.y + s.w * std::sin(angle));
    }
    for (int i = 0; i < segments; ++i) {
        indices_.push_back(base);
        indices_.push_back(static_cast<uint16_t>(base + 1 + i));
        // The modulo closes the fan: with 45 segments the last triangle joins rim point 44 to rim
        // point 0.
        indices_.push_back(static_cast<uint16_t>(base + 1 + (i + 1) % segments));
    }
}

std::optional<Rectangle> Canvas::maskRectangle() const {
    if (shapes_.size() != 1 || shapes_.front().circle) return std::nullopt;
    const Shape& s = shapes_.front();
    return Rectangle{s.x, s.y, s.w, s.h};
}

Rectangle Canvas::localBounds() const {
    if (shapes_.empty()) return {};
    Rectangle result;
    bool first = true;
    for (const Shape& s : shapes_) {
        const Rectangle r =
            s.circle ? Rectangle{s.x - s.w, s.y - s.w, 2 * s.w, 2 * s.w} : Rectangle{s.x, s.y, s.w, s.h};
        // The first box replaces the default one, which would otherwise take part in the union.
        result = first ? r : result.unite(r);
        first = false;
    }
    return result;
}

bool Canvas::covers(Point p) const {
    for (const Shape& s : shapes_) {
        if (s.circle) {
            const double dx = p.x - s.x;
            const double dy = p.y - s.y;
            if (dx * dx + dy * dy <= s.w * s.w) return true;
        } else if (Rectangle{s.x, s.y, s.w, s.h}.contains(p)) {
            return true;
        }
    }
    return false;
}

void Canvas::render(Painter& painter) {
    if (indices_.empty()) return;
    painter.drawMesh(vertices_.data(), vertices_.size(), indices_.data(), indices_.size());
}

}  // namespace pf::display
