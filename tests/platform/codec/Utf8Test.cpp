/*
 * Runs a table of byte strings through the UTF-8 validity check, from well-formed text of one to
 * four bytes per character to truncated, overlong and out-of-range sequences.
 */
#include "platform/codec/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace pf::codec {
namespace {

TEST(Utf8, TellsWellFormedFromMalformedText) {
    struct Case {
        const char* name;
        std::string text;
        bool valid;
    };
    // The two-byte row splits its literal because \x9f directly followed by e would be read as one
    // longer hex escape. Limits are tested from both sides: ed 9f bf is U+D7FF and passes, ed a0
    // 80 is U+D800 and fails.
    const Case cases[] = {
        {"empty", "", true},
        {"ascii with NUL", std::string("a\0b", 3), true},
        {"two-byte",
         "gr\xc3\xbc\xc3\x9f"
         "e",
         true},
        {"three-byte", "\xe2\x82\xac", true},
        {"four-byte", "\xf0\x9f\x8e\xb0", true},
        {"highest code point", "\xf4\x8f\xbf\xbf", true},
        {"last before surrogates", "\xed\x9f\xbf", true},
        {"stray continuation", "\x80", false},
        {"truncated two-byte", "\xc3", false},
        {"truncated four-byte", "\xf0\x9f\x8e", false},
        {"bad continuation", "\xe2\x28\xa1", false},
        {"overlong slash", "\xc0\xaf", false},
        {"overlong three-byte", "\xe0\x80\xaf", false},
        {"overlong four-byte", "\xf0\x80\x80\xaf", false},
        {"surrogate", "\xed\xa0\x80", false},
        {"above U+10FFFF", "\xf4\x90\x80\x80", false},
        {"invalid lead byte", "\xff", false},
        {"valid then invalid", "ok \xc3\xbc \xfe", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8::isValid(c.text), c.valid) << c.name;
    }
}

}  // namespace
}  // namespace pf::codec
