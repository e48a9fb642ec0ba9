#pragma once

#include <cstdint>
#include <vector>

#include "platform/display/DisplayObject.h"
#include "platform/display/Painter.h"

namespace pf::display {

// Filled shapes (circles, rectangles) drawn in its own space; mostly used as a mask. Each shape takes
// the fill in force when it is added.
class Canvas : public DisplayObject {
public:
    Canvas() = default;

    // 0xRRGGBB and alpha of the shapes added next (white, opaque by default).
    void beginFill(uint32_t color, double alpha = 1.0);
    void drawCircle(double centerX, double centerY, double radius);
    void drawRectangle(double x, double y, double width, double height);
    void clear();

    Rectangle localBounds() const override;
    bool covers(Point local) const override;
    std::optional<Rectangle> maskRectangle() const override;
    void render(Painter& painter) override;

private:
    struct Shape {
        bool circle;
        double x, y, w, h;  // circle: centre x, y and radius w
    };
    void appendMesh(const Shape& shape);

    std::vector<Shape> shapes_;
    std::vector<MeshVertex> vertices_;
    std::vector<uint16_t> indices_;
    uint32_t fillColor_ = 0xFFFFFF;
    float fillAlpha_ = 1;
};

}  // namespace pf::display
