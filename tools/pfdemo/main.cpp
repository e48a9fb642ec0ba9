// pfdemo: builds a scene with one panel per feature of the display list (transforms and pivots,
// alpha, clip rectangles, masks, colour matrices, slice and tiled images, render textures, text,
// the context-loss cycle, touch hit testing, batching), draws it offscreen and writes it as PNG.
//
//   pfdemo [--out FILE.png] [--fonts DIR]

#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "platform/display/Canvas.h"
#include "platform/display/ColorMatrixFilter.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/RenderTexture.h"
#include "platform/display/Scale3Image.h"
#include "platform/display/Scale9Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/TiledImage.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/GraphicsContext.h"
#include "platform/gfx/Renderer.h"
#include "platform/text/FontRegistry.h"
#include "platform/text/TextField.h"

namespace {

using namespace pf::display;
using pf::text::ElementFormat;
using pf::text::FontDescription;
using pf::text::FontWeight;
using pf::text::TextAlign;
using pf::text::TextField;

constexpr int kStageWidth = 1024;
constexpr int kStageHeight = 768;
// Four columns and three rows of this size fit the stage with the gaps used in panel(): the last
// column ends at 8 + 3 * 254 + 244 = 1014 of 1024, the last row at 8 + 2 * 252 + 236 = 748 of 768.
constexpr double kPanelWidth = 244;
constexpr double kPanelHeight = 236;

ElementFormat fmt(double size, uint32_t color = 0xFFFFFF, const char* family = "Oswald",
                  FontWeight weight = FontWeight::Normal) {
    return ElementFormat{FontDescription{family, weight}, size, color, 1.0};
}

std::shared_ptr<TextField> label(const std::string& text, double size, uint32_t color = 0xDDDDDD,
                                 const char* family = "Oswald", FontWeight weight = FontWeight::Normal) {
    return TextField::create(text, fmt(size, color, family, weight));
}

// A picture made of pixels: a function from (x, y) to 0xAARRGGBB.
template <class F>
std::shared_ptr<Texture> picture(int w, int h, F colorAt, double scale = 1) {
    std::vector<uint8_t> px(static_cast<std::size_t>(w * h * 4));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint32_t c = colorAt(x, y);
            // Rows are stored one after another, four bytes per pixel. In a picture 48 wide, pixel
            // (2, 1) starts at byte (48 + 2) * 4 = 200. The packed colour has alpha in its top
            // byte but the buffer wants it last, so 0xFFE07020 is written as E0, 70, 20, FF.
            uint8_t* p = &px[static_cast<std::size_t>((y * w + x) * 4)];
            p[0] = static_cast<uint8_t>(c >> 16);
            p[1] = static_cast<uint8_t>(c >> 8);
            p[2] = static_cast<uint8_t>(c);
            p[3] = static_cast<uint8_t>(c >> 24);
        }
    }
    return Texture::fromPixels(w, h, px, scale);
}

std::shared_ptr<Texture> gem() {
    return picture(64, 64, [](int x, int y) {
        // Pixel indices run from 0 to 63, so the middle lies between 31 and 32. With 31.5 as the
        // centre the disc is symmetric.
        const double dx = x - 31.5;
        const double dy = y - 31.5;
        const double d = std::sqrt(dx * dx + dy * dy);
        // The u suffix is needed: both returns of the lambda must deduce the same type, and the
        // other one yields an unsigned value.
        if (d > 31) return 0x00000000u;
        // Red falls from 252 at the middle to 131 at the rim, where d is 31. Green and blue can't
        // pass 206 and 249, so each channel stays within its byte when the three are shifted
        // together.
        const auto r = static_cast<uint32_t>(255 - d * 4);
        const auto g = static_cast<uint32_t>(80 + x * 2);
        const auto b = static_cast<uint32_t>(60 + y * 3);
        return 0xFF000000u | (r << 16) | (g << 8) | b;
    });
}

// A 48 x 48 frame: gold corners, orange edges, dark-blue middle (16 px grid).
std::shared_ptr<Texture> frameTexture() {
    return picture(48, 48, [](int x, int y) {
        const int col = x / 16;
        const int row = y / 16;
        // A cell is a corner when neither index is 1 and the middle when both are; what remains is
        // an edge. Pixel (20, 5) has column 1 and row 0, so it is orange.
        if (col != 1 && row != 1) return 0xFFFFD040u;
        if (col == 1 && row == 1) return 0xFF203060u;
        return 0xFFE07020u;
    });
}

// Adds the panel to the stage before returning it, so callers only fill it. The background is
// child 0 and the heading child 1; content appended later is drawn over both, and positions inside
// are relative to the panel's corner. Column 1, row 2 puts that corner at (262, 512).
std::shared_ptr<Sprite> panel(Stage& stage, int column, int row, const std::string& title) {
    auto p = Sprite::create();
    p->setPosition(8 + column * (kPanelWidth + 10), 8 + row * (kPanelHeight + 16));
    auto back = Quad::create(kPanelWidth, kPanelHeight, 0x262A33);
    p->addChild(back);
    auto heading = label(title, 18, 0xFFD35A, "Oswald", FontWeight::Bold);
    heading->setPosition(8, 4);
    p->addChild(heading);
    stage.addChild(p);
    return p;
}

// The position is in the panel's own coordinates. The label becomes the panel's newest child, so
// it is drawn over whatever was added before it.
void caption(Sprite& p, const std::string& text, double x, double y) {
    auto l = label(text, 11, 0xAAAAAA);
    l->setPosition(x, y);
    p.addChild(l);
}

}  // namespace

int main(int argc, char** argv) {
    static constexpr const char* kUsage = "usage: pfdemo [--out FILE.png] [--fonts DIR]\n";
    std::string out = "pfdemo.png";
    std::string fontsDir = VELLORAN_FONTS_DIR;
    for (int i = 1; i < argc; ++i) {
        // Help that was asked for goes to stdout with exit code 0. Anything not understood,
        // including an option whose value is missing, prints the same text to stderr and returns
        // 2.
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) {
            out = argv[++i];
        } else if (std::strcmp(argv[i], "--fonts") == 0 && i + 1 < argc) {
            fontsDir = argv[++i];
        } else {
            std::fputs(kUsage, stderr);
            return 2;
        }
    }

    auto context = pf::gfx::GraphicsContext::create({kStageWidth, kStageHeight, "pfdemo", true, false});
    if (!context) {
        std::fprintf(stderr, "pfdemo: %s\n", context.error().c_str());
        return 1;
    }
    auto renderer = std::make_unique<pf::gfx::Renderer>();
    if (auto st = pf::text::FontRegistry::getInstance().registerFontsFrom(fontsDir); !st) {
        std::fprintf(stderr, "pfdemo: %s\n", st.error().c_str());
        return 1;
    }

    auto stage = std::make_shared<Stage>(kStageWidth, kStageHeight, 0x14161B);
    stage->setDrawableSize((*context)->drawableWidth(), (*context)->drawableHeight());
    // 9. Context loss: textures go; the stage announces the new context; the owner makes them again.
    std::shared_ptr<Image> lostImage;
    // Declared outside the panel's block because the listener added further down captures these
    // variables by reference and uses them once the block has ended.
    std::shared_ptr<Image> remadeImage;
    std::shared_ptr<TextField> lossNote;
    {
        auto p = panel(*stage, 0, 2, "CONTEXT LOSS");
        lostImage = Image::create(gem());
        lostImage->setPosition(20, 40);
        p->addChild(lostImage);
        auto outline = Quad::create(64, 64, 0x404858);
        outline->setPosition(20, 40);
        // At this point the children are background, heading and picture. Index 1 puts the outline
        // above the background but below the picture, so it shows only where the picture leaves
        // pixels empty, and fully once the texture is lost.
        p->addChildAt(outline, 1);
        remadeImage = Image::create(gem());
        remadeImage->setPosition(140, 40);
        p->addChild(remadeImage);
        caption(*p, "kept, lost: empty", 18, 110);
        caption(*p, "made again on the event", 120, 110);
        lossNote = label("waiting for the event", 13, 0xFF8080);
        lossNote->setPosition(20, 140);
        p->addChild(lossNote);
    }

    // The debug key's cycle, before the other panels exist: every texture is lost; the owner of the
    // right-hand picture answers the event by making its texture again.
    stage->render(*renderer);
    // The listener has to be in place before recreateContext() is called, or the event would pass
    // unheard. It gives a new texture to the right-hand picture alone; the left one keeps its lost
    // texture on purpose, for comparison.
    stage->addEventListener(events::kContextCreated, [&](pf::core::Event&) {
        remadeImage->setTexture(gem());
        lossNote->setText("\"context created\": right one made again");
    });
    stage->recreateContext(*renderer);

    // Made after the context cycle, as a texture made before it would be lost with the others. The
    // panels below share this one texture.
    auto gemTexture = gem();

    // 1. Transforms and pivots: the same bar turned about its centre, its end, and inside a scaled parent.
    {
        auto p = panel(*stage, 0, 0, "TRANSFORMS & PIVOTS");
        for (int i = 0; i < 6; ++i) {
            // Subtracts 8 from green and from red per step without borrowing between channels: bar
            // 5 gets 0x40A0FF - 0x282800 = 0x1878FF.
            auto bar = Quad::create(80, 10, 0x40A0FF - static_cast<uint32_t>(i) * 0x080800);
            bar->setPivotX(40);
            bar->setPivotY(5);
            bar->setPosition(62, 90);
            // Steps of 30 degrees up to 150. A bar turned about its centre looks the same after
            // 180, so six bars fill the star and a seventh would cover the first.
            bar->setRotation(i * std::numbers::pi / 6);
            p->addChild(bar);
        }
        caption(*p, "pivot at centre", 28, 150);
        for (int i = 0; i < 4; ++i) {
            auto bar = Quad::create(70, 8, 0xFF8040 + static_cast<uint32_t>(i) * 0x002010);
            // The horizontal pivot stays at 0, so the bar turns about the middle of its left edge.
            // The negative angles, down to -67.5 degrees, swing the free end upwards, because y
            // grows downwards.
            bar->setPivotY(4);
            bar->setPosition(150, 90);
            bar->setRotation(-i * std::numbers::pi / 8);
            p->addChild(bar);
        }
        caption(*p, "pivot at the left end", 140, 150);
        // Scales combine through the tree: the 64 px gem is halved to 32 x 32 by its own scale,
        // then the parent's 2 and 0.5 make it 64 wide and 16 high.
        auto nested = Sprite::create();
        nested->setPosition(30, 175);
        nested->setScaleX(2);
        nested->setScaleY(0.5);
        auto small = Image::create(gemTexture);
        small->setScale(0.5);
        nested->addChild(small);
        p->addChild(nested);
        caption(*p, "image in a parent scaled 2 x 0.5", 110, 195);
    }

    // 2. Alpha, multiplied down the tree; alpha 0 still takes touches.
    {
        auto p = panel(*stage, 1, 0, "ALPHA");
        const double alphas[] = {1, 0.75, 0.5, 0.25, 0};
        for (int i = 0; i < 5; ++i) {
            auto q = Quad::create(36, 60, 0xFFFFFF);
            q->setPosition(12 + i * 45, 40);
            q->setAlpha(alphas[i]);
            p->addChild(q);
            // std::to_string gives six decimals, so 0.75 comes out as "0.750000"; the first four
            // characters leave "0.75", and 1 becomes "1.00".
            caption(*p, std::to_string(alphas[i]).substr(0, 4), 16 + i * 45, 104);
        }
        // Repeats the row with the same child alphas, so each column can be compared with the quad
        // above it. The second quad, for example, ends at 0.75 * 0.5 = 0.375.
        auto parent = Sprite::create();
        parent->setAlpha(0.5);
        parent->setPosition(12, 130);
        for (int i = 0; i < 5; ++i) {
            auto q = Quad::create(36, 40, 0x60FF60);
            q->setX(i * 45);
            q->setAlpha(alphas[i]);
            parent->addChild(q);
        }
        p->addChild(parent);
        caption(*p, "the same inside a parent of alpha 0.5", 12, 176);
    }

    // 3. Clip rectangles: one that moves per frame, nested ones intersecting.
    std::shared_ptr<Sprite> movingClip;
    {
        auto p = panel(*stage, 2, 0, "CLIP RECTANGLES");
        auto stripes = Sprite::create();
        for (int i = 0; i < 12; ++i) {
            auto q = Quad::create(20, 200, i % 2 == 0 ? 0xE04060 : 0x4060E0);
            q->setX(i * 20);
            stripes->addChild(q);
        }
        stripes->setPosition(10, 34);
        // The rectangle is in the sprite's own coordinates. With the sprite at (10, 34), it shows
        // panel x from 20 to 110 and y from 44 to 124. The stripes are 240 wide and would pass the
        // panel's right edge without it.
        stripes->setClipRect(Rectangle{10, 10, 90, 80});
        movingClip = stripes;
        p->addChild(stripes);
        caption(*p, "clip 90 x 80", 20, 130);
        auto outer = Sprite::create();
        outer->setPosition(120, 34);
        outer->setClipRect(Rectangle{0, 0, 80, 80});
        auto inner = Sprite::create();
        // The inner sprite has no offset, so both rectangles share one origin. The outer allows 0
        // to 80 and the inner 40 to 120 on each axis, which leaves the bright quad a 40 x 40
        // square from 40 to 80.
        inner->setClipRect(Rectangle{40, 40, 80, 80});
        inner->addChild(Quad::create(200, 200, 0x50D0A0));
        outer->addChild(Quad::create(200, 200, 0x205040));
        outer->addChild(inner);
        p->addChild(outer);
        caption(*p, "nested clips intersect", 126, 130);
        auto rotated = Sprite::create();
        rotated->setPosition(60, 150);
        auto content = Image::create(gemTexture);
        rotated->addChild(content);
        rotated->setClipRect(Rectangle{0, 0, 64, 32});
        p->addChild(rotated);
        caption(*p, "image clipped to its top half", 130, 170);
    }

    // 4. Masks: a filled circle, another display object, a mask in the display list.
    {
        auto p = panel(*stage, 3, 0, "MASKS");
        // Returns a new 100 x 100 sprite on each call, since every example needs its own position
        // and its own mask.
        auto stripes = [] {
            auto s = Sprite::create();
            for (int i = 0; i < 10; ++i) {
                auto q = Quad::create(100, 10, i % 2 == 0 ? 0xFFB000 : 0x8030C0);
                q->setY(i * 10);
                s->addChild(q);
            }
            return s;
        };
        auto circled = stripes();
        circled->setPosition(10, 34);
        circled->setCircleMask(50, 50, 45);
        p->addChild(circled);
        caption(*p, "circle mask", 30, 136);
        auto diamond = stripes();
        diamond->setPosition(128, 34);
        // The pivot is the quad's centre, placed at the centre of the 100 x 100 stripes. Turned by
        // 45 degrees, its corners reach 30 * 1.414, about 42, from there, so the whole diamond
        // stays inside the stripes.
        auto maskShape = Quad::create(60, 60);
        maskShape->setPivotX(30);
        maskShape->setPivotY(30);
        maskShape->setPosition(50, 50);
        maskShape->setRotation(std::numbers::pi / 4);
        diamond->setMask(maskShape);
        p->addChild(diamond);
        caption(*p, "rotated quad as mask", 134, 136);
        auto gemMasked = stripes();
        gemMasked->setPosition(70, 150);
        // Squeezes the stripes to 70 px so that they end at y 220, within the panel's 236.
        gemMasked->setScaleY(0.7);
        auto gemMask = Image::create(gemTexture);
        gemMask->setScale(1.1);
        gemMasked->setMask(gemMask);
        p->addChild(gemMasked);
        caption(*p, "image (its shape) as mask", 60, 215);
    }

    // 5. Colour matrices: brightness and tint, and both concatenated.
    {
        auto p = panel(*stage, 0, 1, "COLOUR MATRIX");
        // An amount of 0 means no tint and a brightness of 0 means no adjustment. A row can use
        // either, both or, for the unchanged picture, neither.
        struct Variant {
            const char* name;
            double brightness;
            uint32_t tint;
            double amount;
        };
        const Variant variants[] = {{"original", 0, 0, 0},
                                    {"bright +0.3", 0.3, 0, 0},
                                    {"bright -0.4", -0.4, 0, 0},
                                    {"tint red", 0, 0xFF2020, 1},
                                    {"tint blue 50%", 0, 0x004DA6, 0.5},
                                    {"tint + bright", 0.3, 0x20FF20, 1}};
        for (int i = 0; i < 6; ++i) {
            auto img = Image::create(gemTexture);
            // % and / bind as tightly as * and run left to right, so this is (i % 3) * 78 and (i /
            // 3) * 96. Picture 4 lands in column 1, row 1, at (90, 130).
            img->setPosition(12 + i % 3 * 78, 34 + i / 3 * 96);
            auto filter = std::make_shared<ColorMatrixFilter>();
            // Tint is applied before brightness, and the last variant, which uses both, depends on
            // that order: the other way round, the tint would work on colours already brightened.
            // The first variant still gets a filter, with neither step applied.
            if (variants[i].amount > 0) filter->tint(variants[i].tint, variants[i].amount);
            if (variants[i].brightness != 0) filter->adjustBrightness(variants[i].brightness);
            img->setFilter(filter);
            p->addChild(img);
            caption(*p, variants[i].name, 12 + i % 3 * 78, 100 + i / 3 * 96);
        }
    }

    // 6. Nine-slice and three-slice stretching, and a tiled image.
    {
        auto p = panel(*stage, 1, 1, "9-SLICE, 3-SLICE, TILED");
        // Marks the middle 16 px cell as the part that stretches both ways. At 140 x 60 the
        // corners keep their 16 px and the middle becomes 108 x 28. With scale 0.5 the corners are
        // 8 px, so 70 x 100 leaves 54 x 84.
        auto frames = std::make_shared<Scale9Textures>(frameTexture(), Rectangle{16, 16, 16, 16});
        auto wide = Scale9Image::create(frames);
        wide->setPosition(10, 34);
        wide->setSize(140, 60);
        p->addChild(wide);
        auto tall = Scale9Image::create(frames, 0.5);
        tall->setPosition(160, 34);
        tall->setSize(70, 100);
        p->addChild(tall);
        caption(*p, "9-slice 140x60 / scale 0.5, 70x100", 10, 136);
        // Takes just the middle row of the frame, from y 16 to 32, so the strip is orange, dark
        // blue, orange in three pieces of 16 px. The middle piece takes up the extra width.
        auto bar = Scale3Image::create(
            std::make_shared<Scale3Textures>(Texture::fromTexture(frameTexture(), {0, 16, 48, 16}), 16, 16));
        bar->setPosition(10, 100);
        bar->setSize(140, 24);
        p->addChild(bar);
        auto tiles = TiledImage::create(picture(
            16, 16, [](int x, int y) { return ((x / 8 + y / 8) % 2 == 0) ? 0xFF3A6EA5u : 0xFFC0D0E0u; }));
        tiles->setPosition(10, 156);
        // Deliberately not a multiple of the 16 px tile: 220 x 56 is 13.75 tiles by 3.5, so the
        // right and bottom edges have to show cut tiles.
        tiles->setSize(220, 56);
        p->addChild(tiles);
        caption(*p, "3-slice 140 wide; tiled 220 x 56", 10, 214);
    }

    // 7. Render textures: a composed sprite drawn once, shown by three images.
    {
        auto p = panel(*stage, 2, 1, "RENDER TEXTURE");
        // Never added to the stage: it exists to be drawn into the texture, and the images need
        // only the result. The bottom quad has the texture's full 80 x 80 size, so no pixel is
        // left unpainted.
        auto composed = Sprite::create();
        composed->addChild(Quad::create(80, 80, 0x303848));
        auto g = Image::create(gemTexture);
        g->setPosition(8, 8);
        composed->addChild(g);
        auto tag = label("RT", 24, 0xFFFFFF, "Bebas Neue", FontWeight::Bold);
        tag->setPosition(50, 46);
        composed->addChild(tag);
        auto texture = RenderTexture::create(80, 80);
        // A failure is reported but doesn't stop the run, so the other panels still reach the PNG.
        if (auto st = texture->draw(*composed); !st) std::fprintf(stderr, "pfdemo: %s\n", st.error().c_str());
        for (int i = 0; i < 3; ++i) {
            auto img = Image::create(texture);
            // The pivot is the centre of the 80 px texture, so turning and scaling leave the
            // centres evenly spaced at x 50, 122 and 194. The scales are 0.7, 0.85 and 1.
            img->setPivotX(40);
            img->setPivotY(40);
            img->setPosition(50 + i * 72, 100);
            img->setRotation((i - 1) * 0.35);
            img->setScale(0.7 + i * 0.15);
            p->addChild(img);
        }
        caption(*p, "one drawing, three images", 60, 200);
    }

    // 8. Text: alignment, wrapping, line breaks, the ten faces.
    {
        auto p = panel(*stage, 3, 1, "TEXT");
        const TextAlign aligns[] = {TextAlign::Left, TextAlign::Center, TextAlign::Right};
        const char* names[] = {"LEFT", "CENTER", "RIGHT"};
        for (int i = 0; i < 3; ++i) {
            auto box = Quad::create(228, 18, 0x343A46);
            box->setPosition(8, 30 + i * 20);
            p->addChild(box);
            auto t = TextField::create(names[i], fmt(14, 0xFFFFFF, "Oswald", FontWeight::Bold), aligns[i]);
            // The field is as wide as the box behind it, so the box edges show whether the text is
            // aligned properly.
            t->setFieldWidth(228);
            t->setPosition(8, 30 + i * 20);
            p->addChild(t);
        }
        auto wrapped =
            TextField::create("Word wrap keeps every line inside the field.\nA line break starts a new one.",
                              fmt(13, 0xC8E0FF), TextAlign::Center);
        wrapped->setWordWrap(true);
        wrapped->setFieldWidth(150);
        wrapped->setPosition(47, 94);
        // The box takes its height from the text, so it can be created only after wrapping and
        // width are set, as both decide the number of lines. It is then added before the text, to
        // lie behind it.
        auto wrapBox = Quad::create(150, wrapped->textHeight(), 0x2E3440);
        wrapBox->setPosition(47, 94);
        p->addChild(wrapBox);
        p->addChild(wrapped);
        struct Face {
            const char* family;
            FontWeight weight;
            const char* sample;
        };
        // These eight family and weight pairs, together with normal and bold Oswald used above,
        // make up the ten faces.
        const Face faces[] = {
            {"Oswald Light", FontWeight::Normal, "Light"}, {"Oswald Medium", FontWeight::Normal, "Medium"},
            {"Oswald Heavy", FontWeight::Normal, "Heavy"}, {"Francois One", FontWeight::Normal, "Alt"},
            {"Bebas Neue", FontWeight::Bold, "BEBAS"},     {"Let's go Digital", FontWeight::Normal, "88:45"},
            {"Roboto Bold", FontWeight::Normal, "Roboto"}, {"Roboto Black", FontWeight::Bold, "Black"}};
        for (int i = 0; i < 8; ++i) {
            auto t = label(faces[i].sample, 16, 0xFFE9A0, faces[i].family, faces[i].weight);
            // Four samples to a row: sample 5 is in column 1 of the second row, at (66, 204).
            t->setPosition(8 + i % 4 * 58, 180 + i / 4 * 24);
            p->addChild(t);
        }
    }

    // 10. Touch: a tap hit-tests through nested objects; an alpha-0 quad on top takes it.
    std::shared_ptr<Quad> tapTarget;
    std::shared_ptr<Quad> hiddenArea;
    std::shared_ptr<TextField> touchLog;
    std::shared_ptr<Sprite> touchPanel;
    {
        auto p = panel(*stage, 1, 2, "TOUCH");
        touchPanel = p;
        auto group = Sprite::create();
        group->setPosition(30, 40);
        // The turn makes the hit test work through a rotated parent instead of comparing plain
        // rectangles.
        group->setRotation(0.2);
        tapTarget = Quad::create(80, 50, 0x606870);
        group->addChild(tapTarget);
        p->addChild(group);
        auto untouchable = Quad::create(60, 50, 0x884444);
        untouchable->setPosition(80, 60);
        untouchable->setAlpha(0.6);
        // This quad lies in front of the grey one's right side. Being untouchable, it must let a
        // tap through to whatever is beneath it.
        untouchable->setTouchable(false);
        p->addChild(untouchable);
        hiddenArea = Quad::create(70, 50, 0x000000);
        hiddenArea->setAlpha(0);
        hiddenArea->setPosition(160, 40);
        p->addChild(hiddenArea);
        // The area itself can't be seen, so this line marks its bottom edge, at 40 + 50 = 90.
        auto hiddenOutline = Quad::create(70, 2, 0x8090A0);
        hiddenOutline->setPosition(160, 90);
        p->addChild(hiddenOutline);
        caption(*p, "grey: hit; red: untouchable; right: alpha-0 area", 8, 112);
        touchLog = label("", 12, 0x90FF90);
        touchLog->setWordWrap(true);
        touchLog->setFieldWidth(228);
        touchLog->setPosition(8, 130);
        p->addChild(touchLog);
        // Converts a stage position to the panel's coordinates, because the dot becomes a child of
        // the panel. The dot must be untouchable: it is added on top at the very spot tapped next
        // and would otherwise take the tap itself.
        auto mark = [p](double x, double y) {
            auto dot = std::make_shared<Canvas>();
            dot->beginFill(0xFFFF00);
            dot->drawCircle(0, 0, 4);
            const Point local = p->globalToLocal({x, y});
            dot->setPosition(local.x, local.y);
            dot->setTouchable(false);
            p->addChild(dot);
        };
        // Appends instead of replacing, so the order of the lines shows the order in which the
        // listeners ran.
        auto logTouch = [](const std::shared_ptr<TextField>& log, const std::string& line) {
            log->setText(log->text() + line + "\n");
        };
        // The listener holds its own target as a raw pointer. A shared_ptr stored in a listener
        // that the target owns would form a cycle and keep the quad alive forever. The Ended test
        // makes one tap write one line, not one per phase.
        tapTarget->addEventListener(
            events::kTouch, [t = tapTarget.get(), log = touchLog, logTouch](pf::core::Event& e) {
                if (static_cast<TouchEvent&>(e).getTouch(t, TouchPhase::Ended) != nullptr) {
                    t->setColor(0x40E070);
                    logTouch(log, "tap hit the rotated grey quad");
                }
            });
        hiddenArea->addEventListener(
            events::kTouch, [a = hiddenArea.get(), log = touchLog, logTouch](pf::core::Event& e) {
                if (static_cast<TouchEvent&>(e).getTouch(a, TouchPhase::Ended) != nullptr) {
                    logTouch(log, "tap taken by the alpha-0 area");
                }
            });
        p->addEventListener(events::kTouch, [p = p.get(), log = touchLog, logTouch](pf::core::Event& e) {
            auto& te = static_cast<TouchEvent&>(e);
            if (te.getTouch(p, TouchPhase::Ended) != nullptr) logTouch(log, "  ...and bubbled to the panel");
        });
        // Positions are chosen in local coordinates and converted, as tap() is given stage
        // coordinates. The first and last points are the centres of their quads, right whatever
        // the parents' transforms; (120, 100) lies on the red quad but clear of the grey one.
        const Point onGrey = tapTarget->localToGlobal({40, 25});
        const Point onRedOnly = p->localToGlobal({120, 100});
        const Point onHidden = hiddenArea->localToGlobal({35, 25});
        for (Point at : {onGrey, onRedOnly, onHidden}) {
            mark(at.x, at.y);
            stage->tap(at.x, at.y);
        }
    }

    // 11. Batching: 400 images from one atlas and text in one or two draw calls.
    std::shared_ptr<TextField> stats;
    {
        auto p = panel(*stage, 2, 2, "BATCHING & STATS");
        auto atlas = picture(32, 32, [](int x, int y) {
            const uint32_t colours[] = {0xFFE04050u, 0xFF40E050u, 0xFF4070E0u, 0xFFE0D040u};
            // Numbers the four 16 px quadrants row by row: pixel (20, 5) gives 1 + 0 * 2 = 1, the
            // green one.
            return colours[(x / 16) + (y / 16) * 2];
        });
        // Each entry is a region of the same atlas, in the same order as the colours: entry 3
        // starts at (16, 16). Since they all share one texture, switching between them need not
        // break a batch.
        std::vector<std::shared_ptr<Texture>> frames;
        for (int i = 0; i < 4; ++i)
            frames.push_back(Texture::fromTexture(atlas, {double(i % 2 * 16), double(i / 2 * 16), 16, 16}));
        auto field = Sprite::create();
        field->setPosition(10, 34);
        for (int i = 0; i < 400; ++i) {
            auto img = Image::create(frames[static_cast<std::size_t>(i % 4)]);
            img->setScale(0.5);
            // 28 images to a row, 8 px apart. The last, number 399, is in row 14, so the block is
            // 224 x 120 and ends at y 154, just above the statistics at 160.
            img->setPosition(i % 28 * 8, i / 28 * 8);
            img->setRotation(i * 0.3);
            field->addChild(img);
        }
        p->addChild(field);
        stats = label("", 14, 0xFFFFFF);
        stats->setPosition(10, 160);
        p->addChild(stats);
    }

    // 12. Properties set by name, as tweens set them.
    {
        auto p = panel(*stage, 3, 2, "PROPERTIES BY NAME");
        auto q = Quad::create(40, 40, 0x2040FF);
        q->setPosition(20, 50);
        // Each name stands for a property that has a setter of its own. Setting red to 255 changes
        // 0x2040FF to 0xFF40FF and leaves green and blue as they were.
        q->setProperty("red", 255);
        q->setProperty("rotation", 0.3);
        q->setProperty("alpha", 0.8);
        q->setProperty("width", 120);
        p->addChild(q);
        caption(*p, "red=255 rotation=0.3 alpha=0.8 width=120", 8, 130);
    }

    stage->advanceTime(1.0 / 60);
    stage->render(*renderer);
    movingClip->setClipRect(Rectangle{20, 20, 90, 80});  // clips may change between frames
    stage->render(*renderer);
    // A reference to the renderer's own record, not a copy, so the numbers are turned into text
    // before the next render. They describe the second frame.
    const auto& s = renderer->lastFrameStats();
    stats->setText("last frame: " + std::to_string(s.drawCalls) + " draw calls\n" +
                   std::to_string(s.triangles) + " triangles, " + std::to_string(s.cpuMs).substr(0, 5) +
                   " ms CPU");
    // A third render is needed to get the new text into the picture. The panel therefore shows the
    // second frame's figures, while the line printed at the end gives the third frame's draw
    // calls.
    stage->render(*renderer);

    const auto pixels = (*context)->readPixels();
    pf::gfx::Bitmap shot{(*context)->drawableWidth(), (*context)->drawableHeight(), pixels};
    // Sets the alpha byte of each pixel to opaque, so that blending in the frame leaves no
    // see-through spots in the PNG.
    for (std::size_t i = 3; i < shot.rgba.size(); i += 4) shot.rgba[i] = 255;
    if (auto st = shot.savePng(out); !st) {
        std::fprintf(stderr, "pfdemo: %s\n", st.error().c_str());
        return 1;
    }
    std::printf("pfdemo: wrote %s (%d draw calls in the last frame)\n", out.c_str(),
                renderer->lastFrameStats().drawCalls);
    // The stage is disposed of before the renderer, and both before the context, which was
    // declared first and so is destroyed last.
    stage->dispose();
    renderer.reset();
    return 0;
}
