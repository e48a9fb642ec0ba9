/*
 * Applies ColorMatrix operations to single colours, given as straight RGBA from 0 to 1. A
 * MatrixCase pairs a function that sets up a fresh matrix with an input and the expected output,
 * and one parameterised test runs the cases. A separate test follows isIdentity through a change
 * and a reset.
 */
#include "platform/gfx/ColorMatrix.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <ostream>

namespace pf::gfx {
namespace {

struct MatrixCase {
    const char* name;
    std::function<void(ColorMatrix&)> build;
    std::array<float, 4> in;
    std::array<float, 4> out;
};

// Named in test output by the case's name.
void PrintTo(const MatrixCase& c, std::ostream* out) {
    *out << c.name;
}

class ColorMatrixCases : public ::testing::TestWithParam<MatrixCase> {};

TEST_P(ColorMatrixCases, TransformsStraightColour) {
    const MatrixCase& c = GetParam();
    ColorMatrix m;
    c.build(m);
    const auto got = m.apply(c.in);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(got[i], c.out[i], 0.002) << c.name << " channel " << i;
}

// Results are held to 0 to 1: in the darker case 0.1 - 0.2 comes out as 0. A tint of strength s
// scales a channel by 1 - s + s * tint, so half a red tint leaves green at 1 - 0.5 + 0 = 0.5.
// Without saturation, pure red becomes its luminance weight, 0.299, in all three channels.
INSTANTIATE_TEST_SUITE_P(
    Operations, ColorMatrixCases,
    ::testing::Values(
        MatrixCase{"identity", [](ColorMatrix&) {}, {0.2f, 0.4f, 0.6f, 0.8f}, {0.2f, 0.4f, 0.6f, 0.8f}},
        MatrixCase{"brighter",
                   [](ColorMatrix& m) { m.adjustBrightness(0.25); },
                   {0.5f, 0.5f, 0.5f, 1},
                   {0.75f, 0.75f, 0.75f, 1}},
        MatrixCase{"darker keeps alpha",
                   [](ColorMatrix& m) { m.adjustBrightness(-0.2); },
                   {0.5f, 0.1f, 0.9f, 0.5f},
                   {0.3f, 0, 0.7f, 0.5f}},
        MatrixCase{"full tint of white gives the tint colour",
                   [](ColorMatrix& m) { m.tint(0x004DA6); },
                   {1, 1, 1, 1},
                   {0, 0x4D / 255.0f, 0xA6 / 255.0f, 1}},
        MatrixCase{"half tint of white toward red",
                   [](ColorMatrix& m) { m.tint(0xFF0000, 0.5); },
                   {1, 1, 1, 1},
                   {1, 0.5f, 0.5f, 1}},
        MatrixCase{
            "tint keeps black black", [](ColorMatrix& m) { m.tint(0xFFFF00); }, {0, 0, 0, 1}, {0, 0, 0, 1}},
        MatrixCase{"greyscale by luminance",
                   [](ColorMatrix& m) { m.adjustSaturation(-1); },
                   {1, 0, 0, 1},
                   {0.299f, 0.299f, 0.299f, 1}},
        MatrixCase{"concatenation applies in order",
                   [](ColorMatrix& m) {
                       // The order matters: the tint gives (1, 0, 0), and the half then lifts
                       // green and blue to 0.5 while red is held at 1. The other way round, the
                       // tint would take green and blue back to 0.
                       m.tint(0xFF0000);         // white -> red
                       m.adjustBrightness(0.5);  // then every channel up by a half
                   },
                   {1, 1, 1, 1},
                   {1, 0.5f, 0.5f, 1}}),
    [](const ::testing::TestParamInfo<MatrixCase>& p) {
        // GoogleTest wants letters, digits and underscores in a test name, so "half tint" becomes
        // half_tint. Case names must still differ after that.
        std::string n = p.param.name;
        for (char& ch : n) {
            // isalnum is undefined for negative values, which a plain char can hold.
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return n;
    });

TEST(ColorMatrix, ResetAndIdentity) {
    ColorMatrix m;
    EXPECT_TRUE(m.isIdentity());
    m.adjustBrightness(0.1);
    EXPECT_FALSE(m.isIdentity());
    m.reset();
    EXPECT_TRUE(m.isIdentity());
}

}  // namespace
}  // namespace pf::gfx
