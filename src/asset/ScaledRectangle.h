#pragma once

#include "platform/display/Geometry.h"

namespace velloran {

// A rectangle given in bundle units and multiplied by a scale (a loader's texture scale), as
// nine-slice grids are registered.
struct ScaledRectangle : pf::display::Rectangle {
    explicit ScaledRectangle(double x = 0, double y = 0, double width = 0, double height = 0,
                             double scale = 1)
        : pf::display::Rectangle{x * scale, y * scale, width * scale, height * scale} {}
};

}  // namespace velloran
