#pragma once

#include <array>
#include <cstdint>

namespace pf::gfx {

// A 4 x 5 colour transform on straight (not premultiplied) RGBA in 0..1: each output channel is a
// weighted sum of the input channels plus an offset (the fifth column, also in 0..1 units).
// Row-major: m[row * 5 + column], rows r, g, b, a.
class ColorMatrix {
public:
    ColorMatrix();  // identity
    explicit ColorMatrix(const std::array<float, 20>& values);

    const std::array<float, 20>& values() const { return m_; }
    bool isIdentity() const;
    void reset();

    // Applies `after` to the result of this matrix: this = after * this.
    void concat(const ColorMatrix& after);
    // Adds value (-1..1) to red, green and blue.
    void adjustBrightness(double value);
    // Moves colours toward the given 0xRRGGBB colour, keeping their luminance; amount 0..1.
    void tint(uint32_t color, double amount = 1.0);
    // Scales saturation: -1 greyscale, 0 unchanged, 1 doubled.
    void adjustSaturation(double value);

    // Transforms one straight RGBA colour (each 0..1), clamped to 0..1.
    std::array<float, 4> apply(const std::array<float, 4>& rgba) const;

    bool operator==(const ColorMatrix& other) const { return m_ == other.m_; }

private:
    std::array<float, 20> m_;
};

}  // namespace pf::gfx
