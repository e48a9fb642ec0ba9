/*
 * Tests how TextField measures and breaks text, without drawing anything. Layout is lazy: setters
 * only note a change, and the next measuring call does the work, which layoutCount makes visible.
 * The tests compare measurements with each other more than with fixed pixel values, so they lean
 * little on the exact metrics of the font.
 */
#include "platform/text/TextField.h"

#include <gtest/gtest.h>

#include "platform/display/Texture.h"
#include "tests/platform/text/FontFixture.h"

namespace pf::text {
namespace {

class TextLayout : public FontFixture {
protected:
    void SetUp() override {
        FontFixture::SetUp();
        // The scale factor is global to the display code, so it is fixed here to keep measurements
        // independent of earlier tests.
        display::setContentScaleFactor(1);
    }
};

TEST_F(TextLayout, MeasuresLinesAndSize) {
    struct Case {
        const char* name;
        const char* text;
        bool wrap;
        double width;
        int lines;
    };
    // A line count of 0 marks a case whose exact number of lines is left open; it must only exceed
    // 2.
    const Case cases[] = {
        {"empty", "", false, 0, 1},
        {"one line", "SPIN", false, 0, 1},
        {"line breaks", "GO\nBACK", false, 0, 2},
        {"blank line kept", "A\n\nB", false, 0, 3},
        {"no wrap without the flag", "one two three four", false, 40, 1},
        {"wraps at spaces", "one two three four", true, 60, 4},
        {"long word broken between letters", "abcdefghijklmnopqrstuvwxyz", true, 60, 0},  // several
    };
    for (const Case& c : cases) {
        TextField field(c.text, format(24));
        field.setWordWrap(c.wrap);
        field.setFieldWidth(c.width);
        if (c.lines > 0) {
            EXPECT_EQ(field.numLines(), c.lines) << c.name;
        } else {
            EXPECT_GT(field.numLines(), 2) << c.name;
        }
        if (c.wrap) {
            // Holds for the single long word as well, which fits only because it is broken between
            // letters.
            EXPECT_LE(field.textWidth(), c.width) << c.name;
        }
        // Empty text still counts as one line, but has no width.
        if (*c.text == 0) {
            EXPECT_EQ(field.textWidth(), 0) << c.name;
        }
    }
}

TEST_F(TextLayout, HeightGrowsByLinesAndWidthIsTheWidestLine) {
    TextField one("WIN", format(30));
    TextField two("WIN\nBIG WIN", format(30));
    EXPECT_GT(one.textHeight(), 20);
    // Height is strictly a multiple of the line height, with nothing extra between or around the
    // lines.
    EXPECT_NEAR(two.textHeight(), 2 * one.textHeight(), 1e-9);
    TextField big("BIG WIN", format(30));
    EXPECT_NEAR(two.textWidth(), big.textWidth(), 1e-9);
    TextField bigger("WIN", format(60));
    // Glyph widths need not scale exactly with the font size, hence the tolerance of 3.
    EXPECT_NEAR(bigger.textWidth(), 2 * one.textWidth(), 3);
}

TEST_F(TextLayout, BoundsFollowTheFieldOrTheText) {
    TextField field("COINS", format(20));
    EXPECT_NEAR(field.localBounds().width, field.textWidth(), 1e-9);
    // Once set, the field size replaces the measured text size in the bounds, even though the text
    // is smaller.
    field.setFieldWidth(300);
    field.setFieldHeight(50);
    EXPECT_EQ(field.localBounds().width, 300);
    EXPECT_EQ(field.localBounds().height, 50);
}

TEST_F(TextLayout, LaidOutAgainOnlyWhenSomethingThatMattersChanges) {
    TextField field("1,000", format(20));
    (void)field.textWidth();
    EXPECT_EQ(field.layoutCount(), 1);
    (void)field.textHeight();
    // Setting equal text, like the colour change below, must keep the finished layout, so the
    // count stays at 1.
    field.setText("1,000");
    field.setFormat(format(20, 0xFF0000));  // colour only
    (void)field.textWidth();
    EXPECT_EQ(field.layoutCount(), 1);
    field.setText("2,000");
    (void)field.textWidth();
    EXPECT_EQ(field.layoutCount(), 2);
    field.setFormat(format(22));
    (void)field.textWidth();
    EXPECT_EQ(field.layoutCount(), 3);
    field.setAlign(TextAlign::Right);
    (void)field.textWidth();
    EXPECT_EQ(field.layoutCount(), 4);
}

TEST_F(TextLayout, MalformedUtf8DoesNotBreakLayout) {
    // Holds a two-byte lead without its continuation, a byte that never occurs in UTF-8, and a
    // three-byte sequence cut off by the end of the string.
    TextField field(std::string("ok \xC3") + "\xFF" + " \xE2\x82", format(20));
    EXPECT_EQ(field.numLines(), 1);
    EXPECT_GT(field.textWidth(), 0);
}

}  // namespace
}  // namespace pf::text
