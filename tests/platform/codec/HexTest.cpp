/*
 * Checks hexadecimal conversion in both directions: encoding yields lower case, decoding takes
 * either case or a mix, and malformed text comes back as a failed result with a message.
 */
#include "platform/codec/Hex.h"

#include <gtest/gtest.h>

#include <string>

namespace pf::codec {
namespace {

TEST(Hex, EncodesLowerCaseAndDecodesEitherCase) {
    struct Case {
        std::string bytes;
        std::string lower;
        std::string upper;
    };
    // The zero byte needs an explicit length, since a string built from a plain literal would stop
    // at the NUL and be empty.
    const Case cases[] = {
        {"", "", ""},
        {std::string("\x00", 1), "00", "00"},
        {std::string("\x13\x34\x57\x79\x9b\xbc\xdf\xf1", 8), "133457799bbcdff1", "133457799BBCDFF1"},
        {"\xff\xa0\x0f", "ffa00f", "FFA00F"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Hex::encode(c.bytes), c.lower);
        for (const auto& text : {c.lower, c.upper}) {
            auto back = Hex::decode(text);
            ASSERT_TRUE(back.ok()) << text;
            EXPECT_EQ(*back, c.bytes) << text;
        }
    }
    auto mixed = Hex::decode("aB0f");
    ASSERT_TRUE(mixed.ok());
    EXPECT_EQ(*mixed, "\xab\x0f");
}

TEST(Hex, DecodeRefusesOddLengthsAndNonDigits) {
    // 0x12 has an even length, so its refusal has to come from the x and not from the length
    // check.
    const char* bad[] = {"0", "abc", "0g", "g0", "0x12", " 12", "12 ", "1-"};
    for (const char* text : bad) {
        auto r = Hex::decode(text);
        EXPECT_FALSE(r.ok()) << '"' << text << '"';
        EXPECT_FALSE(r.error().empty());
    }
}

}  // namespace
}  // namespace pf::codec
