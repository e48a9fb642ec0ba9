/*
 * Checks the font registry against the app's real font folder and against broken input. The
 * fixture registers the real fonts before each test, so the lookups run on the shipped list. The
 * refusal test then feeds the same registry bad font files and bad fonts.list lines from a
 * temporary folder, and each must come back as a failed status.
 */
#include "platform/text/FontRegistry.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/platform/text/FontFixture.h"
#include "tests/support/TempDir.h"

namespace pf::text {
namespace {

class Fonts : public FontFixture {};

TEST_F(Fonts, EveryFaceTheAppAsksForIsRegistered) {
    struct Face {
        const char* family;
        FontWeight weight;
    };
    const Face faces[] = {
        {"Oswald", FontWeight::Normal},       {"Oswald Medium", FontWeight::Normal},
        {"Oswald", FontWeight::Bold},         {"Oswald Heavy", FontWeight::Normal},
        {"Oswald Light", FontWeight::Normal}, {"Francois One", FontWeight::Normal},
        {"Bebas Neue", FontWeight::Bold},     {"Let's go Digital", FontWeight::Normal},
        {"Roboto Bold", FontWeight::Normal},  {"Roboto Black", FontWeight::Bold},
    };
    auto& fonts = FontRegistry::getInstance();
    // Equals the number of rows above, so a font added to the list without a row here fails the
    // test.
    EXPECT_EQ(fonts.numFonts(), 10u);
    for (const Face& f : faces) {
        EXPECT_TRUE(fonts.hasFont(f.family, f.weight)) << f.family;
        // hasFont only asks about registration; asking for a face at size 20 shows that one can be
        // had from the file too.
        EXPECT_NE(fonts.face({f.family, f.weight}, 20), nullptr) << f.family;
    }
}

TEST_F(Fonts, MissingWeightFallsBackToTheFamilyThenToTheFirstFont) {
    auto& fonts = FontRegistry::getInstance();
    // Bebas Neue is registered bold only; Oswald normal is the first font.
    EXPECT_EQ(fonts.faceId({"Bebas Neue", FontWeight::Normal}),
              fonts.faceId({"Bebas Neue", FontWeight::Bold}));
    // An unknown family still gets a face, so text with a wrong font name is drawn in the first
    // font.
    EXPECT_EQ(fonts.faceId({"No Such Font", FontWeight::Normal}),
              fonts.faceId({"Oswald", FontWeight::Normal}));
}

TEST_F(Fonts, BadFilesAndListsAreRefused) {
    velloran::test::TempDir dir;
    { std::ofstream(dir.path() / "broken.ttf") << "not a font"; }
    auto& fonts = FontRegistry::getInstance();
    EXPECT_FALSE(fonts.registerFont("Broken", FontWeight::Normal, dir.path() / "broken.ttf").ok());
    EXPECT_FALSE(fonts.registerFont("Missing", FontWeight::Normal, dir.path() / "missing.ttf").ok());
    EXPECT_FALSE(fonts.registerFontsFrom(dir.path()).ok());  // no fonts.list

    const struct {
        const char* line;
        const char* why;
    } lists[] = {
        {"Oswald|heavy|RobotoCondensed-Regular.ttf", "unknown weight"},
        {"Oswald|normal", "missing file"},
        {"Oswald|normal|../escape.ttf", "file outside the folder"},
        {"Oswald|normal|sub/dir.ttf", "file in a sub-folder"},
    };
    for (const auto& l : lists) {
        // Opening the stream truncates the list, so each round holds one line only. The temporary
        // stream closes at the end of the statement, which puts the line on disk before it is
        // read.
        std::ofstream(dir.path() / "fonts.list") << l.line << "\n";
        EXPECT_FALSE(fonts.registerFontsFrom(dir.path()).ok()) << l.why;
    }
}

}  // namespace
}  // namespace pf::text
