#pragma once

#include <cstdint>
#include <memory>

#include "platform/display/DisplayObject.h"

namespace pf::display {

// A filled rectangle of its own size with its top-left corner at its origin. Its colour is a
// property for tweens, as a whole ("color") or per channel ("red", "green", "blue", each 0..255).
// A quad of alpha 0 draws nothing but still takes touches, which makes it the usual touch area.
class Quad : public DisplayObject {
public:
    Quad(double width, double height, uint32_t color = 0xFFFFFF);
    static std::shared_ptr<Quad> create(double width, double height, uint32_t color = 0xFFFFFF) {
        return std::make_shared<Quad>(width, height, color);
    }

    // 0xRRGGBB
    uint32_t color() const { return color_; }
    void setColor(uint32_t rgb) { color_ = rgb & 0xFFFFFF; }
    // The own size, before scale.
    double quadWidth() const { return width_; }
    double quadHeight() const { return height_; }
    void setSize(double width, double height);

    Rectangle localBounds() const override;
    std::optional<Rectangle> maskRectangle() const override { return localBounds(); }
    void render(Painter& painter) override;
    std::optional<double> getProperty(std::string_view name) const override;
    bool setProperty(std::string_view name, double value) override;

private:
    double width_;
    double height_;
    uint32_t color_;
};

}  // namespace pf::display
