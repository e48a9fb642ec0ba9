#pragma once

#include <cstdint>

#include "platform/gfx/ColorMatrix.h"

namespace pf::display {

// The filter of a display object that transforms its colours (brightness, tint, any 4 x 5 matrix).
// Set on an object with setFilter; held by std::shared_ptr. The matrix is applied as the object and
// its children are drawn, so the filter needs no texture of its own; `resolution` is kept for the
// callers that limit it and has no effect on the result.
class ColorMatrixFilter {
public:
    ColorMatrixFilter() = default;
    explicit ColorMatrixFilter(const gfx::ColorMatrix& matrix) : matrix_(matrix) {}

    const gfx::ColorMatrix& matrix() const { return matrix_; }
    void setMatrix(const gfx::ColorMatrix& matrix) { matrix_ = matrix; }
    void reset() { matrix_.reset(); }

    // Adds value (-1..1) to red, green and blue, on top of what the filter does already.
    void adjustBrightness(double value) { matrix_.adjustBrightness(value); }
    void adjustSaturation(double value) { matrix_.adjustSaturation(value); }
    // Tints toward 0xRRGGBB by amount (0..1), on top of what the filter does already.
    void tint(uint32_t color, double amount = 1.0) { matrix_.tint(color, amount); }
    // Applies `after` to the result of this filter's matrix.
    void concat(const gfx::ColorMatrix& after) { matrix_.concat(after); }

    double resolution() const { return resolution_; }
    void setResolution(double value) { resolution_ = value; }

    // A disposed filter draws nothing differently (acts as the identity).
    void dispose();
    bool disposed() const { return disposed_; }

private:
    gfx::ColorMatrix matrix_;
    double resolution_ = 1.0;
    bool disposed_ = false;
};

}  // namespace pf::display
