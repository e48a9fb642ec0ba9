/*
 * Gives the text tests a known set of registered fonts and a short way to build an ElementFormat.
 */
#pragma once

#include <gtest/gtest.h>

#include "platform/text/FontRegistry.h"
#include "platform/text/GlyphAtlas.h"

namespace pf::text {

// Registers the app's fonts from the built resources before each test and forgets them after.
class FontFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Both singletons outlive a test, so they are emptied here as well as in TearDown; a test
        // then starts without glyphs or fonts from an earlier one.
        GlyphAtlas::getInstance().clear();
        FontRegistry::getInstance().clear();
        const auto status = FontRegistry::getInstance().registerFontsFrom(VELLORAN_FONTS_DIR);
        ASSERT_TRUE(status.ok()) << status.error();
    }
    void TearDown() override {
        GlyphAtlas::getInstance().clear();
        FontRegistry::getInstance().clear();
    }
    static ElementFormat format(double size, uint32_t color = 0xFFFFFF, const char* family = "Oswald",
                                FontWeight weight = FontWeight::Normal) {
        return ElementFormat{FontDescription{family, weight}, size, color, 1.0};
    }
};

}  // namespace pf::text
