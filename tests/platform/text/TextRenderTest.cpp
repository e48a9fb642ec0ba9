/*
 * Draws text fields on an offscreen stage and judges the result from the pixels read back. A test
 * adds fields to the stage, calls draw, and then asks the ink helpers, which look only at the last
 * frame that was read. White text on a black stage makes brightness a measure of ink. Other tests
 * look at the glyph atlas directly, or at the draw call count, to check font fallback, page
 * overflow and batching.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/text/FontRegistry.h"
#include "platform/text/GlyphAtlas.h"
#include "platform/text/TextField.h"
#include "tests/platform/gfx/OffscreenGl.h"
#include "tests/platform/text/FontFixture.h"

namespace pf::text {
namespace {

using velloran::test::OffscreenGl;

constexpr int W = OffscreenGl::kWidth;
constexpr int H = OffscreenGl::kHeight;

class TextRender : public FontFixture {
protected:
    void SetUp() override {
        // Comes first, before fonts are loaded and the GL objects are used.
        VELLORAN_REQUIRE_GL();
        FontFixture::SetUp();
        gl = OffscreenGl::get();
        stage = std::make_shared<display::Stage>(W, H, 0x000000);
        // The drawable is as large as the stage, so one point is one pixel and field positions can
        // be compared with pixel columns.
        stage->setDrawableSize(W, H);
    }
    // Must be called again after a change to the stage, since the helpers below read the stored
    // frame and not the stage.
    void draw() {
        stage->render(gl->renderer());
        frame = gl->context().readPixels();
    }
    bool inked(int x, int y) const {
        const auto p = velloran::test::pixelAt(frame, W, x, y);
        // The sum runs to 765, so a white glyph needs a little over a quarter of coverage to
        // count; fainter edge pixels are not ink.
        return p.r + p.g + p.b > 200;
    }
    // The first and last inked column within rows y0..y1, or -1.
    std::pair<int, int> inkColumns(int y0, int y1) const {
        int first = -1;
        int last = -1;
        for (int x = 0; x < W; ++x) {
            for (int y = y0; y <= y1; ++y) {
                if (inked(x, y)) {
                    if (first < 0) first = x;
                    last = x;
                    // One inked pixel settles the column. As columns are visited from left to
                    // right, the latest hit is the last inked one.
                    break;
                }
            }
        }
        return {first, last};
    }
    // Counts the rows that hold ink between the two columns, so empty rows between lines do not
    // add to the result.
    int inkedRows(int x0, int x1) const {
        int rows = 0;
        for (int y = 0; y < H; ++y) {
            for (int x = x0; x <= x1; ++x) {
                if (inked(x, y)) {
                    ++rows;
                    break;
                }
            }
        }
        return rows;
    }

    OffscreenGl* gl = nullptr;
    std::shared_ptr<display::Stage> stage;
    std::vector<uint8_t> frame;
};

TEST_F(TextRender, AlignsWithinTheField) {
    struct Case {
        const char* name;
        TextAlign align;
    };
    for (const Case& c : {Case{"left", TextAlign::Left}, Case{"center", TextAlign::Center},
                          Case{"right", TextAlign::Right}}) {
        stage->removeChildren();
        auto field = TextField::create("HI", format(40), c.align);
        // The field covers x from 10 to 190. Its middle is 100, and the limits below allow a few
        // pixels of side bearing at either edge.
        field->setFieldWidth(180);
        field->setPosition(10, 10);
        stage->addChild(field);
        draw();
        const auto [first, last] = inkColumns(10, 60);
        ASSERT_GE(first, 0) << c.name;
        const double inkWidth = last - first;
        // Narrow ink leaves at least 80 free pixels in the field, so the three alignments cannot
        // be mistaken for each other.
        ASSERT_LT(inkWidth, 100) << c.name;
        switch (c.align) {
            case TextAlign::Left:
                EXPECT_LE(first, 16) << c.name;
                break;
            case TextAlign::Right:
                EXPECT_GE(last, 182) << c.name;
                break;
            case TextAlign::Center:
                EXPECT_NEAR((first + last) / 2.0, 100, 4) << c.name;
                break;
        }
    }
}

TEST_F(TextRender, WrapsIntoLinesThatStayInTheField) {
    auto field = TextField::create("WIN WIN WIN", format(30));
    field->setWordWrap(true);
    field->setFieldWidth(70);
    stage->addChild(field);
    draw();
    EXPECT_EQ(field->numLines(), 3);
    const auto [first, last] = inkColumns(0, H - 1);
    EXPECT_LE(last, 72);
    // three bands of ink with gaps between them
    int bands = 0;
    // A band starts where an inked row follows an empty one, so three lines count as three only if
    // clear rows lie between them.
    bool inBand = false;
    for (int y = 0; y < H; ++y) {
        bool any = false;
        for (int x = 0; x < 80 && !any; ++x) any = inked(x, y);
        if (any && !inBand) ++bands;
        inBand = any;
    }
    EXPECT_EQ(bands, 3);
    (void)first;
}

TEST_F(TextRender, LineBreaksStackLines) {
    auto one = TextField::create("GO", format(30));
    stage->addChild(one);
    draw();
    const int oneLine = inkedRows(0, 60);
    stage->removeChildren();
    auto two = TextField::create("GO\nGO", format(30));
    stage->addChild(two);
    draw();
    // Exactly double: the second line must neither overlap the first nor be rasterised
    // differently.
    EXPECT_EQ(inkedRows(0, 60), 2 * oneLine);
}

TEST_F(TextRender, DrawsInTheFormatColour) {
    auto field = TextField::create("I", format(100, 0x00FF00, "Oswald", FontWeight::Bold));
    stage->addChild(field);
    draw();
    int green = 0;
    int otherColours = 0;
    // The frame has four bytes per pixel, red first. Soft edges may be darker green, so they are
    // not counted as green, but red and blue must stay near zero everywhere.
    for (std::size_t i = 0; i + 3 < frame.size(); i += 4) {
        if (frame[i] < 10 && frame[i + 1] > 245 && frame[i + 2] < 10) ++green;
        if (frame[i] >= 10 || frame[i + 2] >= 10) ++otherColours;
    }
    EXPECT_EQ(otherColours, 0);
    EXPECT_GT(green, 100);
}

TEST_F(TextRender, CharactersAFontLacksComeFromTheFirstFont) {
    GlyphAtlas& atlas = GlyphAtlas::getInstance();
    const FontDescription digital{"Let's go Digital"};
    const FontDescription first = *FontRegistry::getInstance().fallbackFont();
    // The comparison below means something only if the two descriptions lead to different faces.
    ASSERT_NE(FontRegistry::getInstance().faceId(digital), FontRegistry::getInstance().faceId(first));
    // The digital face has digits and a point but no comma.
    const Glyph* comma = atlas.glyph(digital, 40, U',');
    const Glyph* firstComma = atlas.glyph(first, 40, U',');
    ASSERT_NE(comma, nullptr);
    ASSERT_NE(firstComma, nullptr);
    // Equal metrics show that the comma was taken from the first font.
    EXPECT_EQ(comma->advance, firstComma->advance);
    EXPECT_EQ(comma->width, firstComma->width);
    EXPECT_EQ(comma->height, firstComma->height);
    const Glyph* eight = atlas.glyph(digital, 40, U'8');
    const Glyph* firstEight = atlas.glyph(first, 40, U'8');
    EXPECT_NE(std::make_pair(eight->width, eight->advance),
              std::make_pair(firstEight->width, firstEight->advance))
        << "characters the face has are its own";
}

TEST_F(TextRender, GlyphsPastAFullPageGoOnANewPageAndStillDraw) {
    GlyphAtlas& atlas = GlyphAtlas::getInstance();
    const FontDescription font{"Oswald"};
    char last = 'A';
    // Stops as soon as a second page exists, so last ends up as the letter that opened it, while
    // 'A' lies on the first page.
    for (char c = 'A'; c <= 'Z' && atlas.numPages() < 2; ++c) {
        ASSERT_NE(atlas.glyph(font, 200, static_cast<char32_t>(c)), nullptr);
        last = c;
    }
    ASSERT_EQ(atlas.numPages(), 2) << "letters of 200 pixels fill more than one page";
    ASSERT_EQ(atlas.glyph(font, 200, static_cast<char32_t>(last))->page, 1);
    auto first = TextField::create("A", format(200));
    auto second = TextField::create(std::string(1, last), format(200));
    // Each half of the frame holds one letter, so ink can be counted per atlas page.
    second->setX(W / 2.0);
    stage->addChild(first);
    stage->addChild(second);
    draw();
    EXPECT_GT(inkedRows(0, W / 2 - 1), 50) << "a glyph of the first page";
    EXPECT_GT(inkedRows(W / 2, W - 1), 50) << "a glyph of the second page";
}

TEST_F(TextRender, ManyLabelsShareOneDrawCall) {
    for (int i = 0; i < 50; ++i) {
        // Sizes cycle through 10, 14 and 18, so the single draw call covers glyphs of several
        // sizes. The labels stand in 5 columns and 10 rows: label 7 is at (80, 14).
        auto label = TextField::create("LABEL " + std::to_string(i), format(10 + i % 3 * 4, 0xFFFFFF));
        label->setPosition(i % 5 * 40, i / 5 * 14);
        stage->addChild(label);
    }
    draw();
    EXPECT_EQ(gl->renderer().lastFrameStats().drawCalls, 1);
}

TEST_F(TextRender, TextComesBackAfterTheContextIsLost) {
    auto field = TextField::create("WIN", format(40));
    stage->addChild(field);
    draw();
    const int before = inkedRows(0, W - 1);
    ASSERT_GT(before, 10);
    stage->recreateContext(gl->renderer());
    draw();
    // The same row count as before shows that the glyphs are available again in the new context,
    // with the field itself untouched.
    EXPECT_EQ(inkedRows(0, W - 1), before);
}

TEST_F(TextRender, SharpOnAScaledStage) {
    // The drawable keeps its size while the stage is halved, which doubles the pixel density.
    stage->setStageSize(W / 2.0, H / 2.0);  // each point is two pixels
    auto field = TextField::create("HI", format(20));
    stage->addChild(field);
    draw();
    const auto [first, last] = inkColumns(0, H - 1);
    const double atTwice = last - first;
    stage->setStageSize(W, H);
    draw();
    const auto [f1, l1] = inkColumns(0, H - 1);
    // The same 20-point text must cover about twice as many pixels at double density; the
    // tolerance covers rounding and soft edges.
    EXPECT_NEAR(atTwice, 2.0 * (l1 - f1), 4);
    EXPECT_EQ(field->layoutCount(), 2);  // laid out again for the new pixel density
}

}  // namespace
}  // namespace pf::text
