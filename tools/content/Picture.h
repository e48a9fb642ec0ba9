#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace velloran::content {

// Pixels drawn by the generator: straight (not premultiplied) RGBA, top row first.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// A placeholder picture described by data: a size in points and a list of shapes drawn in order
// (rectangles with optional rounded corners, circles, ellipses, polygons, stars, lines and text
// labels; each filled with a colour or a linear or radial gradient and optionally outlined).
// Rendering is deterministic for a given description and scale. Throws std::runtime_error with
// `where` in its message for a bad description.
class Picture {
public:
    Picture(const nlohmann::json& spec, std::string where);

    double width() const { return width_; }
    double height() const { return height_; }
    // Pixel size at a scale: the point size times the scale, rounded, at least 1.
    int pixelWidth(double scale) const;
    int pixelHeight(double scale) const;

    Pixels render(double scale) const;

private:
    nlohmann::json spec_;
    std::string where_;
    double width_;
    double height_;
};

// "#RRGGBB" or "#RRGGBBAA" into components 0..1; throws on anything else.
struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;
};
Rgba parseColor(const std::string& text, const std::string& where);

}  // namespace velloran::content
