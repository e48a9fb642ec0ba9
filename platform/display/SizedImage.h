#pragma once

#include <cstdint>

#include "platform/display/DisplayObject.h"

namespace pf::display {

// The base of the images that stretch their textures to a size of their own (tiled, nine-slice and
// three-slice images): setting width or height changes that size, not the scale, so that the shown
// size is the one set. The colour tints every texture drawn; textureScale multiplies the texture's
// own size in points.
class SizedImage : public DisplayObject {
public:
    explicit SizedImage(double textureScale) : textureScale_(textureScale) {}

    double width() const override;
    void setWidth(double value) override;
    double height() const override;
    void setHeight(double value) override;
    // The own size, before scale.
    double imageWidth() const { return width_; }
    double imageHeight() const { return height_; }
    void setSize(double width, double height);

    uint32_t color() const { return color_; }
    void setColor(uint32_t rgb) { color_ = rgb & 0xFFFFFF; }
    bool smoothing() const { return smoothing_; }
    void setSmoothing(bool value) { smoothing_ = value; }
    double textureScale() const { return textureScale_; }
    void setTextureScale(double value) { textureScale_ = value; }

    Rectangle localBounds() const override;

protected:
    double width_ = 0;
    double height_ = 0;

private:
    uint32_t color_ = 0xFFFFFF;
    bool smoothing_ = true;
    double textureScale_;
};

}  // namespace pf::display
