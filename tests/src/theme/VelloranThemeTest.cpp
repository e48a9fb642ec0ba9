/*
 * Checks the theme object itself: its single instance, rounded dimensions, registered slicing and
 * text styles, its answer to lost textures, and styling put off while the app is inactive. A test
 * calls initTheme to load the bundle and run the set-up, then reads the theme or initializes a
 * control to see what it receives. The theme and several signals are shared by the whole process,
 * so a test that needs more than one scale calls resetForTests before each new start. The long
 * table kTextStyles is the expected result for the text styles, and familyOf and alignOf turn its
 * words into the kit's values.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "common/DebugConsole.h"
#include "common/SlotSignals.h"
#include "common/UpstartSignal.h"
#include "common/Util.h"
#include "platform/ui/Callout.h"
#include "platform/ui/Label.h"
#include "platform/ui/ToggleButton.h"
#include "tests/src/theme/ThemeTestSupport.h"
#include "theme/FontStyles.h"
#include "theme/Fonts.h"

namespace velloran::test {
namespace {

using pf::text::FontWeight;
using pf::text::TextAlign;

// The refusal comes from the constructor, so it covers direct construction too, not just
// getInstance.
TEST_F(ThemeTest, ASecondInstanceThrowsTheSingletonMessage) {
    // The first instance has to exist before the try block, as it is what makes the second
    // construction throw.
    VelloranTheme& first = VelloranTheme::getInstance();
    EXPECT_EQ(&first, &VelloranTheme::getInstance());
    try {
        VelloranTheme second;
        // Reached when the constructor returns normally; without it a missing exception would let
        // the test pass.
        FAIL() << "a second theme was made";
    } catch (const std::logic_error& error) {
        // Compares the characters of the message, not the pointers.
        EXPECT_STREQ(error.what(),
                     "Singleton can only be accessed through VelloranMobileTheme.getInstance()");
    }
}

// Asking for the instance does not start it. Until init runs, a size comes back unchanged, here 24
// for 24, and a lookup of an unregistered style gives an empty result and does not throw.
TEST_F(ThemeTest, BeforeInitTheScaleIsOneAndNothingIsRegistered) {
    VelloranTheme& fresh = theme();
    EXPECT_EQ(fresh.getScaledFontSize(24), 24);
    EXPECT_FALSE(fresh.hasTextFormat("BOLD_24_DARK"));
    EXPECT_FALSE(fresh.getElementFormat("BOLD_24_DARK"));
    EXPECT_EQ(fresh.numTextFormats(), 0u);
}

// Expected sizes at one UI scale. The row for scale 2 is twice the unscaled size, which makes the
// others easy to check: control is 116 / 2 = 58, so 1.25 gives 72.5, expected as 73, and 640/768
// gives 48.33, expected as 48.
struct DimensionCase {
    double scale;
    int grid, gutter, smallGutter, extraSmallGutter, control, popUpFill, buttonMinWidth;
};

// The minimum button width is the odd one out. 200 * 640 / 768 = 166.67 has to give 166, while the
// extra small gutter at the same scale, 2 * 640 / 768 = 1.67, has to give 2. Using one rounding
// rule for both would break one of the two.
TEST_F(ThemeTest, DimensionsRoundHalfUpExceptTheMinimumButtonWidthWhichIsCut) {
    const DimensionCase cases[] = {
        {1.25, 110, 28, 14, 3, 73, 690, 250},       // short side 960: 27.5 and 2.5 round up
        {640.0 / 768, 73, 18, 9, 2, 48, 460, 166},  // 166.67 is cut, not rounded
        {2, 176, 44, 22, 4, 116, 1104, 400},        // short side 1536 or more
    };
    for (const DimensionCase& c : cases) {
        // Drops the theme left by the pass before, so that init runs afresh at the new scale.
        VelloranTheme::resetForTests();
        VelloranTheme& t = initTheme(c.scale);
        // Adds the scale to each failure message below it in the loop.
        SCOPED_TRACE(c.scale);
        EXPECT_EQ(t.scale(), c.scale);
        EXPECT_EQ(t.gridSize(), c.grid);
        EXPECT_EQ(t.gutterSize(), c.gutter);
        EXPECT_EQ(t.smallGutterSize(), c.smallGutter);
        EXPECT_EQ(t.extraSmallGutterSize(), c.extraSmallGutter);
        EXPECT_EQ(t.controlSize(), c.control);
        EXPECT_EQ(t.popUpFillSize(), c.popUpFill);
        EXPECT_EQ(t.buttonMinWidth(), c.buttonMinWidth);
        // Grids are multiplied, not rounded, and registered as the theme's slicing.
        EXPECT_DOUBLE_EQ(VelloranTheme::COLORED_BUTTON_GRID.width, 57 * c.scale);
        // At 1.25 this is 15 * 1.25 = 18.75. Rounding it, as the dimensions are rounded, would
        // fail here.
        EXPECT_DOUBLE_EQ(t.textureCreator()->scale9Data(ThemeAssets::SPIN_BUTTON_UP)->grid.x, 15 * c.scale);
        EXPECT_DOUBLE_EQ(t.textureCreator()->scale9Data(ThemeAssets::DIALOG_BASE)->grid.width, 128 * c.scale);
        // This padding is a static of the callout class, not of a theme, so each new set-up has to
        // write it again.
        EXPECT_DOUBLE_EQ(pf::ui::Callout::stagePadding, c.smallGutter);
    }
}

// The order matters to whoever listens to themeLoaded: by the time it is sent, the text styles
// must be there to use.
TEST_F(ThemeTest, TheSetUpRegistersTheSlicingAndEndsWithThemeLoaded) {
    bool loaded = false;
    // Added before initTheme, so it runs while the set-up is still under way. It stores what
    // hasTextFormat says at that moment, which catches a signal sent too early; a check after
    // initTheme could not tell.
    UpstartSignals::themeLoaded.add([&] { loaded = theme().hasTextFormat("DIGITAL_32_RED"); });
    VelloranTheme& t = initTheme(1);
    EXPECT_TRUE(loaded);
    EXPECT_TRUE(UpstartSignals::themeLoaded.isDispatched());
    // The set-up makes the theme the current one of the kit.
    EXPECT_EQ(pf::ui::StyleNameTheme::current(), &t);
    EXPECT_EQ(stage->color(), 0x000000u);
    const TextureCreator& creator = *t.textureCreator();
    // Counting both kinds over one list shows that each picture is sliced the intended way in
    // total. A picture moved from nine pieces to three would change both sums.
    int nines = 0;
    int threes = 0;
    for (const std::string& name : std::vector<std::string>{ThemeAssets::DEFAULT_BUTTON,
                                                            ThemeAssets::DEFAULT_BUTTON_DOWN,
                                                            ThemeAssets::DEFAULT_BUTTON_DISABLED,
                                                            ThemeAssets::SPIN_BUTTON_UP,
                                                            ThemeAssets::SPIN_BUTTON_DOWN,
                                                            ThemeAssets::SPIN_BUTTON_SELECTED,
                                                            ThemeAssets::OFFER_BUTTON,
                                                            ThemeAssets::OFFER_BUTTON_DOWN,
                                                            ThemeAssets::WHITE_BUTTON,
                                                            ThemeAssets::WHITE_BUTTON_DOWN,
                                                            ThemeAssets::GOLD_BUTTON,
                                                            ThemeAssets::GOLD_BUTTON_DOWN,
                                                            ThemeAssets::INVISIBLE_BUTTON,
                                                            ThemeAssets::SMALL_BUTTON,
                                                            ThemeAssets::PICKER_ITEM,
                                                            ThemeAssets::TAB_INACTIVE,
                                                            ThemeAssets::TAB_BLUE,
                                                            ThemeAssets::TAB_DIALOG_BASE,
                                                            ThemeAssets::TAB_DIALOG_INNER,
                                                            ThemeAssets::DIALOG_BASE,
                                                            ThemeAssets::ALERT,
                                                            ThemeAssets::GREEN_ROUND_BUTTON,
                                                            ThemeAssets::GREEN_ROUND_BUTTON_DOWN,
                                                            ThemeAssets::BLUE_ROUND_BUTTON,
                                                            ThemeAssets::BLUE_ROUND_BUTTON_DOWN,
                                                            ThemeAssets::FB_CONNECT_BUTTON,
                                                            ThemeAssets::FB_CONNECT_BUTTON_DOWN,
                                                            ThemeAssets::FB_CONNECT_BUTTON_MAIN,
                                                            ThemeAssets::CLOSE_BUTTON}) {
        // Asks just whether slicing data is registered under the name; no texture is fetched.
        nines += creator.hasScale9Data(name) ? 1 : 0;
        threes += creator.hasScale3Data(name) ? 1 : 0;
    }
    // 29 names are listed, and 21 + 7 = 28. The difference leaves room for a picture without
    // slicing data.
    EXPECT_EQ(nines, 21);
    EXPECT_EQ(threes, 7);
    EXPECT_EQ(creator.scale3Data(ThemeAssets::FB_CONNECT_BUTTON_DOWN)->region1, 168);
    EXPECT_EQ(creator.scale3Data(ThemeAssets::FB_CONNECT_BUTTON_DOWN)->region2, 2);
}

// Every text style the set-up registers: kind, size at scale 1 and 1.25, colour, alignment.
struct TextStyleCase {
    const char* name;
    // One of the words in Fonts, which familyOf turns into a font.
    const char* kind;
    // Written out and not computed from the name or from the other size, so that the theme's
    // rounding is tested against plain numbers.
    int size1;
    // The size at scale 1 times 1.25, rounded to the nearest whole number with halves going up: 22
    // gives 27.5 and so 28, while 25 gives 31.25 and so 31.
    int size125;
    uint32_t colour;
    // One of left, right and center, as alignOf reads them.
    const char* align;
};
// The columns hold what the theme registers, which the name does not always tell. DIGITAL_32_RED
// is of kind BOLD, ALT_REGULAR_38_FIXED_WHITE_LEFT is centred, and DIGITAL_38_FIXED_0x39010_LEFT
// has the colour 0x390101. Labels ask for styles by these exact strings, so a name cannot be
// tidied up here alone.
const TextStyleCase kTextStyles[] = {
    {"LIGHT_20_FIXED_BLACK_LEFT", "LIGHT", 20, 25, 0x000000, "left"},
    {"LIGHT_22_FIXED_WHITE_CENTER", "LIGHT", 22, 28, 0xFFFFFF, "center"},
    {"LIGHT_23_FIXED_WHITE_LEFT", "LIGHT", 23, 29, 0xFFFFFF, "left"},
    {"LIGHT_25_FIXED_WHITE_LEFT", "LIGHT", 25, 31, 0xFFFFFF, "left"},
    {"LIGHT_26_FIXED_WHITE_LEFT", "LIGHT", 26, 33, 0xFFFFFF, "left"},
    {"LIGHT_26_FIXED_WHITE_RIGHT", "LIGHT", 26, 33, 0xFFFFFF, "right"},
    {"REGULAR_18_FIXED_LIGHT_LEFT", "REGULAR", 18, 23, 0xE5E5E5, "left"},
    {"REGULAR_18_FIXED_DISABLED_LEFT", "REGULAR", 18, 23, 0x8A8A8A, "left"},
    {"REGULAR_24_FIXED_WHITE_LEFT", "REGULAR", 24, 30, 0xFFFFFF, "left"},
    {"REGULAR_24_FIXED_LIGHT_LEFT", "REGULAR", 24, 30, 0xE5E5E5, "left"},
    {"REGULAR_24_FIXED_DARK_LEFT", "REGULAR", 24, 30, 0x1A1816, "left"},
    {"REGULAR_24_FIXED_DISABLED_LEFT", "REGULAR", 24, 30, 0x8A8A8A, "left"},
    {"REGULAR_28_FIXED_DARK_LEFT", "REGULAR", 28, 35, 0x1A1816, "left"},
    {"REGULAR_28_FIXED_LIGHT_LEFT", "REGULAR", 28, 35, 0xE5E5E5, "left"},
    {"REGULAR_28_FIXED_DISABLED_LEFT", "REGULAR", 28, 35, 0x8A8A8A, "left"},
    {"REGULAR_38_FIXED_WHITE_CENTER", "REGULAR", 38, 48, 0xFFFFFF, "center"},
    {"REGULAR_60_FIXED_WHITE_LEFT", "REGULAR", 60, 75, 0xFFFFFF, "left"},
    {"REGULAR_60_FIXED_WHITE_CENTER", "REGULAR", 60, 75, 0xFFFFFF, "center"},
    {"BOLD_13_FIXED_0xCCCCCC_CENTER", "BOLD", 13, 16, 0xCCCCCC, "center"},
    {"BOLD_14_FIXED_WHITE_LEFT", "BOLD", 14, 18, 0xFFFFFF, "left"},
    {"BOLD_14_FIXED_WHITE_CENTER", "BOLD", 14, 18, 0xFFFFFF, "center"},
    {"BOLD_16_FIXED_WHITE_LEFT", "BOLD", 16, 20, 0xFFFFFF, "left"},
    {"BOLD_16_FIXED_GREY_2_RIGHT", "BOLD", 16, 20, 0x999999, "right"},
    {"BOLD_17_FIXED_0xCCCCCC_CENTER", "BOLD", 17, 21, 0xCCCCCC, "center"},
    {"BOLD_18_FIXED_WHITE_LEFT", "BOLD", 18, 23, 0xFFFFFF, "left"},
    {"BOLD_18_FIXED_WHITE_CENTER", "BOLD", 18, 23, 0xFFFFFF, "center"},
    {"BOLD_18_FIXED_GREY_2_LEFT", "BOLD", 18, 23, 0x999999, "left"},
    {"BOLD_18_FIXED_DARK_YELLOW_LEFT", "BOLD", 18, 23, 0xE4AC21, "left"},
    {"BOLD_20_FIXED_WHITE_LEFT", "BOLD", 20, 25, 0xFFFFFF, "left"},
    {"BOLD_20_FIXED_BLACK_LEFT", "BOLD", 20, 25, 0x000000, "left"},
    {"BOLD_24_FIXED_WHITE_CENTER", "BOLD", 24, 30, 0xFFFFFF, "center"},
    {"BOLD_24_FIXED_LIGHT_LEFT", "BOLD", 24, 30, 0xE5E5E5, "left"},
    {"BOLD_24_FIXED_LIGHT_CENTER", "BOLD", 24, 30, 0xE5E5E5, "center"},
    {"BOLD_24_FIXED_DISABLED_LEFT", "BOLD", 24, 30, 0x8A8A8A, "left"},
    {"BOLD_24_FIXED_RED_LEFT", "BOLD", 24, 30, 0xF80212, "left"},
    {"BOLD_28_FIXED_DARK_LEFT", "BOLD", 28, 35, 0x1A1816, "left"},
    {"BOLD_28_FIXED_DARK_DISABLED_LEFT", "BOLD", 28, 35, 0x383430, "left"},
    {"BOLD_30_FIXED_DISABLED_LEFT", "BOLD", 30, 38, 0x8A8A8A, "left"},
    {"BOLD_32_FIXED_WHITE_LEFT", "BOLD", 32, 40, 0xFFFFFF, "left"},
    {"BOLD_32_FIXED_YELLOW_LEFT", "BOLD", 32, 40, 0xFEC62E, "left"},
    {"BOLD_32_FIXED_DARK_YELLOW_LEFT", "BOLD", 32, 40, 0xE4AC21, "left"},
    {"BOLD_32_FIXED_0xD9FF8C_CENTER", "BOLD", 32, 40, 0xD9FF8C, "center"},
    {"BOLD_32_FIXED_0xFFF2C2_CENTER", "BOLD", 32, 40, 0xFFF2C2, "center"},
    {"BOLD_36_FIXED_LIGHT_LEFT", "BOLD", 36, 45, 0xE5E5E5, "left"},
    {"BOLD_42_FIXED_DARK_GREY_LEFT", "BOLD", 42, 53, 0x333333, "left"},
    {"BOLD_42_FIXED_0x9966FF_LEFT", "BOLD", 42, 53, 0x9966FF, "left"},
    {"BOLD_45_FIXED_WHITE_LEFT", "BOLD", 45, 56, 0xFFFFFF, "left"},
    {"BOLD_45_FIXED_YELLOW_CENTER", "BOLD", 45, 56, 0xFEC62E, "center"},
    {"BOLD_48_FIXED_WHITE_LEFT", "BOLD", 48, 60, 0xFFFFFF, "left"},
    {"BOLD_60_FIXED_YELLOW_LEFT", "BOLD", 60, 75, 0xFEC62E, "left"},
    {"BOLD_112_FIXED_WHITE_LEFT", "BOLD", 112, 140, 0xFFFFFF, "left"},
    {"ALT_REGULAR_30_FIXED_BLACK_LEFT", "ALT_REGULAR", 30, 38, 0x000000, "left"},
    {"ALT_REGULAR_32_FIXED_YELLOW_LEFT", "ALT_REGULAR", 32, 40, 0xFEC62E, "left"},
    {"ALT_REGULAR_38_FIXED_DISABLED_LEFT", "ALT_REGULAR", 38, 48, 0x8A8A8A, "left"},
    {"HEAVY_16_FIXED_0xE9F3C6_CENTER", "HEAVY", 16, 20, 0xE9F3C6, "center"},
    {"HEAVY_20_FIXED_ALMOST_BLACK_CENTER", "HEAVY", 20, 25, 0x262626, "center"},
    {"HEAVY_20_FIXED_WHITE_CENTER", "HEAVY", 20, 25, 0xFFFFFF, "center"},
    {"HEAVY_24_FIXED_WHITE_LEFT", "HEAVY", 24, 30, 0xFFFFFF, "left"},
    {"HEAVY_27_FIXED_BLACK_LEFT", "HEAVY", 27, 34, 0x000000, "left"},
    {"HEAVY_27_FIXED_WHITE_CENTER", "HEAVY", 27, 34, 0xFFFFFF, "center"},
    {"HEAVY_36_FIXED_0x373737_LEFT", "HEAVY", 36, 45, 0x373737, "left"},
    {"HEAVY_48_FIXED_WHITE_CENTER", "HEAVY", 48, 60, 0xFFFFFF, "center"},
    {"DIGITAL_20_FIXED_RED_LEFT", "DIGITAL", 20, 25, 0xF80212, "left"},
    {"DIGITAL_20_FIXED_0x390101_LEFT", "DIGITAL", 20, 25, 0x390101, "left"},
    {"DIGITAL_32_FIXED_RED_LEFT", "DIGITAL", 32, 40, 0xF80212, "left"},
    {"DIGITAL_32_FIXED_0x390101_LEFT", "DIGITAL", 32, 40, 0x390101, "left"},
    {"DIGITAL_38_FIXED_RED_LEFT", "DIGITAL", 38, 48, 0xF80212, "left"},
    {"MEDIUM_18_WHITE", "MEDIUM", 18, 23, 0xFFFFFF, "center"},
    {"MEDIUM_18_GREY", "MEDIUM", 18, 23, 0xCCCCCC, "center"},
    {"MEDIUM_18_DARK_GREY", "MEDIUM", 18, 23, 0x333333, "center"},
    {"MEDIUM_24_WHITE", "MEDIUM", 24, 30, 0xFFFFFF, "center"},
    {"MEDIUM_26_WHITE", "MEDIUM", 26, 33, 0xFFFFFF, "center"},
    {"MEDIUM_32_WHITE", "MEDIUM", 32, 40, 0xFFFFFF, "center"},
    {"MEDIUM_32_BLACK", "MEDIUM", 32, 40, 0x000000, "center"},
    {"MEDIUM_32_DARK_GREY", "MEDIUM", 32, 40, 0x333333, "center"},
    {"MEDIUM_48_BLACK", "MEDIUM", 48, 60, 0x000000, "center"},
    {"BOLD_24_DARK", "BOLD", 24, 30, 0x1A1816, "left"},
    {"BOLD_24_DARK_DISABLED", "BOLD", 24, 30, 0x383430, "left"},
    {"BOLD_30_WHITE", "BOLD", 30, 38, 0xFFFFFF, "left"},
    {"BOLD_30_0xB3C4CC", "BOLD", 30, 38, 0xB3C4CC, "left"},
    {"BOLD_32_0xE0F6FF", "BOLD", 32, 40, 0xE0F6FF, "center"},
    {"BOLD_42_DARK_GREY", "BOLD", 42, 53, 0x333333, "right"},
    {"ALT_REGULAR_38_FIXED_WHITE_LEFT", "ALT_REGULAR", 38, 48, 0xFFFFFF, "center"},
    {"HEAVY_42_WHITE", "HEAVY", 42, 53, 0xFFFFFF, "center"},
    {"HEAVY_48_0xFFAE04", "HEAVY", 48, 60, 0xFFAE04, "center"},
    {"DIGITAL_38_FIXED_0x39010_LEFT", "DIGITAL", 38, 48, 0x390101, "left"},
    {"DIGITAL_48_RED", "DIGITAL", 48, 60, 0xF80212, "left"},
    {"DIGITAL_48_DARK_RED", "DIGITAL", 48, 60, 0x250602, "left"},
    {"ALT_BOLD_24_F7EEF1", "ALT_BOLD", 24, 30, 0xF7EEF1, "center"},
    {"BOLD_24_444444", "BOLD", 24, 30, 0x444444, "left"},
    {"BOLD_16_WHITE", "BOLD", 16, 20, 0xFFFFFF, "center"},
    {"BOLD_32_GREY", "BOLD", 32, 40, 0x999999, "right"},
    {"BOLD_32_WHITE", "BOLD", 32, 40, 0xFFFFFF, "right"},
    {"BOLD_62_BLACK", "BOLD", 62, 78, 0x000000, "right"},
    {"LIGHT_24_0x8BEA00", "LIGHT", 24, 30, 0x8BEA00, "center"},
    {"HEAVY_14_WHITE", "HEAVY", 14, 18, 0xFFFFFF, "center"},
    {"HEAVY_32_WHITE", "HEAVY", 32, 40, 0xFFFFFF, "center"},
    {"DIGITAL_32_RED", "BOLD", 32, 40, 0xFF2C32, "center"},
};

// Gives the font description expected for a kind. Normal and bold Oswald share a family and differ
// in weight, whereas medium, heavy and light are families of their own with normal weight, so both
// fields have to match.
pf::text::FontDescription familyOf(const std::string& kind) {
    const struct {
        const char* kind;
        pf::text::FontDescription font;
    } fonts[] = {
        {Fonts::REGULAR, {"Oswald", FontWeight::Normal}},
        {Fonts::MEDIUM, {"Oswald Medium", FontWeight::Normal}},
        {Fonts::BOLD, {"Oswald", FontWeight::Bold}},
        {Fonts::HEAVY, {"Oswald Heavy", FontWeight::Normal}},
        {Fonts::LIGHT, {"Oswald Light", FontWeight::Normal}},
        {Fonts::ALT_REGULAR, {"Francois One", FontWeight::Normal}},
        {Fonts::ALT_BOLD, {"Bebas Neue", FontWeight::Bold}},
        {Fonts::DIGITAL, {"Let's go Digital", FontWeight::Normal}},
        {Fonts::ROBOTO_BOLD, {"Roboto Bold", FontWeight::Normal}},
        {Fonts::ROBOTO_BLACK, {"Roboto Black", FontWeight::Bold}},
    };
    for (const auto& f : fonts) {
        // A string compared with a character pointer compares the text, so it does not matter
        // where the two words are stored.
        if (kind == f.kind) return f.font;
    }
    // Marks the test as failed but goes on, because the fatal form cannot be used in a function
    // that returns a value. The empty description returned next will then fail the caller's
    // comparison as well.
    ADD_FAILURE() << "no kind " << kind;
    return {};
}

// Whatever is neither left nor right counts as centred, so a misspelt word in the table would show
// up as a wrong alignment and not as an error.
TextAlign alignOf(const std::string& align) {
    return align == "left" ? TextAlign::Left : align == "right" ? TextAlign::Right : TextAlign::Center;
}

// Each style is checked twice: as a registered format, and through a label that carries its name.
// The second way is needed for the alignment, which is read from the label's text renderer and not
// from the format.
TEST_F(ThemeTest, TheNinetyEightTextStylesAtTwoScales) {
    // The table and the theme must both count 98. Since each table name is then looked up, a style
    // added to the theme and not to the table makes the count below fail.
    ASSERT_EQ(std::size(kTextStyles), 98u);
    for (double scale : {1.0, 1.25}) {
        VelloranTheme::resetForTests();
        VelloranTheme& t = initTheme(scale);
        EXPECT_EQ(t.numTextFormats(), 98u);
        for (const TextStyleCase& c : kTextStyles) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(scale));
            const auto format = t.getElementFormat(c.name);
            // Fatal, because the format is dereferenced in the lines after it.
            ASSERT_TRUE(format);
            EXPECT_EQ(format->fontDescription, familyOf(c.kind));
            // The exact comparison is fine here, as the scale comes straight from the literals of
            // the loop.
            EXPECT_EQ(format->fontSize, scale == 1.0 ? c.size1 : c.size125);
            EXPECT_EQ(format->color, c.colour);
            EXPECT_EQ(format->alpha, 1.0);
            // A label carrying the name takes the style, alignment included, at once.
            auto label = pf::ui::Label::create();
            label->setStyleName(c.name);
            // Initializing is enough for the style to be applied; the label needs no stage and no
            // frame.
            label->initializeNow();
            EXPECT_EQ(label->textRenderer().elementFormat(), format);
            EXPECT_EQ(label->textRenderer().textAlign(), alignOf(c.align));
        }
    }
}

// At 1.40625 a size of 24 comes to 33.75, which has to round up to 34. The other checks cover
// names whose style differs from what they say, and a name without a style.
TEST_F(ThemeTest, TheIrregularStylesKeepTheirTabledValues) {
    VelloranTheme& t = initTheme(1.40625);                        // short side 1080
    EXPECT_EQ(t.getElementFormat("BOLD_24_DARK")->fontSize, 34);  // 33.75
    // A second registration wins, also for the alignment.
    auto label = pf::ui::Label::create();
    label->setStyleName(FontStyles::BOLD_42_DARK_GREY);
    label->initializeNow();
    EXPECT_EQ(label->textRenderer().textAlign(), TextAlign::Right);
    // This name gets the bold font and a red of its own, 0xFF2C32, not the 0xF80212 that the other
    // red digital styles use.
    EXPECT_EQ(t.getElementFormat("DIGITAL_32_RED")->fontDescription, familyOf(Fonts::BOLD));
    EXPECT_EQ(t.getElementFormat("DIGITAL_32_RED")->color, 0xFF2C32u);
    // A name of the vocabulary with no style behind it gets the label's default style.
    auto plain = pf::ui::Label::create();
    plain->setStyleName("BOLD_18_BROWN");
    plain->initializeNow();
    // An unknown name does not leave the label bare: it falls back to the same format as a label
    // without a name.
    EXPECT_EQ(plain->textRenderer().elementFormat(), t.getElementFormat("REGULAR_24_FIXED_LIGHT_LEFT"));
}

// getFontStyle builds a name from kind, size, colour, alignment and scale, registers a format
// under it when there is none yet, and returns the name. The colour appears in decimal: 0xDDCED3
// is 14536403. The scale is part of the name, so the same font at scale 1 and at 1.25 makes two
// separate entries.
TEST_F(ThemeTest, OnDemandNamesJoinTheirPartsAndRegisterOnceUnrounded) {
    VelloranTheme& t = initTheme(1.25);
    const struct {
        double size;
        // Minus one asks for the dialog scale, which initTheme sets to the same 1.25. The name
        // then carries 1.25 and not -1.
        double scale;
        const char* name;
        // Size times scale, kept as a fraction: 13 * 1.25 = 16.25, where the styles of the set-up
        // would have been rounded to 16.
        double registered;
    } cases[] = {
        {32, 1, "ALT_BOLD_32_14536403_center_1", 32},
        {32, 1.25, "ALT_BOLD_32_14536403_center_1.25", 40},
        {13, -1, "ALT_BOLD_13_14536403_center_1.25", 16.25},  // the dialog scale, not rounded
    };
    for (const auto& c : cases) {
        // Counted afresh in each pass, because the entries of earlier rows stay registered.
        const std::size_t before = t.numTextFormats();
        EXPECT_EQ(Util::getFontStyle(t, Fonts::ALT_BOLD, c.size, 0xDDCED3, "center", c.scale), c.name);
        EXPECT_EQ(t.numTextFormats(), before + 1);
        // The same request again has to return the same name and leave the count alone, so
        // repeated use does not fill the theme with duplicates.
        EXPECT_EQ(Util::getFontStyle(t, Fonts::ALT_BOLD, c.size, 0xDDCED3, "center", c.scale), c.name);
        EXPECT_EQ(t.numTextFormats(), before + 1);
        EXPECT_DOUBLE_EQ(t.getElementFormat(c.name)->fontSize, c.registered);
        EXPECT_EQ(t.getElementFormat(c.name)->fontDescription, familyOf(Fonts::ALT_BOLD));
    }
    // A kind with no font gives a format without a font description.
    t.createFontStyle("ODD", "NO_SUCH_KIND", 10, 0x123456, "left");
    // The format itself exists, so a caller gets no empty result for an unknown kind; just its
    // font description is the default one.
    EXPECT_EQ(t.getElementFormat("ODD")->fontDescription, pf::text::FontDescription{});
    EXPECT_FALSE(t.getElementFormat("NEVER_REGISTERED"));
}

// The order protects listeners. The cache has to be empty before anyone is told to fetch pictures
// again, or they would pick up textures that belonged to the lost context.
TEST_F(ThemeTest, AContextLossCleansTheCreatorThenTheThemeAnnouncesItsTextures) {
    VelloranTheme& t = initTheme(1);
    // Each listener adds its name, and two of them also the number of cached textures at that
    // moment, so one comparison checks both the order and the state of the cache.
    std::vector<std::string> order;
    // Declared after the vector, so it is destroyed before the vector that the listeners write to.
    pf::core::ConnectionSet listeners;
    listeners += t.textureCreator()->recreateTexture.add([&] {
        order.push_back("recreateTexture cached=" + std::to_string(t.textureCreator()->cachedTextures()));
    });
    listeners +=
        SlotSignals::uiFactoryRecreatedTextures.add([&] { order.push_back("uiFactoryRecreatedTextures"); });
    listeners += SlotSignals::themeRecreatedTextures.add([&] {
        order.push_back("themeRecreatedTextures cached=" +
                        std::to_string(t.textureCreator()->cachedTextures()));
    });
    t.textureCreator()->getTexture(ThemeAssets::CLOSE_BUTTON);
    // The cache has to hold something first, or the zeros recorded later would prove nothing.
    ASSERT_EQ(t.textureCreator()->cachedTextures(), 1u);

    stage->recreateContext(gl->renderer());
    // The creator's signal comes twice, once before the UI factory's signal and once before the
    // theme's. The cache is empty each time, and themeRecreatedTextures is the last to be sent, so
    // a listener to it can fetch new textures.
    EXPECT_EQ(order,
              (std::vector<std::string>{"recreateTexture cached=0", "uiFactoryRecreatedTextures",
                                        "recreateTexture cached=0", "themeRecreatedTextures cached=0"}));
    EXPECT_NE(log->all().find("Recreating textures"), std::string::npos) << log->all();

    // A promotion override (or its removal) renders the skins anew the same way, without the UI signal.
    order.clear();
    // The context loss emptied the cache, so one texture is fetched again to give the override
    // something to clear.
    t.textureCreator()->getTexture(ThemeAssets::CLOSE_BUTTON);
    SlotSignals::themeAssetsOverride.dispatch();
    // One cleaning this time, followed directly by the theme's signal; uiFactoryRecreatedTextures
    // must not appear.
    EXPECT_EQ(order,
              (std::vector<std::string>{"recreateTexture cached=0", "themeRecreatedTextures cached=0"}));
    EXPECT_NE(log->all().find("Overriding textures"), std::string::npos);
    // Text styles are not touched.
    EXPECT_EQ(t.numTextFormats(), 98u);
}

// Which styles wait depends on how they are registered, not on the control: BIG_CHECK is applied
// at once, while a toggle with SPIN_BUTTON_STYLE has to wait for the app to become active. A
// waiting style must also cope with a control that was disposed or released in the meantime.
TEST_F(ThemeTest, DeferredStylesWaitForTheAppAndSkipControlsDisposedMeanwhile) {
    initTheme(1);
    // The app has to be inactive before the controls are initialized, since that is the moment
    // when a style is either applied or put off.
    setActive(false);
    // At once: the default button style, BIG_CHECK and text styles.
    auto button = pf::ui::Button::create();
    button->initializeNow();
    EXPECT_TRUE(button->skinSelector());
    auto bigCheck = pf::ui::Check::create();
    bigCheck->setStyleName("BIG_CHECK");
    bigCheck->initializeNow();
    EXPECT_TRUE(bigCheck->icons().defaultValue());
    auto label = pf::ui::Label::create();
    label->setStyleName("BOLD_24_DARK");
    label->initializeNow();
    EXPECT_TRUE(label->textRenderer().elementFormat());
    // Deferred: toggles' default style and every named control style.
    auto toggle = pf::ui::ToggleButton::create();
    toggle->initializeNow();
    auto spin = pf::ui::ToggleButton::create();
    spin->setStyleName("SPIN_BUTTON_STYLE");
    spin->initializeNow();
    auto disposedFirst = pf::ui::ToggleButton::create();
    disposedFirst->setStyleName("SPIN_BUTTON_STYLE");
    disposedFirst->initializeNow();
    // This one is released without being disposed, the second way in which a control can go away
    // while its style is waiting.
    auto gone = pf::ui::ToggleButton::create();
    gone->initializeNow();
    // Initialized, yet still without a skin: code that runs while the app is inactive cannot count
    // on these skins being there.
    EXPECT_FALSE(toggle->skinSelector());
    EXPECT_FALSE(spin->skinSelector());
    // The test keeps its pointer to this control, so it can look afterwards whether the style was
    // applied in spite of the disposal.
    disposedFirst->dispose();
    gone.reset();

    // The waiting styles run within this call; the checks after it do not wait for a frame.
    setActive(true);
    EXPECT_TRUE(toggle->skinSelector());
    EXPECT_TRUE(spin->skinSelector());
    // Shows that the named style itself ran and not just something that sets a skin.
    EXPECT_EQ(spin->scaleWhenDown, 0.97);
    // Disposed controls are passed over, so no skin is attached to a control that has already let
    // go of its resources.
    EXPECT_FALSE(disposedFirst->skinSelector());
    // While active, styling is immediate.
    auto later = pf::ui::ToggleButton::create();
    later->initializeNow();
    EXPECT_TRUE(later->skinSelector());
    // A style still waiting when its theme goes never runs.
    setActive(false);
    // Initialized while the app is inactive, so its default toggle style is put off.
    auto orphan = pf::ui::ToggleButton::create();
    orphan->initializeNow();
    // The theme goes while the style is still waiting. The activation that follows must neither
    // style the control nor reach into the theme that is gone. The fixture's TearDown resets once
    // more, so a reset has to be harmless when there is no theme left.
    VelloranTheme::resetForTests();
    setActive(true);
    EXPECT_FALSE(orphan->skinSelector());
}

}  // namespace
}  // namespace velloran::test
