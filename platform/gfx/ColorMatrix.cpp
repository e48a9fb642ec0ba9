/*
 * Builds, combines and applies 4 x 5 colour transforms held as twenty floats. Each adjusting
 * method writes its effect as a matrix of its own and hands it to concat, which puts it after what
 * is already held, so adjustments act in the order they were called. Sums stay unclamped while
 * matrices are combined; only apply limits its result to 0..1.
 */
#include "platform/gfx/ColorMatrix.h"

#include <algorithm>

namespace pf::gfx {

namespace {

constexpr std::array<float, 20> kIdentity = {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};

// Luminance weights of red, green and blue.
constexpr float kLumR = 0.299f;
constexpr float kLumG = 0.587f;
constexpr float kLumB = 0.114f;

}  // namespace

ColorMatrix::ColorMatrix() : m_(kIdentity) {}

ColorMatrix::ColorMatrix(const std::array<float, 20>& values) : m_(values) {}

bool ColorMatrix::isIdentity() const {
    // Compares the floats exactly, so a matrix that rounding left a hair away from identity does
    // not count as one.
    return m_ == kIdentity;
}

void ColorMatrix::reset() {
    m_ = kIdentity;
}

void ColorMatrix::concat(const ColorMatrix& after) {
    const auto& a = after.m_;
    // Collected apart from m_, since every row reads all of m_, and `after` may be this very
    // matrix.
    std::array<float, 20> r{};
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 5; ++col) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += a[row * 5 + k] * m_[k * 5 + col];
            // The fifth row is implied as 0 0 0 0 1, so only the offset column gains the offset of
            // `after`: brightness 0.2 followed by 0.1 gives 1 * 0.2 + 0.1 = 0.3.
            if (col == 4) sum += a[row * 5 + 4];
            r[row * 5 + col] = sum;
        }
    }
    m_ = r;
}

void ColorMatrix::adjustBrightness(double value) {
    const auto v = static_cast<float>(value);
    concat(ColorMatrix({1, 0, 0, 0, v, 0, 1, 0, 0, v, 0, 0, 1, 0, v, 0, 0, 0, 1, 0}));
}

void ColorMatrix::tint(uint32_t color, double amount) {
    const float r = static_cast<float>((color >> 16) & 0xFF) / 255.0f;
    const float g = static_cast<float>((color >> 8) & 0xFF) / 255.0f;
    const float b = static_cast<float>(color & 0xFF) / 255.0f;
    const auto a = static_cast<float>(amount);
    const float q = 1.0f - a;
    const float ra = a * r;
    const float ga = a * g;
    const float ba = a * b;
    // A blend of q parts identity and `a` parts luminance times the tint. With 0xFF0000 and amount
    // 1, red becomes the luminance while green and blue become 0.
    concat(ColorMatrix({q + ra * kLumR,
                        ra * kLumG,
                        ra * kLumB,
                        0,
                        0,  //
                        ga * kLumR,
                        q + ga * kLumG,
                        ga * kLumB,
                        0,
                        0,  //
                        ba * kLumR,
                        ba * kLumG,
                        q + ba * kLumB,
                        0,
                        0,  //
                        0,
                        0,
                        0,
                        1,
                        0}));
}

void ColorMatrix::adjustSaturation(double value) {
    // Each colour row sums to i + s = 1, which leaves greys unchanged. Value -1 gives s = 0, plain
    // luminance in all three channels; value 1 gives s = 2 and i = -1.
    const float s = static_cast<float>(value) + 1.0f;
    const float i = 1.0f - s;
    const float ir = i * kLumR;
    const float ig = i * kLumG;
    const float ib = i * kLumB;
    concat(ColorMatrix({ir + s, ig, ib, 0, 0, ir, ig + s, ib, 0, 0, ir, ig, ib + s, 0, 0, 0, 0, 0, 1, 0}));
}

std::array<float, 4> ColorMatrix::apply(const std::array<float, 4>& c) const {
    std::array<float, 4> out{};
    for (int row = 0; row < 4; ++row) {
        float sum = m_[row * 5 + 4];
        for (int k = 0; k < 4; ++k) sum += m_[row * 5 + k] * c[static_cast<std::size_t>(k)];
        out[static_cast<std::size_t>(row)] = std::clamp(sum, 0.0f, 1.0f);
    }
    return out;
}

}  // namespace pf::gfx
